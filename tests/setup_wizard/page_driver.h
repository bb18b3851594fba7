// Drives the setup's wizard pages as a player would, in this process or in
// a setup program started by the test: finds a page by a control only it
// has, finds the message box a page opened, reads and presses.
#ifndef TESTS_SETUP_WIZARD_PAGE_DRIVER_H
#define TESTS_SETUP_WIZARD_PAGE_DRIVER_H

#include <windows.h>

#include <string>

namespace page_driver {

const DWORD kPageTimeout = 20000;

// The page of process `processId` that has a control with id `control`
// (IDC_WELCOME_TEXT, IDC_FOLDER_EDIT, ...), or null after timeoutMs.
HWND waitForPage(DWORD processId, int control, DWORD timeoutMs = kPageTimeout);

// The message box (or picker) that `page` opened, or null after timeoutMs.
HWND waitForPopup(HWND page, DWORD timeoutMs = kPageTimeout);

// The message box of process `processId` that owns no page: one shown
// after the pages are gone. Null after timeoutMs.
HWND waitForMessageBox(DWORD processId, DWORD timeoutMs = kPageTimeout);

// True once `window` is gone (or hidden), false after timeoutMs.
bool waitUntilGone(HWND window, DWORD timeoutMs = kPageTimeout);

std::string controlText(HWND window, int id);

}  // namespace page_driver

#endif
