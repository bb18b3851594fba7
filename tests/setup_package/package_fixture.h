// Packages made in memory for the package tests.
#ifndef TESTS_SETUP_PACKAGE_PACKAGE_FIXTURE_H
#define TESTS_SETUP_PACKAGE_PACKAGE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "package.h"
#include "package_entries.h"
#include "setup_script.h"

namespace package_fixture {

// Bytes that zlib cannot make smaller.
inline std::string noise(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(seed >> 24);
  }
  return bytes;
}

inline setup::PackageEntry entryOf(int kind, int root, const std::string& path, unsigned flags = 0) {
  setup::PackageEntry entry = package_entries::entryOf(kind, root, path);
  entry.flags = flags;
  return entry;
}

inline void add(setup::PackageWriter& writer, const setup::PackageEntry& entry, const std::string& bytes) {
  ASSERT_EQ(setup::addPackageEntry(&writer, entry, bytes.data(), static_cast<uint32_t>(bytes.size())),
            setup::PackageOk)
      << entry.path;
}

// A small package with one entry of each method and kind: a compressed
// file, a stored (incompressible) file, an empty file and a folder.
inline std::string smallPackage() {
  setup::PackageWriter writer;
  setup::beginPackage(&writer, "product = P\n");
  add(writer, entryOf(setup::EntryFile, setup::FolderTarget, "a.txt"), std::string(300, 'a'));
  add(writer, entryOf(setup::EntryShared, setup::FolderSystem, "b.dll", setup::EntryRegister), noise(40, 7));
  add(writer, entryOf(setup::EntryFile, setup::FolderTarget, "empty"), "");
  add(writer, entryOf(setup::EntryFolder, setup::FolderTarget, "saves"), "");
  std::string appended;
  EXPECT_EQ(setup::finishPackage(writer, &appended), setup::PackageOk);
  return appended;
}

// Opens `file` (a whole setup file) from memory and verifies it; gives the
// first result that is not PackageOk.
inline int openAndVerify(const std::string& file) {
  setup::MemoryBytes memory;
  memory.bytes = reinterpret_cast<const unsigned char*>(file.data());
  memory.size = static_cast<uint32_t>(file.size());
  setup::Package package;
  int result = setup::openPackage(setup::memoryPackageSource(&memory), &package);
  if (result != setup::PackageOk) return result;
  return setup::verifyPackage(&package, nullptr);
}

}  // namespace package_fixture

#endif
