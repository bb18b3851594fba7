#include "child_process.h"

#include <vector>

namespace child_process {

void Child::end() {
  if (!process) return;
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process, 0xDEAD);
    WaitForSingleObject(process, 5000);
  }
  CloseHandle(process);
  process = nullptr;
  id = 0;
}

bool start(const std::string& commandLine, Child& child, DWORD* error,
           const std::string& directory) {
  child.end();
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  ZeroMemory(&info, sizeof info);
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
    if (error) *error = GetLastError();
    return false;
  }
  CloseHandle(info.hThread);
  child.process = info.hProcess;
  child.id = info.dwProcessId;
  return true;
}

bool waitForExit(Child& child, DWORD timeoutMs, DWORD* exitCode) {
  if (!child.process) return false;
  if (WaitForSingleObject(child.process, timeoutMs) != WAIT_OBJECT_0) return false;
  DWORD code = 0xDEADBEEF;
  GetExitCodeProcess(child.process, &code);
  if (exitCode) *exitCode = code;
  return true;
}

bool isRunning(const Child& child) {
  return child.process && WaitForSingleObject(child.process, 0) == WAIT_TIMEOUT;
}

bool runAndCapture(const std::string& commandLine, DWORD timeoutMs, std::string* output,
                   DWORD* exitCode) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return false;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = nullptr;
  PROCESS_INFORMATION info;
  ZeroMemory(&info, sizeof info);
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &info);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return false;
  }
  CloseHandle(info.hThread);
  Child child;
  child.process = info.hProcess;
  child.id = info.dwProcessId;
  // The pipe ends when the program does; a program that hangs is ended by
  // the deadline below, which also ends the pipe.
  std::string text;
  DWORD start = GetTickCount();
  for (;;) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr)) break;
    if (waiting == 0) {
      if (GetTickCount() - start > timeoutMs) break;
      Sleep(10);
      continue;
    }
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(readEnd, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &got, nullptr)) {
      break;
    }
    text.append(chunk, got);
  }
  CloseHandle(readEnd);
  if (output) *output = text;
  return waitForExit(child, 1000, exitCode);
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace child_process
