#include "installed_copy_run.h"

void InstalledCopyRun::SetUp() {
  folder.reset(new installed_uninstaller::TestFolder(testName()));
  ASSERT_TRUE(installed_uninstaller::exists(folder->path))
      << folder->path << ", error " << GetLastError();
  copyPath = folder->file("uninst.exe");
}

void InstalledCopyRun::TearDown() {
  child.end();
  folder.reset();
}

std::string InstalledCopyRun::testName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

void InstalledCopyRun::install(const record_tool::Manifest& manifest, const std::string& base) {
  ASSERT_TRUE(installed_uninstaller::write(copyPath, manifest, base))
      << copyPath << ", error " << GetLastError();
}

void InstalledCopyRun::start(const std::string& arguments, child_process::Child& which) {
  DWORD error = 0;
  ASSERT_TRUE(child_process::start(child_process::quoted(copyPath) + " " + arguments, which,
                                   &error))
      << copyPath << ", error " << error;
}

DWORD InstalledCopyRun::exitCode(child_process::Child& which, DWORD timeoutMs) {
  DWORD code = 0xDEADBEEF;
  child_process::waitForExit(which, timeoutMs, &code);
  return code;
}

void InstalledCopyRun::answerYes() {
  ASSERT_TRUE(uninstaller_windows::answerConfirmation(child, IDYES, kWindowTimeout))
      << "no confirmation";
}
