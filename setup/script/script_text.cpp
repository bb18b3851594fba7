#include "script_text.h"

#include <string.h>

namespace setup {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = upper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string withBackslashes(std::string text) {
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

// The placeholder `text` starts with, as a FolderRoot, or -1.
int leadingPlaceholder(const std::string& text) {
  for (int root = 0; root < kFolderRootCount; ++root)
    if (text.compare(0, strlen(kFolderPlaceholders[root]), kFolderPlaceholders[root]) == 0) return root;
  return -1;
}

}  // namespace

std::string trimBlanks(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string unquote(const std::string& text) {
  if (text.size() >= 2 && text[0] == '"' && text[text.size() - 1] == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

bool hasControlCharacter(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool readYesNo(const std::string& text, bool* value) {
  if (text == "yes") *value = true;
  else if (text == "no") *value = false;
  else return false;
  return true;
}

bool readNumber32(const std::string& text, uint32_t* value) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const unsigned base = hex ? 16 : 10;
  if (text.empty()) return false;
  uint64_t number = 0;
  for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) return false;
    number = number * base + static_cast<unsigned>(digit);
    if (number > 0xFFFFFFFFull) return false;
  }
  *value = static_cast<uint32_t>(number);
  return true;
}

bool readHexBytes(const std::string& text, std::string* bytes, std::string* problem) {
  bytes->clear();
  size_t i = 0;
  while (i < text.size()) {
    if (isBlank(text[i])) {
      ++i;
      continue;
    }
    const int high = hexDigit(text[i]);
    const int low = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
    if (high < 0 || low < 0 || (i + 2 < text.size() && !isBlank(text[i + 2]))) {
      *problem = "binary data is hex byte pairs separated by spaces, such as 01 ff 3a";
      return false;
    }
    bytes->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

bool checkPlaceholders(const std::string& text, std::string* problem) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const int root = leadingPlaceholder(text.substr(i));
    if (root < 0) {
      const size_t close = text.find('}', i);
      *problem = close == std::string::npos
                     ? "a { without its } (write {{ for a brace)"
                     : "unknown placeholder " + text.substr(i, close - i + 1) +
                           " (known: {target}, {system}, {windows}, {program files})";
      return false;
    }
    i += strlen(kFolderPlaceholders[root]) - 1;
  }
  return true;
}

bool readRegistryPath(const std::string& text, int* root, std::string* path, std::string* problem) {
  static const char* const kShortNames[kRegistryRootCount] = {"HKCR", "HKCU", "HKLM", "HKU"};
  const size_t slash = text.find('\\');
  const std::string rootName = text.substr(0, slash);
  int found = -1;
  for (int i = 0; i < kRegistryRootCount; ++i)
    if (sameIgnoringCase(rootName, kRegistryRootNames[i]) || sameIgnoringCase(rootName, kShortNames[i]))
      found = i;
  if (found < 0) {
    *problem = "a registry path starts with HKCR, HKCU, HKLM or HKU (or the root's full name), not \"" +
               rootName + "\"";
    return false;
  }
  const std::string below = slash == std::string::npos ? std::string() : text.substr(slash + 1);
  if (below.empty()) {
    *problem = "a key below the root is needed, such as HKCU\\Software\\Veltra";
    return false;
  }
  if (below.find("\\\\") != std::string::npos || below[below.size() - 1] == '\\' ||
      hasControlCharacter(below)) {
    *problem = "a key name in \"" + below + "\" is empty or holds a control character";
    return false;
  }
  *root = found;
  *path = below;
  return true;
}

bool readRelativePath(const std::string& text, std::string* path, std::string* problem) {
  const std::string relative = withBackslashes(text);
  if (relative == ".") {
    path->clear();
    return true;
  }
  if (!isSafeRelativePath(relative)) {
    *problem = "\"" + text + "\" leaves its folder or is no valid relative path (no drive, no "
               "leading \\, no . or .. part, no empty part, no < > : \" | ? *, no device name)";
    return false;
  }
  *path = relative;
  return true;
}

bool readFullPath(const std::string& text, bool allowTarget, std::string* path, std::string* problem) {
  const std::string full = withBackslashes(text);
  size_t rootLength = 0;
  const int root = leadingPlaceholder(full);
  if (root >= 0 && (root != FolderTarget || allowTarget)) {
    rootLength = strlen(kFolderPlaceholders[root]);
  } else if (full.size() >= 2 && full[1] == ':' &&
             ((full[0] >= 'A' && full[0] <= 'Z') || (full[0] >= 'a' && full[0] <= 'z'))) {
    rootLength = 2;
  } else {
    *problem = "\"" + text + "\" is no full path: start it with " +
               (allowTarget ? "{target}, " : "") + "{program files}, {windows}, {system} or a drive";
    return false;
  }
  std::string relative;
  if (full.size() > rootLength + 1 || (full.size() == rootLength + 1 && full[rootLength] != '\\')) {
    if (full[rootLength] != '\\' || !readRelativePath(full.substr(rootLength + 1), &relative, problem)) {
      if (full[rootLength] != '\\')
        *problem = "a backslash must follow " + full.substr(0, rootLength) + " in \"" + text + "\"";
      return false;
    }
  }
  if (!checkPlaceholders(relative, problem)) return false;
  *path = relative.empty() ? full.substr(0, rootLength) : full.substr(0, rootLength) + "\\" + relative;
  if (rootLength == 2 && relative.empty()) *path += "\\";
  return true;
}

bool readPayloadSource(const std::string& text, bool wildcards, std::string* source,
                       std::string* problem) {
  std::string relative = withBackslashes(text);
  const size_t slash = relative.rfind('\\');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string checked = relative;
  if (wildcards) {
    for (size_t i = nameAt; i < checked.size(); ++i)
      if (checked[i] == '*' || checked[i] == '?') checked[i] = 'x';
  }
  if (relative == "." || !isSafeRelativePath(checked)) {
    *problem = "\"" + text + "\" is no file of the payload folder (a relative path below it" +
               (wildcards ? ", with * and ? in its last part only" : ", without wildcards") + ")";
    return false;
  }
  *source = relative;
  return true;
}

bool readPlacedFolder(const std::string& text, PlacedPath* folder, std::string* problem) {
  const std::string full = withBackslashes(text);
  const int root = leadingPlaceholder(full);
  if (root < 0) {
    *problem = "\"" + text + "\" must start with a placeholder: {system}, {windows}, "
               "{program files} or {target}";
    return false;
  }
  const size_t length = strlen(kFolderPlaceholders[root]);
  std::string relative;
  if (full.size() > length + 1 &&
      (full[length] != '\\' || !readRelativePath(full.substr(length + 1), &relative, problem))) {
    if (full[length] != '\\') *problem = "a backslash must follow " + full.substr(0, length);
    return false;
  }
  if (full.size() == length + 1 && full[length] != '\\') {
    *problem = "a backslash must follow " + full.substr(0, length);
    return false;
  }
  folder->root = root;
  folder->relative = relative;
  return true;
}

}  // namespace setup
