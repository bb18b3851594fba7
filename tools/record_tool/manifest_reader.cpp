#include "manifest_reader.h"

#include <stdlib.h>

#include <map>
#include <utility>
#include <vector>

#include "record_text.h"
#include "registry_block.h"

namespace record_tool {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the quoted string starting at text[pos] == '"'. On success `pos`
// stands after the closing quote.
bool readQuoted(const std::string& text, size_t& pos, std::string& out, std::string& problem) {
  out.clear();
  for (size_t i = pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == text.size()) break;
    switch (text[i]) {
      case '\\': out.push_back('\\'); break;
      case '"': out.push_back('"'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case 'n': out.push_back('\n'); break;
      case '0': out.push_back('\0'); break;
      case 'x': {
        int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
          problem = "\\x must be followed by two hex digits";
          return false;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      default:
        problem = std::string("unknown escape \\") + text[i] +
                  " in quotes (use \\\\ for a backslash)";
        return false;
    }
  }
  problem = "the closing quote is missing";
  return false;
}

// A whole text that is one quoted string.
bool readWholeQuoted(const std::string& text, std::string& out, std::string& problem) {
  size_t pos = 0;
  if (!readQuoted(text, pos, out, problem)) return false;
  if (pos != text.size()) {
    problem = "nothing may follow the closing quote";
    return false;
  }
  return true;
}

// A setting's or a name's text: literal, or quoted when it starts with a quote.
bool readValueText(const std::string& text, std::string& out, std::string& problem) {
  if (!text.empty() && text[0] == '"') return readWholeQuoted(text, out, problem);
  out = text;
  return true;
}

bool startsWithWord(const std::string& line, const char* word, std::string& rest) {
  std::string w = word;
  if (line.compare(0, w.size(), w) != 0) return false;
  if (line.size() == w.size()) {
    rest.clear();
    return true;
  }
  if (!isBlank(line[w.size()])) return false;
  rest = trim(line.substr(w.size()));
  return true;
}

// Decimal, or hex after 0x; a leading zero does not make it octal.
bool parseNumber(const std::string& text, uint32_t& value) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return false;
  unsigned long long n = 0;
  for (char c : digits) {
    int digit = hex ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return false;
    n = n * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (n > 0xFFFFFFFFull) return false;
  }
  value = static_cast<uint32_t>(n);
  return true;
}

bool parseMark(const std::string& token, uint32_t& flag) {
  if (token == "delete") {
    flag = kFlagDelete;
    return true;
  }
  if (token == "keep") {
    flag = kFlagKeep;
    return true;
  }
  return token.compare(0, 5, "flag=") == 0 && parseNumber(token.substr(5), flag);
}

// Splits "TEXT MARK" at its last blank. False when there is no mark.
bool splitMark(const std::string& rest, std::string& body, uint32_t& flag) {
  size_t blank = rest.find_last_of(" \t");
  if (blank == std::string::npos) return false;
  if (!parseMark(rest.substr(blank + 1), flag)) return false;
  body = trim(rest.substr(0, blank));
  return true;
}

int rootIndex(const std::string& name) {
  static const char* const shortNames[kRootCount] = {"HKCR", "HKCU", "HKLM", "HKU"};
  for (int r = 0; r < kRootCount; ++r) {
    if (name == kRootNames[r] || name == shortNames[r]) return r;
  }
  return -1;
}

// A key while the tree is built: entries refer to each other by index, so
// that adding keys never moves one that is referred to.
struct Node {
  std::string name;
  uint32_t flag = kFlagKeep;
  bool declared = false;  // named by a key line, not only added as a parent
  std::vector<RegistryValue> values;
  std::vector<int> children;
};

struct TreeBuilder {
  std::vector<Node> nodes;                        // 0..3 are the roots
  std::map<std::pair<int, std::string>, int> latest;  // (parent, name) -> newest child
  int current = -1;                               // key that values go to

  TreeBuilder() : nodes(kRootCount) {}

  int addChild(int parent, const std::string& name) {
    Node node;
    node.name = name;
    nodes.push_back(node);
    int index = static_cast<int>(nodes.size()) - 1;
    nodes[parent].children.push_back(index);
    latest[std::make_pair(parent, name)] = index;
    return index;
  }

  int find(int parent, const std::string& name) const {
    auto it = latest.find(std::make_pair(parent, name));
    return it == latest.end() ? -1 : it->second;
  }

  void declare(int root, const std::vector<std::string>& path, uint32_t flag) {
    int parent = root;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      int child = find(parent, path[i]);
      parent = child >= 0 ? child : addChild(parent, path[i]);
    }
    int key = find(parent, path.back());
    if (key < 0 || nodes[key].declared) key = addChild(parent, path.back());
    nodes[key].flag = flag;
    nodes[key].declared = true;
    current = key;
  }

  void build(int index, RegistryKey& key) const {
    const Node& node = nodes[index];
    key.name = node.name;
    key.flag = node.flag;
    key.values = node.values;
    key.subkeys.resize(node.children.size());
    for (size_t i = 0; i < node.children.size(); ++i) build(node.children[i], key.subkeys[i]);
  }
};

// Reads "ROOT\NAME\..." into a root index and key names.
bool parseKeyPath(const std::string& text, int& root, std::vector<std::string>& names,
                  std::string& problem) {
  size_t slash = text.find('\\');
  std::string rootName = text.substr(0, slash);
  root = rootIndex(rootName);
  if (root < 0) {
    problem = "unknown root \"" + rootName +
              "\" (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS"
              " or HKCR, HKCU, HKLM, HKU)";
    return false;
  }
  names.clear();
  size_t pos = slash;
  while (pos != std::string::npos) {
    ++pos;  // past the backslash
    std::string name;
    if (pos < text.size() && text[pos] == '"') {
      if (!readQuoted(text, pos, name, problem)) return false;
      if (pos < text.size() && text[pos] != '\\') {
        problem = "a quoted key name must be followed by a backslash or the mark";
        return false;
      }
      if (pos == text.size()) pos = std::string::npos;
    } else {
      size_t next = text.find('\\', pos);
      name = text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
      if (name.empty()) {
        problem = "empty key name in the path (write \"\" for a key whose name is empty)";
        return false;
      }
      pos = next;
    }
    names.push_back(name);
    if (names.size() > static_cast<size_t>(kMaxKeyDepth)) {
      problem = "the key path is nested too deep";
      return false;
    }
  }
  return true;
}

enum Place { InSettings = -1 };  // before the first section; else a section index

// The sections by their index in kSectionHeaders.
enum SectionIndex { SharedIndex = 0, BackupsIndex = 1, RegistryIndex = kSectionCount - 1 };

// The settings by their index in seenSetting: three fields of the header
// line, or the whole line given as it is.
enum Setting { ProductSetting, ModeSetting, ProgramSetting, HeaderSetting, SettingCount };

struct Reader {
  Manifest& manifest;
  ManifestError& error;
  int place = InSettings;
  bool seenSection[kSectionCount] = {false, false, false, false, false};
  bool seenSetting[SettingCount] = {false, false, false, false};
  bool registryRaw = false;
  bool registryTree = false;
  TreeBuilder tree;

  Reader(Manifest& m, ManifestError& e) : manifest(m), error(e) {}

  bool fail(const std::string& message) {
    error.message = message;
    return false;
  }

  bool setting(const std::string& line) {
    static const char* const names[SettingCount] = {"product", "pre-uninstall-mode",
                                                    "pre-uninstall-program", "header"};
    size_t equals = line.find('=');
    std::string name = trim(line.substr(0, equals));
    int which = -1;
    for (int i = 0; i < SettingCount; ++i)
      if (name == names[i]) which = i;
    if (equals == std::string::npos || which < 0)
      return fail("expected product = ..., pre-uninstall-mode = ..., "
                  "pre-uninstall-program = ..., header = \"...\" or a section such as Files:");
    if (seenSetting[which]) return fail(name + " is given twice");
    bool fieldSeen =
        seenSetting[ProductSetting] || seenSetting[ModeSetting] || seenSetting[ProgramSetting];
    if ((which == HeaderSetting && fieldSeen) ||
        (which != HeaderSetting && seenSetting[HeaderSetting]))
      return fail("header replaces product, pre-uninstall-mode and pre-uninstall-program;"
                  " give one or the other");
    seenSetting[which] = true;
    std::string value, problem;
    if (!readValueText(trim(line.substr(equals + 1)), value, problem)) return fail(problem);
    if (which == HeaderSetting) {
      if (value.find(kSectionHeaders[SharedIndex]) != std::string::npos)
        return fail("header may not contain \"Shared:\" followed by CR LF");
      manifest.rawHeader = true;
      manifest.headerBytes = value;
      return true;
    }
    if (value.find('\0') != std::string::npos || value.find("\r\n") != std::string::npos)
      return fail(name + " may not contain a NUL byte or CR LF");
    std::string* fields[HeaderSetting] = {&manifest.productName, &manifest.preUninstallMode,
                                          &manifest.preUninstallProgram};
    *fields[which] = value;
    return true;
  }

  std::string& sectionBytes(int s) {
    std::string* sections[4] = {&manifest.shared, &manifest.backups, &manifest.files,
                                &manifest.directories};
    return *sections[s];
  }

  // One line of a text section. The next section's header must not appear
  // in the bytes, or the uninstaller's split would cut the section there.
  bool textLine(const std::string& line) {
    std::string bytes, rest, problem;
    if (startsWithWord(line, "raw", rest) && !rest.empty() && rest[0] == '"') {
      if (!readWholeQuoted(rest, bytes, problem)) return fail(problem);
    } else if (line[0] == '"') {
      if (!readWholeQuoted(line, bytes, problem)) return fail(problem);
      bytes.append("\r\n");
    } else if (place == BackupsIndex && line.find('|') != std::string::npos) {
      size_t from = 0;
      for (;;) {
        size_t bar = line.find('|', from);
        bytes.append(trim(line.substr(from, bar == std::string::npos ? bar : bar - from)));
        if (bar == std::string::npos) break;
        bytes.push_back('\t');
        from = bar + 1;
      }
      bytes.append("\r\n");
    } else {
      bytes = line + "\r\n";
    }
    std::string& section = sectionBytes(place);
    const std::string next = kSectionHeaders[place + 1];
    size_t from = section.size() >= next.size() ? section.size() - next.size() + 1 : 0;
    section.append(bytes);
    if (section.find(next, from) != std::string::npos)
      return fail(std::string("the ") + kSectionNames[place] + " section may not contain \"" +
                  kSectionNames[place + 1] + ":\" followed by CR LF (the section would end there)");
    return true;
  }

  bool registryLine(const std::string& line) {
    std::string rest, problem;
    if (startsWithWord(line, "raw", rest)) {
      if (registryTree) return fail("raw registry bytes cannot be mixed with key and value lines");
      std::string bytes;
      if (rest.empty() || rest[0] != '"' || !readWholeQuoted(rest, bytes, problem))
        return fail(problem.empty() ? "raw must be followed by a quoted string" : problem);
      registryRaw = true;
      manifest.registry.rawBytes.append(bytes);
      return true;
    }
    if (registryRaw) return fail("key and value lines cannot be mixed with raw registry bytes");
    registryTree = true;
    if (startsWithWord(line, "key", rest)) return keyLine(rest);
    bool isDefault = startsWithWord(line, "default", rest);
    if (!isDefault && !startsWithWord(line, "value", rest))
      return fail("expected key, value, default or raw in the Registry section");
    if (tree.current < 0) return fail("a value needs a key line above it");
    RegistryValue value;
    std::string name;
    if (!splitMark(rest, name, value.flag) && !(isDefault && parseMark(rest, value.flag)))
      return fail("expected delete, keep or flag=N at the end of the line");
    if (isDefault) {
      if (!name.empty()) return fail("default takes only a mark");
    } else {
      if (name.empty()) return fail("a value needs a name (default for the default value)");
      if (!readValueText(name, value.name, problem)) return fail(problem);
      if (value.name.find('\0') != std::string::npos) return fail("a value name cannot hold a NUL");
    }
    tree.nodes[tree.current].values.push_back(value);
    return true;
  }

  bool keyLine(const std::string& rest) {
    std::string pathText = rest, problem;
    uint32_t flag = kFlagKeep;
    bool marked = splitMark(rest, pathText, flag);
    int root;
    std::vector<std::string> names;
    if (!parseKeyPath(pathText, root, names, problem)) {
      if (!marked && rest.find_first_of(" \t") != std::string::npos)
        return fail("expected delete, keep or flag=N at the end of the line");
      return fail(problem);
    }
    if (names.empty()) {
      if (marked) return fail("a root takes no mark: roots are never deleted");
      tree.current = root;
      return true;
    }
    if (!marked) return fail("expected delete, keep or flag=N at the end of the line");
    for (const std::string& name : names)
      if (name.find('\0') != std::string::npos) return fail("a key name cannot hold a NUL");
    tree.declare(root, names, flag);
    return true;
  }

  // The section a line such as "Files:" starts, or -1.
  static int sectionOf(const std::string& line) {
    for (int s = 0; s < kSectionCount; ++s)
      if (line == std::string(kSectionNames[s]) + ":") return s;
    return -1;
  }

  bool line(const std::string& raw) {
    std::string text = trim(raw);
    if (text.empty() || text[0] == '#') return true;
    int section = sectionOf(text);
    if (section >= 0) {
      if (seenSection[section]) return fail(text + " is given twice");
      seenSection[section] = true;
      place = section;
      return true;
    }
    if (place == InSettings) return setting(text);
    if (place == RegistryIndex) return registryLine(text);
    return textLine(text);
  }

  void finish() {
    manifest.registry.raw = registryRaw;
    if (!registryRaw)
      for (int r = 0; r < kRootCount; ++r) tree.build(r, manifest.registry.roots[r]);
  }
};

}  // namespace

int parseManifest(const std::string& text, Manifest& manifest, ManifestError& error) {
  manifest = Manifest();
  error = ManifestError();
  Reader reader(manifest, error);
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++number;
    if (!reader.line(line)) {
      error.line = number;
      return ManifestBad;
    }
    start = end + 1;
  }
  reader.finish();
  return ManifestOk;
}

}  // namespace record_tool
