#include "package_plan.h"

#include <set>

namespace setup_program {

const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kUninstallerName[] = "uninstall.exe";

namespace {

using setup_install::InstallStep;

// REG_* codes of the script's value types.
const uint32_t kRegString = 1, kRegExpand = 2, kRegBinary = 3, kRegDword = 4;

std::string parentOf(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

struct PlanBuilder {
  setup_install::InstallPlan& plan;
  std::set<std::string> folders;      // made already, upper case
  std::set<std::string> backupNames;  // taken in the backup folder, upper case
  uint64_t installedBytes = 0;

  void folder(const std::string& path) {
    if (!folders.insert(upper(path)).second) return;
    InstallStep step;
    step.kind = setup_install::StepCreateFolder;
    step.path = path;
    plan.steps.push_back(step);
  }

  void file(int kind, const setup::PackageEntry& entry, uint32_t index, const std::string& path) {
    folder(parentOf(path));
    InstallStep step;
    step.kind = kind;
    step.path = path;
    step.entry = index;
    step.attributes = entry.attributes;
    step.lastWriteTime = entry.lastWriteTime;
    step.registerServer = (entry.flags & setup::EntryRegister) != 0;
    plan.steps.push_back(step);
    installedBytes += entry.size;
  }

  // A name in the backup folder for a replaced file; a name used already
  // gets a number.
  std::string backupPath(const std::string& backupFolder, const std::string& name) {
    std::string candidate = name;
    for (unsigned n = 2; !backupNames.insert(upper(candidate)).second; ++n)
      candidate = std::to_string(n) + "-" + name;
    return backupFolder + "\\" + candidate;
  }

  void value(int root, const std::string& key, const std::string& name, uint32_t type,
             const std::string& data, bool overwrite) {
    InstallStep step;
    step.kind = setup_install::StepWriteValue;
    step.root = root;
    step.path = key;
    step.valueName = name;
    step.valueType = type;
    step.valueData = data;
    step.overwrite = overwrite;
    plan.steps.push_back(step);
  }
};

bool expand(const std::string& text, const setup::Folders& folders, std::string& out,
            std::string& problem) {
  if (setup::expandPlaceholders(text, folders, &out)) return true;
  problem = "unknown placeholder in \"" + text + "\"";
  return false;
}

bool addRegistry(PlanBuilder& builder, const setup::SetupScript& script,
                 const setup::Folders& folders, std::string& problem) {
  for (const setup::RegistryKeySpec& key : script.registry) {
    InstallStep step;
    step.kind = setup_install::StepCreateKey;
    step.root = key.root;
    step.path = key.path;
    builder.plan.steps.push_back(step);
    for (const setup::RegistryValueSpec& value : key.values) {
      std::string data;
      uint32_t type = kRegBinary;
      if (value.type == setup::ValueDword) {
        type = kRegDword;
        data = setup_install::dwordValueData(value.dword);
      } else if (value.type == setup::ValueBinary) {
        data = value.data;
      } else {
        type = value.type == setup::ValueExpand ? kRegExpand : kRegString;
        if (!expand(value.data, folders, data, problem)) return false;
        data = setup_install::textValueData(data);
      }
      builder.value(key.root, key.path, value.name, type, data, value.overwrite);
    }
  }
  return true;
}

bool addUninstallEntry(PlanBuilder& builder, const setup::SetupScript& script,
                       const setup::Folders& folders, std::string& problem) {
  const setup::UninstallEntry& entry = script.uninstall;
  if (!entry.enabled) return true;
  const std::string key = std::string(kUninstallKey) + "\\" +
                          (entry.keyName.empty() ? script.productName : entry.keyName);
  InstallStep step;
  step.kind = setup_install::StepUninstallEntry;
  step.path = key;
  builder.plan.steps.push_back(step);
  const int root = setup_install::RootUninstallEntry;
  const std::string uninstaller = "\"" + builder.plan.uninstallerPath + "\"";
  auto text = [&](const char* name, const std::string& data) {
    builder.value(root, key, name, kRegString, setup_install::textValueData(data), true);
  };
  auto dword = [&](const char* name, uint32_t data) {
    builder.value(root, key, name, kRegDword, setup_install::dwordValueData(data), true);
  };
  text("DisplayName", entry.displayName.empty() ? script.productName : entry.displayName);
  text("DisplayVersion", script.productVersion);
  if (!script.publisher.empty()) text("Publisher", script.publisher);
  text("InstallLocation", builder.plan.targetFolder);
  text("UninstallString", uninstaller);
  text("QuietUninstallString", uninstaller + " /SILENT");
  std::string icon;
  if (!expand(entry.displayIcon, folders, icon, problem)) return false;
  if (!icon.empty()) text("DisplayIcon", icon);
  dword("EstimatedSize", static_cast<uint32_t>((builder.installedBytes + 1023) / 1024));
  if (entry.noModify) dword("NoModify", 1);
  if (entry.noRepair) dword("NoRepair", 1);
  return true;
}

}  // namespace

bool makeInstallPlan(const setup::SetupScript& script,
                     const std::vector<setup::PackageEntry>& entries,
                     const setup::Folders& folders, setup_install::InstallPlan& plan,
                     std::string& problem) {
  plan = setup_install::InstallPlan();
  plan.productName = script.productName;
  plan.preUninstallMode = script.preUninstallMode;
  if (!expand(script.preUninstallProgram, folders, plan.preUninstallProgram, problem)) return false;
  plan.targetFolder = folders.paths[setup::FolderTarget];
  plan.uninstallerPath = plan.targetFolder + "\\" + kUninstallerName;

  PlanBuilder builder{plan, {}, {}, 0};
  builder.folder(plan.targetFolder);
  const std::string backupFolder = plan.targetFolder + "\\" + script.backupFolder;
  for (uint32_t i = 0; i < entries.size(); ++i) {
    const setup::PackageEntry& entry = entries[i];
    setup::PlacedPath placed;
    placed.root = entry.root;
    placed.relative = entry.path;
    const std::string path = setup::placedPathText(placed, folders);
    if (entry.kind == setup::EntryFolder) {
      builder.folder(path);
    } else if (entry.kind == setup::EntryShared) {
      builder.file(setup_install::StepSharedFile, entry, i, path);
    } else if (entry.kind == setup::EntrySystemFile) {
      builder.folder(backupFolder);
      builder.file(setup_install::StepReplaceSystemFile, entry, i, path);
      plan.steps.back().backupPath = builder.backupPath(backupFolder, nameOf(path));
    } else {
      builder.file(setup_install::StepWriteFile, entry, i, path);
    }
  }
  return addRegistry(builder, script, folders, problem) &&
         addUninstallEntry(builder, script, folders, problem);
}

}  // namespace setup_program
