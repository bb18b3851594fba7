// One uninstallation, from the command line to the exit code.
#ifndef UNINSTALLER_RUN_RUN_UNINSTALL_H
#define UNINSTALLER_RUN_RUN_UNINSTALL_H

#include <windows.h>

// Returns the process's exit code: 0 when the run stopped before removing
// anything, 1 when it finished (silently, after a close request, or when the
// user closed the finished progress dialog).
int runUninstall(HINSTANCE instance);

#endif
