#include "wizard/wizard_run.h"

#include <commctrl.h>

#include <algorithm>

#include "machine_folders.h"
#include "own_package.h"
#include "package_plan.h"
#include "setup_texts.h"
#include "wizard/wizard_ids.h"
#include "wizard/wizard_progress.h"

namespace setup_wizard {

namespace {

using setup_program::SetupRun;

const char kLauncherName[] = "launcher.exe";

// lstrcmpiA: CompareStringA's invariant locale is missing before XP.
bool sameName(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

void tell(HWND owner, const std::string& text, UINT icon) {
  MessageBoxA(owner, text.c_str(), setup_program::kSetupCaption, MB_OK | icon);
}

std::string systemMessage(DWORD error) {
  char text[512] = {};
  DWORD length = error ? FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr)
                       : 0;
  return std::string(text, length);
}

// The game's folder, where the script reads it from the registry and puts
// the mod's folder directly inside it; empty otherwise, or when the game
// is not found.
std::string gameFolderOf(const setup::SetupScript& script, const setup::Folders& folders) {
  const setup::TargetRule& rule = script.target;
  if (!rule.fromRegistry || rule.subfolder.empty() ||
      rule.subfolder.find('\\') != std::string::npos)
    return std::string();
  setup::TargetRule registryOnly = rule;
  registryOnly.fixedPath.clear();
  registryOnly.subfolder.clear();
  setup::Folders found = folders;
  if (setup_program::findTargetFolder(registryOnly, "", found) != setup_program::TargetFound)
    return std::string();
  return found.paths[setup::FolderTarget];
}

void countEntries(const SetupRun& run, WizardState& state) {
  InstallSummary& summary = state.summary;
  size_t longest = std::string(setup_program::kUninstallerName).size();
  for (const setup::PackageEntry& entry : run.package->entries) {
    state.neededBytes += entry.size;
    if (entry.kind == setup::EntryShared) ++summary.sharedFiles;
    if (entry.kind == setup::EntrySystemFile) {
      ++summary.systemFiles;
      // Its old copy goes to the backup folder, its name perhaps after a
      // number ("2-") where two share it.
      const size_t kNumberRoom = 8;
      size_t name = entry.path.size() - (entry.path.find_last_of('\\') + 1);
      longest = std::max(longest, run.script->backupFolder.size() + 1 + kNumberRoom + name);
    }
    if (entry.root == setup::FolderTarget) longest = std::max(longest, entry.path.size());
    if (entry.kind != setup::EntryFile) continue;
    ++summary.files;
    summary.fileBytes += entry.size;
    if (entry.root == setup::FolderTarget && sameName(entry.path, kLauncherName))
      summary.hasLauncher = true;
  }
  state.longestPathBelow = longest;
}

// The pages before the installation: true once the folder page's Next took
// a folder, false when the player left.
bool choose(HINSTANCE instance, WizardState& state) {
  int page = IDD_WIZARD_WELCOME;
  for (;;) {
    int result = page == IDD_WIZARD_WELCOME ? showWelcomePage(instance, state)
                                            : showFolderPage(instance, state);
    if (result != PageNext && result != PageBack) return false;
    if (page == IDD_WIZARD_FOLDER && result == PageNext) return true;
    page = result == PageNext ? IDD_WIZARD_FOLDER : IDD_WIZARD_WELCOME;
  }
}

int install(HINSTANCE instance, SetupRun& run, const setup_install::InstallPlan& plan) {
  ProgressPage page;
  prepareProgress(plan, run.package->entries, setup_program::entrySourceOf(run.package), page);
  openProgressPage(instance, setup_program::progressText(plan.productName, plan.targetFolder), page);
  setup_install::InstallFailure failure;
  int result = setup_install::runInstall(plan, countingSourceOf(page), *run.uninstaller,
                                         progressOf(page), failure);
  closeProgressPage(page);
  if (result == setup_install::InstallOk) return setup_program::ExitInstalled;
  if (result == setup_install::InstallCancelled)
    tell(nullptr, setup_program::cancelledText(failure.undoFailures), MB_ICONINFORMATION);
  else
    tell(nullptr, setup_program::failureText(failure, systemMessage(failure.error)), MB_ICONERROR);
  return setup_program::ExitFailed;
}

// The launcher, started in the mod's folder; a message when it cannot be.
void startLauncher(const std::string& folder) {
  std::string path = folder + "\\" + kLauncherName;
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &started)) {
    tell(nullptr, launcherFailedText(path), MB_ICONWARNING);
    return;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

}  // namespace

void prepareWizard(const SetupRun& run, WizardState& state) {
  const setup::SetupScript& script = *run.script;
  state = WizardState();
  state.summary.productName = script.productName;
  state.summary.productVersion = script.productVersion;
  state.summary.publisher = script.publisher;
  state.summary.registryKeys = static_cast<uint32_t>(script.registry.size());
  if (run.targetResult == setup_program::TargetFound)
    state.folder = run.folders.paths[setup::FolderTarget];
  state.gameFolder = gameFolderOf(script, run.folders);
  countEntries(run, state);
  state.neededBytes += run.uninstaller->size();
}

int runWizard(HINSTANCE instance, SetupRun& run) {
  InitCommonControls();
  WizardState state;
  prepareWizard(run, state);
  if (!choose(instance, state)) return setup_program::ExitFailed;
  run.folders.paths[setup::FolderTarget] = state.folder;
  setup_install::InstallPlan plan;
  std::string problem;
  if (!setup_program::makeInstallPlan(*run.script, run.package->entries, run.folders, plan,
                                      problem)) {
    tell(nullptr, setup_program::damagedText(), MB_ICONERROR);
    return setup_program::ExitBadRequest;
  }
  int result = install(instance, run, plan);
  if (result != setup_program::ExitInstalled) return result;
  showFinishPage(instance, state);
  if (state.startLauncher) startLauncher(state.folder);
  return setup_program::ExitInstalled;
}

}  // namespace setup_wizard
