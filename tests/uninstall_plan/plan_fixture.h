// What the uninstall plan tests need around them: a folder and a registry
// key of their own, snapshots of both, and programs run with a deadline.
#ifndef TESTS_UNINSTALL_PLAN_PLAN_FIXTURE_H
#define TESTS_UNINSTALL_PLAN_PLAN_FIXTURE_H

#include <windows.h>

#include <string>
#include <vector>

// A Linux path of the build as Wine sees it ("Z:\...").
std::string windowsPath(const std::string& linuxPath);

struct ProgramRun {
  bool finished = false;  // false: killed at the deadline
  DWORD exitCode = 0xDEADBEEF;
  std::string out;        // standard output
};

// Runs commandLine with standard output into outFile (standard error goes
// to NUL), waits at most timeoutMs and ends the process if it is still
// running then.
ProgramRun runProgram(const std::string& commandLine, const std::string& outFile,
                      DWORD timeoutMs);

void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// The file's bytes as hex, or a word saying why there are none.
std::string fileContent(const std::string& path);

// Deletes a folder and everything in it, read-only files included.
void removeTree(const std::string& folder);
// Deletes a registry key and everything below it.
void removeKeyTree(HKEY root, const std::string& path);
bool keyExists(HKEY root, const std::string& path);
// "type:hex bytes" of a value, or "" when there is none.
std::string valueState(HKEY root, const std::string& keyPath, const std::string& name);

// The entries of the system's pending rename list that name something in
// folder (other tests add their own entries at the same time).
std::vector<std::string> pendingDeletionsIn(const std::string& folder);

// Every file and folder below folder with its attributes, size, times and
// content; every key and value below a key with its data. Sorted lines, so
// two snapshots compare equal exactly when nothing changed.
std::vector<std::string> snapshotFolder(const std::string& folder);
std::vector<std::string> snapshotKey(HKEY root, const std::string& path);

#endif
