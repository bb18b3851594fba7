// The uninstaller's three dialog procedures (templates in uninstaller.rc,
// ids in resource_ids.h) and the program-wide bold font.
#ifndef UNINSTALLER_UI_DIALOGS_H
#define UNINSTALLER_UI_DIALOGS_H

#include <windows.h>

// The font of the progress dialog's final message; made once when the
// progress dialog is created and kept for the life of the process. Null when
// it could not be made (the message then shows in the normal font).
extern HFONT boldFont;

// Template IDD_PROGRESS, created modeless with no owner and parameter 0.
// Close and a close request end the dialog and post the quit message with
// code 1. Details opens the details dialog modally. Statics stand on white.
INT_PTR CALLBACK progressDialogProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);

// Template IDD_DETAILS, opened modally by the progress dialog with parameter
// 0. Shows the failure lists read-only; Close, Enter and the close box end
// it, Esc does not.
INT_PTR CALLBACK detailsDialogProc(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam);

// Template IDD_SHARED_FILE, opened modally with the shared file's path (a
// NUL-terminated text) as parameter. Ends only through one of its four
// buttons, with the button's id as the dialog's result: IDC_ANSWER_YES,
// IDC_ANSWER_NO, IDC_ANSWER_YES_TO_ALL or IDC_ANSWER_NO_TO_ALL.
INT_PTR CALLBACK sharedFileDialogProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam);

#endif
