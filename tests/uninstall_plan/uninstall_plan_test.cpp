// The uninstall plan against the real run. One installed uninstaller whose
// record has every kind of line; the plan is taken with uninstallplan.exe,
// then the real uninstaller runs silently, and every item must have ended
// as the plan said. Taking the plan must change nothing at all.
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "installed_copy.h"
#include "json_reader.h"
#include "manifest.h"
#include "phases/registry_access.h"
#include "plan_fixture.h"
#include "plan_model.h"
#include "record_text.h"
#include "take_plan.h"

namespace {

const char kTestKey[] = "Software\\uninstall_plan_test";
const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const std::string kPlanTool = windowsPath(PROGRAM_DIR "/uninstallplan.exe");
const std::string kUninstaller = windowsPath(PROGRAM_DIR "/uninstaller.exe");
const std::string kVersioned4 = windowsPath(TEST_PROGRAM_DIR "/versioned_4.dll");
const uint32_t kVersionHigh = 0x00010002;  // 1.2
const uint32_t kVersion4Low = 0x00030004;  // .3.4
const uint32_t kVersion5Low = 0x00030005;  // .3.5
const DWORD kDeadline = 60000;

// What the plan must say about one line: the section's item list in the
// JSON, the item's path, the member that carries the verdict, the verdict.
struct Expected {
  const char* list;
  std::string path;
  const char* member;
  const char* verdict;
};

record_tool::RegistryKey key(const char* name, uint32_t flag) {
  record_tool::RegistryKey k;
  k.name = name;
  k.flag = flag;
  return k;
}

void addValue(record_tool::RegistryKey& k, const char* name, uint32_t flag) {
  k.values.push_back(record_tool::RegistryValue{name, flag});
}

void setValue(HKEY root, const std::string& keyPath, const char* name, DWORD type,
              const void* data, DWORD size) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr), ERROR_SUCCESS) << keyPath;
  ASSERT_EQ(RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(k);
}

void setText(const std::string& keyPath, const char* name, const char* text) {
  setValue(HKEY_CURRENT_USER, keyPath, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

FILETIME writeTimeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

std::string backupLine(const std::string& backup, const std::string& target, uint32_t versionLow,
                       FILETIME time) {
  return backup + "\t" + target + "\t" + std::to_string(kVersionHigh) + "\t" +
         std::to_string(versionLow) + "\t" + std::to_string(time.dwHighDateTime) + "\t" +
         std::to_string(time.dwLowDateTime);
}

class UninstallPlan : public ::testing::Test {
 protected:
  std::string dir;
  std::string installed;
  HANDLE held = INVALID_HANDLE_VALUE;
  std::vector<std::string> sharedNames;  // our values under SharedDLLs
  std::vector<Expected> expected;

  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    dir = std::string(temp) + "uninstall_plan_test";
    cleanUp();  // leftovers of a crashed run
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << "error " << GetLastError();
    installed = dir + "\\installed_uninstaller.exe";
  }

  void TearDown() override {
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    cleanUp();
    EXPECT_FALSE(exists(dir)) << "test folder left behind";
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kTestKey)) << "test key left behind";
    for (const std::string& name : sharedNames) {
      EXPECT_EQ(valueState(HKEY_LOCAL_MACHINE, kSharedDlls, name), "") << name;
    }
  }

  void cleanUp() {
    removeTree(dir);
    removeKeyTree(HKEY_CURRENT_USER, kTestKey);
    HKEY k;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS) {
      for (const std::string& name : sharedNames) RegDeleteValueA(k, name.c_str());
      RegCloseKey(k);
    }
  }

  std::string at(const std::string& relative) const { return dir + "\\" + relative; }

  void folder(const char* relative) {
    ASSERT_TRUE(CreateDirectoryA(at(relative).c_str(), nullptr)) << relative;
  }

  void file(const char* relative, bool readOnly = false) {
    writeFile(at(relative), std::string("content of ") + relative);
    if (readOnly) SetFileAttributesA(at(relative).c_str(), FILE_ATTRIBUTE_READONLY);
  }

  void sharedCount(const std::string& path, DWORD type, const void* data, DWORD size) {
    sharedNames.push_back(path);
    setValue(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str(), type, data, size);
  }

  void expect(const char* list, const std::string& path, const char* member, const char* verdict) {
    expected.push_back(Expected{list, path, member, verdict});
  }

  // Every kind of line, each with the verdict the plan must give it.
  void makeMixedInstall() {
    for (const char* f : {"sys", "bak", "mod", "mod\\empty_by_then", "mod\\holds_held",
                          "mod\\parent", "mod\\parent\\child", "mod\\a_folder"}) {
      folder(f);
    }
    record_tool::Manifest m;
    m.productName = "Plan Test Mod";

    // Shared: counts of every form; five.dll is listed twice.
    const DWORD five = 5, one = 1, zero = 0;
    const char text[] = "3";
    const BYTE odd[2] = {1, 2};
    for (const char* f : {"sys\\five.dll", "sys\\text.dll", "sys\\one.dll", "sys\\nocount.dll",
                          "sys\\odd.dll"}) {
      file(f);
    }
    file("sys\\readonly.dll", true);
    sharedCount(at("sys\\five.dll"), REG_DWORD, &five, 4);
    sharedCount(at("sys\\text.dll"), REG_SZ, text, sizeof text);
    sharedCount(at("sys\\one.dll"), REG_DWORD, &one, 4);
    sharedCount(at("sys\\readonly.dll"), REG_DWORD, &zero, 4);
    sharedCount(at("sys\\odd.dll"), REG_BINARY, odd, sizeof odd);
    sharedNames.push_back(at("sys\\nocount.dll"));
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

    // Backups: each reason a Yes would have; one copy that cannot be deleted.
    ASSERT_TRUE(CopyFileA(kVersioned4.c_str(), at("sys\\same.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(kVersioned4.c_str(), at("sys\\time.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(kVersioned4.c_str(), at("sys\\version.dll").c_str(), FALSE));
    FILETIME shifted = writeTimeOf(at("sys\\time.dll"));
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
    };
    for (auto& b : backups) {
      file(b.backup, std::string(b.backup) == "bak\\readonly.bak");
      record_tool::appendLine(m.backups, backupLine(at(b.backup), at(b.target), b.versionLow, b.time));
      expect("backups", at(b.backup), "why", b.why);
    }

    // Files.
    file("mod\\plain.txt");
    file("mod\\readonly.txt", true);
    file("mod\\holds_held\\held.txt");
    file("mod\\empty_by_then\\x.txt");
    file("mod\\parent\\child\\y.txt");
    file("mod\\gr\xfc\xdf" "e-\xe4.txt");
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
    record_tool::appendLine(m.files, "ab");  // too short to name anything

    const char* directoryLines[][2] = {
        {"mod\\empty_by_then", "removed"},  {"mod\\holds_held", "not-removed"},
        {"mod\\parent", "not-removed"},     {"mod\\parent\\child", "removed"},
        {"mod\\no_such_dir", "already-gone"}, {"mod\\a_folder", "removed"},
    };
    for (auto& line : directoryLines) {
      record_tool::appendLine(m.directories, at(line[0]));
      expect("directories", at(line[0]), "outcome", line[1]);
    }

    // Registry, below HKEY_CURRENT_USER\Software\uninstall_plan_test.
    const std::string base = kTestKey;
    setText(base, "Top", "x");
    setText(base + "\\Deleted", "Path", "x");
    setText(base + "\\Deleted", "Kept", "x");
    setText(base + "\\Deleted", "", "default");
    setText(base + "\\KeptFlag", "V", "x");
    setText(base + "\\Stuck\\Extra", "E", "x");
    setText(base + "\\Parent\\Child", "C", "x");
    record_tool::RegistryKey test = key("uninstall_plan_test", 0);
    addValue(test, "Top", 1);
    record_tool::RegistryKey deleted = key("Deleted", 1);
    addValue(deleted, "Path", 1);
    addValue(deleted, "Kept", 2);
    addValue(deleted, "", 1);
    addValue(deleted, "Gone", 1);
    record_tool::RegistryKey keptFlag = key("KeptFlag", 0);
    addValue(keptFlag, "V", 1);
    record_tool::RegistryKey parent = key("Parent", 1);
    parent.subkeys.push_back(key("Child", 1));
    record_tool::RegistryKey missing = key("Missing", 1);
    missing.subkeys.push_back(key("Below", 1));
    test.subkeys = {deleted, keptFlag, key("Stuck", 1), parent, missing};
    record_tool::RegistryKey software = key("Software", 0);
    software.subkeys.push_back(test);
    m.registry.roots[1].subkeys.push_back(software);
    const std::string k = "HKEY_CURRENT_USER\\" + base;
    // In the record's order: a key, then its values, then its subkeys.
    const char* registryVerdicts[][2] = {
        {"", "kept-by-flag"},
        {"|Top", "deleted"},
        {"\\Deleted", "deleted"},
        {"\\Deleted|Path", "deleted"},
        {"\\Deleted|Kept", "kept-by-flag"},
        {"\\Deleted|", "deleted"},
        {"\\Deleted|Gone", "missing"},
        {"\\KeptFlag", "kept-by-flag"},
        {"\\KeptFlag|V", "deleted"},
        {"\\Stuck", "kept-by-subkeys"},
        {"\\Parent", "deleted"},
        {"\\Parent\\Child", "deleted"},
        {"\\Missing", "missing"},
        {"\\Missing\\Below", "not-reached"},
    };
    for (auto& v : registryVerdicts) expect("registry", k + v[0], "verdict", v[1]);

    std::string exe;
    ASSERT_EQ(record_tool::readFileBytes(kUninstaller, exe), record_tool::FileOk);
    record_tool::RecordMasks masks = {{3, 7}, {5, 11}};
    ASSERT_EQ(record_tool::writeInstalledCopy(installed, exe, record_tool::buildRecordText(m), masks),
              record_tool::FileOk);

    // Held open without any sharing for the rest of the test.
    held = CreateFileA(at("mod\\holds_held\\held.txt").c_str(), GENERIC_READ, 0, nullptr,
                       OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
  }

  ProgramRun takePlan(const char* options) {
    return runProgram("\"" + kPlanTool + "\" \"" + installed + "\" " + options,
                      at("plan_output.txt"), kDeadline);
  }

  // Everything a run could change.
  std::vector<std::string> machineState() {
    std::vector<std::string> state = snapshotFolder(dir);
    for (const std::string& line : snapshotKey(HKEY_CURRENT_USER, kTestKey)) state.push_back(line);
    for (const std::string& name : sharedNames) {
      state.push_back("count " + name + " = " + valueState(HKEY_LOCAL_MACHINE, kSharedDlls, name));
    }
    state.push_back("pending " + valueState(HKEY_LOCAL_MACHINE, kSessionManager,
                                            "PendingFileRenameOperations"));
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    state.push_back("wininit.ini " + fileContent(std::string(windows) + "\\wininit.ini"));
    return state;
  }
};

// The item's path as the expectations name it: values are "key|name".
std::string itemPath(const char* list, const JsonValue& item) {
  if (std::string(list) == "backups") return item["backup"].text;
  if (std::string(list) == "registry") {
    return item["kind"].text == "value" ? item["key"].text + "|" + item["name"].text
                                        : item["key"].text;
  }
  return item["path"].text;
}

const JsonValue& itemsOf(const JsonValue& plan, const char* list) {
  const JsonValue& section = plan[list];
  return section.kind == JsonValue::Object ? section["items"] : section;
}

TEST_F(UninstallPlan, TakingThePlanChangesNothing) {
  makeMixedInstall();
  std::vector<std::string> before = machineState();
  ProgramRun text = takePlan("");
  ProgramRun json = takePlan("--json");
  ASSERT_TRUE(text.finished && json.finished);
  EXPECT_EQ(text.exitCode, 0u);
  EXPECT_EQ(json.exitCode, 0u);
  EXPECT_NE(text.out.find("Nothing has been changed."), std::string::npos) << text.out;
  EXPECT_EQ(machineState(), before);
}

TEST_F(UninstallPlan, SilentRunEndsEveryItemAsThePlanSaid) {
  makeMixedInstall();
  ProgramRun taken = takePlan("--json");
  ASSERT_TRUE(taken.finished);
  ASSERT_EQ(taken.exitCode, 0u) << taken.out;
  JsonValue plan;
  std::string problem;
  ASSERT_TRUE(parseJson(taken.out, plan, problem)) << problem << "\n" << taken.out;
  EXPECT_EQ(plan["record"].text, "ok");
  EXPECT_FALSE(plan["probe"]["stopsRun"].boolean);

  // The plan says what the fixture was built to show, item by item, in order.
  std::map<std::string, size_t> seen;
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.list) + " " + e.path);
    const JsonValue& items = itemsOf(plan, e.list);
    size_t& from = seen[e.list];
    while (from < items.items.size() && itemPath(e.list, items.items[from]) != e.path) ++from;
    ASSERT_LT(from, items.items.size()) << "not in the plan, or out of order";
    EXPECT_EQ(items.items[from][e.member].text, e.verdict);
    ++from;
  }
  EXPECT_EQ(plan["files"].items.size(), 10u) << "the short line names nothing";
  std::vector<std::string> failedFiles;
  for (const JsonValue& line : plan["failures"]["files"].items) failedFiles.push_back(line.text);
  EXPECT_EQ(failedFiles, (std::vector<std::string>{at("mod\\holds_held\\held.txt"),
                                                   at("mod\\a_folder")}));

  std::map<std::string, std::string> sharedBefore;
  for (const std::string& name : sharedNames) {
    sharedBefore[name] = valueState(HKEY_LOCAL_MACHINE, kSharedDlls, name);
  }
  ProgramRun run = runProgram("\"" + installed + "\" /SILENT /NOREMOVE", at("run_output.txt"),
                              kDeadline);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 1u);

  // Now every item of the plan, not only those above, must be as it said.
  std::map<std::string, const JsonValue*> lastShared;
  for (const JsonValue& item : plan["shared"]["items"].items) lastShared[item["path"].text] = &item;
  for (auto& entry : lastShared) {
    const JsonValue& item = *entry.second;
    SCOPED_TRACE("shared " + entry.first);
    std::string fate = item["silentFate"].text;
    std::string count = valueState(HKEY_LOCAL_MACHINE, kSharedDlls, entry.first);
    if (fate == "lower-count") {
      DWORD lowered = static_cast<DWORD>(item["useCount"].number) - 1;
      const BYTE* bytes = reinterpret_cast<const BYTE*>(&lowered);
      char hex[16];
      snprintf(hex, sizeof hex, "4:%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
      EXPECT_EQ(count, hex) << "written back as REG_DWORD";
      EXPECT_TRUE(exists(entry.first));
    } else if (fate == "remove") {
      EXPECT_EQ(count, "");
      EXPECT_EQ(exists(entry.first), item["deleteError"].number != 0);
    } else {
      EXPECT_EQ(count, sharedBefore[entry.first]);
      EXPECT_TRUE(exists(entry.first));
    }
  }
  for (const JsonValue& item : plan["backups"]["items"].items) {
    SCOPED_TRACE("backup " + item["backup"].text);
    EXPECT_EQ(exists(item["backup"].text), item["discardError"].number != 0);
  }
  for (const char* list : {"files", "directories"}) {
    for (const JsonValue& item : plan[list].items) {
      SCOPED_TRACE(std::string(list) + " " + item["path"].text);
      EXPECT_EQ(exists(item["path"].text), item["outcome"].text == "not-removed");
    }
  }
  for (const JsonValue& item : plan["registry"]["items"].items) {
    std::string path = item["key"].text;
    SCOPED_TRACE("registry " + path + " " + item["name"].text);
    ASSERT_EQ(path.compare(0, 18, "HKEY_CURRENT_USER\\"), 0);
    path = path.substr(18);
    std::string verdict = item["verdict"].text;
    bool present = item["kind"].text == "value"
                       ? valueState(HKEY_CURRENT_USER, path, item["name"].text) != ""
                       : keyExists(HKEY_CURRENT_USER, path);
    if (verdict == "deleted" || verdict == "missing") {
      EXPECT_FALSE(present);
    } else if (verdict == "not-reached") {
      EXPECT_EQ(present, item["exists"].boolean);
    } else {
      EXPECT_TRUE(present);
    }
  }
}

// Wine grants every registry access; a table that refuses one key shows
// the plan reporting the probe that would stop the run.
LONG WINAPI refuseDeleted(HKEY parent, LPCSTR name, DWORD options, REGSAM mask, PHKEY result) {
  if (lstrcmpiA(name, "Deleted") == 0) return ERROR_ACCESS_DENIED;
  return RegOpenKeyExA(parent, name, options, mask, result);
}

TEST_F(UninstallPlan, RefusedKeyStopsTheRunAtTheProbe) {
  makeMixedInstall();
  RegistryAccess saved = registryAccess;
  registryAccess.openKey = refuseDeleted;
  uninstall_plan::UninstallPlan plan;
  int result = uninstall_plan::takeUninstallPlan(installed.c_str(), plan);
  registryAccess = saved;
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(plan.probeRuns);
  EXPECT_TRUE(plan.probeStopsRun);
  const std::string deleted = "HKEY_CURRENT_USER\\" + std::string(kTestKey) + "\\Deleted";
  bool found = false;
  for (const uninstall_plan::RegistryPlanItem& item : plan.registry) {
    if (!item.isValue && item.keyPath == deleted) {
      found = true;
      EXPECT_EQ(item.verdict, uninstall_plan::KeyDenied);
    }
    if (item.isValue && item.keyPath == deleted) {
      EXPECT_EQ(item.verdict, uninstall_plan::ValueNotReached) << item.valueName;
    }
  }
  EXPECT_TRUE(found);
  // A refused key marked for deletion stays, so the report lists it.
  EXPECT_NE(plan.failedRegistryKeys.find(deleted + "\r\n"), std::string::npos)
      << plan.failedRegistryKeys;
}

}  // namespace
