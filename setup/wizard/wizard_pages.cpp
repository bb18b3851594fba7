#include "wizard/wizard_pages.h"

#include "wizard/page_frame.h"
#include "wizard/wizard_ids.h"

namespace setup_wizard {

namespace {

INT_PTR CALLBACK welcomeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      startPage(window, lParam);
      SetDlgItemTextA(window, IDC_WELCOME_TEXT,
                      welcomeText(pageOf(window)->state->summary).c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(window, PageNext);
        return TRUE;
      }
      return endOnCommonCommand(window, LOWORD(wParam));
    case WM_CTLCOLORSTATIC:
      return whiteBackground(wParam);
  }
  return FALSE;
}

INT_PTR CALLBACK finishProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      startPage(window, lParam);
      const WizardState& state = *pageOf(window)->state;
      SetDlgItemTextA(window, IDC_FINISH_TEXT, finishText(state.summary, state.folder).c_str());
      if (state.summary.hasLauncher) {
        CheckDlgButton(window, IDC_FINISH_START, BST_CHECKED);
        ShowWindow(GetDlgItem(window, IDC_FINISH_START), SW_SHOW);
      }
      return TRUE;
    }
    case WM_COMMAND:
      // Finish takes the choice; Esc and the close box end without starting.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        pageOf(window)->state->startLauncher =
            LOWORD(wParam) == IDOK && pageOf(window)->state->summary.hasLauncher &&
            IsDlgButtonChecked(window, IDC_FINISH_START) == BST_CHECKED;
        EndDialog(window, LOWORD(wParam) == IDOK ? PageNext : PageCancel);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORSTATIC:
      return whiteBackground(wParam);
  }
  return FALSE;
}

}  // namespace

int showWelcomePage(HINSTANCE instance, WizardState& state) {
  return showPage(instance, IDD_WIZARD_WELCOME, welcomeProc, state);
}

int showFinishPage(HINSTANCE instance, WizardState& state) {
  return showPage(instance, IDD_WIZARD_FINISH, finishProc, state);
}

}  // namespace setup_wizard
