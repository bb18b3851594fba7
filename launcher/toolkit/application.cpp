#include "application.h"

#include <windows.h>

TApplication Application;

TApplication::TApplication() : mainForm(nullptr) {}

void TApplication::initialize() {
  // Nothing to prepare: the form registers its own window class.
}

void TApplication::run() {
  if (!mainForm || !mainForm->handle()) return;
  mainForm->show();
  MSG message;
  for (;;) {
    BOOL got = GetMessageA(&message, NULL, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::string TApplication::exeName() const {
  char path[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
  // A full buffer means the path was cut: no path is better than a wrong one.
  if (length == 0 || length >= sizeof path) return std::string();
  return std::string(path, length);
}

std::string TApplication::title() const {
  std::string name = exeName();
  std::string::size_type slash = name.find_last_of("\\:");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::string::size_type dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}
