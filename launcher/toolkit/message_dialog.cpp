#include "message_dialog.h"

#include <windows.h>

#include "application.h"

void showMessage(const Text& text) {
  // Task-modal: every top-level window of this thread is disabled while the
  // dialog is up, even when there is no visible window to own it yet.
  MessageBoxA(NULL, text.c_str(), Application.title().c_str(),
              MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}
