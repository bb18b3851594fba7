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

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace child_process
