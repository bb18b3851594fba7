// Placeholders and placed paths.
#include "setup_script.h"

namespace setup {

const char* const kFolderPlaceholders[kFolderRootCount] = {
    "{target}", "{system}", "{windows}", "{program files}"};

const char* const kRegistryRootNames[kRegistryRootCount] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

bool expandPlaceholders(const std::string& text, const Folders& folders, std::string* out) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      result.push_back(text[i++]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      result.push_back('{');
      i += 2;
      continue;
    }
    int found = -1;
    for (int root = 0; root < kFolderRootCount && found < 0; ++root) {
      if (text.compare(i, std::string(kFolderPlaceholders[root]).size(), kFolderPlaceholders[root]) == 0)
        found = root;
    }
    if (found < 0) return false;
    result += folders.paths[found];
    i += std::string(kFolderPlaceholders[found]).size();
  }
  *out = result;
  return true;
}

namespace {

bool sameLetters(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != b[i]) return false;
  }
  return i == a.size() && !b[i];
}

// CON, PRN, AUX, NUL, COM1..9 and LPT1..9 name devices, also with an
// extension ("nul.txt").
bool isDeviceName(const std::string& part) {
  const std::string stem = part.substr(0, part.find('.'));
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* name : kNames)
    if (sameLetters(stem, name)) return true;
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
      (sameLetters(stem.substr(0, 3), "COM") || sameLetters(stem.substr(0, 3), "LPT")))
    return true;
  return false;
}

bool isSafePart(const std::string& part) {
  if (part.empty() || part == "." || part == "..") return false;
  const char last = part[part.size() - 1];
  if (last == '.' || last == ' ') return false;
  for (char c : part) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20) return false;
    switch (c) {
      case '<': case '>': case ':': case '"': case '/': case '|': case '?': case '*':
        return false;
      default:
        break;
    }
  }
  return !isDeviceName(part);
}

}  // namespace

bool isSafeRelativePath(const std::string& path) {
  if (path.empty()) return false;
  size_t begin = 0;
  for (;;) {
    const size_t end = path.find('\\', begin);
    if (!isSafePart(path.substr(begin, end == std::string::npos ? std::string::npos : end - begin)))
      return false;
    if (end == std::string::npos) return true;
    begin = end + 1;
  }
}

std::string placedPathText(const PlacedPath& path, const Folders& folders) {
  const std::string& folder = folders.paths[path.root];
  if (path.relative.empty()) return folder;
  return folder + "\\" + path.relative;
}

}  // namespace setup
