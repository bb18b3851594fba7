#include "run_setup.h"

#include "command_line.h"
#include "core/system_libraries.h"
#include "machine_folders.h"
#include "own_package.h"
#include "package_plan.h"
#include "progress_window.h"
#include "setup_resource_ids.h"
#include "setup_texts.h"

#include <vector>

namespace setup_program {

namespace {

void tell(bool silent, HWND owner, const std::string& text, UINT icon) {
  if (!silent) MessageBoxA(owner, text.c_str(), kSetupCaption, MB_OK | icon);
}

std::string systemMessage(DWORD error) {
  if (error == 0) return std::string();
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, text, sizeof text, nullptr);
  return length ? std::string(text, length) : std::string();
}

// The uninstaller as built, from the program's resources.
bool loadUninstaller(HINSTANCE instance, std::string& bytes) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_UNINSTALLER), MAKEINTRESOURCEA(10));
  if (!found) return false;
  HGLOBAL loaded = LoadResource(instance, found);
  DWORD size = SizeofResource(instance, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return false;
  bytes.assign(static_cast<const char*>(data), size);
  return true;
}

// Everything that is checked before anything is changed: the package and
// every entry in it, the script, the uninstaller. False for a damaged setup.
bool openOwnPackage(PackageFile& file, setup::Package& package, setup::SetupScript& script) {
  char own[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || !file.open(own)) return false;
  if (setup::openPackage(file.source, &package) != setup::PackageOk) return false;
  if (setup::verifyPackage(&package, nullptr) != setup::PackageOk) return false;
  std::vector<std::string> errors;
  return setup::readSetupScript(package.scriptText, "setup script", &script, &errors) ==
         setup::ScriptOk;
}

int install(HINSTANCE instance, bool silent, setup_install::InstallPlan& plan,
            setup::Package& package, const std::string& uninstaller) {
  ProgressWindow progress;
  if (!silent) openProgressWindow(instance, progressText(plan.productName, plan.targetFolder), progress);
  setup_install::InstallFailure failure;
  int result = setup_install::runInstall(plan, entrySourceOf(&package), uninstaller,
                                         progressOf(progress), failure);
  closeProgressWindow(progress);
  if (result == setup_install::InstallOk) {
    tell(silent, nullptr, installedText(plan.productName, plan.targetFolder), MB_ICONINFORMATION);
    return ExitInstalled;
  }
  if (result == setup_install::InstallCancelled) {
    tell(silent, nullptr, cancelledText(failure.undoFailures), MB_ICONINFORMATION);
  } else {
    tell(silent, nullptr, failureText(failure, systemMessage(failure.error)), MB_ICONERROR);
  }
  return ExitFailed;
}

}  // namespace

int runSetup(HINSTANCE instance, WindowedSetup windowed) {
  SetupOptions options;
  std::string problem;
  int read = readCommandLine(GetCommandLineA(), options, problem);
  if (!options.silent) loadWindowLibraries();
  if (read != CommandLineOk) {
    tell(options.silent, nullptr, usageText(problem), MB_ICONERROR);
    return ExitBadRequest;
  }
  PackageFile file;
  setup::Package package;
  setup::SetupScript script;
  std::string uninstaller;
  if (!openOwnPackage(file, package, script) || !loadUninstaller(instance, uninstaller)) {
    tell(options.silent, nullptr, damagedText(), MB_ICONERROR);
    return ExitBadRequest;
  }
  setup::Folders folders;
  findMachineFolders(folders);
  int target = findTargetFolder(script.target, options.folder, folders);
  if (!options.silent && windowed) {
    SetupRun run = {&package, &script, folders, target, &uninstaller};
    return windowed(instance, run);
  }
  if (target != TargetFound) {
    tell(options.silent, nullptr, targetText(target), MB_ICONERROR);
    return ExitFailed;
  }
  setup_install::InstallPlan plan;
  if (!makeInstallPlan(script, package.entries, folders, plan, problem)) {
    tell(options.silent, nullptr, damagedText(), MB_ICONERROR);
    return ExitBadRequest;
  }
  return install(instance, options.silent, plan, package, uninstaller);
}

}  // namespace setup_program
