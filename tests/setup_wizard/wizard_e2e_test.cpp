// The setup program's wizard under Wine, driven as a player would: through
// all four pages it installs exactly what a silent run installs; Cancel on
// the progress page undoes everything; a replaced system file in use can be
// tried again or given up.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "installed_copy.h"
#include "mod_setup.h"
#include "page_driver.h"
#include "setup_script.h"
#include "ui_driver.h"
#include "wizard/wizard_ids.h"

namespace {

using machine_snapshot::differences;
using machine_snapshot::differencesExcept;
using machine_snapshot::Snapshot;
using machine_snapshot::take;
using page_driver::waitForMessageBox;
using page_driver::waitForPage;
using page_driver::waitForPopup;

const DWORD kRunTimeout = 60000;

std::string testName() {
  return std::string("Wizard") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::string inQuotes(const std::string& path) { return child_process::quoted(path); }

// The plain record text of an installed uninstaller (its masks are random).
std::string recordTextOf(const std::string& path) {
  std::string bytes;
  if (record_tool::readFileBytes(path, bytes) != record_tool::FileOk) return "<unreadable>";
  record_tool::RecordCheck check;
  if (record_tool::checkInstalledCopy(bytes, check) != record_tool::CheckOk)
    return record_tool::describeCheck(check);
  return check.recordText;
}

// Welcome and Folder, each with Next; the folder page shows `folder`.
void passChoicePages(DWORD process, const std::string& folder) {
  HWND welcome = waitForPage(process, IDC_WELCOME_TEXT);
  ASSERT_TRUE(welcome != nullptr);
  ASSERT_TRUE(ui_driver::pressButton(welcome, IDOK));
  HWND folderPage = waitForPage(process, IDC_FOLDER_EDIT);
  ASSERT_TRUE(folderPage != nullptr);
  EXPECT_EQ(folder, page_driver::controlText(folderPage, IDC_FOLDER_EDIT));
  ASSERT_TRUE(ui_driver::pressKey(folderPage, ui_driver::KeyEnter));
}

// The setup started and Next pressed on Welcome and Folder: its progress
// page, or null.
HWND startToProgressPage(const ModSetup& mod, child_process::Child& run) {
  if (!child_process::start(inQuotes(mod.setupPath), run)) return nullptr;
  passChoicePages(run.id, mod.target);
  return waitForPage(run.id, IDC_PROGRESS_BAR);
}

// The whole mod through the pages, Finish pressed: the exit code.
DWORD installThroughPages(const ModSetup& mod, std::string* finishText) {
  child_process::Child run;
  EXPECT_TRUE(child_process::start(inQuotes(mod.setupPath), run));
  passChoicePages(run.id, mod.target);
  HWND finish = waitForPage(run.id, IDC_FINISH_TEXT, kRunTimeout);
  EXPECT_TRUE(finish != nullptr);
  if (finish) {
    *finishText = page_driver::controlText(finish, IDC_FINISH_TEXT);
    // The mod has no launcher: nothing to start.
    EXPECT_FALSE(ui_driver::controlById(finish, IDC_FINISH_START).visible);
    ui_driver::pressButton(finish, IDOK);
  }
  DWORD code = 0xdeadbeef;
  EXPECT_TRUE(child_process::waitForExit(run, kRunTimeout, &code));
  return code;
}

// The files the fixture makes get one fixed time, so that two fixtures of
// the same name are the same machine.
void pinTimes(const ModSetup& mod) {
  FILETIME time = {0x12345678, 0x01D80000};
  for (const std::string& path : {mod.game + "\\game.exe", mod.sharedCounted, mod.systemFile}) {
    HANDLE file =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, file) << path << ", error " << GetLastError();
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time)) << path;
    CloseHandle(file);
  }
}

TEST(WizardInstall, ThroughAllPagesInstallsWhatTheSilentRunInstalls) {
  Snapshot silent;
  std::string silentRecord;
  {
    ModSetup mod(testName());
    pinTimes(mod);
    ASSERT_TRUE(mod.writeSetup());
    unsigned long silentCode = 0xdeadbeef;
    ASSERT_TRUE(runToEnd(inQuotes(mod.setupPath) + " /SILENT", kRunTimeout, silentCode));
    ASSERT_EQ(0ul, silentCode);
    silent = take(mod.watched());
    silentRecord = recordTextOf(mod.uninstaller);
  }
  ModSetup mod(testName());
  pinTimes(mod);
  ASSERT_TRUE(mod.writeSetup());

  std::string finishText;
  EXPECT_EQ(0u, installThroughPages(mod, &finishText));
  EXPECT_NE(std::string::npos,
            finishText.find(mod.product + " 2.5 has been installed into " + mod.target))
      << finishText;
  // The uninstaller differs only in its random masks: its record is the same.
  EXPECT_EQ("", differencesExcept(silent, take(mod.watched()), {"file " + mod.uninstaller}));
  EXPECT_EQ(silentRecord, recordTextOf(mod.uninstaller));

  // The entry in the list of installed programs removes it again.
  char quiet[1024] = {};
  DWORD size = sizeof quiet - 1;
  ASSERT_EQ(ERROR_SUCCESS,
            RegGetValueA(HKEY_LOCAL_MACHINE, mod.uninstallEntry.c_str(), "QuietUninstallString",
                         RRF_RT_REG_SZ, nullptr, quiet, &size));
  unsigned long uninstallCode = 0;
  ASSERT_TRUE(runToEnd(quiet, kRunTimeout, uninstallCode));
  EXPECT_EQ(1ul, uninstallCode);
  EXPECT_FALSE(installed_uninstaller::exists(mod.target + "\\mod.ini"));
}

// Back and forth between the first pages keeps the typed folder; leaving
// from there touches nothing and ends with 1.
TEST(WizardInstall, BackKeepsTheFolderAndLeavingChangesNothing) {
  ModSetup mod(testName());
  ASSERT_TRUE(mod.writeSetup());
  const Snapshot before = take(mod.watched());
  const std::string typed = mod.game + "\\Other Mod";
  child_process::Child run;
  ASSERT_TRUE(child_process::start(inQuotes(mod.setupPath), run));
  HWND welcome = waitForPage(run.id, IDC_WELCOME_TEXT);
  ASSERT_TRUE(welcome != nullptr);
  ui_driver::pressButton(welcome, IDOK);
  HWND folder = waitForPage(run.id, IDC_FOLDER_EDIT);
  ASSERT_TRUE(folder != nullptr);
  SetWindowTextA(GetDlgItem(folder, IDC_FOLDER_EDIT), typed.c_str());
  ASSERT_TRUE(ui_driver::pressAltLetter(folder, 'b'));
  HWND picker = waitForPopup(folder);
  ASSERT_TRUE(picker != nullptr);
  ui_driver::pressButton(picker, IDCANCEL);
  ASSERT_TRUE(page_driver::waitUntilGone(picker));
  ui_driver::pressButton(folder, IDC_WIZARD_BACK);
  ASSERT_TRUE(page_driver::waitUntilGone(folder));
  welcome = waitForPage(run.id, IDC_WELCOME_TEXT);
  ASSERT_TRUE(welcome != nullptr);
  ui_driver::pressKey(welcome, ui_driver::KeyEnter);
  folder = waitForPage(run.id, IDC_FOLDER_EDIT);
  ASSERT_TRUE(folder != nullptr);
  EXPECT_EQ(typed, page_driver::controlText(folder, IDC_FOLDER_EDIT));
  ui_driver::pressKey(folder, ui_driver::KeyEscape);
  HWND question = waitForPopup(folder);
  ASSERT_TRUE(question != nullptr);
  ui_driver::pressButton(question, IDYES);
  DWORD code = 0xdeadbeef;
  ASSERT_TRUE(child_process::waitForExit(run, kRunTimeout, &code));
  EXPECT_EQ(1u, code);
  EXPECT_EQ("", differences(before, take(mod.watched())));
}

// Enough files that the installation is still at work when Cancel comes;
// while the question is open the engine waits for the answer.
TEST(WizardInstall, CancelOnTheProgressPageUndoesEverything) {
  ModSetup mod(testName());
  for (int i = 0; i < 3000; ++i) {
    ModSetup::Entry extra;
    extra.entry.kind = setup::EntryFile;
    extra.entry.root = setup::FolderTarget;
    extra.entry.path = "data\\extra\\" + std::to_string(i) + ".dat";
    extra.bytes = std::string(2000, static_cast<char>('a' + i % 26));
    mod.entries.push_back(extra);
  }
  ASSERT_TRUE(mod.writeSetup());
  const Snapshot before = take(mod.watched());

  child_process::Child run;
  HWND progress = startToProgressPage(mod, run);
  ASSERT_TRUE(progress != nullptr);
  // Once the bar has moved, Esc.
  HWND bar = GetDlgItem(progress, IDC_PROGRESS_BAR);
  const DWORD start = GetTickCount();
  while (SendMessageA(bar, PBM_GETPOS, 0, 0) == 0 && GetTickCount() - start < kRunTimeout)
    Sleep(10);
  ASSERT_TRUE(ui_driver::pressKey(progress, ui_driver::KeyEscape));
  HWND question = waitForPopup(progress);
  ASSERT_TRUE(question != nullptr);
  EXPECT_NE(std::string::npos, ui_driver::staticTexts(question).find("cancel the setup"));
  // Caught in the middle: some of the files are there, not all.
  const LRESULT position = SendMessageA(bar, PBM_GETPOS, 0, 0);
  EXPECT_GT(position, 0);
  EXPECT_LT(position, 1000);
  EXPECT_TRUE(installed_uninstaller::exists(mod.target + "\\mod.ini"));
  EXPECT_FALSE(installed_uninstaller::exists(mod.uninstaller));
  ASSERT_TRUE(ui_driver::pressButton(question, IDYES));
  ASSERT_TRUE(page_driver::waitUntilGone(question));

  HWND told = waitForMessageBox(run.id, kRunTimeout);
  ASSERT_TRUE(told != nullptr);
  EXPECT_NE(std::string::npos,
            ui_driver::staticTexts(told).find(
                "The setup was cancelled. Everything the setup had changed has been undone."))
      << ui_driver::staticTexts(told);
  ui_driver::pressButton(told, IDOK);
  DWORD code = 0xdeadbeef;
  ASSERT_TRUE(child_process::waitForExit(run, kRunTimeout, &code));
  EXPECT_EQ(1u, code);
  EXPECT_EQ("", differences(before, take(mod.watched())));
}

// A package with a launcher.exe in the mod's folder (a small program that
// leaves a report beside itself when started): Finish starts it.
TEST(WizardInstall, FinishStartsTheLauncherWhenTicked) {
  ModSetup mod(testName());
  ModSetup::Entry launcher;
  launcher.entry.kind = setup::EntryFile;
  launcher.entry.root = setup::FolderTarget;
  launcher.entry.path = "launcher.exe";
  ASSERT_EQ(record_tool::FileOk,
            record_tool::readFileBytes(
                installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) + "\\fake_pre_uninstall.exe",
                launcher.bytes));
  mod.entries.push_back(launcher);
  ASSERT_TRUE(mod.writeSetup());

  child_process::Child run;
  ASSERT_TRUE(child_process::start(inQuotes(mod.setupPath), run));
  passChoicePages(run.id, mod.target);
  HWND finish = waitForPage(run.id, IDC_FINISH_TEXT, kRunTimeout);
  ASSERT_TRUE(finish != nullptr);
  const ui_driver::Control start = ui_driver::controlById(finish, IDC_FINISH_START);
  EXPECT_TRUE(start.visible);
  EXPECT_EQ(BST_CHECKED, SendMessageA(start.handle, BM_GETCHECK, 0, 0));
  ASSERT_TRUE(ui_driver::pressAltLetter(finish, 'f'));
  DWORD code = 0xdeadbeef;
  ASSERT_TRUE(child_process::waitForExit(run, kRunTimeout, &code));
  EXPECT_EQ(0u, code);
  const std::string report = mod.target + "\\launcher.exe.out";
  const DWORD begun = GetTickCount();
  while (!installed_uninstaller::exists(report) && GetTickCount() - begun < kRunTimeout) Sleep(50);
  EXPECT_TRUE(installed_uninstaller::exists(report));
  // Once the launcher has ended, its file can go (and with it the folder).
  const std::string program = mod.target + "\\launcher.exe";
  while (!DeleteFileA(program.c_str()) && GetTickCount() - begun < kRunTimeout) Sleep(50);
}

// The system file to replace is held open by this test, without sharing.
TEST(WizardInstall, SystemFileInUseIsTriedAgainOrGivenUp) {
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "Retry once the file is free" : "Cancel");
    ModSetup mod(testName() + (retry ? "Retry" : "Cancel"));
    ASSERT_TRUE(mod.writeSetup());
    const Snapshot before = take(mod.watched());
    HANDLE held = CreateFileA(mod.systemFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held) << GetLastError();

    child_process::Child run;
    HWND progress = startToProgressPage(mod, run);
    ASSERT_TRUE(progress != nullptr);
    HWND question = waitForPopup(progress, kRunTimeout);
    ASSERT_TRUE(question != nullptr);
    EXPECT_NE(std::string::npos,
              ui_driver::staticTexts(question).find("The file " + mod.systemFile +
                                                    " is in use by another program"))
        << ui_driver::staticTexts(question);
    CloseHandle(held);
    ASSERT_TRUE(ui_driver::pressButton(question, retry ? IDRETRY : IDCANCEL));
    ASSERT_TRUE(page_driver::waitUntilGone(question));

    DWORD code = 0xdeadbeef;
    if (retry) {
      HWND finish = waitForPage(run.id, IDC_FINISH_TEXT, kRunTimeout);
      ASSERT_TRUE(finish != nullptr);
      ui_driver::pressButton(finish, IDOK);
      ASSERT_TRUE(child_process::waitForExit(run, kRunTimeout, &code));
      EXPECT_EQ(0u, code);
      EXPECT_NE(std::string::npos, recordTextOf(mod.uninstaller).find(mod.systemFile));
    } else {
      HWND told = waitForMessageBox(run.id, kRunTimeout);
      ASSERT_TRUE(told != nullptr);
      EXPECT_NE(std::string::npos, ui_driver::staticTexts(told).find(mod.systemFile))
          << ui_driver::staticTexts(told);
      ui_driver::pressButton(told, IDOK);
      ASSERT_TRUE(child_process::waitForExit(run, kRunTimeout, &code));
      EXPECT_EQ(1u, code);
      EXPECT_EQ("", differences(before, take(mod.watched())));
    }
  }
}

}  // namespace
