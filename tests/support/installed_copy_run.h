// The fixture of the end-to-end tests that run an installed copy of the
// uninstaller under Wine: a folder of the test's own holding the copy
// (uninst.exe), its start, its end and the confirmation.
#ifndef TESTS_SUPPORT_INSTALLED_COPY_RUN_H
#define TESTS_SUPPORT_INSTALLED_COPY_RUN_H

#include "child_process.h"
#include "installed_uninstaller.h"
#include "uninstaller_windows.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class InstalledCopyRun : public ::testing::Test {
 protected:
  static constexpr DWORD kWindowTimeout = 10000;
  static constexpr DWORD kExitTimeout = 20000;

  // The folder (named after the test) and the copy's path in it; a test
  // class that overrides these calls them first and last.
  void SetUp() override;
  void TearDown() override;

  static std::string testName();
  // A product name of this test's own, so that no other run holds its mutex.
  std::string product() const { return "Veltra E2E " + testName(); }

  // Writes the copy: base (the built uninstaller when empty) + the record.
  void install(const record_tool::Manifest& manifest, const std::string& base = std::string());

  // Starts the copy with these arguments as `which` (by default `child`).
  void start(const std::string& arguments, child_process::Child& which);
  void start(const std::string& arguments) { start(arguments, child); }

  // The exit code, or 0xDEADBEEF when the run did not end in time.
  DWORD exitCode(child_process::Child& which, DWORD timeoutMs = kExitTimeout);
  DWORD exitCode() { return exitCode(child); }

  // A window of the run (`child`) with the caption and a control of this id.
  ui_driver::WindowQuery windowOf(int withControl,
                                  const std::string& caption = uninstaller_windows::kCaption) const {
    return uninstaller_windows::windowOf(child, withControl, caption);
  }

  // Answers Yes to the confirmation of the run.
  void answerYes();

  std::unique_ptr<installed_uninstaller::TestFolder> folder;
  std::string copyPath;
  child_process::Child child;
};

#endif
