#include "game_start.h"

#include "toolkit/file_routines.h"

int deriveGameFolders(const Text& launcherFolder, Text& modFolderName,
                      Text& gameFolder) {
  size_t length = launcherFolder.length();
  if (length < 2 || launcherFolder[length - 1] != '\\') return noParentFolder;
  // The backslash before the last folder name; the scan must stop at the
  // first character, since a drive's root has none.
  size_t backslash = launcherFolder.findLastOf("\\", length - 2);
  if (backslash == Text::npos) return noParentFolder;
  modFolderName = launcherFolder.substr(backslash + 1, length - backslash - 2);
  gameFolder = launcherFolder.substr(0, backslash + 1);
  return foldersDerived;
}

Text chooseGameExecutable() {
  // The last name is the short form that the first one gets on file systems
  // that make 8.3 names.
  static const char* const candidates[] = {"vormag fulk.exe", "vfulk.exe", "vormag~1.exe"};
  Text chosen;
  for (const char* candidate : candidates) {
    if (fileExists(candidate)) chosen = candidate;
  }
  return chosen;
}

Text gameParameters(const Text& modFolderName) {
  return Text("-mod:") + modFolderName + " -noautoplay";
}
