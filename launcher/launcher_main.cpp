// The program's start: one form, the message loop, exit code 0.
#include <windows.h>

#include "Unit1.h"
#include "toolkit/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Application.initialize();
  Application.createForm(Form1);
  Application.run();
  return 0;
}
