// recordText: the plain record, the header line and five sections.
#ifndef TOOLS_RECORD_TOOL_RECORD_TEXT_H
#define TOOLS_RECORD_TOOL_RECORD_TEXT_H

#include <string>

#include "manifest.h"

namespace record_tool {

// The five section headers in record order.
const int kSectionCount = 5;
extern const char* const kSectionHeaders[kSectionCount];  // "Shared:\r\n", ...
extern const char* const kSectionNames[kSectionCount];    // "Shared", ...

// recordText cut as the uninstaller cuts it: each header is searched for,
// case-sensitively, after the end of the previous one.
struct RecordParts {
  std::string header;                  // everything before "Shared:\r\n"
  std::string sections[kSectionCount]; // Shared, Backups, Files, Directories, Registry
};

enum SplitResult {
  SplitOk = 1,
  SplitHeaderMissing = -1,     // the header occurs nowhere after the previous one
  SplitHeaderOutOfOrder = -2,  // it occurs only before the previous header
};

// On failure `badSection` is the index of the first header that is missing
// or out of order and `parts` is incomplete.
int splitRecordText(const std::string& recordText, RecordParts& parts, int& badSection);

// The header line's three fields joined by NULs and ended by CR LF.
std::string makeHeaderLine(const std::string& productName,
                           const std::string& preUninstallMode,
                           const std::string& preUninstallProgram);

// The recordText of a manifest. It does not check the manifest: the manifest
// reader refuses text that would not split back into the same sections.
std::string buildRecordText(const Manifest& manifest);

// The manifest of a split recordText; buildRecordText gives the same bytes back.
void describeRecordText(const RecordParts& parts, Manifest& manifest);

}  // namespace record_tool

#endif
