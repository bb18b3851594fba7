// From the script's lines to the package's concrete entries: every named
// file found in the payload folder, wildcards matched, folders walked.
#ifndef TOOLS_SETUP_BUILDER_PAYLOAD_EXPANSION_H
#define TOOLS_SETUP_BUILDER_PAYLOAD_EXPANSION_H

#include <string>
#include <vector>

#include "package.h"
#include "setup_script.h"

namespace setup_builder {

// One entry of the package to be, and the payload file its bytes come from
// (empty for a folder).
struct PlannedEntry {
  setup::PackageEntry entry;
  std::string sourcePath;
  int line = 0;  // the script line it comes from
};

// Whether `name` matches `pattern` (* any run of characters, ? one),
// ignoring letter case as the system does.
bool matchesPattern(const std::string& name, const std::string& pattern);

// Finds the payload of every file, shared and replace line of `script` in
// `payloadFolder`. Entries come in script order, each line's files ordered
// by path. Every problem is one "SCRIPTFILE:LINE: message" in `errors`: a
// line that names a missing file or matches nothing, a folder named as a
// file, a name the setup could not install, two lines that put a file in
// the same place, a file where the setup puts its uninstaller or (with
// Replace lines) in the backup folder. Returns true when there is none.
bool expandPayload(const setup::SetupScript& script, const std::string& scriptFile,
                   const std::string& payloadFolder, std::vector<PlannedEntry>* entries,
                   std::vector<std::string>* errors);

}  // namespace setup_builder

#endif
