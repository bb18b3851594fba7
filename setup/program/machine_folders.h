// The folders of this machine that a script's placeholders stand for, and
// the target folder the mod goes into.
#ifndef SETUP_PROGRAM_MACHINE_FOLDERS_H
#define SETUP_PROGRAM_MACHINE_FOLDERS_H

#include <string>

#include "setup_script.h"

namespace setup_program {

// The system, Windows and program files folders (the target is left empty).
void findMachineFolders(setup::Folders& folders);

enum TargetResult {
  TargetFound = 1,
  TargetNotFound = -1,  // the registry value is missing and no fixed path is given
  TargetBadPath = -2,   // the folder is no full path
};

// The target folder: `commandLineFolder` when not empty, else the script's
// rule (the registry value and subfolder; the fixed path where the value is
// missing). A full path without a trailing backslash comes back in
// folders.paths[FolderTarget].
int findTargetFolder(const setup::TargetRule& rule, const std::string& commandLineFolder,
                     setup::Folders& folders);

}  // namespace setup_program

#endif
