// A mod's setup made for a test, and the machine it installs onto: a game
// folder that exists, a key with values of its own, a shared file already
// present with a count and one that is new, a system file to replace and a
// value to overwrite. The setup is the built setup.exe with a package
// appended, as the builder makes it.
#ifndef TESTS_SETUP_E2E_MOD_SETUP_H
#define TESTS_SETUP_E2E_MOD_SETUP_H

#include "installed_uninstaller.h"
#include "machine_snapshot.h"
#include "package.h"

#include <string>
#include <vector>

struct ModSetup {
  installed_uninstaller::TestFolder folder;  // the download folder, with the game in it
  std::string name;
  std::string product;
  std::string userKey;        // below HKCU: the game's key, with the mod's keys below
  std::string machineKey;     // below HKLM: made by the mod
  std::string uninstallEntry; // below HKLM
  std::string game, target, uninstaller, setupPath;
  std::string system, sharedNew, sharedCounted, systemFile;
  std::string scriptText;
  struct Entry {
    setup::PackageEntry entry;
    std::string bytes;
  };
  std::vector<Entry> entries;

  // Makes the machine's side (game folder, keys, counted shared file,
  // system file) and the package's script and entries.
  explicit ModSetup(const std::string& testName);
  ~ModSetup();
  ModSetup(const ModSetup&) = delete;
  ModSetup& operator=(const ModSetup&) = delete;

  // The appended package.
  std::string package() const;
  // The whole setup: setup.exe as built, then the package.
  std::string setupBytes() const;
  // Writes setupBytes(), or the bytes given, to setupPath.
  bool writeSetup(const std::string& bytes = std::string()) const;

  machine_snapshot::Watched watched() const;

  // Removes every file, key and count the setup or a test left.
  void clean();
};

// A program run to its end: its exit code, or false when it did not end
// within timeoutMs (it is then ended).
bool runToEnd(const std::string& commandLine, unsigned timeoutMs, unsigned long& exitCode);

#endif
