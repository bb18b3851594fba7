// The checks a record must pass, on bytes already in memory: the trailer's
// offset against the file's size, both layers, and the five headers.
#include "record/uninstall_record.h"

#include <string.h>

uint32_t readTrailerOffset(const uint8_t* trailer) {
  return static_cast<uint32_t>(trailer[0]) | (static_cast<uint32_t>(trailer[1]) << 8) |
         (static_cast<uint32_t>(trailer[2]) << 16) | (static_cast<uint32_t>(trailer[3]) << 24);
}

int locateRecordBody(uint32_t fileSize, uint32_t recordOffset, uint32_t* bodyLength) {
  // Compared, not subtracted first: an offset near 2^32 must not wrap into
  // a small length.
  if (fileSize < 4) return RecordCorrupt;
  const uint32_t trailerStart = fileSize - 4;
  if (recordOffset > trailerStart) return RecordCorrupt;
  const uint32_t length = trailerStart - recordOffset;
  if (length < minimumBodyLength) return RecordCorrupt;
  *bodyLength = length;
  return RecordRead;
}

bool unwrapRecordBody(ByteBuffer& body) {
  if (!unwrapLayer(body)) return false;
  return unwrapLayer(body);
}

bool hasSectionHeadersInOrder(const ByteBuffer& recordText) {
  uint32_t from = 0;
  for (const char* header : recordSectionHeaders) {
    int32_t at = recordText.findText(header, from, true);
    if (at < 0) return false;
    from = static_cast<uint32_t>(at) + static_cast<uint32_t>(strlen(header));
  }
  return true;
}

int openRecordBody(ByteBuffer& body) {
  if (!unwrapRecordBody(body) || !hasSectionHeadersInOrder(body)) {
    body.assignBytes(nullptr, 0);
    return RecordCorrupt;
  }
  return RecordRead;
}

int readRecordFromBytes(const uint8_t* file, uint32_t size, ByteBuffer& recordText) {
  recordText.assignBytes(nullptr, 0);
  if (size < 4) return RecordCorrupt;
  const uint32_t recordOffset = readTrailerOffset(file + size - 4);
  uint32_t bodyLength = 0;
  int located = locateRecordBody(size, recordOffset, &bodyLength);
  if (located != RecordRead) return located;
  recordText.appendText(reinterpret_cast<const char*>(file + recordOffset), bodyLength);
  if (recordText.length != bodyLength) return RecordNoMemory;
  return openRecordBody(recordText);
}
