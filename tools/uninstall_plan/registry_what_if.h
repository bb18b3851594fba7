// A registry table for the registry walker that answers as the real
// registry would while deleting nothing. Opens, closes and enumeration go to
// the table it wraps; a value or key delete is only noted, and later answers
// (a key's first subkey, a second delete of the same value) behave as if the
// note had happened. What the walker did is left in a list of visits.
#ifndef TOOLS_UNINSTALL_PLAN_REGISTRY_WHAT_IF_H
#define TOOLS_UNINSTALL_PLAN_REGISTRY_WHAT_IF_H

#include "phases/registry_access.h"

#include <string>
#include <vector>

namespace uninstall_plan {

// One open of a listed key by the walker (a read-only reopen after a refusal
// belongs to the same visit), or one of the four roots.
struct KeyVisit {
  std::string path;          // root name, then the key names, by backslashes
  LONG firstOpen;            // result of the normal open
  LONG finalOpen;            // result of the last open tried
  bool readOnly;             // opened with the read-only mask
  std::vector<std::string> deletedValues;  // values a delete would remove
  std::vector<std::string> missingValues;  // values marked but not there
  bool deleted;              // the walker deleted the key
  bool deleteRefused;        // the delete would fail
  std::string keptBySubkey;  // first subkey found when the walker asked
};

// Installs the what-if table in place of `registryAccess` for its lifetime
// and puts the old one back afterwards; the old one answers the opens.
struct RegistryWhatIf {
  RegistryWhatIf();
  ~RegistryWhatIf();
  RegistryWhatIf(const RegistryWhatIf&) = delete;
  RegistryWhatIf& operator=(const RegistryWhatIf&) = delete;

  // Every visit in the order of the walk; the roots come first.
  const std::vector<KeyVisit>& visits() const;
};

// The name used in key paths for one of the four roots, or null.
const char* rootName(HKEY root);

}  // namespace uninstall_plan

#endif
