#include "run_setup.h"

#include "command_line.h"
#include "core/system_libraries.h"
#include "machine_folders.h"
#include "own_package.h"
#include "package_plan.h"
#include "setup_resource_ids.h"
#include "setup_texts.h"

#include <vector>

namespace setup_program {

namespace {

void tell(bool silent, HWND owner, const std::string& text, UINT icon) {
  if (!silent) MessageBoxA(owner, text.c_str(), kSetupCaption, MB_OK | icon);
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

bool alwaysGoOn(void*, uint32_t, uint32_t) { return true; }

// The silent install: the machine holds the mod, or is as before.
int installSilently(setup_install::InstallPlan& plan, setup::Package& package,
                    const std::string& uninstaller) {
  setup_install::InstallFailure failure;
  const setup_install::InstallProgress goOn = {nullptr, alwaysGoOn};
  int result = setup_install::runInstall(plan, entrySourceOf(&package), uninstaller, goOn, failure);
  return result == setup_install::InstallOk ? ExitInstalled : ExitFailed;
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
  if (!options.silent) {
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
  return installSilently(plan, package, uninstaller);
}

}  // namespace setup_program
