// The uninstaller's entry: the run's result is the process's exit code.
#include "run/run_uninstall.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return runUninstall(instance);
}
