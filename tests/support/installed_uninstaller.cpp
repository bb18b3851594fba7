#include "installed_uninstaller.h"

#include "installed_copy.h"
#include "record_text.h"

#include <windows.h>

namespace installed_uninstaller {

std::string windowsPath(const std::string& linuxPath) {
  std::string out = "Z:" + linuxPath;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

std::string builtUninstallerPath() {
  return windowsPath(PROGRAM_DIR) + "\\uninstaller.exe";
}

record_tool::Manifest emptyManifest(const std::string& product) {
  record_tool::Manifest manifest;
  manifest.productName = product;
  manifest.registry.raw = true;
  return manifest;
}

bool write(const std::string& path, const record_tool::Manifest& manifest,
           const std::string& base) {
  std::string exe;
  if (record_tool::readFileBytes(base.empty() ? builtUninstallerPath() : base, exe) !=
      record_tool::FileOk) {
    return false;
  }
  std::string copy = record_tool::makeInstalledCopy(
      exe, record_tool::buildRecordText(manifest), record_tool::randomMasks());
  return record_tool::writeFileBytes(path, copy) == record_tool::FileOk;
}

namespace {

// GetTempPathA's folder + "e2e", without a trailing backslash.
std::string testFoldersRoot() {
  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + "e2e";
}

}  // namespace

TestFolder::TestFolder(const std::string& name) : path(testFoldersRoot() + "\\" + name) {
  CreateDirectoryA(testFoldersRoot().c_str(), nullptr);
  removeTree(path);
  CreateDirectoryA(path.c_str(), nullptr);
}

TestFolder::~TestFolder() { removeTree(path); }

bool removeTree(const std::string& path) {
  // "Z:\a\b" at least: never a drive or a folder right below it.
  size_t separators = 0;
  for (char c : path) separators += c == '\\';
  if (path.size() < 6 || path[1] != ':' || separators < 2) return false;
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name != "." && name != "..") removeTree(path + "\\" + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return RemoveDirectoryA(path.c_str()) != 0;
}

bool writeTextFile(const std::string& path, const std::string& text) {
  return record_tool::writeFileBytes(path, text) == record_tool::FileOk;
}

bool readTextFile(const std::string& path, std::string& text) {
  return record_tool::readFileBytes(path, text) == record_tool::FileOk;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace installed_uninstaller
