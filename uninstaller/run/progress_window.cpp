#include "run/progress_window.h"

#include "phases/failure_lists.h"
#include "run/message_pump.h"
#include "run/run_texts.h"
#include "run/run_uninstall.h"
#include "ui/dialogs.h"
#include "ui/resource_ids.h"

HWND progressWindow = nullptr;

namespace {

void finishButtons(bool anyFailures) {
  EnableWindow(GetDlgItem(progressWindow, IDC_CLOSE_BUTTON), TRUE);
  SendDlgItemMessageA(progressWindow, IDC_CLOSE_BUTTON, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  SetFocus(GetDlgItem(progressWindow, IDC_CLOSE_BUTTON));
  if (anyFailures) {
    HWND details = GetDlgItem(progressWindow, IDC_DETAILS_BUTTON);
    EnableWindow(details, TRUE);
    ShowWindow(details, SW_SHOWNORMAL);
  }
}

// Runs until the quit message; its code is the process's exit code.
int runFinalMessageLoop() {
  for (;;) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      WaitMessage();
      continue;
    }
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    // A failing queue would spin here for ever; end as a close would.
    if (got == -1) return 1;
    if (!IsDialogMessageA(progressWindow, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

}  // namespace

void openProgressWindow(HINSTANCE instance, const ByteBuffer& statusLine) {
  progressWindow = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr,
                                      progressDialogProc, 0);
  if (!progressWindow) return;
  ByteBuffer text(statusLine);
  SetDlgItemTextA(progressWindow, IDC_STATUS_LINE, text.asText());
  text.release();
  drainMessages();
}

void showPhaseMarker(int id) {
  if (!progressWindow) return;
  ShowWindow(GetDlgItem(progressWindow, id), SW_SHOWNORMAL);
  drainMessages();
}

int showFinalReport() {
  bool anyFailures = failedDirectories.length != 0 || failedFiles.length != 0 ||
                     failedRegistryKeys.length != 0;
  ByteBuffer text;
  buildFinalReport(anyFailures, text);
  if (!progressWindow) {
    // Nowhere to show the report but a message box; nothing to wait for after.
    MessageBoxA(nullptr, text.asText(), uninstallerCaption, MB_OK);
    text.release();
    return 1;
  }
  finishButtons(anyFailures);
  SetDlgItemTextA(progressWindow, IDC_FINAL_MESSAGE, text.asText());
  text.release();
  return runFinalMessageLoop();
}
