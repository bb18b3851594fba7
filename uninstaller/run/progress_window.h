// The run's side of the progress dialog: creating it, the markers, the
// final report and the final message loop. Every function takes the dialog
// the run opened; null (a silent run, or a dialog that could not be made)
// is allowed everywhere.
#ifndef UNINSTALLER_RUN_PROGRESS_WINDOW_H
#define UNINSTALLER_RUN_PROGRESS_WINDOW_H

#include "core/byte_buffer.h"
#include "core/failure_lists.h"
#include "ui/dialogs.h"

#include <windows.h>

// Creates the progress dialog with state as its parameter (it shows
// itself, centred), sets its status line to statusLine and drains the
// queue. Returns the dialog, or null when it cannot be created. state must
// outlive the dialog.
HWND openProgressWindow(HINSTANCE instance, const ByteBuffer& statusLine,
                        ProgressDialogState& state);

// Makes the marker control id visible, then drains the queue.
void showPhaseMarker(HWND progressWindow, int id);

// Shows the final message, with the Details button when a failure list is
// not empty, and returns the quit code that ends the final message loop.
// Without a progress dialog the message goes into a message box instead and
// the result is 1.
int showFinalReport(HWND progressWindow, const FailureLists& failures);

#endif
