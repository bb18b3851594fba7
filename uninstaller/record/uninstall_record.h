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
// recordText holds the plain record, with all five section headers in order;
// on any other result it is left empty.
int readUninstallRecord(const char* ownPath, ByteBuffer& recordText);

// Replaces one layer by its unscrambled content (10 bytes shorter). Returns
// true when its check bytes match; the buffer is changed either way.
bool unwrapLayer(ByteBuffer& buffer);

// The five section headers, in the order they must appear.
extern const char* const recordSectionHeaders[5];

// The checks on the record's bytes, apart from the file reading.

// The smallest body: two layers of 10 bytes around an empty text.
const uint32_t minimumBodyLength = 20;

// The trailer's 4 bytes, least significant first.
uint32_t readTrailerOffset(const uint8_t* trailer);

// From the file's size and the trailer's recordOffset, the length of the body
// that runs from recordOffset to the trailer. RecordCorrupt when the file
// cannot hold a trailer, the offset points past the trailer's start, or the
// body is too short for two layers; *bodyLength is then unchanged.
int locateRecordBody(uint32_t fileSize, uint32_t recordOffset, uint32_t* bodyLength);

// Removes both layers: true when both checks match. The inner layer is only
// unwrapped after the outer one has passed.
bool unwrapRecordBody(ByteBuffer& body);

// True when the five headers occur in order, each one after the end of the
// one before, which is what splitRecordSections relies on.
bool hasSectionHeadersInOrder(const ByteBuffer& recordText);

// Both passes and the header check on a body read from the file. On
// RecordRead the buffer holds recordText, otherwise it is left empty.
int openRecordBody(ByteBuffer& body);

// The whole of readUninstallRecord on a file's bytes held in memory.
int readRecordFromBytes(const uint8_t* file, uint32_t size, ByteBuffer& recordText);

struct HeaderFields {
  ByteBuffer headerLine;  // the first line, NUL bytes kept
  ByteBuffer productName;
  ByteBuffer preUninstallMode;
  ByteBuffer preUninstallProgram;
};

// Reads the first line of recordText (NULs kept) and cuts it at its first
// two NULs into the three fields; a field whose NUL is missing is empty.
// recordText is not changed.
void readHeaderLine(const ByteBuffer& recordText, HeaderFields& fields);

struct RecordSections {
  ByteBuffer sharedSection;
  ByteBuffer backupsSection;
  ByteBuffer filesSection;
  ByteBuffer directoriesSection;
  ByteBuffer registrySection;  // binary: the key blocks (phases/registry_removal.h)
};

// Cuts recordText into the sections, which it replaces; recordText is not
// changed. Expects all five headers in order (readUninstallRecord
// guarantees it). Should one be missing all the same, the section being cut
// takes everything that remains and the later sections, the Registry section
// included, are empty.
void splitRecordSections(const ByteBuffer& recordText, RecordSections& sections);

#endif
