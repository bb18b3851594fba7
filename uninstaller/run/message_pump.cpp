#include "run/message_pump.h"

namespace {

bool quitTaken = false;

// Looks at no more than MAX_PATH bytes.
bool fitsInMaxPath(const char* path) {
  for (int i = 0; i < MAX_PATH; ++i) {
    if (path[i] == 0) return true;
  }
  return false;
}

enum TakeResult { Dispatched = 1, QuitTaken = 0, QueueFailed = -1 };

// Takes one waiting message and dispatches it unless it is the quit message.
int takeAndDispatchOne() {
  MSG message;
  BOOL got = GetMessageA(&message, nullptr, 0, 0);
  if (got == 0) {
    quitTaken = true;
    return QuitTaken;
  }
  if (got == -1) return QueueFailed;
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return Dispatched;
}

}  // namespace

void drainMessages() {
  MSG waiting;
  while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
    if (takeAndDispatchOne() != Dispatched) return;
  }
}

bool quitMessageTaken() { return quitTaken; }

int runProgramAndWait(const char* path) {
  // A path of MAX_PATH bytes or more names no program the ANSI calls can
  // start; Wine's CreateProcessA even crashes on one of about 1,000 bytes.
  if (!fitsInMaxPath(path)) return -1;
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  // Two NUL bytes: an environment block without a single variable.
  char emptyEnvironment[2] = {0, 0};
  if (!CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                      emptyEnvironment, nullptr, &startup, &process)) {
    return -1;
  }
  // Every input kind of the older systems; later bits are not needed to
  // see posted and sent messages.
  const DWORD anyInput = 0xFF;
  for (;;) {
    DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, anyInput);
    if (woke != WAIT_OBJECT_0 + 1) break;  // the program ended, or the wait failed
    MSG waiting;
    if (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
      if (takeAndDispatchOne() == QuitTaken) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return 0;
      }
    }
  }
  Sleep(50);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode != 0 ? 1 : 0;
}
