// The lines of the Files, Shared, Replace and Registry sections.
#include <string.h>

#include "script_lines.h"
#include "script_text.h"

namespace setup {

namespace {

// Splits "SOURCE -> DESTINATION" at its last arrow; `hasDestination` says
// whether there was one.
void splitArrow(const std::string& line, std::string* source, std::string* destination,
                bool* hasDestination) {
  const size_t arrow = line.rfind("->");
  *hasDestination = arrow != std::string::npos;
  *source = unquote(trimBlanks(line.substr(0, arrow)));
  *destination = *hasDestination ? unquote(trimBlanks(line.substr(arrow + 2))) : std::string();
}

// Takes a leading word such as "recursive " off `line`.
bool takeWord(std::string& line, const char* word) {
  const size_t length = strlen(word);
  if (line.compare(0, length, word) != 0 || line.size() == length ||
      (line[length] != ' ' && line[length] != '\t'))
    return false;
  line = trimBlanks(line.substr(length));
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// The source and destination of a Shared or Replace line (one file each,
// into the system folder unless the line names another folder).
bool readOneFile(const std::string& line, std::string* source, PlacedPath* destination,
                 std::string* problem) {
  std::string sourceText, destinationText;
  bool hasDestination = false;
  splitArrow(line, &sourceText, &destinationText, &hasDestination);
  if (!readPayloadSource(sourceText, false, source, problem)) return false;
  destination->root = FolderSystem;
  destination->relative.clear();
  return !hasDestination || readPlacedFolder(destinationText, destination, problem);
}

// A folder below the target: relative, or starting with {target}.
bool readTargetFolder(const std::string& text, std::string* relative, std::string* problem) {
  if (text.empty() || text[0] != '{') return readRelativePath(text, relative, problem);
  PlacedPath folder;
  if (!readPlacedFolder(text, &folder, problem)) return false;
  if (folder.root != FolderTarget) {
    *problem = "files go below the target folder; Shared: and Replace: lines put files elsewhere";
    return false;
  }
  *relative = folder.relative;
  return true;
}

}  // namespace

bool readFilesLine(const std::string& text, int lineNumber, SetupScript* script, std::string* problem) {
  std::string line = text;
  FileRule rule;
  rule.line = lineNumber;
  if (takeWord(line, "folder")) {
    rule.kind = FileRuleFolder;
    if (!readTargetFolder(unquote(line), &rule.destination.relative, problem)) return false;
    if (rule.destination.relative.empty()) {
      *problem = "folder needs a folder below the target";
      return false;
    }
    script->files.push_back(rule);
    return true;
  }
  if (takeWord(line, "recursive")) rule.kind = FileRuleRecursive;
  std::string sourceText, destinationText;
  bool hasDestination = false;
  splitArrow(line, &sourceText, &destinationText, &hasDestination);
  if (!readPayloadSource(sourceText, true, &rule.source, problem)) return false;
  if (hasDestination) {
    if (!readTargetFolder(destinationText, &rule.destination.relative, problem)) return false;
  } else {
    rule.destination.relative = folderOf(rule.source);
  }
  script->files.push_back(rule);
  return true;
}

bool readSharedLine(const std::string& text, int lineNumber, SetupScript* script, std::string* problem) {
  std::string line = text;
  SharedFileRule rule;
  rule.line = lineNumber;
  rule.registerServer = takeWord(line, "register");
  if (!readOneFile(line, &rule.source, &rule.destination, problem)) return false;
  script->shared.push_back(rule);
  return true;
}

bool readReplaceLine(const std::string& line, int lineNumber, SetupScript* script, std::string* problem) {
  SystemFileRule rule;
  rule.line = lineNumber;
  if (!readOneFile(line, &rule.source, &rule.destination, problem)) return false;
  script->systemFiles.push_back(rule);
  return true;
}

namespace {

bool readKeyLine(const std::string& line, int lineNumber, SetupScript* script, std::string* problem) {
  RegistryKeySpec key;
  key.line = lineNumber;
  if (!readRegistryPath(line, &key.root, &key.path, problem)) return false;
  for (const RegistryKeySpec& other : script->registry) {
    if (other.root == key.root && sameName(other.path, key.path)) {
      *problem = "the key " + line + " is given twice (first on line " + std::to_string(other.line) + ")";
      return false;
    }
  }
  script->registry.push_back(key);
  return true;
}

// "TYPE DATA" of a value line.
bool readValueData(const std::string& text, RegistryValueSpec* value, std::string* problem) {
  const size_t blank = text.find_first_of(" \t");
  const std::string type = text.substr(0, blank);
  const std::string data = blank == std::string::npos ? std::string() : trimBlanks(text.substr(blank));
  if (type == "string" || type == "expand") {
    value->type = type == "string" ? ValueString : ValueExpand;
    value->data = unquote(data);
    return checkPlaceholders(value->data, problem);
  }
  if (type == "dword") {
    value->type = ValueDword;
    if (readNumber32(data, &value->dword)) return true;
    *problem = "a dword is a number up to 4294967295 (or 0xffffffff), not \"" + data + "\"";
    return false;
  }
  if (type == "binary") {
    value->type = ValueBinary;
    return readHexBytes(data, &value->data, problem);
  }
  *problem = "a value's type is string, expand, dword or binary, not \"" + type + "\"";
  return false;
}

// "NAME = TYPE DATA" (NAME in quotes when it holds a "=" or edge spaces),
// or "= TYPE DATA" for the default value.
bool readValueLine(const std::string& line, bool isDefault, RegistryValueSpec* value,
                   std::string* problem) {
  size_t equals = 0;
  if (!isDefault && !line.empty() && line[0] == '"') {
    const size_t close = line.find('"', 1);
    equals = close == std::string::npos ? close : line.find_first_not_of(" \t", close + 1);
    if (equals != std::string::npos && line[equals] != '=') equals = std::string::npos;
    if (equals != std::string::npos) value->name = line.substr(1, close - 1);
  } else {
    equals = line.find('=');
    if (equals != std::string::npos) value->name = trimBlanks(line.substr(0, equals));
  }
  if (equals == std::string::npos || (isDefault && !value->name.empty())) {
    *problem = isDefault ? "expected default = TYPE DATA" : "expected value NAME = TYPE DATA";
    return false;
  }
  if (!isDefault && value->name.empty()) {
    *problem = "a value needs a name (default = ... writes the key's default value)";
    return false;
  }
  return readValueData(trimBlanks(line.substr(equals + 1)), value, problem);
}

}  // namespace

bool readRegistryLine(const std::string& text, int lineNumber, SetupScript* script, std::string* problem) {
  std::string line = text;
  if (takeWord(line, "key")) return readKeyLine(line, lineNumber, script, problem);
  const bool overwrite = takeWord(line, "overwrite");
  RegistryValueSpec value;
  value.line = lineNumber;
  value.overwrite = overwrite;
  bool isDefault = false;
  if (line.compare(0, 7, "default") == 0 && trimBlanks(line.substr(7)).compare(0, 1, "=") == 0) {
    isDefault = true;
    line = trimBlanks(line.substr(7));
  } else if (!takeWord(line, "value")) {
    *problem = "expected key PATH, value NAME = TYPE DATA or default = TYPE DATA";
    return false;
  }
  if (script->registry.empty()) {
    *problem = "a value belongs to a key: put key PATH above it";
    return false;
  }
  if (!readValueLine(line, isDefault, &value, problem)) return false;
  RegistryKeySpec& key = script->registry.back();
  for (const RegistryValueSpec& other : key.values) {
    if (sameName(other.name, value.name)) {
      *problem = (isDefault ? std::string("the default value") : "the value " + value.name) +
                 " is given twice in this key (first on line " + std::to_string(other.line) + ")";
      return false;
    }
  }
  key.values.push_back(value);
  return true;
}

}  // namespace setup
