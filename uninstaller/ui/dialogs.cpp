#include "ui/dialogs.h"

#include "ui/dialog_texts.h"
#include "ui/resource_ids.h"

namespace {

ProgressDialogState* stateOf(HWND window) {
  return reinterpret_cast<ProgressDialogState*>(GetWindowLongPtrA(window, DWLP_USER));
}

// The final message stands out in bold; without the font it keeps the
// dialog's normal one.
void makeFinalMessageBold(HWND window, ProgressDialogState& state) {
  HFONT normal = reinterpret_cast<HFONT>(
      SendDlgItemMessageA(window, IDC_FINAL_MESSAGE, WM_GETFONT, 0, 0));
  LOGFONTA description;
  ZeroMemory(&description, sizeof description);
  GetObjectA(normal, sizeof description, &description);
  description.lfWeight = FW_BOLD;
  state.boldFont = CreateFontIndirectA(&description);
  if (state.boldFont) {
    SendDlgItemMessageA(window, IDC_FINAL_MESSAGE, WM_SETFONT,
                        reinterpret_cast<WPARAM>(state.boldFont), TRUE);
  }
}

// Ends the modeless progress dialog and with it the run's final loop.
void closeProgressDialog(HWND window) {
  EndDialog(window, 1);
  PostQuitMessage(1);
}

void openDetailsDialog(HWND window) {
  HINSTANCE instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongA(window, GWL_HINSTANCE));
  ProgressDialogState* state = stateOf(window);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_DETAILS), window, detailsDialogProc,
                  reinterpret_cast<LPARAM>(state ? state->failures : nullptr));
}

void fillDetailsText(HWND window, const FailureLists* failures) {
  ByteBuffer text;
  if (failures) {
    buildDetailsText(failures->files, failures->directories, failures->registryKeys, text);
  }
  SendDlgItemMessageA(window, IDC_DETAILS_TEXT, WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(text.asText()));
  SendDlgItemMessageA(window, IDC_DETAILS_TEXT, EM_SETREADONLY, TRUE, 0);
  text.release();
}

void askAboutSharedFile(HWND window, const char* path) {
  ByteBuffer question;
  buildSharedFileQuestion(path, question);
  SetDlgItemTextA(window, IDC_QUESTION_TEXT, question.asText());
  question.release();
}

bool isSharedFileAnswer(WORD id) {
  return id == IDC_ANSWER_YES || id == IDC_ANSWER_NO ||
         id == IDC_ANSWER_YES_TO_ALL || id == IDC_ANSWER_NO_TO_ALL;
}

}  // namespace

INT_PTR CALLBACK progressDialogProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      ProgressDialogState* state = reinterpret_cast<ProgressDialogState*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      if (state) makeFinalMessageBold(window, *state);
      return TRUE;
    }
    case WM_CLOSE:
      closeProgressDialog(window);
      return FALSE;
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return FALSE;
      if (LOWORD(wParam) == IDC_DETAILS_BUTTON) {
        openDetailsDialog(window);
        return FALSE;
      }
      if (LOWORD(wParam) == IDC_CLOSE_BUTTON) {
        closeProgressDialog(window);
        return TRUE;
      }
      // Esc (IDCANCEL) and every other command do nothing.
      return FALSE;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
  }
  return FALSE;
}

INT_PTR CALLBACK detailsDialogProc(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      fillDetailsText(window, reinterpret_cast<const FailureLists*>(lParam));
      return TRUE;
    case WM_CLOSE:
      EndDialog(window, 1);
      break;
    case WM_COMMAND:
      // IDCANCEL (Esc) is left alone, so Esc keeps the list open.
      if (LOWORD(wParam) == IDOK) EndDialog(window, 1);
      break;
  }
  return FALSE;
}

INT_PTR CALLBACK sharedFileDialogProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      askAboutSharedFile(window, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // Esc and the close box both arrive as IDCANCEL, which is no answer.
      if (isSharedFileAnswer(LOWORD(wParam))) EndDialog(window, LOWORD(wParam));
      break;
  }
  return FALSE;
}
