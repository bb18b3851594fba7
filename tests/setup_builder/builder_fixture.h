// A test folder of its own for each builder test, with payload files
// written into it, and setupbuilder.exe run as a separate process.
#ifndef TESTS_SETUP_BUILDER_BUILDER_FIXTURE_H
#define TESTS_SETUP_BUILDER_BUILDER_FIXTURE_H

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

struct ToolRun {
  DWORD exitCode = 0xDEADBEEF;
  std::string out;
  std::string err;
};

class BuilderTest : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override;
  void TearDown() override;

  // `relative` (backslashes) below the test folder.
  std::string path(const std::string& relative) const { return dir + "\\" + relative; }
  // Writes a file, making its folders.
  void write(const std::string& relative, const std::string& bytes);
  void makeFolder(const std::string& relative);
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Copies the folder `from` (a full path) and everything below it to
  // `relative`.
  void copyTree(const std::string& from, const std::string& relative);

  // Runs setupbuilder.exe with `args` (at most 30 s), its standard output
  // and error caught in files of the test folder.
  ToolRun tool(const std::string& args);
};

std::string quoted(const std::string& text);
std::string readFile(const std::string& path);

#endif
