// An installed copy of the uninstaller: its executable as built, then the
// record body (recordText wrapped twice), then the body's offset as a
// 4-byte little-endian trailer.
#ifndef TOOLS_RECORD_TOOL_INSTALLED_COPY_H
#define TOOLS_RECORD_TOOL_INSTALLED_COPY_H

#include <stdint.h>
#include <string>

#include "record_layer.h"
#include "record_text.h"

namespace record_tool {

// The body: wrapLayer(wrapLayer(recordText, masks.inner), masks.outer).
std::string makeRecordBody(const std::string& recordText, RecordMasks masks);

// exeBytes + body + trailer. The trailer holds exeBytes.size(), which must
// leave the whole file below 4 GiB (it always does for real executables).
std::string makeInstalledCopy(const std::string& exeBytes, const std::string& recordText,
                              RecordMasks masks);

// Writes makeInstalledCopy(...) to `path` (a FileResult below). Nothing is
// left at `path` when the write fails.
int writeInstalledCopy(const std::string& path, const std::string& exeBytes,
                       const std::string& recordText, RecordMasks masks);

// Masks that differ from run to run. The steps are never 0, so that every
// byte of the text is scrambled differently from its neighbours.
RecordMasks randomMasks();

// Results of checkInstalledCopy, in the order the checks are made.
enum CheckResult {
  CheckOk = 1,
  CheckFileTooShort = -1,     // fewer than 4 bytes: no trailer
  CheckBadTrailer = -2,       // recordOffset > size - 4
  CheckBodyTooShort = -3,     // the body is shorter than its two layers' 20 bytes
  CheckOuterFailed = -4,      // first pass: the outer layer's check bytes differ
  CheckInnerFailed = -5,      // second pass: the inner layer's check bytes differ
  CheckHeaderMissing = -6,    // a section header is missing
  CheckHeaderOutOfOrder = -7, // a section header comes before the one it follows
};

struct RecordCheck {
  int result = 0;
  uint32_t fileSize = 0;
  uint32_t recordOffset = 0;
  uint32_t bodyLength = 0;
  RecordMasks masks = {{0, 0}, {0, 0}};  // as stored, once the layer is read
  unsigned badChecks = 0;                // bit k: check byte k of the failed pass
  int badSection = -1;                   // index into kSectionHeaders
  std::string recordText;                // once both passes succeed
  RecordParts parts;                     // on CheckOk
};

// Verifies a whole installed copy the way the uninstaller reads it, and
// keeps every finding, so that a failure can be told exactly.
int checkInstalledCopy(const std::string& fileBytes, RecordCheck& check);

// One sentence on the outcome, such as "second check pass failed: check
// bytes 0, 5 do not match".
std::string describeCheck(const RecordCheck& check);

// Whole-file reading and writing with the C library (no system calls of
// their own). writeFileBytes removes a partly written file.
enum FileResult {
  FileOk = 1,
  FileCannotOpen = -1,
  FileCannotRead = -2,
  FileCannotWrite = -3,
};
int readFileBytes(const std::string& path, std::string& bytes);
int writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace record_tool

#endif
