#include "mod_setup.h"

#include "child_process.h"
#include "installed_copy.h"
#include "setup_script.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPending[] = "PendingFileRenameOperations";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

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

// Drops the pending deletions of files in `folder` that the uninstaller
// asked for, so that the test prefix does not collect them.
void forgetPendingIn(const std::string& folder) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS)
    return;
  DWORD size = 0, type = 0;
  std::string data;
  if (RegQueryValueExA(key, kPending, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size) {
    data.resize(size);
    RegQueryValueExA(key, kPending, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size);
    data.resize(size);
  }
  std::vector<std::string> strings;
  for (size_t at = 0; at < data.size();) {
    size_t end = data.find('\0', at);
    if (end == std::string::npos) end = data.size();
    strings.push_back(data.substr(at, end - at));
    at = end + 1;
  }
  std::string kept;
  bool changed = false;
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    if (upper(strings[i]).find(upper(folder)) != std::string::npos) {
      changed = true;
      continue;
    }
    kept += strings[i] + '\0' + strings[i + 1] + '\0';
  }
  if (changed && kept.empty()) RegDeleteValueA(key, kPending);
  if (changed && !kept.empty()) {
    kept += '\0';
    RegSetValueExA(key, kPending, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kept.data()),
                   static_cast<DWORD>(kept.size()));
  }
  RegCloseKey(key);
}

setup::PackageEntry entryOf(int kind, int root, const std::string& path, uint32_t attributes = 0) {
  setup::PackageEntry entry;
  entry.kind = kind;
  entry.root = root;
  entry.path = path;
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
  forgetPendingIn(folder.path);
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
