// The registry steps of a whole run: installed copies under Wine, with the
// real registry below HKEY_CURRENT_USER\Software\<test name>. Denied access,
// which Wine never produces, comes from denying_uninstaller.exe: the same run
// on a registry that refuses every key named "Locked".
#include "child_process.h"
#include "installed_uninstaller.h"
#include "test_keys.h"
#include "ui_driver.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using child_process::Child;
using installed_uninstaller::TestFolder;
using record_tool::Manifest;
using record_tool::RegistryKey;

const char kCaption[] = "Veltra Uninstaller";
const DWORD kWindowTimeout = 10000;
const DWORD kExitTimeout = 15000;
const char kNoPrivileges[] =
    "You don't have required privileges to uninstall this software. Please have your system "
    "administrator (or other user with higher privileges) uninstall this software.";

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

std::string denyingUninstallerPath() {
  return installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) + "\\denying_uninstaller.exe";
}

class RegistryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    keyName = "RegistryRun." + testName();
    keyPath = "Software\\" + keyName;
    test_keys::deleteTree(HKEY_CURRENT_USER, keyPath.c_str());
    ASSERT_FALSE(test_keys::keyExists(keyPath)) << "leftover test key could not be removed";
    folder.reset(new TestFolder(testName()));
    copyPath = folder->file("uninst.exe");
  }
  void TearDown() override {
    child.end();
    folder.reset();
    test_keys::deleteTree(HKEY_CURRENT_USER, keyPath.c_str());
    EXPECT_FALSE(test_keys::keyExists(keyPath));
  }

  std::string below(const std::string& sub) const { return keyPath + "\\" + sub; }

  // Free (marked, value V marked) and Locked (marked, no values listed), both
  // present, below the test key.
  Manifest manifestWithKeys() {
    EXPECT_TRUE(test_keys::setValue(below("Free"), "V"));
    EXPECT_TRUE(test_keys::createKey(below("Locked")));
    Manifest manifest;
    manifest.productName = "Veltra Registry " + testName();
    RegistryKey free{"Free", 1, {{"V", 1}}, {}};
    RegistryKey locked{"Locked", 1, {}, {}};
    RegistryKey testKey{keyName, 0, {}, {free, locked}};
    manifest.registry.roots[1].subkeys = {RegistryKey{"Software", 0, {}, {testKey}}};
    return manifest;
  }

  void install(const Manifest& manifest, const std::string& base) {
    ASSERT_TRUE(installed_uninstaller::write(copyPath, manifest, base)) << copyPath;
  }

  void start(const std::string& arguments) {
    DWORD error = 0;
    ASSERT_TRUE(child_process::start(child_process::quoted(copyPath) + " " + arguments, child, &error))
        << "error " << error;
  }

  DWORD exitCode() {
    DWORD code = 0xDEADBEEF;
    child_process::waitForExit(child, kExitTimeout, &code);
    return code;
  }

  ui_driver::WindowQuery windowOf(int control) const {
    ui_driver::WindowQuery query;
    query.caption = kCaption;
    query.processId = child.id;
    query.withControl = control;
    return query;
  }

  void answerYes() {
    HWND box = ui_driver::waitForWindow(windowOf(IDNO), kWindowTimeout);
    ASSERT_NE(nullptr, box) << "no confirmation";
    ASSERT_TRUE(ui_driver::pressButton(box, IDYES));
  }

  std::string keyName, keyPath;
  std::unique_ptr<TestFolder> folder;
  std::string copyPath;
  Child child;
};

TEST_F(RegistryRun, RefusedProbeStopsBeforeAnyPhase) {
  install(manifestWithKeys(), denyingUninstallerPath());
  start("");
  answerYes();
  HWND box = ui_driver::waitForWindow(windowOf(IDOK), kWindowTimeout);
  ASSERT_NE(nullptr, box) << "no privileges message";
  EXPECT_EQ(kNoPrivileges, ui_driver::staticTexts(box));
  HWND progress = ui_driver::findWindow(windowOf(1016));
  ASSERT_NE(nullptr, progress) << "the progress dialog is gone";
  EXPECT_EQ(progress, GetWindow(box, GW_OWNER));
  for (const ui_driver::Control& c : ui_driver::listControls(box)) {
    EXPECT_FALSE(c.className == "Button" && c.id != IDOK) << "button " << c.id << " " << c.text;
    EXPECT_FALSE(c.className == "Static" && (c.style & SS_TYPEMASK) == SS_ICON && c.visible &&
                 SendMessageA(c.handle, STM_GETICON, 0, 0) != 0)
        << "an icon";
  }
  for (int marker = 1010; marker <= 1014; ++marker) {
    EXPECT_FALSE(ui_driver::controlById(progress, marker).visible) << "marker " << marker;
  }
  ASSERT_TRUE(ui_driver::pressButton(box, IDOK));
  EXPECT_EQ(0u, exitCode());
  EXPECT_TRUE(test_keys::valueExists(below("Free"), "V"));
  EXPECT_TRUE(test_keys::keyExists(below("Locked")));
}

TEST_F(RegistryRun, SilentRunsProbeOnlyOnTheNtFamily) {
  struct Case {
    const char* name;
    bool denying;
    const char* arguments;
    DWORD exitCode;
    bool freeStays, lockedStays;
  };
  const Case cases[] = {
      {"refused on NT: stops with 0", true, "/SILENT /NOREMOVE", 0, true, true},
      {"9x family: no probe, the phase runs", true, "/SILENT /NOREMOVE /AS9X", 1, false, true},
      {"NT with access: both keys go", false, "/SILENT /NOREMOVE", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    install(manifestWithKeys(),
            c.denying ? denyingUninstallerPath() : installed_uninstaller::builtUninstallerPath());
    start(c.arguments);
    EXPECT_EQ(c.exitCode, exitCode());
    EXPECT_EQ(c.freeStays, test_keys::keyExists(below("Free")));
    EXPECT_EQ(c.freeStays, test_keys::valueExists(below("Free"), "V"));
    EXPECT_EQ(c.lockedStays, test_keys::keyExists(below("Locked")));
    EXPECT_TRUE(test_keys::keyExists(keyPath)) << "a kept key was deleted";
    child.end();
  }
}

// The family as the system reports it, with no seam: under a 9x Windows
// version the check is not made, so the refused key stops nothing, and the
// plan says that no check is made.
TEST_F(RegistryRun, PrivilegeCheckFollowsTheSystemFamily) {
  OSVERSIONINFOA version;
  ZeroMemory(&version, sizeof version);
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExA(&version));
  const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  SCOPED_TRACE(nt ? "NT family" : "9x family");
  install(manifestWithKeys(), denyingUninstallerPath());

  const std::string planTool =
      installed_uninstaller::windowsPath(PROGRAM_DIR) + "\\uninstallplan.exe";
  std::string plan;
  DWORD planExit = 0xDEADBEEF;
  ASSERT_TRUE(child_process::runAndCapture(
      child_process::quoted(planTool) + " " + child_process::quoted(copyPath), kExitTimeout,
      &plan, &planExit));
  EXPECT_EQ(0u, planExit) << plan;
  // The plan reads the real registry, which grants the key.
  const char* check = nt ? "Registry privilege check: passes."
                         : "Registry privilege check: none on a 9x-family system.";
  EXPECT_NE(std::string::npos, plan.find(check)) << plan;

  start("/SILENT /NOREMOVE");
  EXPECT_EQ(nt ? 0u : 1u, exitCode());
  EXPECT_EQ(nt, test_keys::keyExists(below("Free")))
      << "Free stays exactly where the check stops the run";
  EXPECT_TRUE(test_keys::keyExists(below("Locked")));
}

TEST_F(RegistryRun, KeyThatStaysIsReported) {
  Manifest manifest = manifestWithKeys();
  ASSERT_TRUE(test_keys::createKey(below("Locked\\Unlisted")));
  install(manifest, installed_uninstaller::builtUninstallerPath());
  start("/NOREMOVE");
  answerYes();
  HWND progress = ui_driver::waitForWindow(windowOf(1016), kWindowTimeout);
  ASSERT_NE(nullptr, progress);
  DWORD startTick = GetTickCount();
  while (!IsWindowEnabled(GetDlgItem(progress, 1017)) && GetTickCount() - startTick < kWindowTimeout) {
    Sleep(20);
  }
  EXPECT_EQ("Uninstallation complete.\nSome elements couldn't be removed.",
            ui_driver::windowText(GetDlgItem(progress, 1001)));
  EXPECT_TRUE(ui_driver::controlById(progress, 1000).visible) << "Details hidden";
  EXPECT_FALSE(test_keys::keyExists(below("Free")));
  EXPECT_TRUE(test_keys::keyExists(below("Locked\\Unlisted")));
  ASSERT_TRUE(ui_driver::pressButton(progress, 1017));
  EXPECT_EQ(1u, exitCode());
}

}  // namespace
