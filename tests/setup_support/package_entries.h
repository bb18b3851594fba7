// Package entries as the setup's tests make them.
#ifndef TESTS_SETUP_SUPPORT_PACKAGE_ENTRIES_H
#define TESTS_SETUP_SUPPORT_PACKAGE_ENTRIES_H

#include <stdint.h>

#include <string>

#include "package.h"

namespace package_entries {

// An entry of `kind` (an EntryKind) below `root` (a FolderRoot) at `path`;
// every other field as a new entry has it.
setup::PackageEntry entryOf(int kind, int root, const std::string& path);

// The same with `size` plain bytes: for plans and summaries, which count
// them without any bytes behind the entry.
setup::PackageEntry sizedEntry(int kind, int root, const std::string& path, uint32_t size);

}  // namespace package_entries

#endif
