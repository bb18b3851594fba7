#include "payload_expansion.h"

#include <algorithm>
#include <utility>

#include "payload_files.h"

namespace setup_builder {

using setup::PackageEntry;
using setup::PlacedPath;

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperText(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = upper(c);
  return result;
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::string below(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

struct Expansion {
  const std::string& scriptFile;
  const std::string& payloadFolder;
  std::vector<PlannedEntry>* entries;
  std::vector<std::string>* errors;
};

void report(Expansion& expansion, int line, const std::string& problem) {
  expansion.errors->push_back(expansion.scriptFile + ":" + std::to_string(line) + ": " + problem);
}

void plan(Expansion& expansion, int line, int kind, const PlacedPath& folder, const std::string& name,
          const std::string& sourcePath, const FoundItem* found, unsigned flags) {
  PlannedEntry planned;
  planned.line = line;
  planned.sourcePath = sourcePath;
  PackageEntry& entry = planned.entry;
  entry.kind = kind;
  entry.root = folder.root;
  entry.flags = flags;
  entry.path = below(folder.relative, name);
  if (found) {
    entry.attributes = found->attributes & setup::kKeptAttributes;
    entry.lastWriteTime = found->lastWriteTime;
  }
  if (!setup::isSafeRelativePath(entry.path)) {
    report(expansion, line, "\"" + entry.path + "\" is no name the setup can install");
    return;
  }
  expansion.entries->push_back(planned);
}

// Files of payload folder `folder` (relative) matching `pattern`, and with
// `recursive` those of every folder below; each goes to `destination` and
// the subfolders below it. Returns how many were found.
int matchFiles(Expansion& expansion, const setup::FileRule& rule, const std::string& folder,
               const std::string& pattern, const PlacedPath& destination, bool recursive) {
  std::vector<FoundItem> items;
  const std::string folderPath = joinPath(expansion.payloadFolder, systemRelativePath(folder));
  if (!listFolder(folderPath, &items)) {
    report(expansion, rule.line, "the payload folder has no folder \"" + folder + "\"");
    return -1;
  }
  int count = 0;
  for (const FoundItem& item : items) {
    if (item.isFolder || !matchesPattern(item.name, pattern)) continue;
    plan(expansion, rule.line, setup::EntryFile, destination, item.name, joinPath(folderPath, item.name),
         &item, 0);
    ++count;
  }
  if (!recursive) return count;
  for (const FoundItem& item : items) {
    if (!item.isFolder) continue;
    PlacedPath deeper = destination;
    deeper.relative = below(destination.relative, item.name);
    const int found = matchFiles(expansion, rule, below(folder, item.name), pattern, deeper, true);
    if (found < 0) return found;
    count += found;
  }
  return count;
}

std::string folderPart(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string namePart(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A single named payload file: it must exist and be a file.
bool findPayloadFile(Expansion& expansion, int line, const std::string& source, FoundItem* found,
                     std::string* path) {
  *path = joinPath(expansion.payloadFolder, systemRelativePath(source));
  if (!findItem(*path, found)) {
    report(expansion, line, "\"" + source + "\" is not in the payload folder");
    return false;
  }
  if (found->isFolder) {
    report(expansion, line, "\"" + source + "\" is a folder; name its files (recursive " + source +
                                "\\* takes all of them)");
    return false;
  }
  return true;
}

void expandFileRule(Expansion& expansion, const setup::FileRule& rule) {
  if (rule.kind == setup::FileRuleFolder) {
    PlacedPath parent;
    parent.relative = folderPart(rule.destination.relative);
    plan(expansion, rule.line, setup::EntryFolder, parent, namePart(rule.destination.relative), "", nullptr, 0);
    return;
  }
  const std::string pattern = namePart(rule.source);
  if (!hasWildcard(pattern) && rule.kind == setup::FileRuleMatch) {
    FoundItem found;
    std::string path;
    if (findPayloadFile(expansion, rule.line, rule.source, &found, &path))
      plan(expansion, rule.line, setup::EntryFile, rule.destination, found.name, path, &found, 0);
    return;
  }
  const int count = matchFiles(expansion, rule, folderPart(rule.source), pattern, rule.destination,
                               rule.kind == setup::FileRuleRecursive);
  if (count == 0) report(expansion, rule.line, "\"" + rule.source + "\" matches no file of the payload folder");
}

void expandOneFile(Expansion& expansion, int line, int kind, const std::string& source,
                   const PlacedPath& destination, unsigned flags) {
  FoundItem found;
  std::string path;
  if (findPayloadFile(expansion, line, source, &found, &path))
    plan(expansion, line, kind, destination, found.name, path, &found, flags);
}

// Two entries for the same place: the setup would write one over the other.
void reportDuplicates(Expansion& expansion) {
  std::vector<std::pair<std::string, size_t>> keys;
  for (size_t i = 0; i < expansion.entries->size(); ++i) {
    const PackageEntry& entry = (*expansion.entries)[i].entry;
    keys.push_back({std::to_string(entry.root) + "|" + upperText(entry.path), i});
  }
  std::sort(keys.begin(), keys.end());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].first != keys[i - 1].first) continue;
    const PlannedEntry& first = (*expansion.entries)[keys[i - 1].second];
    const PlannedEntry& second = (*expansion.entries)[keys[i].second];
    report(expansion, second.line,
           std::string("\"") + setup::kFolderPlaceholders[second.entry.root] + "\\" + second.entry.path +
               "\" is installed by line " + std::to_string(first.line) + " already");
  }
}

// Places below the target that the setup fills itself: its uninstaller,
// and, when it replaces system files, the backup folder with their copies.
void reportReservedPlaces(Expansion& expansion, const setup::SetupScript& script) {
  static const char kUninstallerName[] = "UNINSTALL.EXE";
  const std::string backups = upperText(script.backupFolder) + "\\";
  for (const PlannedEntry& planned : *expansion.entries) {
    const PackageEntry& entry = planned.entry;
    if (entry.root != setup::FolderTarget) continue;
    const std::string path = upperText(entry.path);
    if (path == kUninstallerName)
      report(expansion, planned.line, "\"{target}\\" + entry.path + "\" is where the setup writes its uninstaller");
    if (!script.systemFiles.empty() && (path + "\\").compare(0, backups.size(), backups) == 0)
      report(expansion, planned.line,
             "\"{target}\\" + entry.path + "\" lies in the backup folder (backup-folder = " + script.backupFolder +
                 "), which holds the copies of replaced system files");
  }
}

}  // namespace

bool matchesPattern(const std::string& name, const std::string& pattern) {
  size_t n = 0, p = 0;
  size_t starAt = std::string::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool expandPayload(const setup::SetupScript& script, const std::string& scriptFile,
                   const std::string& payloadFolder, std::vector<PlannedEntry>* entries,
                   std::vector<std::string>* errors) {
  entries->clear();
  errors->clear();
  Expansion expansion = {scriptFile, payloadFolder, entries, errors};
  std::vector<FoundItem> items;
  if (!listFolder(payloadFolder, &items)) {
    errors->push_back(payloadFolder + ": the payload folder cannot be read");
    return false;
  }
  for (const setup::FileRule& rule : script.files) expandFileRule(expansion, rule);
  for (const setup::SharedFileRule& rule : script.shared)
    expandOneFile(expansion, rule.line, setup::EntryShared, rule.source, rule.destination,
                  rule.registerServer ? setup::EntryRegister : 0);
  for (const setup::SystemFileRule& rule : script.systemFiles)
    expandOneFile(expansion, rule.line, setup::EntrySystemFile, rule.source, rule.destination, 0);
  reportDuplicates(expansion);
  reportReservedPlaces(expansion, script);
  return errors->empty();
}

}  // namespace setup_builder
