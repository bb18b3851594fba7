#include "machine_folders.h"

#include <windows.h>

namespace setup_program {

namespace {

const HKEY kRootKeys[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

std::string withoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

// A text value (REG_SZ, or REG_EXPAND_SZ with its variables expanded);
// empty when there is none.
std::string readTextValue(HKEY root, const std::string& keyPath, const std::string& name) {
  HKEY key;
  if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::string();
  char data[MAX_PATH * 2] = {};
  DWORD size = sizeof data - 1, type = 0;
  LONG status = RegQueryValueExA(key, name.empty() ? nullptr : name.c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
  if (type == REG_SZ) return data;
  char expanded[MAX_PATH * 2] = {};
  DWORD length = ExpandEnvironmentStringsA(data, expanded, sizeof expanded);
  return length && length <= sizeof expanded ? expanded : std::string();
}

// A full path: a drive letter, a colon and a backslash, or two backslashes.
bool isFullPath(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return true;
  return path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
}

std::string fullPathOf(const std::string& path) {
  char full[MAX_PATH] = {};
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return std::string();
  return full;
}

}  // namespace

void findMachineFolders(setup::Folders& folders) {
  char path[MAX_PATH] = {};
  UINT length = GetSystemDirectoryA(path, sizeof path);
  folders.paths[setup::FolderSystem] = length && length < sizeof path ? withoutTrailingBackslash(path) : "";
  length = GetWindowsDirectoryA(path, sizeof path);
  std::string windows = length && length < sizeof path ? withoutTrailingBackslash(path) : "";
  folders.paths[setup::FolderWindows] = windows;
  // The shell's folder call would load the shell; the value it reads is
  // there on both families.
  std::string programFiles = readTextValue(HKEY_LOCAL_MACHINE,
                                           "Software\\Microsoft\\Windows\\CurrentVersion",
                                           "ProgramFilesDir");
  if (programFiles.empty() && windows.size() >= 2) programFiles = windows.substr(0, 2) + "\\Program Files";
  folders.paths[setup::FolderProgramFiles] = withoutTrailingBackslash(programFiles);
}

int findTargetFolder(const setup::TargetRule& rule, const std::string& commandLineFolder,
                     setup::Folders& folders) {
  std::string target;
  if (!commandLineFolder.empty()) {
    target = fullPathOf(commandLineFolder);
  } else {
    if (rule.fromRegistry && rule.registryRoot >= 0 && rule.registryRoot < 4) {
      std::string found = readTextValue(kRootKeys[rule.registryRoot], rule.registryKey,
                                        rule.registryValue);
      if (!found.empty()) {
        target = withoutTrailingBackslash(found);
        if (!rule.subfolder.empty()) target += "\\" + rule.subfolder;
      }
    }
    if (target.empty() && !rule.fixedPath.empty() &&
        !setup::expandPlaceholders(rule.fixedPath, folders, &target))
      return TargetBadPath;
    if (target.empty()) return TargetNotFound;
  }
  target = withoutTrailingBackslash(target);
  // A drive root is refused too: the mod gets a folder of its own.
  if (!isFullPath(target) || target.size() <= 3) return TargetBadPath;
  folders.paths[setup::FolderTarget] = target;
  return TargetFound;
}

}  // namespace setup_program
