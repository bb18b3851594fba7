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

Text TApplication::exeName() const {
  char path[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
  // A full buffer means the path was cut: no path is better than a wrong one.
  if (length == 0 || length >= sizeof path) return Text();
  return Text(path, length);
}

Text TApplication::title() const {
  Text name = exeName();
  size_t slash = name.findLastOf("\\:");
  if (slash != Text::npos) name = name.substr(slash + 1);
  size_t dot = name.findLastOf(".");
  if (dot != Text::npos) name = name.substr(0, dot);
  return name;
}
