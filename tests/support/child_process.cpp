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

namespace {

// The read and write ends of one pipe for a child's standard stream.
struct StreamPipe {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  std::string text;
};

bool openPipe(StreamPipe& pipe) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  if (!CreatePipe(&pipe.readEnd, &pipe.writeEnd, &inheritable, 0)) return false;
  SetHandleInformation(pipe.readEnd, HANDLE_FLAG_INHERIT, 0);
  return true;
}

void closeHandle(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

// Takes what waits in the pipe; false once the pipe has ended.
bool drainPipe(StreamPipe& pipe, bool* gotSome) {
  DWORD waiting = 0;
  if (!PeekNamedPipe(pipe.readEnd, nullptr, 0, nullptr, &waiting, nullptr)) return false;
  while (waiting > 0) {
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(pipe.readEnd, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &got,
                  nullptr)) {
      return false;
    }
    pipe.text.append(chunk, got);
    waiting -= got;
    *gotSome = true;
  }
  return true;
}

// Runs commandLine with its standard output into `out` and its standard
// error into `err` (or into `out` as well when err is null).
bool runWithPipes(const std::string& commandLine, DWORD timeoutMs, StreamPipe& out,
                  StreamPipe* err, DWORD* exitCode) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out.writeEnd;
  startup.hStdError = err ? err->writeEnd : out.writeEnd;
  startup.hStdInput = nullptr;
  PROCESS_INFORMATION info;
  ZeroMemory(&info, sizeof info);
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &info);
  closeHandle(out.writeEnd);
  if (err) closeHandle(err->writeEnd);
  if (!started) return false;
  CloseHandle(info.hThread);
  Child child;
  child.process = info.hProcess;
  child.id = info.dwProcessId;
  // The pipes end when the program does; a program that hangs is ended by
  // the deadline below, which also ends the pipes.
  DWORD start = GetTickCount();
  bool outOpen = true, errOpen = err != nullptr;
  while (outOpen || errOpen) {
    bool gotSome = false;
    if (outOpen) outOpen = drainPipe(out, &gotSome);
    if (errOpen) errOpen = drainPipe(*err, &gotSome);
    if (gotSome) continue;
    if (GetTickCount() - start > timeoutMs) break;
    Sleep(10);
  }
  return waitForExit(child, 1000, exitCode);
}

}  // namespace

bool runAndCapture(const std::string& commandLine, DWORD timeoutMs, std::string* output,
                   DWORD* exitCode) {
  StreamPipe out;
  if (!openPipe(out)) return false;
  bool ended = runWithPipes(commandLine, timeoutMs, out, nullptr, exitCode);
  closeHandle(out.writeEnd);
  closeHandle(out.readEnd);
  if (output) *output = out.text;
  return ended;
}

bool runAndCaptureEach(const std::string& commandLine, DWORD timeoutMs, std::string* output,
                       std::string* errors, DWORD* exitCode) {
  StreamPipe out, err;
  bool ended = openPipe(out) && openPipe(err) &&
               runWithPipes(commandLine, timeoutMs, out, &err, exitCode);
  for (StreamPipe* pipe : {&out, &err}) {
    closeHandle(pipe->writeEnd);
    closeHandle(pipe->readEnd);
  }
  if (output) *output = out.text;
  if (errors) *errors = err.text;
  return ended;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace child_process
