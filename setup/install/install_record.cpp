#include "install/install_record.h"

#include <stdio.h>

#include <algorithm>

namespace setup_install {

namespace {

char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

size_t depthOf(const std::string& path) { return std::count(path.begin(), path.end(), '\\'); }

std::vector<std::string> splitKeyPath(const std::string& path) {
  std::vector<std::string> names;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find('\\', from);
    if (end == std::string::npos) end = path.size();
    if (end > from) names.push_back(path.substr(from, end - from));
    from = end + 1;
  }
  return names;
}

record_tool::RegistryKey* findOrAddKey(record_tool::RegistryKey& parent, const std::string& name,
                                       uint32_t flag) {
  for (record_tool::RegistryKey& key : parent.subkeys)
    if (sameRegistryName(key.name, name)) return &key;
  record_tool::RegistryKey key;
  key.name = name;
  key.flag = flag;
  parent.subkeys.push_back(key);
  return &parent.subkeys.back();
}

// The node of root\path; keys on the way that are missing are added as keep.
record_tool::RegistryKey* nodeOf(record_tool::RegistryTree& tree, int root,
                                 const std::string& path, uint32_t flag) {
  record_tool::RegistryKey* node = &tree.roots[root];
  std::vector<std::string> names = splitKeyPath(path);
  for (size_t i = 0; i < names.size(); ++i)
    node = findOrAddKey(*node, names[i], i + 1 == names.size() ? flag : record_tool::kFlagKeep);
  return node;
}

std::string backupLine(const BackupRecord& backup) {
  char numbers[64];
  snprintf(numbers, sizeof numbers, "\t%lu\t%lu\t%lu\t%lu",
           static_cast<unsigned long>(backup.versionHigh),
           static_cast<unsigned long>(backup.versionLow),
           static_cast<unsigned long>(backup.writeTimeHigh),
           static_cast<unsigned long>(backup.writeTimeLow));
  return backup.backupPath + "\t" + backup.targetPath + numbers;
}

}  // namespace

bool sameRegistryName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  return true;
}

void InstallRecord::addKey(int root, const std::string& path, bool created) {
  for (const KeyRecord& key : keys)
    if (key.root == root && sameRegistryName(key.path, path)) return;
  keys.push_back(KeyRecord{root, path, created});
}

void InstallRecord::addValue(int root, const std::string& keyPath, const std::string& name,
                             bool created) {
  for (const ValueRecord& value : values)
    if (value.root == root && sameRegistryName(value.keyPath, keyPath) &&
        sameRegistryName(value.name, name))
      return;
  values.push_back(ValueRecord{root, keyPath, name, created});
}

std::vector<std::string> deepestFirst(const std::vector<std::string>& folders) {
  std::vector<std::string> ordered(folders.rbegin(), folders.rend());
  std::stable_sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    return depthOf(a) > depthOf(b);
  });
  return ordered;
}

record_tool::Manifest makeManifest(const std::string& productName,
                                   const std::string& preUninstallMode,
                                   const std::string& preUninstallProgram,
                                   const InstallRecord& record) {
  record_tool::Manifest manifest;
  manifest.productName = productName;
  manifest.preUninstallMode = preUninstallMode;
  manifest.preUninstallProgram = preUninstallProgram;
  for (const std::string& path : record.shared) record_tool::appendLine(manifest.shared, path);
  for (const BackupRecord& backup : record.backups)
    record_tool::appendLine(manifest.backups, backupLine(backup));
  for (const std::string& path : record.files) record_tool::appendLine(manifest.files, path);
  for (const std::string& path : deepestFirst(record.folders))
    record_tool::appendLine(manifest.directories, path);
  for (const KeyRecord& key : record.keys)
    nodeOf(manifest.registry, key.root, key.path,
           key.created ? record_tool::kFlagDelete : record_tool::kFlagKeep);
  for (const ValueRecord& value : record.values) {
    record_tool::RegistryKey* node =
        nodeOf(manifest.registry, value.root, value.keyPath, record_tool::kFlagKeep);
    node->values.push_back(record_tool::RegistryValue{
        value.name, value.created ? record_tool::kFlagDelete : record_tool::kFlagKeep});
  }
  return manifest;
}

}  // namespace setup_install
