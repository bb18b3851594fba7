// Taking an uninstall plan of the mixed install: it changes nothing at all,
// and a key the registry refuses shows as the probe that stops the run.
#include "mixed_install.h"
#include "planted_libraries.h"

#include "phases/registry_access.h"
#include "plan_model.h"
#include "plan_output.h"
#include "take_plan.h"

#include <map>

namespace {

class UninstallPlan : public MixedInstall {
 protected:
  // The plan of `installed` as JSON; false (with the reason told) when
  // the program did not end or its output does not parse.
  ::testing::AssertionResult takeJsonPlan(JsonValue& plan) {
    ProgramRun run = takePlan("--json");
    if (!run.finished) return ::testing::AssertionFailure() << "the plan program did not end";
    std::string problem;
    if (!parseJson(run.out, plan, problem)) return ::testing::AssertionFailure() << problem << "\n" << run.out;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(UninstallPlan, TakingThePlanChangesNothing) {
  makeMixedInstall();
  std::vector<std::string> before = machineState();
  ProgramRun text = takePlan("");
  ProgramRun json = takePlan("--json");
  ASSERT_TRUE(text.finished && json.finished);
  EXPECT_EQ(text.exitCode, 0u);
  EXPECT_EQ(json.exitCode, 0u);
  EXPECT_NE(text.out.find("Nothing has been changed."), std::string::npos) << text.out;
  JsonValue plan;
  std::string problem;
  EXPECT_TRUE(parseJson(json.out, plan, problem)) << problem << "\n" << json.out;
  // Both forms say the same: the plain one ends like the details dialog.
  ASSERT_FALSE(plan["details"].text.empty());
  EXPECT_NE(text.out.find(plan["details"].text), std::string::npos) << text.out;
  EXPECT_EQ(machineState(), before);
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
  EXPECT_NE(uninstall_plan::planText(plan).find("The run stops before removing anything"),
            std::string::npos);
  const std::string deleted = "HKEY_CURRENT_USER\\" + testKey + "\\Deleted";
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

// A Registry section the walk cannot read whole: the plan ends at once,
// says so, and still gives JSON that parses.
TEST_F(UninstallPlan, DamagedRegistrySectionIsReportedAndEndsAtOnce) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"huge value count", std::string("\xff\xff\xff\xff", 4)},
      {"name running to the end", std::string("\0\0\0\0\0\0\0\x01\0\0\0\x01Software", 20)},
      {"cut inside the second root", std::string(12, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    record_tool::Manifest m;
    m.productName = "Damaged registry";
    m.registry.raw = true;
    m.registry.rawBytes = c.bytes;
    writeInstalled(m);
    uninstall_plan::UninstallPlan plan;
    ASSERT_EQ(uninstall_plan::takeUninstallPlan(installed.c_str(), plan), 1);
    EXPECT_TRUE(plan.registryMalformed);
    EXPECT_FALSE(plan.registryProblem.empty());
    JsonValue json;
    std::string problem;
    EXPECT_TRUE(parseJson(uninstall_plan::planJson(plan), json, problem)) << problem;
    EXPECT_TRUE(json["registry"]["malformed"].boolean);
  }
}

// What the run would stop at once for, the plan says and ends with 1.
TEST_F(UninstallPlan, UnreadableRecordIsToldAndEndsWithOne) {
  const struct {
    const char* name;
    std::string path;
    const char* record;
  } cases[] = {
      {"plain uninstaller without a record", kUninstaller, "corrupt"},
      {"no such file", at("missing.exe"), "cannot-open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = runProgram("\"" + kPlanTool + "\" \"" + c.path + "\" --json", kDeadline);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1u);
    JsonValue plan;
    std::string problem;
    ASSERT_TRUE(parseJson(run.out, plan, problem)) << problem << "\n" << run.out;
    EXPECT_EQ(plan["record"].text, c.record);
    EXPECT_EQ(plan["shared"].kind, JsonValue::Null) << "nothing planned";
  }
}

// A Shared line that is no full path names no file of its own: the plan
// says that the phase leaves it alone, as the phase does.
TEST_F(UninstallPlan, SharedLineThatIsNoFullPathIsLeftAlone) {
  const DWORD one = 1;
  sharedCount("relative.dll", REG_DWORD, &one, 4);
  file("full.dll");
  sharedCount(at("full.dll"), REG_DWORD, &one, 4);
  record_tool::Manifest m;
  m.productName = "Relative shared line";
  for (const std::string& line : {std::string("relative.dll"), std::string("sub\\x.dll"), at("full.dll")}) {
    record_tool::appendLine(m.shared, line);
  }
  writeInstalled(m);
  JsonValue plan;
  ASSERT_TRUE(takeJsonPlan(plan));
  const std::vector<JsonValue>& items = plan["shared"]["items"].items;
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(items[i]["path"].text);
    EXPECT_EQ(items[i]["fate"].text, "not-a-full-path");
    EXPECT_EQ(items[i]["silentFate"].text, "not-a-full-path");
  }
  EXPECT_EQ(items[2]["silentFate"].text, "remove");
  ProgramRun text = takePlan("");
  EXPECT_NE(text.out.find("not a full path"), std::string::npos) << text.out;
}

// The plan program, copied beside libraries named like the system libraries
// it loads (see the uninstaller's test of the same kind), takes none of them.
TEST_F(UninstallPlan, LibrariesPlantedBesideThePlanProgramAreNeverLoaded) {
  makeMixedInstall();
  const std::string program = at("planted_plan_test.exe");
  ASSERT_TRUE(CopyFileA(kPlanTool.c_str(), program.c_str(), FALSE)) << "error " << GetLastError();
  planted_libraries::PlantedLibraries planted(
      program, {"user32", "gdi32", "ole32", "version", "advapi32", "sechost", "ucrtbase"});
  ASSERT_TRUE(planted.planted()) << planted.problem;
  ProgramRun run = runProgram("\"" + program + "\" \"" + installed + "\"", kDeadline);
  EXPECT_TRUE(planted.undo());
  ASSERT_TRUE(run.finished) << "the plan program did not end";
  EXPECT_EQ(run.exitCode, 0u) << run.out;
  EXPECT_NE(run.out.find("Nothing has been changed."), std::string::npos) << run.out;
  EXPECT_EQ(planted_libraries::listed(planted.loaded()), "none") << "planted libraries were loaded";
}

// The installed copy lies in the folder its record lists: the plan says
// that folder and its parent go at the next start, after the copy, and
// lists neither as a failure.
TEST_F(UninstallPlan, OwnFolderIsRemovedAtTheNextStart) {
  folder("mod");
  folder("mod\\bin");
  folder("other");
  file("other\\kept.txt");
  installed = at("mod\\bin\\uninstall.exe");
  record_tool::Manifest m;
  m.productName = "Own folder";
  for (const char* line : {"mod\\bin", "mod", "other"}) record_tool::appendLine(m.directories, at(line));
  writeInstalled(m);
  JsonValue plan;
  ASSERT_TRUE(takeJsonPlan(plan));
  ASSERT_TRUE(plan["selfDeletion"]["deferredDelete"].boolean);
  const std::vector<JsonValue>& items = plan["directories"].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]["outcome"].text, "removed-at-next-start");
  EXPECT_EQ(items[1]["outcome"].text, "removed-at-next-start");
  EXPECT_EQ(items[2]["outcome"].text, "not-removed");
  std::vector<std::string> failed;
  for (const JsonValue& line : plan["failures"]["directories"].items) failed.push_back(line.text);
  EXPECT_EQ(failed, std::vector<std::string>{at("other")});
}

}  // namespace
