// The setup program's entry: the run's result is the process's exit code.
#include "run_setup.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return setup_program::runSetup(instance);
}
