// Installed copies of the uninstaller for tests: the built uninstaller.exe
// with a record appended, written into a test's own folder.
#ifndef TESTS_SUPPORT_INSTALLED_UNINSTALLER_H
#define TESTS_SUPPORT_INSTALLED_UNINSTALLER_H

#include "manifest.h"

#include <string>

namespace installed_uninstaller {

// "Z:" + the Linux path with / turned to \ (how Wine reaches it).
std::string windowsPath(const std::string& linuxPath);

// The built uninstaller, as a Windows path.
std::string builtUninstallerPath();

// A manifest for `product` with every section empty (the Registry section
// too, so that no registry work is involved).
record_tool::Manifest emptyManifest(const std::string& product);

// Writes base (the built uninstaller when empty) + the record of manifest to
// path. False when a file cannot be read or written.
bool write(const std::string& path, const record_tool::Manifest& manifest,
           const std::string& base = std::string());

// A folder of a test's own in the Wine prefix's temporary folder (so that
// the same test run in two prefixes at once takes two folders), removed
// (with everything in it) when made and when the object goes.
struct TestFolder {
  std::string path;  // Windows path, no trailing backslash

  explicit TestFolder(const std::string& name);
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  ~TestFolder();

  std::string file(const std::string& name) const { return path + "\\" + name; }
};

// Removes path and everything below it; refuses paths shorter than a
// folder two levels below a drive. True when nothing is left.
bool removeTree(const std::string& path);

bool writeTextFile(const std::string& path, const std::string& text);
bool readTextFile(const std::string& path, std::string& text);
bool exists(const std::string& path);

}  // namespace installed_uninstaller

#endif
