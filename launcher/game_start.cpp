#include "game_start.h"

#include "toolkit/file_routines.h"

int deriveGameFolders(const std::string& launcherFolder, std::string& modFolderName,
                      std::string& gameFolder) {
  std::string::size_type length = launcherFolder.size();
  if (length < 2 || launcherFolder[length - 1] != '\\') return noParentFolder;
  // The backslash before the last folder name; the scan must stop at the
  // first character, since a drive's root has none.
  std::string::size_type backslash = launcherFolder.find_last_of('\\', length - 2);
  if (backslash == std::string::npos) return noParentFolder;
  modFolderName = launcherFolder.substr(backslash + 1, length - backslash - 2);
  gameFolder = launcherFolder.substr(0, backslash + 1);
  return foldersDerived;
}

std::string chooseGameExecutable() {
  // The last name is the short form that the first one gets on file systems
  // that make 8.3 names.
  static const char* const candidates[] = {"vormag fulk.exe", "vfulk.exe", "vormag~1.exe"};
  std::string chosen;
  for (const char* candidate : candidates) {
    if (fileExists(candidate)) chosen = candidate;
  }
  return chosen;
}

std::string gameParameters(const std::string& modFolderName) {
  return "-mod:" + modFolderName + " -noautoplay";
}
