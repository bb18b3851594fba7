#include "package_entries.h"

namespace package_entries {

setup::PackageEntry entryOf(int kind, int root, const std::string& path) {
  setup::PackageEntry entry;
  entry.kind = kind;
  entry.root = root;
  entry.path = path;
  return entry;
}

setup::PackageEntry sizedEntry(int kind, int root, const std::string& path, uint32_t size) {
  setup::PackageEntry entry = entryOf(kind, root, path);
  entry.size = size;
  return entry;
}

}  // namespace package_entries
