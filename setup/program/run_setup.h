// The setup program's run, from its command line to its exit code.
#ifndef SETUP_PROGRAM_RUN_SETUP_H
#define SETUP_PROGRAM_RUN_SETUP_H

#include <windows.h>

#include <string>

#include "package.h"
#include "setup_script.h"

namespace setup_program {

enum SetupExitCode {
  ExitInstalled = 0,
  ExitFailed = 1,      // failed or cancelled; everything undone
  ExitBadRequest = 2,  // a bad command line or a damaged setup; nothing touched
};

// What a windowed run hands to its windows once the setup has been checked
// whole: the package and its script, the machine's folders with the target
// folder that the script or /DIR= gave (when targetResult is TargetFound)
// and the uninstaller as built.
struct SetupRun {
  setup::Package* package;
  const setup::SetupScript* script;
  setup::Folders folders;
  int targetResult;
  const std::string* uninstaller;
};

// The windows of a windowed run, from the first page to the exit code.
typedef int (*WindowedSetup)(HINSTANCE instance, SetupRun& run);

// Reads the command line, opens and checks the package appended to the
// program's own file (every entry, before anything is changed), finds the
// target folder, installs and writes the uninstaller. A silent run shows
// nothing; otherwise `windowed` takes over once the setup is checked.
int runSetup(HINSTANCE instance, WindowedSetup windowed);

}  // namespace setup_program

#endif
