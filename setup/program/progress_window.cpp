#include "progress_window.h"

#include "setup_resource_ids.h"
#include "setup_texts.h"

namespace setup_program {

namespace {

const DWORD kDrawInterval = 50;

INT_PTR CALLBACK progressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND:
      // Cancel and the close box both cancel.
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      [[fallthrough]];
    case WM_CLOSE: {
      ProgressWindow* progress =
          reinterpret_cast<ProgressWindow*>(GetWindowLongPtrA(window, DWLP_USER));
      if (progress) progress->cancelled = true;
      EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
      return TRUE;
    }
  }
  return FALSE;
}

void drainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool keepGoing(void* context, uint32_t done, uint32_t total) {
  ProgressWindow* progress = static_cast<ProgressWindow*>(context);
  if (!progress->window) return true;
  DWORD now = GetTickCount();
  if (done == 0 || done == total || now - progress->lastDrawn >= kDrawInterval) {
    progress->lastDrawn = now;
    SetDlgItemTextA(progress->window, IDC_SETUP_DETAIL, stepText(done, total).c_str());
    drainMessages();
  }
  return !progress->cancelled;
}

}  // namespace

bool openProgressWindow(HINSTANCE instance, const std::string& status, ProgressWindow& progress) {
  progress = ProgressWindow();
  progress.window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_SETUP_PROGRESS), nullptr,
                                       progressProc, reinterpret_cast<LPARAM>(&progress));
  if (!progress.window) return false;
  SetDlgItemTextA(progress.window, IDC_SETUP_STATUS, status.c_str());
  drainMessages();
  return true;
}

void closeProgressWindow(ProgressWindow& progress) {
  if (progress.window) DestroyWindow(progress.window);
  progress.window = nullptr;
  drainMessages();
}

setup_install::InstallProgress progressOf(ProgressWindow& progress) {
  return setup_install::InstallProgress{&progress, keepGoing};
}

}  // namespace setup_program
