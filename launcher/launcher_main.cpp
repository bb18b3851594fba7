// The program's start: one form, the message loop, exit code 0.
#include <windows.h>

#include "Unit1.h"
#include "core/system_libraries.h"
#include "toolkit/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before the window and shell libraries are loaded: they come from the
  // system folder, not from the mod's folder the launcher lies in.
  restrictLibrarySearch();
  loadWindowLibraries();
  Application.initialize();
  Application.createForm(Form1);
  Application.run();
  return 0;
}
