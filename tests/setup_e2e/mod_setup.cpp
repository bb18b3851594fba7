#include "mod_setup.h"

#include "child_process.h"
#include "installed_copy.h"
#include "package_entries.h"
#include "pending_operations.h"
#include "setup_script.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

std::string readBytes(const std::string& path) {
  std::string bytes;
  installed_uninstaller::readTextFile(path, bytes);
  return bytes;
}

void setValue(HKEY root, const std::string& key, const char* name, const std::string& text) {
  HKEY handle;
  RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr);
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(handle);
}

void setCount(const std::string& path, DWORD count) {
  HKEY handle;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                  nullptr);
  RegSetValueExA(handle, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                 sizeof count);
  RegCloseKey(handle);
}

void deleteCount(const std::string& path) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
    return;
  RegDeleteValueA(handle, path.c_str());
  RegCloseKey(handle);
}

void deleteFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

setup::PackageEntry entryOf(int kind, int root, const std::string& path, uint32_t attributes = 0) {
  setup::PackageEntry entry = package_entries::entryOf(kind, root, path);
  entry.attributes = attributes;
  entry.lastWriteTime = 0x01D9000000000000ull;
  return entry;
}

}  // namespace

ModSetup::ModSetup(const std::string& testName)
    : folder("SetupE2E_" + testName),
      name(testName),
      product("Setup E2E " + testName),
      userKey("Software\\SetupE2E_" + testName),
      machineKey("Software\\SetupE2E_" + testName),
      uninstallEntry("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Setup E2E " + testName) {
  char path[MAX_PATH] = {};
  GetSystemDirectoryA(path, sizeof path);
  system = path;
  game = folder.file("Game");
  target = game + "\\Mod";
  uninstaller = target + "\\uninstall.exe";
  setupPath = folder.file("setup.exe");
  const std::string prefix = system + "\\e2e_" + name;
  sharedNew = prefix + "_new.dll";
  sharedCounted = prefix + "_counted.dll";
  systemFile = prefix + "_system.dll";
  clean();

  CreateDirectoryA(game.c_str(), nullptr);
  installed_uninstaller::writeTextFile(game + "\\game.exe", "the game");
  setValue(HKEY_CURRENT_USER, userKey + "\\Game", "Install Path", game);
  setValue(HKEY_CURRENT_USER, userKey + "\\Game", "Version", "1.0");
  setValue(HKEY_CURRENT_USER, userKey + "\\Game", "Own", "the game's");
  const std::string testBin = installed_uninstaller::windowsPath(TEST_PROGRAM_DIR);
  const std::string v4 = readBytes(testBin + "\\versioned_4.dll");
  const std::string v5 = readBytes(testBin + "\\versioned_5.dll");
  installed_uninstaller::writeTextFile(sharedCounted, v5);
  setCount(sharedCounted, 2);
  installed_uninstaller::writeTextFile(systemFile, "the system's own file");

  const std::string k = "HKCU\\" + userKey;
  scriptText =
      "product = " + product + "\n"
      "version = 2.5\n"
      "publisher = Test Team\n"
      "target-registry = " + k + "\\Game | Install Path\n"
      "target-subfolder = Mod\n"
      "target = {program files}\\" + name + "\n"
      "pre-uninstall-mode = 100\n"
      "display-icon = {target}\\mod.ini\n"
      "Files:\n"
      "mod.ini\n"
      "recursive data\\*\n"
      "folder saves\n"
      "Shared:\n"
      "e2e_" + name + "_new.dll\n"
      "e2e_" + name + "_counted.dll\n"
      "Replace:\n"
      "e2e_" + name + "_system.dll\n"
      "Registry:\n"
      "key " + k + "\\Game\n"
      "  overwrite value Version = string 2.5\n"
      "  value Own = string not written\n"
      "  value Mod Path = string {target}\n"
      "key " + k + "\\Game\\Mods\\E2E\n"
      "  value Enabled = dword 1\n"
      "  value Blob = binary 01 02 03\n"
      "  value Search = expand %TEMP%;{target}\n"
      "key HKLM\\" + machineKey + "\n"
      "  default = string installed\n";
  entries = {
      {entryOf(setup::EntryFile, setup::FolderTarget, "mod.ini"), "[mod]\r\nname=e2e\r\n"},
      {entryOf(setup::EntryFile, setup::FolderTarget, "data\\units.dat", 1), std::string(3000, 'u')},
      {entryOf(setup::EntryFile, setup::FolderTarget, "data\\maps\\one.map"), "map one"},
      {entryOf(setup::EntryFolder, setup::FolderTarget, "saves"), ""},
      {entryOf(setup::EntryShared, setup::FolderSystem, "e2e_" + name + "_new.dll"), v4},
      {entryOf(setup::EntryShared, setup::FolderSystem, "e2e_" + name + "_counted.dll"), v4},
      {entryOf(setup::EntrySystemFile, setup::FolderSystem, "e2e_" + name + "_system.dll"), v5},
  };
}

ModSetup::~ModSetup() { clean(); }

void ModSetup::clean() {
  EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, userKey));
  EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_LOCAL_MACHINE, machineKey));
  EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_LOCAL_MACHINE, uninstallEntry));
  for (const std::string& path : {sharedNew, sharedCounted, systemFile}) {
    deleteFile(path);
    deleteCount(path);
  }
  pending_operations::forgetPendingIn(folder.path);
}

std::string ModSetup::package() const {
  setup::PackageWriter writer;
  setup::beginPackage(&writer, scriptText);
  for (const Entry& e : entries)
    EXPECT_EQ(setup::PackageOk, setup::addPackageEntry(&writer, e.entry, e.bytes.data(),
                                                       static_cast<uint32_t>(e.bytes.size())))
        << e.entry.path;
  std::string appended;
  EXPECT_EQ(setup::PackageOk, setup::finishPackage(writer, &appended));
  return appended;
}

std::string ModSetup::setupBytes() const {
  return readBytes(installed_uninstaller::windowsPath(PROGRAM_DIR) + "\\setup.exe") + package();
}

bool ModSetup::writeSetup(const std::string& bytes) const {
  return installed_uninstaller::writeTextFile(setupPath, bytes.empty() ? setupBytes() : bytes);
}

machine_snapshot::Watched ModSetup::watched() const {
  machine_snapshot::Watched w;
  w.folders = {game};
  w.files = {sharedNew, sharedCounted, systemFile};
  w.keys = {{HKEY_CURRENT_USER, userKey},
            {HKEY_LOCAL_MACHINE, machineKey},
            {HKEY_LOCAL_MACHINE, uninstallEntry}};
  w.sharedPrefixes = {system + "\\e2e_" + name};
  return w;
}

bool runToEnd(const std::string& commandLine, unsigned timeoutMs, unsigned long& exitCode) {
  child_process::Child child;
  if (!child_process::start(commandLine, child)) return false;
  DWORD code = 0;
  if (!child_process::waitForExit(child, timeoutMs, &code)) return false;
  exitCode = code;
  return true;
}
