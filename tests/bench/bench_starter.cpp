// bench_starter COMMAND-LINE
// Starts the command line, waits for it and prints one line:
//   ms=<elapsed> exit=<code> peak_ws=<bytes> peak_private=<bytes>
// The elapsed time runs from just before CreateProcessA to the end of the
// process. The peaks are sampled every 5 ms while the program runs (the
// counters are high-water marks, so the last sample before the end holds
// the peak up to then); 0 means that the system did not tell.
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <string.h>

namespace {

// The command tail: everything after the starter's own name.
char* commandTail() {
  char* line = GetCommandLineA();
  bool quoted = false;
  for (; *line; ++line) {
    if (*line == '"') quoted = !quoted;
    if (*line == ' ' && !quoted) break;
  }
  while (*line == ' ') ++line;
  return line;
}

}  // namespace

int main() {
  char* tail = commandTail();
  if (!*tail) {
    fputs("usage: bench_starter COMMAND-LINE\n", stderr);
    return 2;
  }
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  memset(&process, 0, sizeof process);

  LARGE_INTEGER frequency, started, ended;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  if (!CreateProcessA(nullptr, tail, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    fprintf(stderr, "bench_starter: cannot start (error %lu): %s\n", GetLastError(), tail);
    return 3;
  }
  SIZE_T peakWorkingSet = 0;
  SIZE_T peakPrivate = 0;
  for (;;) {
    DWORD waited = WaitForSingleObject(process.hProcess, 5);
    if (waited != WAIT_TIMEOUT) break;
    PROCESS_MEMORY_COUNTERS counters;
    memset(&counters, 0, sizeof counters);
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      if (counters.PeakWorkingSetSize > peakWorkingSet) peakWorkingSet = counters.PeakWorkingSetSize;
      if (counters.PeakPagefileUsage > peakPrivate) peakPrivate = counters.PeakPagefileUsage;
    }
  }
  QueryPerformanceCounter(&ended);
  // Once more after the end, in case the system keeps the counters.
  PROCESS_MEMORY_COUNTERS counters;
  memset(&counters, 0, sizeof counters);
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
    if (counters.PeakWorkingSetSize > peakWorkingSet) peakWorkingSet = counters.PeakWorkingSetSize;
    if (counters.PeakPagefileUsage > peakPrivate) peakPrivate = counters.PeakPagefileUsage;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  double ms = (ended.QuadPart - started.QuadPart) * 1000.0 / frequency.QuadPart;
  printf("ms=%.3f exit=%lu peak_ws=%lu peak_private=%lu\n", ms, exitCode,
         static_cast<unsigned long>(peakWorkingSet), static_cast<unsigned long>(peakPrivate));
  return 0;
}
