// The uninstall record: found through the 4-byte trailer at the end of the
// uninstaller's own executable, checked and unscrambled in two layers, then
// taken apart into its header line and five sections.
#ifndef UNINSTALLER_RECORD_UNINSTALL_RECORD_H
#define UNINSTALLER_RECORD_UNINSTALL_RECORD_H

#include "core/byte_buffer.h"

#include <stdint.h>

// Outcomes of readUninstallRecord; the run turns each failure into its message.
enum RecordResult {
  RecordRead = 1,
  RecordCannotOpen = -1,  // the executable cannot be opened
  RecordNoMemory = -2,    // no block for the body
  RecordCorrupt = -3,     // bad trailer, short body, failed check, missing header
};

// Reads and checks the record appended to the file at ownPath. On RecordRead
// recordText holds the plain record; on any other result it is left empty.
int readUninstallRecord(const char* ownPath, ByteBuffer& recordText);

// Replaces one layer by its unscrambled content (10 bytes shorter). Returns
// true when its check bytes match; the buffer is changed either way.
bool unwrapLayer(ByteBuffer& buffer);

// The five section headers, in the order they must appear.
extern const char* const recordSectionHeaders[5];

struct HeaderFields {
  ByteBuffer headerLine;  // the first line, NUL bytes kept
  ByteBuffer productName;
  ByteBuffer preUninstallMode;
  ByteBuffer preUninstallProgram;
};

void readHeaderLine(const ByteBuffer& recordText, HeaderFields& fields);

struct RecordSections {
  ByteBuffer sharedSection;
  ByteBuffer backupsSection;
  ByteBuffer filesSection;
  ByteBuffer directoriesSection;
  // registrySection is what remains of recordText after the split.
};

// Cuts recordText into the sections; afterwards recordText holds the
// Registry section. Expects all five headers in order (readUninstallRecord
// guarantees it).
void splitRecordSections(ByteBuffer& recordText, RecordSections& sections);

// The big-endian 32-bit word at offset, or 0xFFFFFFFF when its four bytes do
// not all lie inside the buffer.
uint32_t readBigEndian32(const ByteBuffer& buffer, uint32_t offset);

#endif
