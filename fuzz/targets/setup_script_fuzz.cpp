// The setup script reader: a script is either refused with one
// "FILE:LINE: message" per problem, every line number inside the text, or
// read into a model whose paths all stay below their folders and whose
// texts all expand.
#include "fuzz_check.h"
#include "setup_script.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace setup;

namespace {

const char kFile[] = "fuzz.txt";

// An empty relative path stands for the root folder itself, so it counts as safe here.
bool safeOrEmpty(const std::string& path) { return path.empty() || isSafeRelativePath(path); }

// A payload source: safe once the wildcards of its last part stand for a
// letter.
bool safeSource(std::string source, bool wildcards) {
  // The source is a copy, so the rule keeps its wildcards. Only the part after the last backslash
  // is changed: "bin\*.dll" is judged as "bin\x.dll", while a wildcard in a folder part is judged
  // as it stands.
  const size_t slash = source.rfind('\\');
  for (size_t i = slash == std::string::npos ? 0 : slash + 1; wildcards && i < source.size(); ++i)
    if (source[i] == '*' || source[i] == '?') source[i] = 'x';
  return isSafeRelativePath(source);
}

void checkExpands(const std::string& text, const Folders& folders) {
  std::string out;
  FUZZ_CHECK(expandPlaceholders(text, folders, &out), "a text of a read script does not expand: %s", text.c_str());
}

void checkModel(const SetupScript& script) {
  Folders folders;
  // Each root gets its own made-up folder, "C:\f0", "C:\f1" and so on, so that expansion has a
  // path for whichever root a text names.
  for (int i = 0; i < kFolderRootCount; ++i) folders.paths[i] = "C:\\f" + std::to_string(i);
  FUZZ_CHECK(!script.productName.empty() && !script.productVersion.empty(), "no product or version");
  FUZZ_CHECK(script.productName.find('\\') == std::string::npos, "a backslash in the product");
  FUZZ_CHECK(!script.target.fixedPath.empty() || script.target.fromRegistry, "no target");
  FUZZ_CHECK(safeOrEmpty(script.target.subfolder) && isSafeRelativePath(script.backupFolder), "unsafe target parts");
  FUZZ_CHECK(script.uninstall.keyName.find('\\') == std::string::npos, "a backslash in the uninstall key");
  // These run even when the script left the field out, so an empty text has to expand too.
  checkExpands(script.target.fixedPath, folders);
  checkExpands(script.preUninstallProgram, folders);
  checkExpands(script.uninstall.displayIcon, folders);
  for (const FileRule& rule : script.files) {
    FUZZ_CHECK(rule.destination.root == FolderTarget && safeOrEmpty(rule.destination.relative),
               "a file line leaves the target: %s", rule.destination.relative.c_str());
    // A folder line has no source to check, but must name something below the target. The other
    // kinds may have an empty destination, and their source may hold wildcards.
    if (rule.kind == FileRuleFolder)
      FUZZ_CHECK(!rule.destination.relative.empty(), "a folder line for the target itself");
    else
      FUZZ_CHECK(safeSource(rule.source, true), "a file line's source leaves the payload: %s", rule.source.c_str());
  }
  // Shared and replace lines get no wildcard substitution, and their destination root is not tied
  // to the target as it is for file lines.
  for (const SharedFileRule& rule : script.shared)
    FUZZ_CHECK(safeSource(rule.source, false) && safeOrEmpty(rule.destination.relative), "unsafe shared line");
  for (const SystemFileRule& rule : script.systemFiles)
    FUZZ_CHECK(safeSource(rule.source, false) && safeOrEmpty(rule.destination.relative), "unsafe replace line");
  for (const RegistryKeySpec& key : script.registry) {
    // The test for an empty path comes first because the later ones index the first and last
    // characters. "Software\App" passes; a backslash at either end or a doubled one means an empty
    // part.
    FUZZ_CHECK(!key.path.empty() && key.path[0] != '\\' && key.path.find("\\\\") == std::string::npos &&
                   key.path[key.path.size() - 1] != '\\',
               "a key path with an empty part: %s", key.path.c_str());
    // Only these two value types hold text with placeholders; the data of other types is not
    // expanded.
    for (const RegistryValueSpec& value : key.values)
      if (value.type == ValueString || value.type == ValueExpand) checkExpands(value.data, folders);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  // Exactly 65536 bytes is still read. The limit also keeps every possible line count well within
  // an int.
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(input), size);
  SetupScript script;
  std::vector<std::string> errors;
  if (readSetupScript(text, kFile, &script, &errors) == ScriptOk) {
    FUZZ_CHECK(errors.empty(), "a read script with %zu errors", errors.size());
    checkModel(script);
    return 0;
  }
  FUZZ_CHECK(!errors.empty(), "refused without a message");
  const size_t lines = std::max<size_t>(1, std::count(text.begin(), text.end(), '\n') +
                                               (text.empty() || text[text.size() - 1] == '\n' ? 0 : 1));
  int previous = 0;
  for (const std::string& error : errors) {
    // Name and colon together: 9 characters for "fuzz.txt:", so the line number starts at index 9.
    const size_t prefix = strlen(kFile) + 1;
    FUZZ_CHECK(error.compare(0, prefix, std::string(kFile) + ":") == 0, "no file name: %s", error.c_str());
    // atoi stops at the colon after the number and gives 0 when there are no digits, which the
    // next check refuses.
    const int line = atoi(error.c_str() + prefix);
    FUZZ_CHECK(line >= 1 && static_cast<size_t>(line) <= lines, "line %d of %zu", line, lines);
    // Equal numbers pass, since one line can have several problems.
    FUZZ_CHECK(line >= previous, "errors out of order: %d after %d", line, previous);
    FUZZ_CHECK(error.find(": ", prefix) != std::string::npos, "no message: %s", error.c_str());
    previous = line;
  }
  return 0;
}
