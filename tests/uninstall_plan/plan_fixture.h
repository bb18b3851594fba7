// What the uninstall plan tests need around them: a folder and a registry
// key of their own, snapshots of both, and programs run with a deadline.
#ifndef TESTS_UNINSTALL_PLAN_PLAN_FIXTURE_H
#define TESTS_UNINSTALL_PLAN_PLAN_FIXTURE_H

#include "test_files.h"
#include "test_keys.h"

#include <windows.h>

#include <string>
#include <vector>

using test_files::exists;
using test_files::removeTree;
using test_files::windowsPath;

struct ProgramRun {
  bool finished = false;  // false: killed at the deadline
  DWORD exitCode = 0xDEADBEEF;
  std::string out;        // standard output
};

// Runs commandLine with its standard output captured (standard error goes
// to NUL), waits at most timeoutMs and ends the process if it is still
// running then.
ProgramRun runProgram(const std::string& commandLine, DWORD timeoutMs);

// Writes the file; a failure fails the test.
void writeFile(const std::string& path, const std::string& bytes);
// The file's bytes as hex, or a word saying why there are none.
std::string fileContent(const std::string& path);

using test_keys::keyExists;
// "type:hex bytes" of a value, or "" when there is none.
std::string valueState(HKEY root, const std::string& keyPath, const std::string& name);

// Every file and folder below folder with its attributes, size, times and
// content; every key and value below a key with its data. Sorted lines, so
// two snapshots compare equal exactly when nothing changed.
std::vector<std::string> snapshotFolder(const std::string& folder);
std::vector<std::string> snapshotKey(HKEY root, const std::string& path);

#endif
