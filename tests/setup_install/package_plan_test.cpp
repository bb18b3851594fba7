// From a script and a package's entries to the engine's steps; and the
// target folder found from the command line, the registry or the script.
#include "install/install_plan.h"
#include "machine_folders.h"
#include "machine_snapshot.h"
#include "package_entries.h"
#include "package_plan.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace {

using package_entries::sizedEntry;

using namespace setup_install;

// Parses text that is expected to be valid and shows the first error if it is not. EXPECT is used
// because ASSERT needs a function that returns void.
setup::SetupScript readScript(const std::string& text) {
  setup::SetupScript script;
  std::vector<std::string> errors;
  EXPECT_EQ(setup::ScriptOk, setup::readSetupScript(text, "script", &script, &errors))
      << (errors.empty() ? "" : errors[0]);
  return script;
}

// Fixed folders, so that the expected paths do not depend on the machine that runs the test.
setup::Folders sampleFolders() {
  setup::Folders folders;
  folders.paths[setup::FolderTarget] = "C:\\Games\\Mod";
  folders.paths[setup::FolderSystem] = "C:\\windows\\system32";
  folders.paths[setup::FolderWindows] = "C:\\windows";
  folders.paths[setup::FolderProgramFiles] = "C:\\Program Files";
  return folders;
}

// One line per step: kind, path, and what else the step carries.
std::string describe(const InstallPlan& plan) {
  std::string out;
  for (const InstallStep& s : plan.steps) {
    // Kind and root are printed as plain numbers, so the expected text below also depends on the
    // values of their enumerators.
    out += std::to_string(s.kind) + " " + std::to_string(s.root) + " " + s.path;
    if (!s.backupPath.empty()) out += " <- " + s.backupPath;
    if (s.kind == StepWriteValue) {
      out += " [" + s.valueName + "] " + std::to_string(s.valueType) + (s.overwrite ? " o" : "") + " ";
      // Zero bytes are spelled out, which makes terminators and dword bytes visible: dword 7 shows
      // as the byte 07 and then \0 three times.
      for (char c : s.valueData) out += c ? std::string(1, c) : std::string("\\0");
    }
    if (s.kind == StepSharedFile && s.registerServer) out += " register";
    out += "\n";
  }
  return out;
}

TEST(PackagePlan, StepsInPackageOrderWithFoldersFirstAndPlaceholdersFilled) {
  // The script's own target line does not decide the paths here: the plan is made with the target
  // from sampleFolders(), C:\Games\Mod, and that also fills {target}.
  setup::SetupScript script = readScript(
      "product = Plan Mod\nversion = 3.1\npublisher = Team\n"
      "target = {program files}\\Plan Mod\n"
      "pre-uninstall-mode = 102\npre-uninstall-program = {target}\\ask.exe\n"
      "Files:\na.txt\nrecursive maps\\*\n"
      "Shared:\nregister s.dll\n"
      "Replace:\nd3d.dll\n"
      "Registry:\nkey HKCU\\Software\\Plan\n  value Path = string {target}\\maps\n"
      "  overwrite value Count = dword 7\n");
  // a.txt alone is exactly 2 KB, so the few bytes of the other entries decide how EstimatedSize is
  // rounded. The two d3d.dll entries share a name and so compete for one backup path.
  std::vector<setup::PackageEntry> entries = {
      sizedEntry(setup::EntryFile, setup::FolderTarget, "a.txt", 2048),
      sizedEntry(setup::EntryFile, setup::FolderTarget, "maps\\deep\\b.map", 1),
      sizedEntry(setup::EntryFolder, setup::FolderTarget, "saves", 10),
      sizedEntry(setup::EntryShared, setup::FolderSystem, "s.dll", 10),
      sizedEntry(setup::EntrySystemFile, setup::FolderSystem, "d3d.dll", 10),
      sizedEntry(setup::EntrySystemFile, setup::FolderWindows, "d3d.dll", 10),
  };
  // Index 3 is s.dll, so this line depends on the order of the list; the flag gives its step the "
  // register" mark.
  entries[3].flags = setup::EntryRegister;
  InstallPlan plan;
  std::string problem;
  ASSERT_TRUE(setup_program::makeInstallPlan(script, entries, sampleFolders(), plan, problem)) << problem;
  EXPECT_EQ("C:\\Games\\Mod\\uninstall.exe", plan.uninstallerPath);
  EXPECT_EQ("C:\\Games\\Mod\\ask.exe", plan.preUninstallProgram);
  EXPECT_EQ("102", plan.preUninstallMode);
  const std::string u = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Plan Mod";
  // A folder step stands before the first step that needs it and is not repeated: system32 appears
  // once although two entries go there. The second d3d.dll is backed up as 2-d3d.dll, which keeps
  // the first backup intact. Path has no "o" because the script marks only Count as overwrite.
  const std::string expected =
      "1 1 C:\\Games\\Mod\n"
      "2 1 C:\\Games\\Mod\\a.txt\n"
      "1 1 C:\\Games\\Mod\\maps\\deep\n"
      "2 1 C:\\Games\\Mod\\maps\\deep\\b.map\n"
      "1 1 C:\\Games\\Mod\\saves\n"
      "1 1 C:\\windows\\system32\n"
      "3 1 C:\\windows\\system32\\s.dll register\n"
      "1 1 C:\\Games\\Mod\\backup\n"
      "4 1 C:\\windows\\system32\\d3d.dll <- C:\\Games\\Mod\\backup\\d3d.dll\n"
      "1 1 C:\\windows\n"
      "4 1 C:\\windows\\d3d.dll <- C:\\Games\\Mod\\backup\\2-d3d.dll\n"
      "5 1 Software\\Plan\n"
      "6 1 Software\\Plan [Path] 1 C:\\Games\\Mod\\maps\\0\n"
      "6 1 Software\\Plan [Count] 4 o \x07\\0\\0\\0\n"
      "7 1 " + u + "\n"
      "6 4 " + u + " [DisplayName] 1 o Plan Mod\\0\n"
      "6 4 " + u + " [DisplayVersion] 1 o 3.1\\0\n"
      "6 4 " + u + " [Publisher] 1 o Team\\0\n"
      "6 4 " + u + " [InstallLocation] 1 o C:\\Games\\Mod\\0\n"
      "6 4 " + u + " [UninstallString] 1 o \"C:\\Games\\Mod\\uninstall.exe\"\\0\n"
      "6 4 " + u + " [QuietUninstallString] 1 o \"C:\\Games\\Mod\\uninstall.exe\" /SILENT\\0\n"
      // 2048 + 1 + 3 x 10 bytes: 3 KB, rounded up.
      "6 4 " + u + " [EstimatedSize] 4 o \x03\\0\\0\\0\n"
      "6 4 " + u + " [NoModify] 4 o \x01\\0\\0\\0\n"
      "6 4 " + u + " [NoRepair] 4 o \x01\\0\\0\\0\n";
  // Comparing the whole text catches a missing, additional or misplaced step as well as a wrong
  // one.
  EXPECT_EQ(expected, describe(plan));
}

// The target folder: /DIR first, then the registry value and subfolder,
// then the fixed path; anything but a full folder of its own is refused.
TEST(PackagePlan, TargetFolderFromCommandLineRegistryOrFixedPath) {
  const std::string key = "Software\\PackagePlanTest_Target";
  // Clears what an interrupted run may have left behind.
  ASSERT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, key));
  HKEY handle;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0,
                                           KEY_SET_VALUE, nullptr, &handle, nullptr));
  auto set = [&](const char* name, const char* text) {
    // REG_SZ data includes the terminator, hence the one added to the length.
    RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
  };
  set("Game", "D:\\Games\\Vormag\\");
  set("Relative", "Games\\Vormag");
  RegCloseKey(handle);
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(sizeof cwd, cwd);
  std::string here = cwd;
  // The current directory ends in a backslash when it is a drive root; with that removed, here +
  // "\\mods\\v" has a single separator either way.
  if (here.back() == '\\') here.pop_back();

  struct Case {
    const char* name;
    const char* value;      // registry value name; null: no registry rule
    const char* fixed;
    const char* commandLine;
    int result;
    std::string target;
  };
  // The subfolder Mod is added to the registry value alone: the fixed path gives C:\windows\Mod,
  // not C:\windows\Mod\Mod, and /DIR gives E:\Elsewhere. Trailing backslashes leave no mark in the
  // results. A drive root in /DIR is refused even though the registry value would do.
  const Case cases[] = {
      {"value and subfolder", "Game", "", "", setup_program::TargetFound, "D:\\Games\\Vormag\\Mod"},
      {"value missing: fixed path", "Missing", "{windows}\\Mod", "", setup_program::TargetFound,
       "C:\\windows\\Mod"},
      {"value missing, no fixed path", "Missing", "", "", setup_program::TargetNotFound, ""},
      {"value not a full path", "Relative", "", "", setup_program::TargetBadPath, ""},
      {"/DIR wins", "Game", "", "E:\\Elsewhere\\", setup_program::TargetFound, "E:\\Elsewhere"},
      {"/DIR relative", "Game", "", "mods\\v", setup_program::TargetFound, here + "\\mods\\v"},
      {"/DIR a drive root", "Game", "", "E:\\", setup_program::TargetBadPath, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup::TargetRule rule;
    rule.fixedPath = c.fixed;
    rule.fromRegistry = c.value != nullptr;
    rule.registryRoot = setup::RootCurrentUser;
    rule.registryKey = key;
    rule.registryValue = c.value ? c.value : "";
    rule.subfolder = "Mod";
    setup::Folders folders = sampleFolders();
    // sampleFolders() fills in a target; once it is cleared, the refused cases can show that
    // findTargetFolder left it empty.
    folders.paths[setup::FolderTarget].clear();
    EXPECT_EQ(c.result, setup_program::findTargetFolder(rule, c.commandLine, folders));
    EXPECT_EQ(c.target, folders.paths[setup::FolderTarget]);
  }
  // The checks in the loop are EXPECTs, so a failing case does not skip this cleanup.
  EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, key));
}

}  // namespace
