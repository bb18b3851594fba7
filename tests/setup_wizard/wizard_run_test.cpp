// What the pages are told about a checked setup: the summary, the space,
// the folder, and where the script demands the mod's folder to lie.
#include "wizard/wizard_run.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "machine_folders.h"
#include "machine_snapshot.h"
#include "package_entries.h"
#include "setup_script.h"

namespace {

using package_entries::sizedEntry;

using namespace setup_wizard;

const char kGameKey[] = "Software\\WizardRunTest\\Game";

// The game's entry in the registry for the length of a test. The tree is deleted first too, so
// that keys left by a run that broke off cannot change the outcome.
struct GameKey {
  GameKey() {
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, "Software\\WizardRunTest"));
    HKEY key;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    // sizeof an array counts the terminating null, which the stored size of a REG_SZ value has to
    // include.
    const char path[] = "C:\\Games\\Vormag";
    RegSetValueExA(key, "Install Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   sizeof path);
    RegCloseKey(key);
  }
  ~GameKey() {
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, "Software\\WizardRunTest"));
  }
};

TEST(WizardPreparation, SummarySpaceAndTheGamesFolder) {
  GameKey game;
  struct Case {
    const char* name;
    const char* valueName;  // of the script's registry rule
    const char* subfolder;
    const char* launcherPath;
    std::string gameFolder;
    bool hasLauncher;
  };
  // A game folder is expected only when the registry value exists and the subfolder has one part.
  // hasLauncher ignores letter case but wants launcher.exe directly in the mod's folder, so
  // bin\launcher.exe does not count.
  const Case cases[] = {
      {"game found, one-part subfolder", "Install Path", "Veltra", "launcher.exe",
       "C:\\Games\\Vormag", true},
      {"launcher's name in capitals", "Install Path", "Veltra", "LAUNCHER.EXE", "C:\\Games\\Vormag",
       true},
      {"launcher below the mod's folder", "Install Path", "Veltra", "bin\\launcher.exe",
       "C:\\Games\\Vormag", false},
      {"two-part subfolder", "Install Path", "Mods\\Veltra", "launcher.exe", "", true},
      {"game not found", "Missing", "Veltra", "launcher.exe", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup::SetupScript script;
    script.productName = "Veltra Mod";
    script.productVersion = "1.0";
    script.target.fromRegistry = true;
    script.target.registryRoot = setup::RootCurrentUser;
    script.target.registryKey = kGameKey;
    script.target.registryValue = c.valueName;
    script.target.subfolder = c.subfolder;
    // Set in each case, yet the "Missing" case expects an empty game folder: the fixed path says
    // nothing about where the game lies.
    script.target.fixedPath = "C:\\Program Files\\Veltra";
    // Two rules left blank are enough, as only their number reaches the summary.
    script.registry.resize(2);
    setup::Package package;
    package.entries = {sizedEntry(setup::EntryFile, setup::FolderTarget, c.launcherPath, 1000),
                       sizedEntry(setup::EntryFile, setup::FolderTarget, "maps\\one.map", 24),
                       sizedEntry(setup::EntryFolder, setup::FolderTarget, "saves", 0),
                       sizedEntry(setup::EntryShared, setup::FolderSystem, "audio.dll", 100),
                       sizedEntry(setup::EntrySystemFile, setup::FolderSystem, "d3dx.dll", 10)};
    // The uninstaller takes space as well: 1000 + 24 + 100 + 10 for the entries and 500 for this
    // make the 1634 bytes needed. The summary's fileBytes holds just the two plain files, 1000 +
    // 24 = 1024.
    const std::string uninstaller(500, 'u');
    setup_program::SetupRun run = {&package, &script, {}, setup_program::TargetFound, &uninstaller};
    // Differs from both the registry's folder and the fixed path, which shows that state.folder
    // comes from the run and is not worked out again from the script.
    run.folders.paths[setup::FolderTarget] = "C:\\Chosen\\Veltra";

    WizardState state;
    prepareWizard(run, state);
    EXPECT_EQ("C:\\Chosen\\Veltra", state.folder);
    EXPECT_EQ(c.gameFolder, state.gameFolder);
    EXPECT_EQ(c.hasLauncher, state.summary.hasLauncher);
    EXPECT_EQ(2u, state.summary.files);
    EXPECT_EQ(1024u, state.summary.fileBytes);
    EXPECT_EQ(1u, state.summary.sharedFiles);
    EXPECT_EQ(1u, state.summary.systemFiles);
    EXPECT_EQ(2u, state.summary.registryKeys);
    EXPECT_EQ(1634u, state.neededBytes);
  }
}

TEST(WizardPreparation, NoFolderFoundLeavesTheFolderPageEmpty) {
  setup::SetupScript script;
  setup::Package package;
  const std::string uninstaller;
  setup_program::SetupRun run = {
      &package, &script, {}, setup_program::TargetNotFound, &uninstaller};
  // A path is there although the target was not found. It must not show up on the page, so the
  // outcome decides and not whether the path is empty.
  run.folders.paths[setup::FolderTarget] = "C:\\Left\\Over";
  WizardState state;
  prepareWizard(run, state);
  EXPECT_EQ("", state.folder);
}

}  // namespace
