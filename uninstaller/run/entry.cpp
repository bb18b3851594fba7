// The uninstaller's entry: the run's result is the process's exit code.
#include "core/system_libraries.h"
#include "run/run_uninstall.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // First of all: every library loaded from here on comes from the system
  // folder, not from the folder the uninstaller lies in.
  restrictLibrarySearch();
  return runUninstall(instance);
}
