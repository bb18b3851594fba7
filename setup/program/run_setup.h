// The setup program's run, from its command line to its exit code.
#ifndef SETUP_PROGRAM_RUN_SETUP_H
#define SETUP_PROGRAM_RUN_SETUP_H

#include <windows.h>

namespace setup_program {

enum SetupExitCode {
  ExitInstalled = 0,
  ExitFailed = 1,      // failed or cancelled; everything undone
  ExitBadRequest = 2,  // a bad command line or a damaged setup; nothing touched
};

// Reads the command line, opens and checks the package appended to the
// program's own file (every entry, before anything is changed), finds the
// target folder, installs and writes the uninstaller. A silent run shows
// nothing; otherwise a progress window, and a message for the outcome.
int runSetup(HINSTANCE instance);

}  // namespace setup_program

#endif
