// From a package's script and entries to the install engine's concrete
// steps, for the folders found on this machine. Portable: no system calls.
#ifndef SETUP_PROGRAM_PACKAGE_PLAN_H
#define SETUP_PROGRAM_PACKAGE_PLAN_H

#include <vector>

#include "install/install_plan.h"
#include "package.h"
#include "setup_script.h"

namespace setup_program {

// The key of the list of installed programs, below HKLM or HKCU.
extern const char kUninstallKey[];

// The uninstaller's name in the target folder.
extern const char kUninstallerName[];

// The plan: the target folder, then every entry in package order (folders
// made before their files; a replaced system file's old copy goes to the
// script's backup folder below the target), the registry keys and values
// with their placeholders filled in, and the Uninstall entry.
// `folders` gives every FolderRoot, the target included. Returns false with
// `problem` set when a text of the script names an unknown placeholder.
bool makeInstallPlan(const setup::SetupScript& script,
                     const std::vector<setup::PackageEntry>& entries,
                     const setup::Folders& folders, setup_install::InstallPlan& plan,
                     std::string& problem);

}  // namespace setup_program

#endif
