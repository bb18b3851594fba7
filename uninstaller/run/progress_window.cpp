#include "run/progress_window.h"

#include "core/uninstaller_texts.h"
#include "run/message_pump.h"
#include "run/run_texts.h"
#include "ui/resource_ids.h"

namespace {

void finishButtons(HWND progressWindow, bool anyFailures) {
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
int runFinalMessageLoop(HWND progressWindow) {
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

HWND openProgressWindow(HINSTANCE instance, const ByteBuffer& statusLine,
                        ProgressDialogState& state) {
  HWND progressWindow = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr,
                                           progressDialogProc, reinterpret_cast<LPARAM>(&state));
  if (!progressWindow) return nullptr;
  ByteBuffer text(statusLine);
  SetDlgItemTextA(progressWindow, IDC_STATUS_LINE, text.asText());
  text.release();
  drainMessages();
  return progressWindow;
}

void showPhaseMarker(HWND progressWindow, int id) {
  if (!progressWindow) return;
  ShowWindow(GetDlgItem(progressWindow, id), SW_SHOWNORMAL);
  drainMessages();
}

int showFinalReport(HWND progressWindow, const FailureLists& failures) {
  bool failed = anyFailures(failures);
  ByteBuffer text;
  buildFinalReport(failed, text);
  if (!progressWindow) {
    // Nowhere to show the report but a message box; nothing to wait for after.
    MessageBoxA(nullptr, text.asText(), kUninstallerCaption, MB_OK);
    text.release();
    return 1;
  }
  finishButtons(progressWindow, failed);
  SetDlgItemTextA(progressWindow, IDC_FINAL_MESSAGE, text.asText());
  text.release();
  return runFinalMessageLoop(progressWindow);
}
