// Installed copies of the uninstaller for tests: the built uninstaller.exe
// with a record appended, written into a test's own folder.
#ifndef TESTS_SUPPORT_INSTALLED_UNINSTALLER_H
#define TESTS_SUPPORT_INSTALLED_UNINSTALLER_H

#include "manifest.h"
#include "test_files.h"

#include <string>

namespace installed_uninstaller {

// The built uninstaller, as a Windows path.
std::string builtUninstallerPath();

// A manifest for `product` with every section empty (the Registry section
// too, so that no registry work is involved).
record_tool::Manifest emptyManifest(const std::string& product);

// Writes base (the built uninstaller when empty) + the record of manifest to
// path. False when a file cannot be read or written.
bool write(const std::string& path, const record_tool::Manifest& manifest,
           const std::string& base = std::string());

// A folder of a test's own below the Wine prefix's temporary folder, in
// its folder "e2e" (so that the same test run in two prefixes at once
// takes two folders), removed (with everything in it) when made and when
// the object goes.
struct TestFolder : test_files::TestFolder {
  explicit TestFolder(const std::string& name) : test_files::TestFolder("e2e\\" + name) {}
};

// The file helpers of test_files.h, under the names the tests know here.
using test_files::exists;
using test_files::readTextFile;
using test_files::removeTree;
using test_files::windowsPath;
using test_files::writeTextFile;

}  // namespace installed_uninstaller

#endif
