#include "file_routines.h"

#include <windows.h>

std::string extractFilePath(const std::string& path) {
  std::string::size_type last = path.find_last_of("\\:");
  if (last == std::string::npos) return std::string();
  return path.substr(0, last + 1);
}

std::string lowerCase(const std::string& text) {
  std::string result(text);
  for (std::string::size_type i = 0; i < result.size(); ++i) {
    if (result[i] >= 'A' && result[i] <= 'Z') result[i] = char(result[i] - 'A' + 'a');
  }
  return result;
}

bool setCurrentDir(const std::string& folder) {
  return SetCurrentDirectoryA(folder.c_str()) != 0;
}

bool fileExists(const std::string& name) {
  DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool renameFile(const std::string& oldName, const std::string& newName) {
  // MoveFileA without flags never replaces an existing target.
  return MoveFileA(oldName.c_str(), newName.c_str()) != 0;
}
