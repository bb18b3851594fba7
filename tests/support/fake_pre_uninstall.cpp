// Stands in for a pre-uninstall program. It is started with no arguments
// and no environment, so it takes its orders from "<own path>.cfg":
//   exit=N           the exit code (default 1)
//   wait-for=PATH    wait until PATH exists (at most 30 s) before ending
// and reports what it saw in "<own path>.out":
//   variables=N          how many environment variables it received
//   command-line=TEXT    its command line
//   progress-window=0|1  whether the uninstaller's progress dialog was up
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

int countVariables() {
  char* block = GetEnvironmentStringsA();
  int count = 0;
  if (!block) return 0;
  for (const char* p = block; *p; p += strlen(p) + 1) ++count;
  FreeEnvironmentStringsA(block);
  return count;
}

BOOL CALLBACK findProgress(HWND window, LPARAM found) {
  char caption[64] = {0};
  GetWindowTextA(window, caption, sizeof caption);
  if (strcmp(caption, "Veltra Uninstaller") == 0 && GetDlgItem(window, 1016) &&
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
  if (FILE* report = fopen(path, "w")) {
    fprintf(report, "variables=%d\ncommand-line=%s\nprogress-window=%d\n", countVariables(),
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
