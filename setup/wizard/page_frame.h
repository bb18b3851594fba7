// What every page of the wizard shares: its record while it is shown, the
// look (a bold title, the page on white), the commands Cancel and Back, and
// the showing of a page as a modal dialog.
#ifndef SETUP_WIZARD_PAGE_FRAME_H
#define SETUP_WIZARD_PAGE_FRAME_H

#include <windows.h>

#include <string>

#include "wizard/wizard_pages.h"

namespace setup_wizard {

// A page's record while it is shown, kept in the dialog's DWLP_USER.
struct Page {
  WizardState* state;
  HFONT titleFont;
};

Page* pageOf(HWND window);
// WM_INITDIALOG: keeps the record (its address in `page`) and sets the look.
void startPage(HWND window, LPARAM page);
std::string controlText(HWND window, int id);

// Cancel asks and, on Yes, ends the page; Back ends it. True when the
// command was one of these.
bool endOnCommonCommand(HWND window, WORD id);

// Shows the page until it ends: a PageResult, or -1.
int showPage(HINSTANCE instance, int templateId, DLGPROC procedure, WizardState& state);

}  // namespace setup_wizard

#endif
