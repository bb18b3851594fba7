// A stand-in for the game. It records how it was started (its own path, its
// command line, its current folder, its process id) in "<own path>.log".
// With FAKE_GAME_RESOLUTION ("800x600") it first switches the screen to that
// size, after FAKE_GAME_DELAY milliseconds when that is set. Then it waits
// for the event named in FAKE_GAME_STOP_EVENT (at most a minute), or for two
// seconds without one, puts the screen back and ends.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

namespace {

bool switchResolution(const char* size) {
  int width = 0;
  int height = 0;
  if (!size || sscanf(size, "%dx%d", &width, &height) != 2) return false;
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  // Full-screen changes are temporary: the registry keeps the desktop's size.
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void writeLog(bool switched) {
  char module[MAX_PATH];
  char folder[MAX_PATH];
  DWORD moduleLength = GetModuleFileNameA(NULL, module, sizeof module);
  if (moduleLength == 0 || moduleLength >= sizeof module) return;
  if (!GetCurrentDirectoryA(sizeof folder, folder)) folder[0] = 0;
  char logPath[MAX_PATH + 8];
  char partPath[MAX_PATH + 8];
  snprintf(logPath, sizeof logPath, "%s.log", module);
  snprintf(partPath, sizeof partPath, "%s.part", module);
  FILE* log = fopen(partPath, "wb");
  if (!log) return;
  fprintf(log, "module=%s\ncommand=%s\nfolder=%s\npid=%lu\nswitched=%d\n", module, GetCommandLineA(),
          folder, GetCurrentProcessId(), switched ? 1 : 0);
  fclose(log);
  // The test polls for the log: it appears whole or not at all.
  MoveFileA(partPath, logPath);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const char* delay = getenv("FAKE_GAME_DELAY");
  if (delay) Sleep(strtoul(delay, nullptr, 10) % 60000);
  bool switched = switchResolution(getenv("FAKE_GAME_RESOLUTION"));
  writeLog(switched);
  const char* stopName = getenv("FAKE_GAME_STOP_EVENT");
  if (stopName) {
    HANDLE stop = CreateEventA(NULL, TRUE, FALSE, stopName);
    if (stop) {
      WaitForSingleObject(stop, 60000);
      CloseHandle(stop);
    }
  } else {
    Sleep(2000);
  }
  if (switched) ChangeDisplaySettingsA(NULL, 0);
  return 0;
}
