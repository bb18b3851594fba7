// The setup program run under Wine on a mod's package: installed silently
// and uninstalled again with the uninstaller it wrote, the machine ends as
// it was; a failure or a cancel at any step undoes everything; a damaged
// package is refused before anything is touched.
#include "mod_setup.h"

#include "child_process.h"
#include "install/install_access.h"
#include "install/install_engine.h"
#include "installed_copy.h"
#include "machine_folders.h"
#include "own_package.h"
#include "phases/backup_lines.h"
#include "package_plan.h"
#include "plan_model.h"
#include "planted_libraries.h"
#include "take_plan.h"
#include "ui_driver.h"
#include "wizard/wizard_ids.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace {

using machine_snapshot::Snapshot;
using machine_snapshot::differences;
using machine_snapshot::differencesExcept;
using machine_snapshot::take;

const unsigned kRunTimeout = 30000;

std::string testName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::string inQuotes(const std::string& path) { return child_process::quoted(path); }

std::string readValueText(HKEY root, const std::string& key, const char* name) {
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<no key>";
  char data[1024] = {};
  DWORD size = sizeof data - 1;
  LONG status = RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

// The wizard's Welcome and Folder pages, Next on each, where they come (a
// damaged setup says so before any page).
void passWizardPages(DWORD processId) {
  ui_driver::WindowQuery query;
  query.caption = "Veltra Setup";
  query.processId = processId;
  HWND first = ui_driver::waitForWindow(query, 20000);
  if (!first || !GetDlgItem(first, IDC_WELCOME_TEXT)) return;
  for (int page : {IDC_WELCOME_TEXT, IDC_FOLDER_EDIT}) {
    query.withControl = page;
    HWND window = ui_driver::waitForWindow(query, 20000);
    if (!window) return;
    ui_driver::pressButton(window, IDOK);
    ui_driver::waitForNoWindow(query, 20000);
  }
}

// Runs the setup with its windows, reads the message box it ends with and
// presses its OK: the box's text and the exit code.
struct WindowedRun {
  bool boxShown = false;
  std::string message;
  bool ended = false;
  DWORD code = 0xdeadbeef;
};

WindowedRun runWindowed(const std::string& commandLine) {
  WindowedRun run;
  child_process::Child child;
  if (!child_process::start(commandLine, child)) return run;
  passWizardPages(child.id);
  ui_driver::WindowQuery query;
  query.caption = "Veltra Setup";
  query.processId = child.id;
  query.withControl = IDOK;  // the message box: the pages with Next are gone
  HWND box = ui_driver::waitForWindow(query, 20000);
  if (box) {
    run.boxShown = true;
    run.message = ui_driver::staticTexts(box);
    ui_driver::pressButton(box, IDOK);
  }
  run.ended = child_process::waitForExit(child, kRunTimeout, &run.code);
  return run;
}

TEST(SetupRoundTrip, SilentInstallThenSilentUninstallLeavesTheMachineAsItWas) {
  ModSetup mod(testName());
  ASSERT_TRUE(mod.writeSetup());
  Snapshot before = take(mod.watched());

  unsigned long code = 0xdeadbeef;
  ASSERT_TRUE(runToEnd(inQuotes(mod.setupPath) + " /SILENT", kRunTimeout, code));
  ASSERT_EQ(0ul, code);
  EXPECT_EQ("2.5", readValueText(HKEY_CURRENT_USER, mod.userKey + "\\Game", "Version"));
  EXPECT_EQ("the game's", readValueText(HKEY_CURRENT_USER, mod.userKey + "\\Game", "Own"));
  EXPECT_EQ(mod.target, readValueText(HKEY_LOCAL_MACHINE, mod.uninstallEntry, "InstallLocation"));
  EXPECT_EQ(inQuotes(mod.uninstaller) + " /SILENT",
            readValueText(HKEY_LOCAL_MACHINE, mod.uninstallEntry, "QuietUninstallString"));

  // The record shows with the record tool; the plan says everything goes
  // but the folder that holds the uninstaller itself.
  std::string shown;
  unsigned long shownCode = 0;
  ASSERT_TRUE(child_process::runAndCapture(
      inQuotes(installed_uninstaller::windowsPath(PROGRAM_DIR) + "\\recordtool.exe") + " show " +
          inQuotes(mod.uninstaller), kRunTimeout, &shown, reinterpret_cast<DWORD*>(&shownCode)));
  EXPECT_EQ(0ul, shownCode) << shown;
  EXPECT_NE(std::string::npos, shown.find("product = " + mod.product)) << shown;

  uninstall_plan::UninstallPlan plan;
  ASSERT_EQ(1, uninstall_plan::takeUninstallPlan(mod.uninstaller.c_str(), plan));
  EXPECT_FALSE(uninstall_plan::stopsBeforeRemoval(plan));
  EXPECT_EQ(2u, plan.shared.size());
  for (const auto& item : plan.files) {
    EXPECT_EQ(0u, item.removeError) << item.line;
  }
  for (const auto& item : plan.directories) {
    if (item.line != mod.target) {
      EXPECT_EQ(0u, item.removeError) << item.line;
    }
  }
  // The Backups line holds the new file's time and version: a Yes to the
  // uninstaller's question would put the old file back.
  ASSERT_EQ(1u, plan.backups.size());
  EXPECT_TRUE(plan.backups[0].restoreOnYes);
  EXPECT_EQ(RestoreSameTimeAndVersion, plan.backups[0].why);
  for (const auto& item : plan.registry) {
    bool goes = item.verdict == uninstall_plan::KeyDeleted ||
                item.verdict == uninstall_plan::KeyKeptByFlag;
    if (item.isValue)
      goes = item.verdict == uninstall_plan::ValueDeleted ||
             item.verdict == uninstall_plan::ValueKeptByFlag ||
             item.verdict == uninstall_plan::ValueGoesWithKey;
    EXPECT_TRUE(goes) << item.keyPath << " [" << item.valueName << "] verdict " << item.verdict;
  }
  EXPECT_EQ("", plan.failedFiles);
  EXPECT_EQ("", plan.failedRegistryKeys);

  ASSERT_TRUE(runToEnd(inQuotes(mod.uninstaller) + " /SILENT", kRunTimeout, code));
  EXPECT_EQ(1ul, code);
  // What stays: the overwritten value's new data, the uninstaller waiting
  // for its deletion at the next start in the mod's folder, and the
  // replaced system file, since a silent run discards the backups.
  EXPECT_EQ("", differencesExcept(before, take(mod.watched()),
                                  {"value HKCU\\" + mod.userKey + "\\Game [Version]",
                                   "folder " + mod.target, "file " + mod.uninstaller,
                                   "file " + mod.systemFile}));
}

// The uninstaller with its windows, answered Yes throughout: the new shared
// file goes, and the Backups line the setup wrote puts the system's own
// file back, so only the overwritten value and the waiting uninstaller stay.
TEST(SetupRoundTrip, WindowedUninstallAnsweredYesRestoresTheSystemFile) {
  ModSetup mod(testName());
  ASSERT_TRUE(mod.writeSetup());
  const Snapshot before = take(mod.watched());
  unsigned long code = 0xdeadbeef;
  ASSERT_TRUE(runToEnd(inQuotes(mod.setupPath) + " /SILENT", kRunTimeout, code));
  ASSERT_EQ(0ul, code);

  child_process::Child uninstall;
  ASSERT_TRUE(child_process::start(inQuotes(mod.uninstaller), uninstall));
  ui_driver::WindowQuery question;
  question.caption = "Veltra Uninstaller";
  question.processId = uninstall.id;
  question.withControl = IDNO;
  HWND box = ui_driver::waitForWindow(question, 20000);
  ASSERT_TRUE(box != nullptr) << "no confirmation";
  ui_driver::pressButton(box, IDYES);
  ui_driver::WindowQuery shared = question;
  shared.caption = "Remove shared file";
  shared.withControl = 1005;  // Yes
  HWND sharedBox = ui_driver::waitForWindow(shared, 20000);
  ASSERT_TRUE(sharedBox != nullptr) << "no shared-file question";
  EXPECT_NE(std::string::npos, ui_driver::controlById(sharedBox, 1003).text.find(mod.sharedNew));
  ui_driver::pressButton(sharedBox, 1005);
  box = ui_driver::waitForWindow(question, 20000);
  ASSERT_TRUE(box != nullptr) << "no backup question";
  EXPECT_NE(std::string::npos, ui_driver::staticTexts(box).find("restore these backups"));
  ui_driver::pressButton(box, IDYES);
  ui_driver::WindowQuery progress = question;
  progress.withControl = 1016;
  HWND dialog = ui_driver::waitForWindow(progress, 20000);
  ASSERT_TRUE(dialog != nullptr);
  DWORD start = GetTickCount();
  while (!ui_driver::controlById(dialog, 1017).enabled && GetTickCount() - start < 20000) Sleep(20);
  ui_driver::pressButton(dialog, 1017);  // Close
  DWORD exitCode = 0;
  ASSERT_TRUE(child_process::waitForExit(uninstall, kRunTimeout, &exitCode));
  EXPECT_EQ(1u, exitCode);
  EXPECT_EQ("", differencesExcept(before, take(mod.watched()),
                                  {"value HKCU\\" + mod.userKey + "\\Game [Version]",
                                   "folder " + mod.target, "file " + mod.uninstaller}));
}

// Every system library the setup loads, planted beside it in the download
// folder. Wine's per-program library settings make it look there first, as
// Windows does for libraries that are not on its known list. None is
// loaded, and a windowed install through the wizard's pages goes as usual.
TEST(SetupLibraries, LibrariesPlantedBesideTheSetupAreNeverLoaded) {
  ModSetup mod(testName());
  const std::string setupName = "planted_setup_test.exe";
  const std::string setupPath = mod.folder.file(setupName);
  ASSERT_TRUE(installed_uninstaller::writeTextFile(setupPath, mod.setupBytes()));
  planted_libraries::PlantedLibraries planted(
      setupPath, {"user32", "gdi32", "ole32", "version", "advapi32", "shlwapi", "comctl32", "shell32", "imm32",
                  "uxtheme", "combase", "rpcrt4", "sechost", "win32u", "ucrtbase", "zlib1"});
  ASSERT_TRUE(planted.planted()) << planted.problem;
  child_process::Child child;
  ASSERT_TRUE(child_process::start(inQuotes(setupPath), child));
  passWizardPages(child.id);
  ui_driver::WindowQuery query;
  query.caption = "Veltra Setup";
  query.processId = child.id;
  query.withControl = IDC_FINISH_TEXT;
  HWND finish = ui_driver::waitForWindow(query, kRunTimeout);
  EXPECT_TRUE(finish != nullptr) << "no Finish page";
  if (finish) ui_driver::pressButton(finish, IDOK);
  DWORD setupCode = 0xdeadbeef;
  EXPECT_TRUE(child_process::waitForExit(child, kRunTimeout, &setupCode));
  EXPECT_TRUE(planted.undo());
  EXPECT_EQ(0u, setupCode);
  EXPECT_EQ(planted_libraries::listed(planted.loaded()), "none") << "planted libraries were loaded";
  unsigned long code = 0;
  EXPECT_TRUE(runToEnd(inQuotes(mod.uninstaller) + " /SILENT", kRunTimeout, code));
}

// The sample mod's package in memory, through the program's own plan.
struct PlannedMod {
  std::string bytes;
  setup::MemoryBytes memory;
  setup::Package package;
  setup_install::InstallPlan plan;

  explicit PlannedMod(const ModSetup& mod) : bytes(mod.package()) {
    memory.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
    memory.size = static_cast<uint32_t>(bytes.size());
    EXPECT_EQ(setup::PackageOk, setup::openPackage(setup::memoryPackageSource(&memory), &package));
    setup::SetupScript script;
    std::vector<std::string> errors;
    EXPECT_EQ(setup::ScriptOk, setup::readSetupScript(package.scriptText, "script", &script, &errors))
        << (errors.empty() ? "" : errors[0]);
    setup::Folders folders;
    setup_program::findMachineFolders(folders);
    EXPECT_EQ(setup_program::TargetFound, setup_program::findTargetFolder(script.target, "", folders));
    EXPECT_EQ(mod.target, folders.paths[setup::FolderTarget]);
    std::string problem;
    EXPECT_TRUE(setup_program::makeInstallPlan(script, package.entries, folders, plan, problem)) << problem;
  }

  int run(uint32_t cancelBefore, setup_install::InstallFailure& failure) {
    struct CancelAt {
      uint32_t step;
      static bool keepGoing(void* context, uint32_t done, uint32_t) {
        return done != static_cast<CancelAt*>(context)->step;
      }
    } cancel{cancelBefore};
    return setup_install::runInstall(plan, setup_program::entrySourceOf(&package), "MZ",
                                     setup_install::InstallProgress{&cancel, CancelAt::keepGoing},
                                     failure);
  }
};

// A cancel before each step in turn, after everything before it was done,
// undoes it all.
TEST(SetupRollback, CancelAtEachStepOfTheModLeavesTheMachineAsItWas) {
  ModSetup mod(testName());
  PlannedMod planned(mod);
  const Snapshot before = take(mod.watched());
  for (uint32_t k = 0; k <= planned.plan.steps.size(); ++k) {
    SCOPED_TRACE("cancelled before step " + std::to_string(k));
    setup_install::InstallFailure failure;
    EXPECT_EQ(setup_install::InstallCancelled, planned.run(k, failure));
    EXPECT_EQ(0, failure.undoFailures);
    EXPECT_EQ("", differences(before, take(mod.watched())));
  }
}

// The k-th write, key creation or value write fails, for every k: the
// failure comes in the middle of a step, with a file half written or a key
// path half made.
int callsLeft = -1;  // the call that fails when this reaches 0; -1: none
int callsMade = 0;
bool failThisCall() {
  ++callsMade;
  return callsLeft >= 0 && callsLeft-- == 0;
}
BOOL WINAPI countedWrite(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED o) {
  if (failThisCall()) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return WriteFile(file, bytes, count, written, o);
}
LONG WINAPI countedCreateKey(HKEY parent, LPCSTR name, DWORD reserved, LPSTR className,
                             DWORD options, REGSAM mask, LPSECURITY_ATTRIBUTES security,
                             PHKEY result, LPDWORD disposition) {
  // Not "access denied", which sends the Uninstall entry to HKCU instead.
  if (failThisCall()) return ERROR_CANTWRITE;
  return RegCreateKeyExA(parent, name, reserved, className, options, mask, security, result,
                         disposition);
}
LONG WINAPI countedSetValue(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  if (failThisCall()) return ERROR_ACCESS_DENIED;
  return RegSetValueExA(key, name, reserved, type, data, size);
}

TEST(SetupRollback, FailureAtEachCallOfTheModLeavesTheMachineAsItWas) {
  struct Case {
    const char* name;
    void (*install)();
  };
  const Case cases[] = {
      {"write", [] { setup_install::installAccess.writeFile = countedWrite; }},
      {"key creation", [] { setup_install::installAccess.createKey = countedCreateKey; }},
      {"value write", [] { setup_install::installAccess.setValue = countedSetValue; }},
  };
  for (const Case& c : cases) {
    const setup_install::InstallAccess saved = setup_install::installAccess;
    c.install();
    // A run without a failure counts the calls; then each one fails in turn.
    callsLeft = -1;
    callsMade = 0;
    setup_install::InstallFailure failure;
    {
      ModSetup counted(testName());
      PlannedMod planned(counted);
      ASSERT_EQ(setup_install::InstallOk, planned.run(UINT32_MAX, failure)) << c.name;
    }
    const int calls = callsMade;
    EXPECT_GT(calls, 0) << c.name;
    ModSetup mod(testName());
    PlannedMod planned(mod);
    const Snapshot before = take(mod.watched());
    for (int k = 0; k < calls; ++k) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(k) + " of " + std::to_string(calls));
      callsLeft = k;
      EXPECT_EQ(setup_install::InstallFailed, planned.run(UINT32_MAX, failure));
      EXPECT_EQ(0, failure.undoFailures);
      EXPECT_EQ("", differences(before, take(mod.watched())));
    }
    setup_install::installAccess = saved;
  }
}

// Files the setup cannot write: it ends with 1, says what, and everything
// is as before.
TEST(SetupRollback, FileThatCannotBeWrittenUndoesEverything) {
  struct Case {
    const char* name;
    bool readOnly;  // otherwise held open without sharing
  };
  for (const Case& c : {Case{"read-only", true}, Case{"held open", false}}) {
    SCOPED_TRACE(c.name);
    ModSetup mod(testName());
    ASSERT_TRUE(mod.writeSetup());
    CreateDirectoryA(mod.target.c_str(), nullptr);
    const std::string blocked = mod.target + "\\data";
    CreateDirectoryA(blocked.c_str(), nullptr);
    const std::string file = blocked + "\\units.dat";
    installed_uninstaller::writeTextFile(file, "the player's own");
    if (c.readOnly) SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const Snapshot before = take(mod.watched());
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (!c.readOnly) {
      holder = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    }
    WindowedRun run = runWindowed(inQuotes(mod.setupPath));
    EXPECT_TRUE(run.boxShown);
    EXPECT_NE(std::string::npos, run.message.find("the file " + file)) << run.message;
    EXPECT_NE(std::string::npos, run.message.find("has been undone")) << run.message;
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(1u, run.code);
    EXPECT_EQ("", differences(before, take(mod.watched())));
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// One changed byte anywhere in the appended package: exit code 2, and not
// a file, key or count touched.
TEST(SetupDamage, ChangedByteAnywhereInThePackageIsRefusedBeforeAnythingIsTouched) {
  ModSetup mod(testName());
  const std::string good = mod.setupBytes();
  const size_t packageSize = mod.package().size();
  const size_t start = good.size() - packageSize;
  const Snapshot before = take(mod.watched());
  const size_t kPlaces = 24;
  for (size_t i = 0; i <= kPlaces; ++i) {
    size_t at = start + (packageSize - 1) * i / kPlaces;
    SCOPED_TRACE("byte " + std::to_string(at - start) + " of " + std::to_string(packageSize));
    std::string damaged = good;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    ASSERT_TRUE(mod.writeSetup(damaged));
    unsigned long code = 0xdeadbeef;
    ASSERT_TRUE(runToEnd(inQuotes(mod.setupPath) + " /SILENT", kRunTimeout, code));
    EXPECT_EQ(2ul, code);
    EXPECT_EQ("", differencesExcept(before, take(mod.watched()), {"file " + mod.setupPath}));
  }
}

TEST(SetupDamage, WindowedRunSaysTheSetupIsDamaged) {
  ModSetup mod(testName());
  std::string damaged = mod.setupBytes();
  damaged[damaged.size() - 40] ^= 1;
  ASSERT_TRUE(mod.writeSetup(damaged));
  WindowedRun run = runWindowed(inQuotes(mod.setupPath));
  EXPECT_TRUE(run.boxShown);
  EXPECT_NE(std::string::npos, run.message.find("This setup is damaged")) << run.message;
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(2u, run.code);
}

TEST(SetupCommandLine, BadArgumentsEndWithTwoAndTouchNothing) {
  ModSetup mod(testName());
  ASSERT_TRUE(mod.writeSetup());
  const Snapshot before = take(mod.watched());
  for (const char* arguments : {"/SILENT /QUIET", "/SILENT /DIR=", "/SILENT /SILENT", "/SILENT extra"}) {
    SCOPED_TRACE(arguments);
    unsigned long code = 0xdeadbeef;
    ASSERT_TRUE(runToEnd(inQuotes(mod.setupPath) + " " + arguments, kRunTimeout, code));
    EXPECT_EQ(2ul, code);
  }
  EXPECT_EQ("", differences(before, take(mod.watched())));
}

TEST(SetupCommandLine, DirChoosesTheFolderOverTheRegistry) {
  ModSetup mod(testName());
  ASSERT_TRUE(mod.writeSetup());
  const std::string elsewhere = mod.folder.file("Elsewhere Mod");
  unsigned long code = 0xdeadbeef;
  ASSERT_TRUE(runToEnd(inQuotes(mod.setupPath) + " /silent \"/DIR=" + elsewhere + "\"", kRunTimeout, code));
  EXPECT_EQ(0ul, code);
  EXPECT_TRUE(installed_uninstaller::exists(elsewhere + "\\mod.ini"));
  EXPECT_FALSE(installed_uninstaller::exists(mod.target));
  ASSERT_TRUE(runToEnd(inQuotes(elsewhere + "\\uninstall.exe") + " /SILENT", kRunTimeout, code));
  EXPECT_FALSE(installed_uninstaller::exists(elsewhere + "\\mod.ini"));
}

}  // namespace
