// The setup program's entry: a windowed run goes through the wizard; the
// run's result is the process's exit code.
#include "run_setup.h"
#include "wizard/wizard_run.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return setup_program::runSetup(instance, setup_wizard::runWizard);
}
