// What an installation can change, taken whole so that two moments can be
// compared: the files below some folders (bytes, attributes, last-write
// time), the folders, the registry below some keys (every key, every
// value's type and data) and the use counts of shared files in some folders.
#ifndef TESTS_SETUP_INSTALL_MACHINE_SNAPSHOT_H
#define TESTS_SETUP_INSTALL_MACHINE_SNAPSHOT_H

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace machine_snapshot {

struct Watched {
  std::vector<std::string> folders;  // full paths; everything below each
  std::vector<std::string> files;    // single files (in a folder too big to take whole)
  struct Key {
    HKEY root;
    std::string path;
  };
  std::vector<Key> keys;             // everything below each
  // SharedDLLs values whose names begin with one of these (case ignored).
  std::vector<std::string> sharedPrefixes;
};

// One line per file, folder, key, value and count, sorted: two snapshots
// are equal exactly when their lines are.
typedef std::map<std::string, std::string> Snapshot;

Snapshot take(const Watched& watched);

// The lines that differ, "- line" for one only in `before`, "+ line" for
// one only in `after`; empty when equal.
std::string differences(const Snapshot& before, const Snapshot& after);

// The differences apart from the lines named in `allowed` (snapshot keys,
// such as "file C:\\a.txt"), which may differ or be missing on either side.
std::string differencesExcept(Snapshot before, Snapshot after,
                              const std::vector<std::string>& allowed);

// Deletes root\path with everything below it (a missing key is no error).
bool deleteKeyTree(HKEY root, const std::string& path);

}  // namespace machine_snapshot

#endif
