/*
 * Builds an installed uninstaller whose record mixes many kinds of line, with real files, registry
 * values and shared counts to match, and notes the verdict expected for each. SetUp has to run
 * first, as it names the folder and key that everything else is placed under. The make... methods
 * fill one Manifest and the expected list side by side; writeInstalled then turns the Manifest
 * into the program that takePlan examines. machineState describes all of it as lines, so that the
 * state before and after a run can be compared, and TearDown checks that nothing stays behind.
 */
#include "mixed_install.h"

#include <string.h>

#include "installed_copy.h"
#include "pending_operations.h"
#include "record_text.h"
#include "test_keys.h"

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const std::string kPlanTool = test_files::programPath("uninstallplan.exe");
const std::string kUninstaller = test_files::programPath("uninstaller.exe");

namespace {

const std::string kVersioned4 = test_files::testProgramPath("versioned_4.dll");
const uint32_t kVersionHigh = 0x00010002;  // 1.2
const uint32_t kVersion4Low = 0x00030004;  // .3.4
const uint32_t kVersion5Low = 0x00030005;  // .3.5
// A value name that JSON must escape.
const char kOddName[] = "odd \"quoted\" \\ name\twith a tab";

record_tool::RegistryKey key(const char* name, uint32_t flag) {
  record_tool::RegistryKey k;
  k.name = name;
  k.flag = flag;
  return k;
}

// In the verdicts below, flag 1 marks something for deletion, while 0 on a key and 2 on a value
// keep it.
void addValue(record_tool::RegistryKey& k, const char* name, uint32_t flag) {
  k.values.push_back(record_tool::RegistryValue{name, flag});
}

// Creates missing keys along the path as well. The ASSERTs leave only this helper, so callers that
// must not go on have to check for a fatal failure themselves.
void setValue(HKEY root, const std::string& keyPath, const char* name, DWORD type,
              const void* data, DWORD size) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr), ERROR_SUCCESS) << keyPath;
  ASSERT_EQ(RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(k);
}

void setText(const std::string& keyPath, const char* name, const char* text) {
  // The size of a REG_SZ value includes its terminating NUL, hence the + 1.
  setValue(HKEY_CURRENT_USER, keyPath, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

FILETIME writeTimeOf(const std::string& path) {
  // Zeroed first, so a failed query gives a time of zero rather than stray bytes.
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// Six fields separated by tabs, with the numbers in decimal: the version's high half 0x00010002 is
// written as 65538.
std::string backupLine(const std::string& backup, const std::string& target, uint32_t versionLow,
                       FILETIME time) {
  return backup + "\t" + target + "\t" + std::to_string(kVersionHigh) + "\t" +
         std::to_string(versionLow) + "\t" + std::to_string(time.dwHighDateTime) + "\t" +
         std::to_string(time.dwLowDateTime);
}

}  // namespace

void MixedInstall::SetUp() {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u) << "error " << GetLastError();
  // Each test runs in a process of its own, possibly beside the others.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  dir = std::string(temp) + "uninstall_plan_" + name;
  testKey = "Software\\uninstall_plan_" + name;
  // Comes after dir and testKey are set, since it deletes what they name, and before the folder is
  // created, which would fail if it still existed.
  cleanUp();  // leftovers of a crashed run
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << "error " << GetLastError();
  installed = dir + "\\installed_uninstaller.exe";
}

void MixedInstall::TearDown() {
  // The handle shares nothing, so while it is open its file, and with it the folder, could not be
  // deleted.
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  cleanUp();
  EXPECT_FALSE(exists(dir)) << "test folder left behind";
  EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, testKey)) << "test key left behind";
  for (const std::string& name : sharedNames) {
    // An empty state stands for a value that does not exist.
    EXPECT_EQ(valueState(HKEY_LOCAL_MACHINE, kSharedDlls, name), "") << name;
  }
}

void MixedInstall::cleanUp() {
  removeTree(dir);
  test_keys::deleteTree(HKEY_CURRENT_USER, testKey.c_str());
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS) {
    // The SharedDLLs key belongs to the whole machine, so only the values named by this test are
    // deleted, never the key. Names without a value do no harm, as the result is not looked at.
    for (const std::string& name : sharedNames) RegDeleteValueA(k, name.c_str());
    RegCloseKey(k);
  }
}

void MixedInstall::folder(const char* relative) {
  ASSERT_TRUE(CreateDirectoryA(at(relative).c_str(), nullptr))
      << relative << ", error " << GetLastError();
}

void MixedInstall::file(const char* relative, bool readOnly) {
  // The content includes the path, so files differ from one another and a mix-up would show in a
  // snapshot. The read-only attribute is set last because it would block the writing.
  writeFile(at(relative), std::string("content of ") + relative);
  if (readOnly) SetFileAttributesA(at(relative).c_str(), FILE_ATTRIBUTE_READONLY);
}

void MixedInstall::sharedCount(const std::string& path, DWORD type, const void* data, DWORD size) {
  // Noted before the value is written, so that cleanUp also covers a write that fails part of the
  // way.
  sharedNames.push_back(path);
  setValue(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str(), type, data, size);
}

void MixedInstall::expect(const char* list, const std::string& path, const char* member, const char* verdict) {
  expected.push_back(Expected{list, path, member, verdict});
}

// Shared: counts of every form; five.dll is listed twice.
void MixedInstall::makeSharedLines(record_tool::Manifest& m) {
  const DWORD five = 5, one = 1, zero = 0;
  const char text[] = "3";
  const BYTE odd[2] = {1, 2};
  for (const char* f : {"sys\\five.dll", "sys\\text.dll", "sys\\one.dll", "sys\\nocount.dll",
                        "sys\\odd.dll"}) {
    file(f);
  }
  file("sys\\readonly.dll", true);
  sharedCount(at("sys\\five.dll"), REG_DWORD, &five, 4);
  // sizeof counts the terminating NUL too, which a REG_SZ value needs.
  sharedCount(at("sys\\text.dll"), REG_SZ, text, sizeof text);
  sharedCount(at("sys\\one.dll"), REG_DWORD, &one, 4);
  sharedCount(at("sys\\readonly.dll"), REG_DWORD, &zero, 4);
  sharedCount(at("sys\\odd.dll"), REG_BINARY, odd, sizeof odd);
  // This file has no count on purpose. Its name is listed all the same, so that machineState and
  // TearDown would notice a value that turned up.
  sharedNames.push_back(at("sys\\nocount.dll"));
  // Listed twice, five.dll would go from 5 to 4 and then to 3, so both lines only lower the count.
  // A count of 1, a count of 0 and a missing count all lead to removal, the text "3" is treated as
  // a number, and a two-byte binary value leaves the file alone.
  const char* sharedLines[][2] = {
      {"sys\\five.dll", "lower-count"}, {"sys\\five.dll", "lower-count"},
      {"sys\\text.dll", "lower-count"}, {"sys\\one.dll", "remove"},
      {"sys\\nocount.dll", "remove"},   {"sys\\readonly.dll", "remove"},
      {"sys\\odd.dll", "leave"},
  };
  for (auto& line : sharedLines) {
    record_tool::appendLine(m.shared, at(line[0]));
    expect("shared", at(line[0]), "silentFate", line[1]);
  }
}

// Backups: each reason a Yes would have; one copy that cannot be deleted.
void MixedInstall::makeBackupLines(record_tool::Manifest& m) {
  // Copies of a real DLL are used because the comparison needs version information, which the text
  // files made by file() lack.
  for (const char* target : {"sys\\same.dll", "sys\\time.dll", "sys\\version.dll"}) {
    ASSERT_TRUE(CopyFileA(kVersioned4.c_str(), at(target).c_str(), FALSE))
        << target << ", error " << GetLastError();
  }
  FILETIME shifted = writeTimeOf(at("sys\\time.dll"));
  // File times count in units of 100 ns, so this is one second. If the low half wraps, the lost
  // carry still leaves a different time.
  shifted.dwLowDateTime += 10000000;
  struct {
    const char* backup;
    const char* target;
    uint32_t versionLow;
    FILETIME time;
    const char* why;
  } backups[] = {
      {"bak\\missing.bak", "sys\\missing.dll", kVersion4Low, FILETIME{}, "target-missing"},
      {"bak\\same.bak", "sys\\same.dll", kVersion4Low, writeTimeOf(at("sys\\same.dll")),
       "same-time-and-version"},
      {"bak\\time.bak", "sys\\time.dll", kVersion4Low, shifted, "other-time"},
      {"bak\\version.bak", "sys\\version.dll", kVersion5Low,
       writeTimeOf(at("sys\\version.dll")), "other-version"},
      {"bak\\readonly.bak", "sys\\missing2.dll", 0, FILETIME{}, "target-missing"},
      // A Yes cannot copy this one back: the target's folder is missing.
      {"bak\\nofolder.bak", "sys\\no_such_folder\\x.dll", 0, FILETIME{}, "target-missing"},
  };
  for (auto& b : backups) {
    // Compared as std::string because == on two char pointers would compare addresses.
    file(b.backup, std::string(b.backup) == "bak\\readonly.bak");
    record_tool::appendLine(m.backups, backupLine(at(b.backup), at(b.target), b.versionLow, b.time));
    expect("backups", at(b.backup), "why", b.why);
  }
}

// Files and directories.
void MixedInstall::makeFileAndDirectoryLines(record_tool::Manifest& m) {
  file("mod\\plain.txt");
  file("mod\\readonly.txt", true);
  file("mod\\holds_held\\held.txt");
  file("mod\\empty_by_then\\x.txt");
  file("mod\\parent\\child\\y.txt");
  // The literal is split because a hex escape takes in every hex digit that follows, and the e
  // would become part of it.
  file("mod\\gr\xfc\xdf" "e-\xe4.txt");
  // The order matters, since a verdict depends on what earlier lines have done: plain.txt is
  // removed the first time and gone the second, and one.dll already went with the shared files. A
  // folder can't be deleted as a file, and held.txt is kept open by makeMixedInstall.
  const char* fileLines[][2] = {
      {"mod\\plain.txt", "removed"},
      {"mod\\readonly.txt", "removed"},
      {"mod\\holds_held\\held.txt", "not-removed"},
      {"mod\\never.txt", "already-gone"},
      {"mod\\plain.txt", "already-gone"},
      {"mod\\a_folder", "not-removed"},
      {"sys\\one.dll", "already-gone"},
      {"mod\\empty_by_then\\x.txt", "removed"},
      {"mod\\parent\\child\\y.txt", "removed"},
      {"mod\\gr\xfc\xdf" "e-\xe4.txt", "removed"},
  };
  for (auto& line : fileLines) {
    record_tool::appendLine(m.files, at(line[0]));
    expect("files", at(line[0]), "outcome", line[1]);
  }
  // It gets no entry in expected, unlike the other lines.
  record_tool::appendLine(m.files, "ab");  // too short to name anything

  // mod\parent is listed before its child, so it is not empty when its turn comes and stays,
  // although the child goes right after. mod\empty_by_then is empty only because its one file went
  // in the files step.
  const char* directoryLines[][2] = {
      {"mod\\empty_by_then", "removed"},  {"mod\\holds_held", "not-removed"},
      {"mod\\parent", "not-removed"},     {"mod\\parent\\child", "removed"},
      {"mod\\no_such_dir", "already-gone"}, {"mod\\a_folder", "removed"},
  };
  for (auto& line : directoryLines) {
    record_tool::appendLine(m.directories, at(line[0]));
    expect("directories", at(line[0]), "outcome", line[1]);
  }
}

// Registry, below HKEY_CURRENT_USER\<test key>.
void MixedInstall::makeRegistryLines(record_tool::Manifest& m) {
  const std::string base = testKey;
  setText(base, "Top", "x");
  setText(base + "\\Deleted", "Path", "x");
  setText(base + "\\Deleted", "Kept", "x");
  // An empty name stands for the key's default value.
  setText(base + "\\Deleted", "", "default");
  setText(base + "\\KeptFlag", "V", "x");
  setText(base + "\\KeptFlag", kOddName, "x");
  // Extra is left out of the record, so nothing removes it and it keeps Stuck from being deleted.
  setText(base + "\\Stuck\\Extra", "E", "x");
  setText(base + "\\Parent\\Child", "C", "x");
  // Skips "Software\", 8 letters and a backslash, because the Software key is a level of its own
  // in the record.
  record_tool::RegistryKey test = key(testKey.substr(9).c_str(), 0);
  addValue(test, "Top", 1);
  record_tool::RegistryKey deleted = key("Deleted", 1);
  addValue(deleted, "Path", 1);
  // The flag keeps the value, but its key is deleted, so the verdict is that it goes with the key.
  addValue(deleted, "Kept", 2);
  addValue(deleted, "", 1);
  // Never created above, just like the key Missing, so that the record names things that are not
  // there.
  addValue(deleted, "Gone", 1);
  record_tool::RegistryKey keptFlag = key("KeptFlag", 0);
  addValue(keptFlag, "V", 1);
  addValue(keptFlag, kOddName, 2);
  record_tool::RegistryKey parent = key("Parent", 1);
  parent.subkeys.push_back(key("Child", 1));
  record_tool::RegistryKey missing = key("Missing", 1);
  missing.subkeys.push_back(key("Below", 1));
  // The list takes copies, so each key must have all its values and subkeys by now; later changes
  // to the locals would be lost.
  test.subkeys = {deleted, keptFlag, key("Stuck", 1), parent, missing};
  record_tool::RegistryKey software = key("Software", 0);
  software.subkeys.push_back(test);
  m.registry.roots[1].subkeys.push_back(software);
  const std::string k = "HKEY_CURRENT_USER\\" + base;
  // In the record's order: a key, then its values, then its subkeys.
  const std::string registryVerdicts[][2] = {
      {"", "kept-by-flag"},
      {"|Top", "deleted"},
      {"\\Deleted", "deleted"},
      {"\\Deleted|Path", "deleted"},
      {"\\Deleted|Kept", "goes-with-key"},
      {"\\Deleted|", "deleted"},
      {"\\Deleted|Gone", "missing"},
      {"\\KeptFlag", "kept-by-flag"},
      {"\\KeptFlag|V", "deleted"},
      {"\\KeptFlag|" + std::string(kOddName), "kept-by-flag"},
      {"\\Stuck", "kept-by-subkeys"},
      {"\\Parent", "deleted"},
      {"\\Parent\\Child", "deleted"},
      {"\\Missing", "missing"},
      {"\\Missing\\Below", "not-reached"},
  };
  // A suffix with "|" names a value and one without it a key; "\Deleted|" is thus the default
  // value of Deleted.
  for (auto& v : registryVerdicts) expect("registry", k + v[0], "verdict", v[1].c_str());
}

// Every kind of line, each with the verdict the plan must give it.
void MixedInstall::makeMixedInstall() {
  // Parents stand before their children because CreateDirectoryA makes only the last folder of a
  // path.
  for (const char* f : {"sys", "bak", "mod", "mod\\empty_by_then", "mod\\holds_held",
                        "mod\\parent", "mod\\parent\\child", "mod\\a_folder"}) {
    folder(f);
  }
  record_tool::Manifest m;
  m.productName = "Plan Test Mod " + testKey.substr(9);
  makeSharedLines(m);
  makeBackupLines(m);
  makeFileAndDirectoryLines(m);
  makeRegistryLines(m);
  // A failed ASSERT in a helper returns from that helper alone. Without this check a half-made
  // install would be written and tested.
  if (HasFatalFailure()) return;
  writeInstalled(m);

  // Held open without any sharing for the rest of the test.
  held = CreateFileA(at("mod\\holds_held\\held.txt").c_str(), GENERIC_READ, 0, nullptr,
                     OPEN_EXISTING, 0, nullptr);
  // INVALID_HANDLE_VALUE is also how TearDown recognises that there is nothing to close.
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << "error " << GetLastError();
}

// The built uninstaller with the record of m, at `installed`.
void MixedInstall::writeInstalled(const record_tool::Manifest& m) {
  std::string exe;
  ASSERT_EQ(record_tool::readFileBytes(kUninstaller, exe), record_tool::FileOk);
  record_tool::RecordMasks masks = {{3, 7}, {5, 11}};
  ASSERT_EQ(record_tool::writeInstalledCopy(installed, exe, record_tool::buildRecordText(m), masks),
            record_tool::FileOk);
}

ProgramRun MixedInstall::takePlan(const char* options) {
  // The paths are quoted because the temp folder may contain spaces. The options are not, so one
  // string can pass several.
  return runProgram("\"" + kPlanTool + "\" \"" + installed + "\" " + options, kDeadline);
}

// Everything a run could change.
std::vector<std::string> MixedInstall::machineState() {
  // Entries are added in a fixed order and labelled by kind, so two states can be compared line by
  // line.
  std::vector<std::string> state = snapshotFolder(dir);
  for (const std::string& line : snapshotKey(HKEY_CURRENT_USER, testKey)) state.push_back(line);
  for (const std::string& name : sharedNames) {
    state.push_back("count " + name + " = " + valueState(HKEY_LOCAL_MACHINE, kSharedDlls, name));
  }
  // Deletions put off until the next restart change no file yet, so they have to be looked up
  // separately.
  for (const std::string& entry : pending_operations::pendingNamesIn(dir)) state.push_back("pending " + entry);
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  // Windows 9x keeps its postponed renames and deletions in this file instead of the registry.
  state.push_back("wininit.ini " + fileContent(std::string(windows) + "\\wininit.ini"));
  return state;
}
