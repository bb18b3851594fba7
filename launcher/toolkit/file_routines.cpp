/*
 * Thin wrappers over the ANSI Windows file calls, plus two pure text helpers. The wrappers report
 * failure as false and do not pass on the Windows error code.
 */
#include "file_routines.h"

#include <windows.h>

Text extractFilePath(const Text& path) {
  size_t last = path.findLastOf("\\:");
  if (last == Text::npos) return Text();
  // The separator stays: "c:\mods\a.exe" gives "c:\mods\", and "c:a.exe" gives "c:".
  return path.substr(0, last + 1);
}

Text lowerCase(const Text& text) {
  Text result(text);
  char* bytes = result.data();
  for (size_t i = 0; i < result.length(); ++i) {
    if (bytes[i] >= 'A' && bytes[i] <= 'Z') bytes[i] = char(bytes[i] - 'A' + 'a');
  }
  return result;
}

bool setCurrentDir(const Text& folder) {
  return SetCurrentDirectoryA(folder.c_str()) != 0;
}

bool fileExists(const Text& name) {
  DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool renameFile(const Text& oldName, const Text& newName) {
  // MoveFileA without flags never replaces an existing target.
  return MoveFileA(oldName.c_str(), newName.c_str()) != 0;
}
