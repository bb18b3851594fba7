// Stands in for a pre-uninstall program. It is started with no arguments
// and no environment, so it takes its orders from "<own path>.cfg":
//   exit=N           the exit code (default 1)
//   wait-for=PATH    wait until PATH exists (at most 30 s) before ending
// and reports what it saw in "<own path>.out":
//   variables=A,B,...    the names of the environment variables it received
//   command-line=TEXT    its command line
//   progress-window=0|1  whether the uninstaller's progress dialog was up
#include "ui/resource_ids.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The names of the environment variables it received, comma-separated.
void listVariables(char* names, size_t size) {
  names[0] = 0;
  char* block = GetEnvironmentStringsA();
  if (!block) return;
  for (const char* p = block; *p; p += strlen(p) + 1) {
    size_t used = strlen(names);
    size_t nameLength = strcspn(p + 1, "=") + 1;  // a name may start with '='
    snprintf(names + used, size - used, "%s%.*s", used ? "," : "", static_cast<int>(nameLength), p);
  }
  FreeEnvironmentStringsA(block);
}

BOOL CALLBACK findProgress(HWND window, LPARAM found) {
  char caption[64] = {0};
  GetWindowTextA(window, caption, sizeof caption);
  if (strcmp(caption, "Veltra Uninstaller") == 0 && GetDlgItem(window, IDC_STATUS_LINE) &&
      IsWindowVisible(window)) {
    *reinterpret_cast<int*>(found) = 1;
  }
  return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char own[MAX_PATH];
  GetModuleFileNameA(nullptr, own, sizeof own);
  char path[MAX_PATH + 8];

  int exitCode = 1;
  char waitFor[MAX_PATH] = {0};
  snprintf(path, sizeof path, "%s.cfg", own);
  if (FILE* config = fopen(path, "r")) {
    char line[MAX_PATH + 16];
    while (fgets(line, sizeof line, config)) {
      line[strcspn(line, "\r\n")] = 0;
      if (strncmp(line, "exit=", 5) == 0) exitCode = atoi(line + 5);
      if (strncmp(line, "wait-for=", 9) == 0) snprintf(waitFor, sizeof waitFor, "%s", line + 9);
    }
    fclose(config);
  }

  int progressShown = 0;
  EnumWindows(findProgress, reinterpret_cast<LPARAM>(&progressShown));
  snprintf(path, sizeof path, "%s.out", own);
  static char names[16384];
  listVariables(names, sizeof names);
  if (FILE* report = fopen(path, "wb")) {
    fprintf(report, "variables=%s\ncommand-line=%s\nprogress-window=%d\n", names,
            GetCommandLineA(), progressShown);
    fclose(report);
  }

  if (waitFor[0]) {
    for (int i = 0; i < 1500 && GetFileAttributesA(waitFor) == INVALID_FILE_ATTRIBUTES; ++i) {
      Sleep(20);
    }
  }
  return exitCode;
}
