// A test folder of its own for each builder test, with payload files
// written into it, and setupbuilder.exe run as a separate process.
#ifndef TESTS_SETUP_BUILDER_BUILDER_FIXTURE_H
#define TESTS_SETUP_BUILDER_BUILDER_FIXTURE_H

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "test_files.h"

struct ToolRun {
  DWORD exitCode = 0xDEADBEEF;
  std::string out;
  std::string err;
};

class BuilderTest : public ::testing::Test {
 protected:
  BuilderTest();

  test_files::TestFolder folder;
  const std::string& dir;

  void SetUp() override;
  void TearDown() override;

  // `relative` (backslashes) below the test folder.
  std::string path(const std::string& relative) const { return folder.file(relative); }
  // Writes a file, making its folders.
  void write(const std::string& relative, const std::string& bytes);
  void makeFolder(const std::string& relative);
  std::string read(const std::string& relative) const { return test_files::contentOf(path(relative)); }
  bool exists(const std::string& relative) const { return test_files::exists(path(relative)); }

  // Runs setupbuilder.exe with `args` (at most 30 s) and catches its
  // standard output and error.
  ToolRun tool(const std::string& args);
};

using child_process::quoted;

#endif
