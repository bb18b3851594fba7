#include "wizard/page_frame.h"

#include "setup_texts.h"
#include "wizard/wizard_ids.h"
#include "wizard/wizard_texts.h"

namespace setup_wizard {

Page* pageOf(HWND window) { return reinterpret_cast<Page*>(GetWindowLongPtrA(window, DWLP_USER)); }

void startPage(HWND window, LPARAM page) {
  SetWindowLongPtrA(window, DWLP_USER, page);
  reinterpret_cast<Page*>(page)->titleFont = lookOfPage(window);
}

std::string controlText(HWND window, int id) {
  char text[MAX_PATH * 2] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

namespace {

bool confirmQuit(HWND window) {
  return MessageBoxA(window, quitQuestionText().c_str(), setup_program::kSetupCaption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

bool endOnCommonCommand(HWND window, WORD id) {
  if (id == IDCANCEL && confirmQuit(window)) {
    EndDialog(window, PageCancel);
    return true;
  }
  if (id == IDC_WIZARD_BACK) {
    EndDialog(window, PageBack);
    return true;
  }
  return id == IDCANCEL;
}

int showPage(HINSTANCE instance, int templateId, DLGPROC procedure, WizardState& state) {
  Page page = {&state, nullptr};
  INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), nullptr, procedure,
                                   reinterpret_cast<LPARAM>(&page));
  if (page.titleFont) DeleteObject(page.titleFont);
  return result == PageNext || result == PageBack || result == PageCancel ? static_cast<int>(result)
                                                                          : -1;
}

HFONT lookOfPage(HWND page) {
  HFONT normal =
      reinterpret_cast<HFONT>(SendDlgItemMessageA(page, IDC_WIZARD_TITLE, WM_GETFONT, 0, 0));
  LOGFONTA description;
  ZeroMemory(&description, sizeof description);
  if (!normal || !GetObjectA(normal, sizeof description, &description)) return nullptr;
  description.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectA(&description);
  if (bold)
    SendDlgItemMessageA(page, IDC_WIZARD_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
  return bold;
}

INT_PTR whiteBackground(WPARAM deviceContext) {
  SetBkColor(reinterpret_cast<HDC>(deviceContext), RGB(255, 255, 255));
  return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
}

}  // namespace setup_wizard
