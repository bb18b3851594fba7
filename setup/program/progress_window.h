// The plain progress window of a windowed setup: what is being installed,
// how far it has come, and a Cancel button.
#ifndef SETUP_PROGRAM_PROGRESS_WINDOW_H
#define SETUP_PROGRAM_PROGRESS_WINDOW_H

#include <windows.h>

#include <string>

#include "install/install_engine.h"

namespace setup_program {

struct ProgressWindow {
  HWND window = nullptr;
  bool cancelled = false;
  DWORD lastDrawn = 0;
};

// Shows the window with its status text. False when it cannot be made.
bool openProgressWindow(HINSTANCE instance, const std::string& status, ProgressWindow& progress);

void closeProgressWindow(ProgressWindow& progress);

// The engine's progress: the count shown and the waiting messages taken
// (at most every 50 ms, so that small files are not slowed by it); false
// once Cancel was pressed or the window closed. A null window (a silent
// run) always goes on.
setup_install::InstallProgress progressOf(ProgressWindow& progress);

}  // namespace setup_program

#endif
