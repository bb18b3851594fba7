// The fixture of the uninstall plan tests: one installed uninstaller whose
// record has every kind of line, each with the verdict the plan must give
// it, and the machine state a run could change.
#ifndef TESTS_UNINSTALL_PLAN_MIXED_INSTALL_H
#define TESTS_UNINSTALL_PLAN_MIXED_INSTALL_H

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_reader.h"
#include "manifest.h"
#include "plan_fixture.h"

extern const char kSharedDlls[];
extern const std::string kPlanTool;
extern const std::string kUninstaller;
const DWORD kDeadline = 60000;

// What the plan must say about one line: the section's item list in the
// JSON, the item's path, the member that carries the verdict, the verdict.
struct Expected {
  const char* list;
  std::string path;
  const char* member;
  std::string verdict;
};

class MixedInstall : public ::testing::Test {
 protected:
  std::string dir;
  std::string testKey;  // below HKEY_CURRENT_USER
  std::string installed;
  HANDLE held = INVALID_HANDLE_VALUE;
  std::vector<std::string> sharedNames;  // our values under SharedDLLs
  std::vector<Expected> expected;

  void SetUp() override;
  void TearDown() override;
  void cleanUp();

  std::string at(const std::string& relative) const { return dir + "\\" + relative; }

  void folder(const char* relative);
  void file(const char* relative, bool readOnly = false);
  void sharedCount(const std::string& path, DWORD type, const void* data, DWORD size);
  void expect(const char* list, const std::string& path, const char* member, const char* verdict);

  // Every kind of line, each with the verdict the plan must give it.
  void makeMixedInstall();

  // The built uninstaller with the record of m, at `installed`.
  void writeInstalled(const record_tool::Manifest& m);

  ProgramRun takePlan(const char* options);

  // Everything a run could change.
  std::vector<std::string> machineState();

 private:
  void makeSharedLines(record_tool::Manifest& m);
  void makeBackupLines(record_tool::Manifest& m);
  void makeFileAndDirectoryLines(record_tool::Manifest& m);
  void makeRegistryLines(record_tool::Manifest& m);
};

#endif
