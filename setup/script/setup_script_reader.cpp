// Reading the setup script's text into a SetupScript: settings first, then
// the sections, one line at a time; every bad line is reported, not only
// the first.
#include "script_lines.h"
#include "script_text.h"
#include "setup_script.h"

namespace setup {

namespace {

enum Section {
  SectionSettings = -1,
  SectionFiles = 0,
  SectionShared = 1,
  SectionReplace = 2,
  SectionRegistry = 3,
};
const char* const kSectionHeaders[] = {"Files:", "Shared:", "Replace:", "Registry:"};
const int kSectionCount = 4;

struct Reader {
  SetupScript script;
  std::string fileName;
  std::vector<std::string> errors;
  int section = SectionSettings;
  bool seenSection[kSectionCount] = {false, false, false, false};
  std::string seenSettings;
};

void report(Reader& reader, int line, const std::string& problem) {
  reader.errors.push_back(reader.fileName + ":" + std::to_string(line) + ": " + problem);
}

int sectionOf(const std::string& line) {
  for (int i = 0; i < kSectionCount; ++i)
    if (line == kSectionHeaders[i]) return i;
  return SectionSettings;
}

// A line that looks like a section header but names none: "Directories:".
bool looksLikeHeader(const std::string& line) {
  if (line.size() < 2 || line[line.size() - 1] != ':') return false;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

void readLine(Reader& reader, const std::string& line, int number) {
  const int section = sectionOf(line);
  if (section != SectionSettings) {
    if (reader.seenSection[section])
      report(reader, number, std::string(kSectionHeaders[section]) + " is given twice");
    reader.seenSection[section] = true;
    reader.section = section;
    return;
  }
  if (looksLikeHeader(line)) {
    report(reader, number, "unknown section " + line + " (known: Files:, Shared:, Replace:, Registry:)");
    return;
  }
  if (hasControlCharacter(line)) {
    report(reader, number, "the line holds a control character");
    return;
  }
  std::string problem;
  bool good = false;
  switch (reader.section) {
    case SectionSettings:
      good = readSettingLine(line, &reader.script, &reader.seenSettings, &problem);
      break;
    case SectionFiles: good = readFilesLine(line, number, &reader.script, &problem); break;
    case SectionShared: good = readSharedLine(line, number, &reader.script, &problem); break;
    case SectionReplace: good = readReplaceLine(line, number, &reader.script, &problem); break;
    default: good = readRegistryLine(line, number, &reader.script, &problem); break;
  }
  if (!good) report(reader, number, problem);
}

// What the whole script must say, checked at its end.
void finish(Reader& reader, int lastLine) {
  SetupScript& script = reader.script;
  if (script.productName.empty()) report(reader, lastLine, "the script names no product (product = NAME)");
  if (script.productVersion.empty()) report(reader, lastLine, "the script names no version (version = TEXT)");
  if (script.target.fixedPath.empty() && !script.target.fromRegistry)
    report(reader, lastLine, "the script names no target folder (target = PATH, or target-registry = KEY | VALUE)");
  if (!script.target.subfolder.empty() && !script.target.fromRegistry)
    report(reader, lastLine, "target-subfolder belongs to target-registry, which is not given");
  UninstallEntry& entry = script.uninstall;
  if (entry.keyName.empty()) entry.keyName = script.productName;
  if (entry.displayName.empty()) entry.displayName = script.productName;
}

}  // namespace

int readSetupScript(const std::string& text, const std::string& fileName, SetupScript* script,
                    std::vector<std::string>* errors) {
  Reader reader;
  reader.fileName = fileName;
  int number = 0;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    ++number;
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
    line = trimBlanks(line);
    if (!line.empty() && line[0] != '#') readLine(reader, line, number);
    begin = end + 1;
  }
  finish(reader, number > 0 ? number : 1);
  errors->swap(reader.errors);
  if (!errors->empty()) return ScriptBad;
  *script = reader.script;
  return ScriptOk;
}

}  // namespace setup
