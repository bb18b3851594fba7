// What an installation did, as the uninstaller must undo it, and the
// uninstall record made from it. Portable: no system calls.
#ifndef SETUP_INSTALL_INSTALL_RECORD_H
#define SETUP_INSTALL_INSTALL_RECORD_H

#include <stdint.h>

#include <string>
#include <vector>

#include "manifest.h"

namespace setup_install {

// A replaced system file: where its old copy went, and the version and
// last-write time of the new file, so that the uninstaller puts the old one
// back only while the new one is unchanged.
struct BackupRecord {
  std::string backupPath;
  std::string targetPath;
  uint32_t versionHigh = 0;
  uint32_t versionLow = 0;
  uint32_t writeTimeHigh = 0;
  uint32_t writeTimeLow = 0;
};

// A key the installation opened or created (root as in RegistryRoot, 0..3).
struct KeyRecord {
  int root = 0;
  std::string path;
  bool created = false;
};

// A value the installation created or overwrote.
struct ValueRecord {
  int root = 0;
  std::string keyPath;
  std::string name;
  bool created = false;
};

struct InstallRecord {
  std::vector<std::string> files;    // files created, in order
  std::vector<std::string> folders;  // folders created, in order
  std::vector<std::string> shared;   // shared files whose count was raised
  std::vector<BackupRecord> backups;
  std::vector<KeyRecord> keys;       // each key once, parents first
  std::vector<ValueRecord> values;   // each value once

  // Adds a key or value unless it is listed already (registry names ignore
  // case): the first sighting tells whether this installation made it.
  void addKey(int root, const std::string& path, bool created);
  void addValue(int root, const std::string& keyPath, const std::string& name, bool created);
};

// The record's manifest: created files, folders deepest first, created keys
// and values marked delete, keys and values that existed marked keep.
record_tool::Manifest makeManifest(const std::string& productName,
                                   const std::string& preUninstallMode,
                                   const std::string& preUninstallProgram,
                                   const InstallRecord& record);

// Folders ordered deepest first; folders of one depth in the reverse of
// the order they were made.
std::vector<std::string> deepestFirst(const std::vector<std::string>& folders);

// Registry names compared as the registry does, ignoring the case of ASCII
// letters.
bool sameRegistryName(const std::string& a, const std::string& b);

}  // namespace setup_install

#endif
