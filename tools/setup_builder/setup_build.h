// The builder's two jobs: making a setup program from a script, its payload
// folder and the setup program as built (the stub), and describing the
// package of a setup program that was made.
#ifndef TOOLS_SETUP_BUILDER_SETUP_BUILD_H
#define TOOLS_SETUP_BUILDER_SETUP_BUILD_H

#include <string>
#include <vector>

#include "package.h"
#include "payload_expansion.h"

namespace setup_builder {

enum BuildResult {
  BuildOk = 1,
  BuildBadInput = -1,     // the script, the payload or the stub: see the errors
  BuildCannotRead = -2,   // a file that cannot be read
  BuildCannotWrite = -3,  // the output cannot be written
};

struct BuildRequest {
  std::string scriptPath;
  std::string payloadFolder;
  std::string stubPath;    // empty: check only, write nothing
  std::string outputPath;
};

struct BuildReport {
  std::vector<std::string> errors;  // "FILE:LINE: message" or "FILE: message"
  std::vector<PlannedEntry> entries;
  uint32_t packageSize = 0;         // bytes appended to the stub
};

// Reads and checks the script, finds its payload, and (with a stub) writes
// stub + package to the output. The output is written under a temporary
// name beside it and renamed at the end, so that nothing is left at the
// output on any failure, and a file that was there stays as it was.
int buildSetup(const BuildRequest& request, BuildReport* report);

// The text `show` prints for an open package: the script as it was given,
// then one line per entry.
std::string describePackage(const setup::Package& package, bool withScript);

}  // namespace setup_builder

#endif
