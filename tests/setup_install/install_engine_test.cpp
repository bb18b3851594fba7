// The install engine on real files and real registry keys of the test's
// own: the record it writes, and the undo after a failure or a cancel at
// any step, which must leave everything as it was.
#include "install/install_access.h"
#include "install/install_engine.h"
#include "installed_copy.h"
#include "installed_uninstaller.h"
#include "machine_snapshot.h"
#include "manifest_writer.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace setup_install;
using installed_uninstaller::TestFolder;

// The literal's closing zero is not part of what is compared later, hence the "sizeof - 1" in the
// record test.
const char kUninstallerBytes[] = "MZ an uninstaller as built";
// Below HKLM. Each value is named by a file's full path and holds its use count as a DWORD. The
// key is shared with other programs, so the tests remove single values and never the key.
const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Goes into the folder and key names, which keeps the tests apart from each other. It works only
// while a test runs, because current_test_info() is null outside one.
std::string testName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// A failed read is not reported here; a caller that depends on the bytes being there has to check
// them, as the version test does with v4.
std::string readBytes(const std::string& path) {
  std::string bytes;
  installed_uninstaller::readTextFile(path, bytes);
  return bytes;
}

// ASSERT_TRUE returns from this helper alone and needs it to be void. The calling test is marked
// as failed but goes on.
void writeBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(installed_uninstaller::writeTextFile(path, bytes)) << path;
}

// Entries held in memory. An entry listed in `damaged` gives half of its
// bytes and then fails, as a damaged package entry does.
struct MemoryEntries {
  // The position in the list is the entry number that a step names. A number past the end makes
  // at() throw.
  std::vector<std::string> bytes;
  // Compared as a signed number, so -1 matches no entry.
  int damaged = -1;

  // Static, because EntrySource takes a plain function with a context pointer. Bytes are handed
  // over in two calls: "units" goes as 2 bytes and then 3. The full disk cases count on these two
  // calls for each entry.
  static int extract(void* context, uint32_t entry, EntrySink sink, void* sinkContext) {
    MemoryEntries* self = static_cast<MemoryEntries*>(context);
    const std::string& data = self->bytes.at(entry);
    uint32_t half = static_cast<uint32_t>(data.size() / 2);
    if (!sink(sinkContext, data.data(), half)) return -6;
    // Tested after the first half is delivered, so the engine already has part of the entry in
    // hand when it fails. For entry 4, "new system file", that is 7 of 15 bytes.
    if (static_cast<int>(entry) == self->damaged) return -3;
    if (!sink(sinkContext, data.data() + half, static_cast<uint32_t>(data.size()) - half)) return -6;
    return 1;
  }
  // Holds a pointer to this object, which must therefore outlive the run that uses the source.
  EntrySource source() { return EntrySource{this, extract}; }
};

// Cancels before step `cancelAt` (never when negative).
struct Canceller {
  int cancelAt = -1;
  static bool keepGoing(void* context, uint32_t done, uint32_t) {
    // False means cancel. `done` counts finished steps, so cancelAt 0 stops before anything is
    // made, and a value equal to the number of steps stops after the last one.
    return static_cast<int>(done) != static_cast<Canceller*>(context)->cancelAt;
  }
  InstallProgress progress() { return InstallProgress{this, keepGoing}; }
};

InstallStep fileStep(int kind, const std::string& path, uint32_t entry) {
  InstallStep step;
  step.kind = kind;
  step.path = path;
  step.entry = entry;
  return step;
}

// With `overwrite` false a value that is already there stays as it is; the plan below uses this
// for "Own".
InstallStep valueStep(int root, const std::string& key, const std::string& name,
                      const std::string& data, bool overwrite) {
  InstallStep step;
  step.kind = StepWriteValue;
  step.root = root;
  step.path = key;
  step.valueName = name;
  step.valueType = REG_SZ;
  step.valueData = textValueData(data);
  step.overwrite = overwrite;
  return step;
}

// A folder and a key of the test's own with one thing of every kind in
// them: a game folder with a file of its own, a key with values of its own,
// a shared file already counted, a system file to replace; and the plan
// of a mod that adds to each.
struct Installation {
  // Declared first and so destroyed last: the folder object is still alive while the destructor
  // below cleans the registry.
  TestFolder folder;
  std::string key;  // below HKCU and HKLM
  std::string game, mod, system, uninstaller;
  MemoryEntries entries;
  InstallPlan plan;

  Installation()
      : folder(testName()), key("Software\\InstallEngineTest_" + testName()) {
    // A run that was broken off may have left keys behind. They would count as already there, and
    // the record would say "keep" where "delete" is expected.
    cleanRegistry();
    game = folder.file("Game");
    mod = game + "\\Mod";
    system = folder.file("System");
    uninstaller = mod + "\\uninstall.exe";
    // Only Game and System are made. Mod is left out on purpose of the plan: the run has to create
    // it and list it as its own.
    CreateDirectoryA(game.c_str(), nullptr);
    CreateDirectoryA(system.c_str(), nullptr);
    writeBytes(game + "\\game.exe", "the game");
    writeBytes(system + "\\counted.dll", "counted, version-less");
    writeBytes(system + "\\system.dll", "the system's own");
    HKEY handle;
    RegCreateKeyExA(HKEY_CURRENT_USER, (key + "\\Game").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &handle, nullptr);
    // The sizes count the closing zero that REG_SZ data carries: 4 for "old", 5 for "mine".
    RegSetValueExA(handle, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>("old"), 4);
    RegSetValueExA(handle, "Own", 0, REG_SZ, reinterpret_cast<const BYTE*>("mine"), 5);
    RegCloseKey(handle);
    setCount(system + "\\counted.dll", 3);

    // Entries 0 to 4, in the order in which the file steps below refer to them. Tests that add an
    // entry get number 5.
    entries.bytes = {"[mod]", "units", "new shared", "counted, newer", "new system file"};
    plan.productName = "Engine Test Mod";
    plan.preUninstallMode = "100";
    plan.targetFolder = mod;
    plan.uninstallerPath = uninstaller;
    std::vector<InstallStep>& s = plan.steps;
    // No step names Mod itself; it comes into being as the parent of this folder and still has to
    // appear in the record and be undone.
    s.push_back(fileStep(StepCreateFolder, mod + "\\data", 0));
    s.push_back(fileStep(StepCreateFolder, mod + "\\backup", 0));
    s.push_back(fileStep(StepWriteFile, mod + "\\mod.ini", 0));
    s.push_back(fileStep(StepWriteFile, mod + "\\data\\units.dat", 1));
    // back() is the step just pushed, so these settings must stay ahead of the next push_back.
    // Being read-only, the file also makes the undo harder: Windows refuses to delete it until the
    // attribute is cleared.
    s.back().attributes = FILE_ATTRIBUTE_READONLY;
    // A FILETIME as one number: high half 0x01D00000, low half 0x12345678. The record test checks
    // the halves separately.
    s.back().lastWriteTime = 0x01D0000012345678ull;
    s.push_back(fileStep(StepSharedFile, system + "\\new.dll", 2));
    s.push_back(fileStep(StepSharedFile, system + "\\counted.dll", 3));
    s.push_back(fileStep(StepReplaceSystemFile, system + "\\system.dll", 4));
    // Lies in the backup folder that the second step creates, so that step has to come first.
    s.back().backupPath = mod + "\\backup\\system.dll";
    s.push_back(valueStep(RootCurrentUser, key + "\\Game", "Path", "new", true));
    s.push_back(valueStep(RootCurrentUser, key + "\\Game", "Own", "not written", false));
    // Neither Mod nor Settings exists below Game yet, so this one value makes the run create two
    // keys.
    s.push_back(valueStep(RootCurrentUser, key + "\\Game\\Mod\\Settings", "Level", "3", false));
    // A key without values, which no value step would bring about.
    InstallStep empty;
    empty.kind = StepCreateKey;
    empty.root = RootCurrentUser;
    empty.path = key + "\\Game\\Mod\\Empty";
    s.push_back(empty);
    // No root is set. The engine picks HKLM, or HKCU when HKLM refuses. The DisplayName step uses
    // RootUninstallEntry to follow that choice and therefore comes after this one.
    InstallStep entry;
    entry.kind = StepUninstallEntry;
    entry.path = key + "\\Uninstall\\Engine Test Mod";
    s.push_back(entry);
    s.push_back(valueStep(RootUninstallEntry, entry.path, "DisplayName", "Engine Test Mod", true));
  }
  // Runs as well when an ASSERT leaves the test early. The counts lie outside the test's own keys,
  // so they are deleted by name; a value that is missing just makes the delete fail, which is
  // ignored.
  ~Installation() {
    cleanRegistry();
    for (const char* name : {"new.dll", "counted.dll", "system.dll"}) {
      HKEY handle;
      if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
        RegDeleteValueA(handle, (system + "\\" + name).c_str());
        RegCloseKey(handle);
      }
    }
  }
  // Called before anything exists too, so a tree that is missing has to count as deleted.
  void cleanRegistry() {
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, key));
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_LOCAL_MACHINE, key));
  }
  // Writes to HKLM, so the tests need the rights for that.
  void setCount(const std::string& path, DWORD count) {
    HKEY handle;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                    &handle, nullptr);
    RegSetValueExA(handle, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                   sizeof count);
    RegCloseKey(handle);
  }
  // What an undo must restore: the folder with all below it, the test's key in both roots, and the
  // use counts of files inside the folder. Counts of other programs' files are left out by the
  // prefix.
  machine_snapshot::Watched watched() const {
    machine_snapshot::Watched w;
    w.folders = {folder.path};
    w.keys = {{HKEY_CURRENT_USER, key}, {HKEY_LOCAL_MACHINE, key}};
    w.sharedPrefixes = {folder.path};
    return w;
  }
  // The canceller lives on this stack frame, which is enough because the engine asks it only
  // during runInstall. The same Installation can be run again after an undo.
  int run(InstallFailure& failure, int cancelAt = -1) {
    Canceller canceller;
    canceller.cancelAt = cancelAt;
    return runInstall(plan, entries.source(), kUninstallerBytes, canceller.progress(), failure);
  }
  // The manifest of the record in the written uninstaller.
  bool readRecord(record_tool::Manifest& manifest) {
    // The record is read back from the uninstaller file on disk, so this covers what was really
    // written. False means that the file holds no record that passes the check.
    record_tool::RecordCheck check;
    if (record_tool::checkInstalledCopy(readBytes(uninstaller), check) != record_tool::CheckOk)
      return false;
    record_tool::describeRecordText(check.parts, manifest);
    return true;
  }
};

TEST(InstallEngine, RecordListsWhatTheRunMadeAndKeepsWhatWasThere) {
  Installation install;
  InstallFailure failure;
  ASSERT_EQ(InstallOk, install.run(failure)) << failure.action << " " << failure.subject;
  const std::string& mod = install.mod;
  const std::string& system = install.system;

  EXPECT_EQ("[mod]", readBytes(mod + "\\mod.ini"));
  // Only the front of the file is compared, as the record sits in the same file. A file that is
  // too short gives a shorter string and fails the comparison.
  EXPECT_EQ(std::string(kUninstallerBytes),
            readBytes(install.uninstaller).substr(0, sizeof kUninstallerBytes - 1));
  EXPECT_EQ("new system file", readBytes(system + "\\system.dll"));
  EXPECT_EQ("the system's own", readBytes(mod + "\\backup\\system.dll"));
  // Neither file carries a version: the one that is there stays.
  EXPECT_EQ("counted, version-less", readBytes(system + "\\counted.dll"));
  WIN32_FILE_ATTRIBUTE_DATA units;
  ASSERT_TRUE(GetFileAttributesExA((mod + "\\data\\units.dat").c_str(), GetFileExInfoStandard, &units));
  EXPECT_TRUE(units.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(0x01D00000u, units.ftLastWriteTime.dwHighDateTime);
  EXPECT_EQ(0x12345678u, units.ftLastWriteTime.dwLowDateTime);

  record_tool::Manifest manifest;
  ASSERT_TRUE(install.readRecord(manifest));
  EXPECT_EQ("Engine Test Mod", manifest.productName);
  EXPECT_EQ("100", manifest.preUninstallMode);
  // In the order of the steps, each path closed by a line break. counted.dll is listed although
  // its bytes were not replaced, because its use count went up.
  EXPECT_EQ(system + "\\new.dll\r\n" + system + "\\counted.dll\r\n", manifest.shared);
  // system.dll is missing here since it goes under the backups.
  EXPECT_EQ(mod + "\\mod.ini\r\n" + mod + "\\data\\units.dat\r\n", manifest.files);
  // Deepest first; the game's folder was there already.
  EXPECT_EQ(mod + "\\backup\r\n" + mod + "\\data\r\n" + mod + "\r\n", manifest.directories);
  // The time of the replaced file is not known beforehand, so it is read from the disk and built
  // into the expected line. The fields are separated by tabs: backup, target, two zeros, high and
  // low half of the time.
  WIN32_FILE_ATTRIBUTE_DATA replaced;
  ASSERT_TRUE(GetFileAttributesExA((system + "\\system.dll").c_str(), GetFileExInfoStandard, &replaced));
  EXPECT_EQ(mod + "\\backup\\system.dll\t" + system + "\\system.dll\t0\t0\t" +
                std::to_string(replaced.ftLastWriteTime.dwHighDateTime) + "\t" +
                std::to_string(replaced.ftLastWriteTime.dwLowDateTime) + "\r\n",
            manifest.backups);

  // Keys that were there are kept, with the value that was overwritten;
  // what the run made goes. "Own" was not written, so it is not listed.
  std::string written = record_tool::writeManifest(manifest);
  // If the heading were missing, find() would give npos and substr() would throw, which also fails
  // the test.
  std::string registry = written.substr(written.find("Registry:\n"));
  const std::string k = install.key;
  // Parents come before their children, in the order in which the steps reached them. The test's
  // key is "keep" below HKCU, where the constructor made it, but "delete" below HKLM, where the
  // run did.
  const std::string expected =
      "Registry:\n"
      "key HKEY_CURRENT_USER\\Software keep\n"
      "key HKEY_CURRENT_USER\\" + k + " keep\n"
      "key HKEY_CURRENT_USER\\" + k + "\\Game keep\n"
      "  value Path keep\n"
      "key HKEY_CURRENT_USER\\" + k + "\\Game\\Mod delete\n"
      "key HKEY_CURRENT_USER\\" + k + "\\Game\\Mod\\Settings delete\n"
      "  value Level delete\n"
      "key HKEY_CURRENT_USER\\" + k + "\\Game\\Mod\\Empty delete\n"
      "key HKEY_LOCAL_MACHINE\\Software keep\n"
      "key HKEY_LOCAL_MACHINE\\" + k + " delete\n"
      "key HKEY_LOCAL_MACHINE\\" + k + "\\Uninstall delete\n"
      "key HKEY_LOCAL_MACHINE\\" + k + "\\Uninstall\\Engine Test Mod delete\n"
      "  value DisplayName delete\n";
  EXPECT_EQ(expected, registry);
}

// The use counts: a new file starts at 1, a counted one goes up by one, and
// one that is there without a count was used once already.
TEST(InstallEngine, SharedFileCounts) {
  Installation install;
  // Not part of the usual plan: a file on disk with no SharedDLLs value. Its count must become 2,
  // one for the use before and one for this install.
  std::string loose = install.system + "\\loose.dll";
  writeBytes(loose, "there, never counted");
  install.plan.steps.push_back(fileStep(StepSharedFile, loose, 2));
  InstallFailure failure;
  ASSERT_EQ(InstallOk, install.run(failure)) << failure.subject;
  struct Case { const char* name; DWORD count; };
  for (Case c : {Case{"new.dll", 1}, Case{"counted.dll", 4}, Case{"loose.dll", 2}}) {
    SCOPED_TRACE(c.name);
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_READ, &handle));
    // A start value that can't pass for a count, should the query write nothing.
    DWORD value = 0xdeadbeef, size = sizeof value, type = 0;
    LONG status = RegQueryValueExA(handle, (install.system + "\\" + c.name).c_str(), nullptr,
                                   &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(handle);
    EXPECT_EQ(ERROR_SUCCESS, status);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(c.count, value);
  }
  // The destructor doesn't know loose.dll, so its count is removed here.
  HKEY handle;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, &handle);
  RegDeleteValueA(handle, loose.c_str());
  RegCloseKey(handle);
}

// A shared file replaces the one that is there only when its version is
// higher.
TEST(InstallEngine, SharedFileReplacesOnlyAnOlderVersion) {
  std::string v4 = readBytes(installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) + "\\versioned_4.dll");
  std::string v5 = readBytes(installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) + "\\versioned_5.dll");
  // Without these two checks, libraries that could not be read would turn the cases into
  // comparisons of empty strings.
  ASSERT_FALSE(v4.empty());
  ASSERT_NE(v4, v5);
  struct Case { const char* name; std::string there, offered, after; };
  for (const Case& c : {Case{"older there", v4, v5, v5}, Case{"newer there", v5, v4, v5},
                        Case{"same there", v5, v5, v5}}) {
    SCOPED_TRACE(c.name);
    Installation install;
    writeBytes(install.system + "\\counted.dll", c.there);
    // Entry 3 is the one that the counted.dll step installs. The constructor's file of that name
    // was replaced just above.
    install.entries.bytes[3] = c.offered;
    InstallFailure failure;
    ASSERT_EQ(InstallOk, install.run(failure)) << failure.subject;
    // Compared with == inside EXPECT_TRUE, so a mismatch doesn't print whole libraries into the
    // test output.
    EXPECT_TRUE(readBytes(install.system + "\\counted.dll") == c.after);
    // The name under which a new version waits next to the old one. It must be gone whether or not
    // the new version was taken.
    EXPECT_FALSE(installed_uninstaller::exists(install.system + "\\counted.dll.setup-new"));
  }
}

// Installed again over itself: the backup of the system's own file from
// the first install stays as it is, and an undo leaves it too.
TEST(InstallEngine, BackupFromAnEarlierInstallIsKept) {
  Installation install;
  // Mod and its backup folder exist before the run this time, so neither the undo nor the snapshot
  // comparison may lose them.
  CreateDirectoryA(install.mod.c_str(), nullptr);
  CreateDirectoryA((install.mod + "\\backup").c_str(), nullptr);
  writeBytes(install.mod + "\\backup\\system.dll", "the system's very own");
  writeBytes(install.system + "\\system.dll", "an earlier install's");
  machine_snapshot::Snapshot before = machine_snapshot::take(install.watched());
  InstallFailure failure;
  // Cancelled when all steps are done, so that the undo passes over the replaced system file and
  // the old backup.
  EXPECT_EQ(InstallCancelled, install.run(failure, static_cast<int>(install.plan.steps.size())));
  EXPECT_EQ("", machine_snapshot::differences(before, machine_snapshot::take(install.watched())));
  ASSERT_EQ(InstallOk, install.run(failure)) << failure.subject;
  // Had the backup been taken again, it would now hold "an earlier install's", and the system's
  // first file would be lost.
  EXPECT_EQ("the system's very own", readBytes(install.mod + "\\backup\\system.dll"));
  EXPECT_EQ("new system file", readBytes(install.system + "\\system.dll"));
  record_tool::Manifest manifest;
  ASSERT_TRUE(install.readRecord(manifest));
  // Position 0 means that the old backup is the first line of the list: the run did not make it,
  // but the uninstaller still needs it to put the file back.
  EXPECT_EQ(0u, manifest.backups.find(install.mod + "\\backup\\system.dll\t")) << manifest.backups;
}

// A shared library with `register`: registered once it is in place, and
// unregistered by the undo; a registration that fails undoes the install.
TEST(InstallEngine, RegisteredLibraryIsUnregisteredByTheUndo) {
  const std::string testBin = installed_uninstaller::windowsPath(TEST_PROGRAM_DIR);
  struct Case {
    const char* name;
    const char* library;
    // Any number from 0 up just asks for a cancel at the end. The 100 in the table is turned into
    // the number of steps below, after the extra step has been added.
    int cancelAt;  // -1: no cancel
    int result;
    bool registeredAfter;
  };
  for (const Case& c : {Case{"registers", "register_probe.dll", -1, InstallOk, true},
                        Case{"cancelled at the end", "register_probe.dll", 100, InstallCancelled, false},
                        Case{"registration fails", "register_fails.dll", -1, InstallFailed, false},
                        Case{"no such export", "versioned_4.dll", -1, InstallFailed, false}}) {
    SCOPED_TRACE(c.name);
    Installation install;
    const std::string library = install.system + "\\probe.dll";
    // Becomes entry 5, behind the five of the constructor.
    install.entries.bytes.push_back(readBytes(testBin + "\\" + c.library));
    InstallStep step = fileStep(StepSharedFile, library, 5);
    step.registerServer = true;
    install.plan.steps.push_back(step);
    machine_snapshot::Snapshot before = machine_snapshot::take(install.watched());
    InstallFailure failure;
    int cancelAt = c.cancelAt < 0 ? -1 : static_cast<int>(install.plan.steps.size());
    EXPECT_EQ(c.result, install.run(failure, cancelAt));
    // The ".registered" file next to the library shows whether it is registered. It lies in the
    // watched folder, so one left behind by an undo would show up in the snapshots too.
    EXPECT_EQ(c.registeredAfter, installed_uninstaller::exists(library + ".registered"));
    if (c.result == InstallFailed) {
      // A library that lacks the export and one whose registration fails are reported as the same
      // action.
      EXPECT_EQ(ActionRegisterLibrary, failure.action);
    }
    if (c.result != InstallOk) {
      EXPECT_EQ("", machine_snapshot::differences(before, machine_snapshot::take(install.watched())));
    }
    // After the successful case the marker and the count of probe.dll are still there, and the
    // destructor knows neither.
    DeleteFileA((library + ".registered").c_str());
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
      RegDeleteValueA(handle, library.c_str());
      RegCloseKey(handle);
    }
  }
}

// Writes fail through the table on the n-th call, as on a full disk.
int writesBeforeFailure = -1;
BOOL WINAPI failingWrite(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED o) {
  // The test comes before the countdown: with 2, the calls see 2, 1 and 0, and the third one
  // fails. After that the number is negative, so later writes go through again, including those of
  // an undo.
  if (writesBeforeFailure-- == 0) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return WriteFile(file, bytes, count, written, o);
}

// Key creation refused for one key name, as for a limited user.
std::string deniedKeyName;
LONG WINAPI refusingCreateKey(HKEY parent, LPCSTR name, DWORD reserved, LPSTR className,
                              DWORD options, REGSAM mask, LPSECURITY_ATTRIBUTES security,
                              PHKEY result, LPDWORD disposition) {
  // Matches a single key name, not a path, so it takes effect because the engine creates keys one
  // level at a time. The error is the return value, as is usual for registry functions.
  if (deniedKeyName == name) return ERROR_ACCESS_DENIED;
  return RegCreateKeyExA(parent, name, reserved, className, options, mask, security, result,
                         disposition);
}

// Puts the engine's table of system calls back at the end of the scope, also after a failed
// ASSERT. It must be declared before the table is changed, or it would save the replacement.
struct AccessTable {
  InstallAccess saved = installAccess;
  ~AccessTable() { installAccess = saved; }
};

TEST(InstallEngine, CancelBeforeAnyStepLeavesEverythingAsItWas) {
  Installation install;
  // One round more than there are steps: the plan has 13, so k runs from 0 to 13, and the last
  // round cancels after all of them.
  const size_t total = install.plan.steps.size() + 1;
  for (size_t k = 0; k < total; ++k) {
    SCOPED_TRACE("cancelled before step " + std::to_string(k));
    // Taken anew in each round. All rounds share one Installation, so whatever an undo leaves
    // behind is reported in the round that left it.
    machine_snapshot::Snapshot before = machine_snapshot::take(install.watched());
    InstallFailure failure;
    EXPECT_EQ(InstallCancelled, install.run(failure, static_cast<int>(k)));
    EXPECT_EQ(0, failure.undoFailures);
    EXPECT_EQ("", machine_snapshot::differences(before, machine_snapshot::take(install.watched())));
  }
}

// Every way a step can fail part-way: each undoes everything before it and
// says what failed.
TEST(InstallEngine, FailureLeavesEverythingAsItWasAndSaysWhat) {
  struct Case {
    const char* name;
    int action;
    // Just the end of the path or key, because the front depends on the test's folder and name.
    const char* subjectEnd;
    // A plain function pointer, so the lambdas in the table can't capture anything and get the
    // Installation as their argument.
    void (*arrange)(Installation&);
  };
  // The write limits follow from two writes for each entry. With 2, mod.ini is complete and the
  // first write of units.dat fails; with 10, all five entries get through and the uninstaller
  // fails. Refusing "Engine Test Mod" hits HKLM and HKCU alike, so the engine has no root left for
  // the entry.
  const Case cases[] = {
      {"a file is in the way of a folder", ActionCreateFolder, "\\Mod\\data",
       [](Installation& i) { CreateDirectoryA(i.mod.c_str(), nullptr);
                             writeBytes(i.mod + "\\data", "in the way"); }},
      {"a read-only file to overwrite", ActionWriteFile, "\\Mod\\mod.ini",
       [](Installation& i) { CreateDirectoryA(i.mod.c_str(), nullptr);
                             writeBytes(i.mod + "\\mod.ini", "the player's");
                             SetFileAttributesA((i.mod + "\\mod.ini").c_str(), FILE_ATTRIBUTE_READONLY); }},
      {"a damaged entry", ActionReadEntry, "\\System\\system.dll",
       [](Installation& i) { i.entries.damaged = 4; }},
      {"a full disk in the second file", ActionWriteFile, "\\Mod\\data\\units.dat",
       [](Installation&) { writesBeforeFailure = 2; installAccess.writeFile = failingWrite; }},
      {"a full disk at the uninstaller", ActionWriteUninstaller, "\\Mod\\uninstall.exe",
       [](Installation&) { writesBeforeFailure = 10; installAccess.writeFile = failingWrite; }},
      {"a key that may not be created", ActionCreateKey, "\\Game\\Mod\\Settings",
       [](Installation&) { deniedKeyName = "Settings"; installAccess.createKey = refusingCreateKey; }},
      {"the Uninstall entry refused everywhere", ActionCreateKey, "\\Uninstall\\Engine Test Mod",
       [](Installation&) { deniedKeyName = "Engine Test Mod"; installAccess.createKey = refusingCreateKey; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that a replaced function doesn't reach the next one.
    AccessTable table;
    Installation install;
    c.arrange(install);
    // After arrange(), because the obstacles it sets up are part of what must still be there at
    // the end.
    machine_snapshot::Snapshot before = machine_snapshot::take(install.watched());
    InstallFailure failure;
    EXPECT_EQ(InstallFailed, install.run(failure));
    EXPECT_EQ(c.action, failure.action);
    std::string end = c.subjectEnd;
    // The sizes are compared first: for a shorter subject the subtraction would wrap around to a
    // huge position.
    EXPECT_TRUE(failure.subject.size() >= end.size() &&
                failure.subject.compare(failure.subject.size() - end.size(), end.size(), end) == 0)
        << failure.subject;
    EXPECT_EQ(0, failure.undoFailures);
    EXPECT_EQ("", machine_snapshot::differences(before, machine_snapshot::take(install.watched())));
    // Windows doesn't delete read-only files, so the test folder could not be removed otherwise.
    // In cases without a mod.ini the call simply fails.
    SetFileAttributesA((install.mod + "\\mod.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST(InstallEngine, FileHeldOpenByAnotherProgramFailsAndIsPutBack) {
  Installation install;
  CreateDirectoryA(install.mod.c_str(), nullptr);
  std::string held = install.mod + "\\mod.ini";
  writeBytes(held, "the player's");
  // Taken before the file is locked, and compared after the lock is gone, because the snapshot
  // could not read the file in between.
  machine_snapshot::Snapshot before = machine_snapshot::take(install.watched());
  // Share mode 0 refuses any further opening, from this process as well, so one process can play
  // both programs.
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, holder);
  InstallFailure failure;
  EXPECT_EQ(InstallFailed, install.run(failure));
  CloseHandle(holder);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), failure.error);
  EXPECT_EQ(held, failure.subject);
  EXPECT_EQ("", machine_snapshot::differences(before, machine_snapshot::take(install.watched())));
}

// Like a limited user: keys that exist open, but the key named
// deniedKeyName may not be made where it is missing.
LONG WINAPI refusingNewKey(HKEY parent, LPCSTR name, DWORD reserved, LPSTR className,
                           DWORD options, REGSAM mask, LPSECURITY_ATTRIBUTES security,
                           PHKEY result, LPDWORD disposition) {
  HKEY opened;
  if (deniedKeyName == name) {
    // The opening only finds out whether the key exists. If it does, the real call below opens it;
    // if not, that call would create it, so the refusal comes first.
    if (RegOpenKeyExA(parent, name, 0, KEY_READ, &opened) != ERROR_SUCCESS) return ERROR_ACCESS_DENIED;
    RegCloseKey(opened);
  }
  return RegCreateKeyExA(parent, name, reserved, className, options, mask, security, result,
                         disposition);
}

TEST(InstallEngine, UninstallEntryGoesToTheUserWhenTheMachineRefuses) {
  AccessTable table;
  Installation install;
  // The last part of install.key. The constructor made this key below HKCU and cleared it below
  // HKLM, so the same name is let through in one root and refused in the other.
  deniedKeyName = "InstallEngineTest_" + testName();
  installAccess.createKey = refusingNewKey;
  // The test's own HKCU tree has the key, HKLM does not: only HKLM refuses.
  InstallFailure failure;
  ASSERT_EQ(InstallOk, install.run(failure)) << failure.subject;
  HKEY handle;
  std::string entry = install.key + "\\Uninstall\\Engine Test Mod";
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, entry.c_str(), 0, KEY_READ, &handle));
  RegCloseKey(handle);
  EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, entry.c_str(), 0, KEY_READ, &handle));
  record_tool::Manifest manifest;
  ASSERT_TRUE(install.readRecord(manifest));
  std::string written = record_tool::writeManifest(manifest);
  // DisplayName must have followed the entry to HKCU, and both must be marked for deletion there.
  EXPECT_NE(std::string::npos,
            written.find("key HKEY_CURRENT_USER\\" + entry + " delete\n  value DisplayName delete\n"));
  // Looks for the test's own key, so a line for HKEY_LOCAL_MACHINE\Software alone would not fail
  // this.
  EXPECT_EQ(std::string::npos, written.find("HKEY_LOCAL_MACHINE\\" + install.key));
}

}  // namespace
