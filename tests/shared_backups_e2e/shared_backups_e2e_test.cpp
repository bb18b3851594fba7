// Installed copies of uninstaller.exe with every section filled, run under
// Wine silently and with windows: shared counts, the shared-file question,
// the backup question and the pending deletion of the copy itself.
#include "child_process.h"
#include "installed_copy_run.h"
#include "installed_uninstaller.h"
#include "manifest_reader.h"
#include "pending_operations.h"
#include "planted_libraries.h"
#include "test_keys.h"
#include "ui/resource_ids.h"
#include "ui_driver.h"
#include "uninstaller_windows.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using installed_uninstaller::exists;
using pending_operations::forgetPendingIn;
using pending_operations::namesPath;
using pending_operations::pendingOperations;
using test_keys::keyExists;
using uninstaller_windows::kSharedFileCaption;

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// How many pending deletions name path (the list holds NT paths, "\??\"
// before the drive).
int pendingDeletionsOf(const std::string& path) {
  std::vector<std::string> ops = pendingOperations();
  int count = 0;
  for (size_t i = 0; i + 1 < ops.size(); i += 2) {
    const std::string& source = ops[i];
    if (namesPath(source, path) && ops[i + 1].empty()) ++count;
  }
  return count;
}

// A count value under SharedDLLs: -1 when there is none.
long long sharedCount(const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  DWORD value = 0, size = sizeof value, type = 0;
  LONG status = RegQueryValueExA(key, path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

void setSharedCount(const std::string& path, DWORD count) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  RegCloseKey(key);
}

void deleteSharedCount(const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, path.c_str());
  RegCloseKey(key);
}

// One installed copy with all five sections filled:
//   Shared:      used (count 3), unused (count 1), spare (count 0)
//   Backups:     one backup whose target is missing
//   Files:       one installed file
//   Directories: one folder
//   Registry:    HKCU\Software\<test name> with one value, both deleted
class SharedBackupsRun : public InstalledCopyRun {
 protected:
  void SetUp() override {
    InstalledCopyRun::SetUp();
    registryKey = "Software\\" + testName();
    cleanRegistry();
    used = folder->file("used.dll");
    unused = folder->file("unused.dll");
    spare = folder->file("spare.dll");
    backup = folder->file("system.bak");
    target = folder->file("system.dll");
    installedFile = folder->file("veltra.pak");
    installedDir = folder->file("maps");
  }
  void TearDown() override {
    child.end();
    cleanRegistry();
    EXPECT_FALSE(keyExists(registryKey));
    EXPECT_EQ(pendingDeletionsOf(copyPath), 0);
    InstalledCopyRun::TearDown();
  }
  void cleanRegistry() {
    for (const std::string& p : {used, unused, spare}) {
      if (!p.empty()) deleteSharedCount(p);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, registryKey.c_str());
    if (folder) forgetPendingIn(folder->path);
  }

  // With targetPresent the backup's target is there with the recorded
  // last-write time, so that a Yes to the backup question reads its version.
  void install(bool targetPresent = false) {
    for (const std::string& p : {used, unused, spare, installedFile}) {
      ASSERT_TRUE(installed_uninstaller::writeTextFile(p, "file " + p)) << p << ", error " << GetLastError();
    }
    ASSERT_TRUE(installed_uninstaller::writeTextFile(backup, "original system file"))
        << "error " << GetLastError();
    DeleteFileA(target.c_str());
    std::string recordedTime = "0 | 0";
    if (targetPresent) {
      ASSERT_TRUE(installed_uninstaller::writeTextFile(target, "replaced system file"))
          << "error " << GetLastError();
      WIN32_FILE_ATTRIBUTE_DATA data;
      ASSERT_TRUE(GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &data))
          << "error " << GetLastError();
      recordedTime = std::to_string(data.ftLastWriteTime.dwHighDateTime) + " | " +
                     std::to_string(data.ftLastWriteTime.dwLowDateTime);
    }
    ASSERT_TRUE(CreateDirectoryA(installedDir.c_str(), nullptr)) << "error " << GetLastError();
    setSharedCount(used, 3);
    setSharedCount(unused, 1);
    setSharedCount(spare, 0);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, registryKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
    RegCloseKey(key);

    std::string text = "product = " + product() + "\n" +
                       "pre-uninstall-mode = 100\n"
                       "Shared:\n" + used + "\n" + unused + "\n" + spare + "\n" +
                       "Backups:\n" + backup + " | " + target + " | 0 | 0 | " + recordedTime + "\n" +
                       "Files:\n" + installedFile + "\n" +
                       "Directories:\n" + installedDir + "\n" +
                       "Registry:\n" +
                       "key HKEY_CURRENT_USER\\" + registryKey + " delete\n" +
                       "  value Path delete\n";
    record_tool::Manifest manifest;
    record_tool::ManifestError error;
    ASSERT_EQ(record_tool::parseManifest(text, manifest, error), record_tool::ManifestOk)
        << error.line << ": " << error.message;
    InstalledCopyRun::install(manifest);
  }

  HWND waitForBackupQuestion() {
    return uninstaller_windows::waitForBackupQuestion(child, kWindowTimeout);
  }
  HWND waitForFinishedReport() {
    return uninstaller_windows::waitForFinishedProgress(child, kExitTimeout);
  }

  // The Files, Directories and Registry sections were acted on too.
  void expectOtherSectionsRemoved() {
    EXPECT_FALSE(exists(installedFile));
    EXPECT_FALSE(exists(installedDir));
    EXPECT_FALSE(keyExists(registryKey));
  }

  std::string registryKey, used, unused, spare, backup, target, installedFile,
      installedDir;
};

TEST_F(SharedBackupsRun, SilentRunRemovesUnusedSharedFilesDiscardsBackupsAndSchedulesItself) {
  struct Case {
    const char* arguments;
    int pendingDeletions;
  } cases[] = {{"/SILENT", 1}, {"/SILENT /NOREMOVE", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    install();
    start(c.arguments);
    EXPECT_EQ(exitCode(), 1u);

    EXPECT_TRUE(exists(used));
    EXPECT_EQ(sharedCount(used), 2);
    for (const std::string& p : {unused, spare}) {
      EXPECT_FALSE(exists(p)) << p;
      EXPECT_EQ(sharedCount(p), -1) << p;
    }
    EXPECT_FALSE(exists(backup)) << "silent runs discard every backup";
    EXPECT_FALSE(exists(target)) << "and restore none";
    expectOtherSectionsRemoved();
    EXPECT_EQ(pendingDeletionsOf(copyPath), c.pendingDeletions);

    forgetPendingIn(folder->path);
    deleteSharedCount(used);
  }
}

// The questions answered as a person would: the shared-file question twice
// ("No" keeps the file at count 0, "Yes" removes the next), the backup
// question with Yes (the missing target gets its backup back).
TEST_F(SharedBackupsRun, QuestionsAnsweredThroughTheWindows) {
  install();
  start("");
  ASSERT_NO_FATAL_FAILURE(answerYes());

  HWND question = ui_driver::waitForWindow(windowOf(IDC_ANSWER_YES, kSharedFileCaption), kWindowTimeout);
  ASSERT_NE(question, nullptr) << "no shared-file question";
  EXPECT_EQ(ui_driver::controlById(question, IDC_QUESTION_TEXT).text,
            "Shared file " + unused +
                " doesn't seem to be used by any programs. Do you want to remove this file?");
  // Neither Esc nor the close box answers it.
  ui_driver::pressKey(question, ui_driver::KeyEscape);
  ui_driver::pressCloseBox(question);
  Sleep(500);
  EXPECT_TRUE(IsWindow(question) && IsWindowVisible(question));
  EXPECT_NE(ui_driver::controlById(question, IDC_QUESTION_TEXT).text.find(unused), std::string::npos);
  ui_driver::pressButton(question, IDC_ANSWER_NO);  // No
  DWORD answered = GetTickCount();
  while (IsWindow(question) && GetTickCount() - answered < kWindowTimeout) Sleep(20);
  ASSERT_FALSE(IsWindow(question)) << "No did not end the question";

  question = ui_driver::waitForWindow(windowOf(IDC_ANSWER_YES, kSharedFileCaption), kWindowTimeout);
  ASSERT_NE(question, nullptr) << "no question for the second unused file";
  EXPECT_NE(ui_driver::controlById(question, IDC_QUESTION_TEXT).text.find(spare), std::string::npos);
  ui_driver::pressButton(question, IDC_ANSWER_YES);  // Yes

  HWND backupQuestion = waitForBackupQuestion();
  ASSERT_NE(backupQuestion, nullptr) << "no backup question";
  ui_driver::pressButton(backupQuestion, IDYES);

  HWND progress = waitForFinishedReport();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(pendingDeletionsOf(copyPath), 1) << "scheduled before the report";
  ui_driver::pressButton(progress, IDC_CLOSE_BUTTON);
  EXPECT_EQ(exitCode(), 1u);

  EXPECT_EQ(sharedCount(used), 2);
  EXPECT_TRUE(exists(unused)) << "kept by No";
  EXPECT_EQ(sharedCount(unused), 0);
  EXPECT_FALSE(exists(spare)) << "removed by Yes";
  EXPECT_EQ(sharedCount(spare), -1);
  EXPECT_EQ(test_files::contentOf(target), "original system file");
  EXPECT_FALSE(exists(backup));
  expectOtherSectionsRemoved();
  EXPECT_EQ(pendingDeletionsOf(copyPath), 1);
}

// Every library the uninstaller loads, its own and those Wine's libraries
// pull in, but kernel32 and msvcrt (see planted_libraries.h).
const std::vector<std::string> kUninstallerLibraries = {
    "user32", "gdi32",   "ole32",   "version", "advapi32", "imm32",  "uxtheme",
    "combase", "rpcrt4", "sechost", "win32u",  "ucrtbase", "zlib1"};

// Every system library the uninstaller loads, planted beside the copy: the
// run uses windows, unregisters a shared file (ole32) and reads a file
// version for the backup (version). Wine's per-program setting makes it take
// a library of that name from the program's folder first, as Windows does
// for libraries that are not on its known list. None is loaded, and the run
// ends as usual.
TEST_F(SharedBackupsRun, LibrariesPlantedBesideTheCopyAreNeverLoaded) {
  copyPath = folder->file("planted_copy_test.exe");
  install(true);
  planted_libraries::PlantedLibraries planted(copyPath, kUninstallerLibraries);
  ASSERT_TRUE(planted.planted()) << planted.problem;
  // A run that took a planted library stops or hangs on the way: say which.
  auto loadedSoFar = [&] { return "; planted libraries loaded: " + planted_libraries::listed(planted.loaded()); };
  start("");
  ASSERT_NO_FATAL_FAILURE(answerYes()) << loadedSoFar();
  HWND question = ui_driver::waitForWindow(windowOf(IDC_ANSWER_YES, kSharedFileCaption), kWindowTimeout);
  ASSERT_NE(question, nullptr) << "no shared-file question" << loadedSoFar();
  ui_driver::pressButton(question, IDC_ANSWER_YES_TO_ALL);  // Yes to all
  HWND backupQuestion = waitForBackupQuestion();
  ASSERT_NE(backupQuestion, nullptr) << "no backup question" << loadedSoFar();
  ui_driver::pressButton(backupQuestion, IDYES);
  HWND progress = waitForFinishedReport();
  ASSERT_NE(progress, nullptr) << "no finished report" << loadedSoFar();
  EXPECT_EQ(ui_driver::controlById(progress, IDC_FINAL_MESSAGE).text, "Uninstallation complete.");
  ui_driver::pressButton(progress, IDC_CLOSE_BUTTON);
  EXPECT_EQ(exitCode(), 1u);
  EXPECT_TRUE(planted.undo());

  EXPECT_EQ(planted_libraries::listed(planted.loaded()), "none") << "planted libraries were loaded";
  EXPECT_FALSE(exists(unused));
  EXPECT_FALSE(exists(spare));
  EXPECT_FALSE(exists(backup));
  expectOtherSectionsRemoved();
}

// A silent run shows no window, but unregistering the shared files starts
// OLE, which makes a hidden one: the same libraries stay where they are.
TEST_F(SharedBackupsRun, LibrariesPlantedBesideASilentCopyAreNeverLoaded) {
  copyPath = folder->file("planted_silent_test.exe");
  install(true);
  planted_libraries::PlantedLibraries planted(copyPath, kUninstallerLibraries);
  ASSERT_TRUE(planted.planted()) << planted.problem;
  start("/SILENT");
  EXPECT_EQ(exitCode(), 1u) << "the silent run did not end as usual";
  EXPECT_TRUE(planted.undo());

  EXPECT_EQ(planted_libraries::listed(planted.loaded()), "none") << "planted libraries were loaded";
  EXPECT_FALSE(exists(unused));
  EXPECT_FALSE(exists(spare));
  EXPECT_FALSE(exists(backup));
  expectOtherSectionsRemoved();
}

// Where the pending rename list asks for path's deletion (its index among
// the list's operations), or -1.
int pendingIndexOf(const std::string& path) {
  std::vector<std::string> ops = pendingOperations();
  for (size_t i = 0; i + 1 < ops.size(); i += 2) {
    if (namesPath(ops[i], path) && ops[i + 1].empty()) return static_cast<int>(i / 2);
  }
  return -1;
}

// The installed copy lies in the folder its record lists, below another
// listed folder: both can go only once the copy has, so they are queued for
// the next start after it and are no failure. With /NOREMOVE the copy
// stays, and the folders are listed as not removed.
TEST_F(SharedBackupsRun, OwnFolderGoesAtTheNextStartAfterTheCopy) {
  const std::string mod = folder->file("mod");
  const std::string bin = mod + "\\bin";
  const std::string own = bin + "\\uninstall.exe";
  const std::string data = mod + "\\data.pak";
  struct Case {
    const char* arguments;
    bool windows;
    bool scheduled;
  } cases[] = {{"/SILENT", false, true}, {"", true, true}, {"/NOREMOVE", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    forgetPendingIn(folder->path);
    CreateDirectoryA(mod.c_str(), nullptr);
    CreateDirectoryA(bin.c_str(), nullptr);
    ASSERT_TRUE(installed_uninstaller::writeTextFile(data, "data")) << "error " << GetLastError();
    record_tool::Manifest manifest = installed_uninstaller::emptyManifest(product());
    record_tool::appendLine(manifest.files, data);
    record_tool::appendLine(manifest.directories, bin);
    record_tool::appendLine(manifest.directories, mod);
    ASSERT_TRUE(installed_uninstaller::write(own, manifest)) << "error " << GetLastError();
    DWORD error = 0;
    ASSERT_TRUE(child_process::start(child_process::quoted(own) + " " + c.arguments, child, &error))
        << "error " << error;
    if (c.windows) {
      ASSERT_NO_FATAL_FAILURE(answerYes());
      HWND progress = waitForFinishedReport();
      ASSERT_NE(progress, nullptr);
      EXPECT_EQ(ui_driver::controlById(progress, IDC_FINAL_MESSAGE).text,
                c.scheduled ? "Uninstallation complete." : "Uninstallation complete.\nSome elements couldn't be removed.");
      EXPECT_EQ(ui_driver::controlById(progress, IDC_DETAILS_BUTTON).visible, !c.scheduled);
      ui_driver::pressButton(progress, IDC_CLOSE_BUTTON);
    }
    EXPECT_EQ(exitCode(), 1u);
    EXPECT_FALSE(exists(data));
    EXPECT_TRUE(exists(own)) << "a running program cannot delete itself";
    int ownAt = pendingIndexOf(own), binAt = pendingIndexOf(bin), modAt = pendingIndexOf(mod);
    if (c.scheduled) {
      EXPECT_GE(ownAt, 0);
      EXPECT_GT(binAt, ownAt) << "the folder is queued after the copy in it";
      EXPECT_GT(modAt, binAt) << "and its parent after it";
    } else {
      EXPECT_EQ(ownAt, -1);
      EXPECT_EQ(binAt, -1);
      EXPECT_EQ(modAt, -1);
    }
    child.end();
    DeleteFileA(own.c_str());
  }
  forgetPendingIn(folder->path);
}

}  // namespace
