// Starting a program for a test and ending it again, with bounded waits.
#ifndef TESTS_SUPPORT_CHILD_PROCESS_H
#define TESTS_SUPPORT_CHILD_PROCESS_H

#include <windows.h>

#include <string>

namespace child_process {

// One started program. Destroying it ends the program if it still runs
// (by its handle) and closes the handles.
struct Child {
  HANDLE process = nullptr;
  DWORD id = 0;

  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { end(); }

  // Terminates the program if it still runs; safe to call twice.
  void end();
};

// Starts `commandLine` (the program's path first, quoted as needed) in
// `directory` (empty: ours). False, with GetLastError's code in *error,
// when it cannot be started.
bool start(const std::string& commandLine, Child& child, DWORD* error = nullptr,
           const std::string& directory = std::string());

// Waits at most timeoutMs for the program to end; true with its full exit
// code (GetExitCodeProcess) when it did.
bool waitForExit(Child& child, DWORD timeoutMs, DWORD* exitCode);

// True while the program runs.
bool isRunning(const Child& child);

// Runs `commandLine` to its end (at most timeoutMs; then it is ended) and
// gives back what it wrote to its standard output and its exit code. False
// when it could not be started or did not end in time.
bool runAndCapture(const std::string& commandLine, DWORD timeoutMs, std::string* output,
                   DWORD* exitCode);

// The same with standard output and standard error apart.
bool runAndCaptureEach(const std::string& commandLine, DWORD timeoutMs, std::string* output,
                       std::string* errors, DWORD* exitCode);

// Quotes a path for a command line.
std::string quoted(const std::string& path);

}  // namespace child_process

#endif
