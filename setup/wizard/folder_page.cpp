// The folder page: the folder typed or picked with the system's folder
// picker, the space needed and free, and Next refused with the reason for a
// folder the mod cannot go into.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "setup_texts.h"
#include "wizard/page_frame.h"
#include "wizard/wizard_ids.h"
#include "wizard/wizard_system.h"

namespace setup_wizard {

namespace {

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

}  // namespace

FolderFacts folderFactsOf(const WizardState& state, const std::string& folder) {
  FolderFacts facts;
  facts.folder = folder;
  facts.gameFolder = state.gameFolder;
  facts.neededBytes = state.neededBytes;
  facts.longestPathBelow = state.longestPathBelow;
  if (driveOf(cleanFolder(folder) + "\\").empty()) return facts;
  const std::string existing = nearestExistingFolder(folder);
  if (!existing.empty())
    facts.freeKnown = wizardSystem.freeSpace(existing.c_str(), &facts.freeBytes);
  return facts;
}

int showFolderPage(HINSTANCE instance, WizardState& state) {
  return showPage(instance, IDD_WIZARD_FOLDER, folderProc, state);
}

}  // namespace setup_wizard
