// The uninstaller's three dialog procedures (templates in uninstaller.rc,
// ids in resource_ids.h).
#ifndef UNINSTALLER_UI_DIALOGS_H
#define UNINSTALLER_UI_DIALOGS_H

#include "core/failure_lists.h"

#include <windows.h>

// What the progress dialog works with. Its creator owns it, passes it as
// the dialog's parameter and keeps it for as long as the dialog exists.
struct ProgressDialogState {
  const FailureLists* failures;  // what the details dialog shows
  // The font of the final message, made when the dialog is created and
  // kept for the life of the process. Null until then, and when it could
  // not be made (the message then shows in the normal font).
  HFONT boldFont;
};

// Template IDD_PROGRESS, created modeless with no owner and a
// ProgressDialogState as parameter. Close and a close request end the
// dialog and post the quit message with code 1. Details opens the details
// dialog modally with the state's failure lists. Statics stand on white.
INT_PTR CALLBACK progressDialogProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);

// Template IDD_DETAILS, opened modally with the FailureLists to show as
// parameter (null shows nothing). Shows the lists read-only; Close, Enter
// and the close box end it, Esc does not.
INT_PTR CALLBACK detailsDialogProc(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam);

// Template IDD_SHARED_FILE, opened modally with the shared file's path (a
// NUL-terminated text) as parameter. Ends only through one of its four
// buttons, with the button's id as the dialog's result: IDC_ANSWER_YES,
// IDC_ANSWER_NO, IDC_ANSWER_YES_TO_ALL or IDC_ANSWER_NO_TO_ALL.
INT_PTR CALLBACK sharedFileDialogProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam);

#endif
