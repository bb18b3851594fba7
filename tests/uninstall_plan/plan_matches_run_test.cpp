// The uninstall plan against the real run: the plan of the mixed install is
// taken with uninstallplan.exe, then the real uninstaller runs silently, and
// every item must have ended as the plan said.
#include "mixed_install.h"

#include "child_process.h"
#include "ui_driver.h"

namespace {

class PlanMatchesRun : public MixedInstall {};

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

TEST_F(PlanMatchesRun, SilentRunEndsEveryItemAsThePlanSaid) {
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
  // The run prints nothing. Its standard streams go to NUL, not to a file
  // of the test's folder: a process that Wine starts on the run's behalf
  // may take them along and keep that file open past the run.
  ProgramRun run = runProgram("\"" + installed + "\" /SILENT /NOREMOVE", "NUL",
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
  // A path listed more than once (in Files and again in Directories) ends
  // as its last line left it.
  std::map<std::string, std::string> lastOutcome;
  for (const char* list : {"files", "directories"}) {
    for (const JsonValue& item : plan[list].items) lastOutcome[item["path"].text] = item["outcome"].text;
  }
  for (auto& entry : lastOutcome) {
    SCOPED_TRACE(entry.first + ": " + entry.second);
    EXPECT_EQ(exists(entry.first), entry.second == "not-removed");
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
    if (verdict == "deleted" || verdict == "missing" || verdict == "goes-with-key") {
      EXPECT_FALSE(present);
    } else if (verdict == "not-reached") {
      EXPECT_EQ(present, item["exists"].boolean);
    } else {
      EXPECT_TRUE(present);
    }
  }
}

// The same install run with its windows: Yes, "Yes to all" for the shared
// files, Yes to the backups. What the plan said a Yes restores is restored,
// and the details dialog lists exactly the failures the plan named.
TEST_F(PlanMatchesRun, WindowsRunRestoresAndReportsAsThePlanSaid) {
  makeMixedInstall();
  ProgramRun taken = takePlan("--json");
  ASSERT_TRUE(taken.finished);
  JsonValue plan;
  std::string problem;
  ASSERT_TRUE(parseJson(taken.out, plan, problem)) << problem;
  std::map<std::string, std::string> contentBefore;
  for (const JsonValue& item : plan["backups"]["items"].items) {
    for (const char* side : {"backup", "target"}) {
      contentBefore[item[side].text] = fileContent(item[side].text);
    }
  }

  child_process::Child child;
  ASSERT_TRUE(child_process::start(child_process::quoted(installed) + " /NOREMOVE", child));
  auto query = [&](const char* caption, int withControl) {
    ui_driver::WindowQuery q;
    q.caption = caption;
    q.processId = child.id;
    q.withControl = withControl;
    return q;
  };
  const DWORD timeout = 10000;
  HWND confirmation = ui_driver::waitForWindow(query("Veltra Uninstaller", IDNO), timeout);
  ASSERT_NE(confirmation, nullptr) << "no confirmation";
  ui_driver::pressButton(confirmation, IDYES);
  HWND question = ui_driver::waitForWindow(query("Remove shared file", 1007), timeout);
  ASSERT_NE(question, nullptr) << "no shared-file question";
  ui_driver::pressButton(question, 1007);  // Yes to all
  HWND backupQuestion = nullptr;
  for (DWORD start = GetTickCount(); !backupQuestion && GetTickCount() - start < timeout;) {
    HWND box = ui_driver::findWindow(query("Veltra Uninstaller", IDNO));
    if (box && ui_driver::staticTexts(box).find("backup copies") != std::string::npos) {
      backupQuestion = box;
    }
    Sleep(20);
  }
  ASSERT_NE(backupQuestion, nullptr) << "no backup question";
  ui_driver::pressButton(backupQuestion, IDYES);

  HWND progress = ui_driver::waitForWindow(query("Veltra Uninstaller", 1016), timeout);
  ASSERT_NE(progress, nullptr);
  for (DWORD start = GetTickCount();
       !IsWindowEnabled(GetDlgItem(progress, 1017)) && GetTickCount() - start < timeout;) {
    Sleep(20);
  }
  ASSERT_TRUE(ui_driver::pressButton(progress, 1000));  // Details...
  HWND details = ui_driver::waitForWindow(query("Details", 1009), timeout);
  ASSERT_NE(details, nullptr) << "no details dialog";
  std::string shown = ui_driver::controlById(details, 1009).text;
  ui_driver::pressButton(details, IDOK);
  ASSERT_TRUE(ui_driver::waitForNoWindow(query("Details", 1009), timeout));
  ui_driver::pressButton(progress, 1017);
  DWORD exitCode = 0;
  ASSERT_TRUE(child_process::waitForExit(child, 20000, &exitCode));
  EXPECT_EQ(exitCode, 1u);

  // The restore pass lists its failures first, in the files group.
  std::string files, directories, keys;
  for (const JsonValue& line : plan["failures"]["filesOnRestore"].items) files += line.text + "\r\n";
  for (const JsonValue& line : plan["failures"]["files"].items) files += line.text + "\r\n";
  for (const JsonValue& line : plan["failures"]["directories"].items) directories += line.text + "\r\n";
  for (const JsonValue& line : plan["failures"]["registryKeys"].items) keys += line.text + "\r\n";
  EXPECT_FALSE(plan["failures"]["filesOnRestore"].items.empty());
  std::string expected;
  if (!files.empty()) expected += "Couldn't delete following files:\r\n" + files + "\r\n";
  if (!directories.empty()) expected += "Couldn't remove following directories:\r\n" + directories + "\r\n";
  if (!keys.empty()) expected += "Couldn't delete following registry keys:\r\n" + keys + "\r\n";
  expected.resize(expected.size() - 2);
  EXPECT_EQ(shown, expected);

  for (const JsonValue& item : plan["backups"]["items"].items) {
    SCOPED_TRACE("backup " + item["backup"].text);
    bool restored = item["restoreOnYes"].boolean && item["copyError"].number == 0;
    const std::string& target = item["target"].text;
    EXPECT_EQ(fileContent(target), contentBefore[restored ? item["backup"].text : target]);
    bool kept = (item["restoreOnYes"].boolean && item["copyError"].number != 0) ||
                item["discardError"].number != 0;
    EXPECT_EQ(exists(item["backup"].text), kept);
  }
}

}  // namespace
