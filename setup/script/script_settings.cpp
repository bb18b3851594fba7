// The setting lines at the top of a setup script.
#include <string.h>

#include "script_lines.h"
#include "script_text.h"

namespace setup {

namespace {

const char* const kSettingNames[] = {
    "product", "version", "publisher", "target", "target-registry", "target-subfolder",
    "backup-folder", "pre-uninstall-mode", "pre-uninstall-program", "uninstall-entry",
    "uninstall-key", "display-name", "display-icon", "no-modify", "no-repair"};

bool isKnownSetting(const std::string& name) {
  for (const char* known : kSettingNames)
    if (name == known) return true;
  return false;
}

// `HKLM\Software\Vormag | Install Path`: the key, then the value's name
// (empty for the default value).
bool readTargetRegistry(const std::string& value, TargetRule* target, std::string* problem) {
  const size_t bar = value.rfind('|');
  if (bar == std::string::npos) {
    *problem = "target-registry takes a key and a value name: ROOT\\KEY | VALUE "
               "(nothing after | for the key's default value)";
    return false;
  }
  if (!readRegistryPath(trimBlanks(value.substr(0, bar)), &target->registryRoot,
                        &target->registryKey, problem))
    return false;
  target->registryValue = unquote(trimBlanks(value.substr(bar + 1)));
  target->fromRegistry = true;
  return true;
}

bool readNonEmpty(const std::string& name, const std::string& value, std::string* out,
                  std::string* problem) {
  if (value.empty()) {
    *problem = name + " must not be empty";
    return false;
  }
  *out = value;
  return true;
}

bool readFlag(const std::string& name, const std::string& value, bool* out, std::string* problem) {
  if (readYesNo(value, out)) return true;
  *problem = name + " is yes or no, not \"" + value + "\"";
  return false;
}

bool applySetting(const std::string& name, const std::string& value, SetupScript* script,
                  std::string* problem) {
  UninstallEntry& entry = script->uninstall;
  if (name == "product") {
    if (value.find('\\') != std::string::npos) {
      *problem = "the product name may not hold a backslash (it names a registry key and the "
                 "uninstaller's single-instance mutex)";
      return false;
    }
    return readNonEmpty(name, value, &script->productName, problem);
  }
  if (name == "version") return readNonEmpty(name, value, &script->productVersion, problem);
  if (name == "publisher") {
    script->publisher = value;
    return true;
  }
  if (name == "target") return readFullPath(value, false, &script->target.fixedPath, problem);
  if (name == "target-registry") return readTargetRegistry(value, &script->target, problem);
  if (name == "target-subfolder") return readRelativePath(value, &script->target.subfolder, problem);
  if (name == "backup-folder") {
    if (!readRelativePath(value, &script->backupFolder, problem)) return false;
    return readNonEmpty(name, script->backupFolder, &script->backupFolder, problem);
  }
  if (name == "pre-uninstall-mode") {
    script->preUninstallMode = value;
    return true;
  }
  if (name == "pre-uninstall-program")
    return readFullPath(value, true, &script->preUninstallProgram, problem);
  if (name == "uninstall-entry") return readFlag(name, value, &entry.enabled, problem);
  if (name == "uninstall-key") {
    if (value.find('\\') != std::string::npos) {
      *problem = "uninstall-key is one key name, without a backslash";
      return false;
    }
    return readNonEmpty(name, value, &entry.keyName, problem);
  }
  if (name == "display-name") return readNonEmpty(name, value, &entry.displayName, problem);
  if (name == "display-icon") return readFullPath(value, true, &entry.displayIcon, problem);
  if (name == "no-modify") return readFlag(name, value, &entry.noModify, problem);
  return readFlag(name, value, &entry.noRepair, problem);
}

}  // namespace

bool readSettingLine(const std::string& line, SetupScript* script, std::string* seen,
                     std::string* problem) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) {
    *problem = "expected a setting (name = value) or a section (Files:, Shared:, Replace:, "
               "Registry:), not \"" + line + "\"";
    return false;
  }
  const std::string name = trimBlanks(line.substr(0, equals));
  const std::string value = trimBlanks(line.substr(equals + 1));
  if (!isKnownSetting(name)) {
    *problem = "unknown setting \"" + name + "\"";
    return false;
  }
  const std::string mark = "|" + name + "|";
  if (seen->find(mark) != std::string::npos) {
    *problem = name + " is given twice";
    return false;
  }
  *seen += mark;
  return applySetting(name, value, script, problem);
}

}  // namespace setup
