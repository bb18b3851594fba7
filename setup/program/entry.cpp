// The setup program's entry: a windowed run goes through the wizard; the
// run's result is the process's exit code.
#include "core/system_libraries.h"
#include "run_setup.h"
#include "wizard/wizard_run.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // First of all: every library loaded from here on comes from the system
  // folder, not from the download folder the setup lies in.
  restrictLibrarySearch();
  return setup_program::runSetup(instance, setup_wizard::runWizard);
}
