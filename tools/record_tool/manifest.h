// What an uninstall record says, in a form that code and the manifest text
// both map onto. Text sections are kept as their exact bytes (lines ending
// in CR LF), so that every record can be described, odd ones included.
#ifndef TOOLS_RECORD_TOOL_MANIFEST_H
#define TOOLS_RECORD_TOOL_MANIFEST_H

#include <stdint.h>
#include <string>
#include <vector>

namespace record_tool {

struct RegistryValue {
  std::string name;   // empty: the key's default value
  uint32_t flag;      // 1 deletes the value; anything else keeps it
};

struct RegistryKey {
  std::string name;   // one key name, passed unchanged to the registry
  uint32_t flag;      // 0 keeps the key; anything else deletes it
  std::vector<RegistryValue> values;
  std::vector<RegistryKey> subkeys;
};

// The four roots in the order their blocks are stored.
const int kRootCount = 4;
extern const char* const kRootNames[kRootCount];

// The Registry section: four root blocks, or, when `raw` is set, exactly the
// bytes in `rawBytes` (for data that is not four well-formed blocks, and for
// an empty section).
struct RegistryTree {
  RegistryKey roots[kRootCount];  // names and flags of roots are not stored
  bool raw = false;
  std::string rawBytes;
};

const uint32_t kFlagKeep = 0;
const uint32_t kFlagDelete = 1;

struct Manifest {
  std::string productName;
  std::string preUninstallMode;
  std::string preUninstallProgram;
  // When set, `headerBytes` is everything before "Shared:\r\n" and the three
  // fields above are not used.
  bool rawHeader = false;
  std::string headerBytes;
  std::string shared;       // exact section bytes
  std::string backups;
  std::string files;
  std::string directories;
  RegistryTree registry;
};

// Appends `line` and CR LF to a text section.
void appendLine(std::string& section, const std::string& line);

}  // namespace record_tool

#endif
