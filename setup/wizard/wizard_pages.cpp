#include "wizard/wizard_pages.h"

#include <objbase.h>
#include <shlobj.h>

#include "setup_texts.h"
#include "wizard/wizard_ids.h"
#include "wizard/wizard_system.h"

namespace setup_wizard {

namespace {

// A page's record while it is shown, kept in the dialog's DWLP_USER.
struct Page {
  WizardState* state;
  HFONT titleFont;
};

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

bool confirmQuit(HWND window) {
  return MessageBoxA(window, quitQuestionText().c_str(), setup_program::kSetupCaption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The page's common commands: Cancel asks, Back goes back.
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

// ---- Folder ----

// The nearest folder at or above `folder` that exists, with a trailing
// backslash; empty when not even its drive does.
std::string nearestExistingFolder(const std::string& folder) {
  std::string candidate = cleanFolder(folder);
  while (!candidate.empty()) {
    DWORD attributes = GetFileAttributesA((candidate + "\\").c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return candidate + "\\";
    size_t cut = candidate.find_last_of('\\');
    if (cut == std::string::npos) break;
    candidate.resize(cut);
  }
  return std::string();
}

void showFolderFacts(HWND window) {
  const FolderFacts facts =
      folderFactsOf(*pageOf(window)->state, controlText(window, IDC_FOLDER_EDIT));
  SetDlgItemTextA(window, IDC_FOLDER_FREE, freeSpaceText(facts).c_str());
}

int CALLBACK pickerStarted(HWND picker, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED && start) SendMessageA(picker, BFFM_SETSELECTIONA, TRUE, start);
  return 0;
}

// The system's folder picker, opened at the typed folder (or the nearest
// one that exists); a pick goes into the edit box.
void browseForFolder(HWND window) {
  const std::string current = controlText(window, IDC_FOLDER_EDIT);
  const std::string start = cleanFolder(nearestExistingFolder(current));
  char picked[MAX_PATH] = {};
  const std::string title = browseTitleText();
  BROWSEINFOA info;
  ZeroMemory(&info, sizeof info);
  info.hwndOwner = window;
  info.pszDisplayName = picked;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = pickerStarted;
  info.lParam = reinterpret_cast<LPARAM>(start.empty() ? nullptr : start.c_str());
  HRESULT com = CoInitialize(nullptr);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (chosen) {
    if (SHGetPathFromIDListA(chosen, picked))
      SetDlgItemTextA(window, IDC_FOLDER_EDIT, pickedFolder(picked, current).c_str());
    CoTaskMemFree(chosen);
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

// Next: the folder is taken, or refused with the reason.
void acceptFolder(HWND window) {
  WizardState& state = *pageOf(window)->state;
  const FolderFacts facts = folderFactsOf(state, controlText(window, IDC_FOLDER_EDIT));
  const int verdict = checkFolder(facts);
  if (verdict != FolderOk) {
    MessageBoxA(window, folderRefusalText(verdict, facts).c_str(), setup_program::kSetupCaption,
                MB_OK | MB_ICONWARNING);
    SetFocus(GetDlgItem(window, IDC_FOLDER_EDIT));
    return;
  }
  state.folder = cleanFolder(facts.folder);
  EndDialog(window, PageNext);
}

void startFolderPage(HWND window, LPARAM page) {
  startPage(window, page);
  const WizardState& state = *pageOf(window)->state;
  SendDlgItemMessageA(window, IDC_FOLDER_EDIT, EM_LIMITTEXT, MAX_PATH - 1, 0);
  SetDlgItemTextA(window, IDC_FOLDER_EDIT, state.folder.c_str());
  SetDlgItemTextA(window, IDC_FOLDER_HINT, folderHintText(state.gameFolder).c_str());
  SetDlgItemTextA(window, IDC_FOLDER_NEEDED, sizeText(state.neededBytes).c_str());
  showFolderFacts(window);
}

INT_PTR CALLBACK folderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      startFolderPage(window, lParam);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_FOLDER_EDIT:
          if (HIWORD(wParam) == EN_CHANGE) showFolderFacts(window);
          return TRUE;
        case IDC_FOLDER_BROWSE:
          browseForFolder(window);
          return TRUE;
        case IDOK:
          acceptFolder(window);
          return TRUE;
        case IDC_WIZARD_BACK:
          pageOf(window)->state->folder = controlText(window, IDC_FOLDER_EDIT);
          break;
      }
      return endOnCommonCommand(window, LOWORD(wParam));
    case WM_CTLCOLORSTATIC:
      return whiteBackground(wParam);
  }
  return FALSE;
}

// ---- Finish ----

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

int showPage(HINSTANCE instance, int templateId, DLGPROC procedure, WizardState& state) {
  Page page = {&state, nullptr};
  INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), nullptr, procedure,
                                   reinterpret_cast<LPARAM>(&page));
  if (page.titleFont) DeleteObject(page.titleFont);
  return result == PageNext || result == PageBack || result == PageCancel ? static_cast<int>(result)
                                                                          : -1;
}

}  // namespace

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

FolderFacts folderFactsOf(const WizardState& state, const std::string& folder) {
  FolderFacts facts;
  facts.folder = folder;
  facts.gameFolder = state.gameFolder;
  facts.neededBytes = state.neededBytes;
  facts.longestPathBelow = state.longestPathBelow;
  const std::string existing = nearestExistingFolder(folder);
  if (!driveOf(cleanFolder(folder) + "\\").empty() && !existing.empty())
    facts.freeKnown = wizardSystem.freeSpace(existing.c_str(), &facts.freeBytes);
  return facts;
}

int showWelcomePage(HINSTANCE instance, WizardState& state) {
  return showPage(instance, IDD_WIZARD_WELCOME, welcomeProc, state);
}

int showFolderPage(HINSTANCE instance, WizardState& state) {
  return showPage(instance, IDD_WIZARD_FOLDER, folderProc, state);
}

int showFinishPage(HINSTANCE instance, WizardState& state) {
  return showPage(instance, IDD_WIZARD_FINISH, finishProc, state);
}

}  // namespace setup_wizard
