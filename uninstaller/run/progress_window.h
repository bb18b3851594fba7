// The run's side of the progress dialog: creating it, the markers, the
// final report and the final message loop.
#ifndef UNINSTALLER_RUN_PROGRESS_WINDOW_H
#define UNINSTALLER_RUN_PROGRESS_WINDOW_H

#include "core/byte_buffer.h"

#include <windows.h>

// The modeless progress dialog; null in a silent run and when it could not
// be created.
extern HWND progressWindow;

// Creates the progress dialog (it shows itself, centred), sets its status
// line to statusLine and drains the queue. progressWindow stays null when
// the dialog cannot be created.
void openProgressWindow(HINSTANCE instance, const ByteBuffer& statusLine);

// Makes the marker control id visible, then drains the queue.
void showPhaseMarker(int id);

// Shows the final message, with the Details button when a failure list is
// not empty, and returns the quit code that ends the final message loop.
// Without a progress dialog the message goes into a message box instead and
// the result is 1.
int showFinalReport();

#endif
