#include "phases/wininit_edit.h"

#include <stdint.h>

namespace {

const char kHeader[] = "[Rename]";

bool endsWithLineEnd(const ByteBuffer& content) {
  return content.length >= 2 && content.data[content.length - 2] == '\r' &&
         content.data[content.length - 1] == '\n';
}

}  // namespace

int addWininitDeletion(ByteBuffer& content, int state, const char* shortPath) {
  if (state == WininitPartial) return WininitLeaveFile;
  if (state == WininitAbsent) {
    content.assignText("[Rename]\r\nNUL=");
    content.appendText(shortPath);
    return WininitWrite;
  }

  ByteBuffer entry("NUL=");
  entry.appendText(shortPath);
  ByteBuffer line;
  bool sectionFound = false;
  bool entryPresent = false;
  uint32_t insertPosition = 0;
  int32_t cursor = 0;
  while (content.isValidIndex(cursor)) {
    content.readLine(&cursor, line, false);
    if (line.equalsText(kHeader, false)) {
      sectionFound = true;
      insertPosition = static_cast<uint32_t>(cursor);
    }
    if (sectionFound && line.equals(entry, true)) entryPresent = true;
  }

  if (entryPresent) return WininitWrite;
  if (!sectionFound) {
    content.appendText("\r\n[Rename]\r\n");
    insertPosition = content.length;
  } else if (insertPosition == content.length && !endsWithLineEnd(content)) {
    // The header is the last line and lacks its line end: without one the
    // entry would run on behind the header text.
    content.appendText("\r\n");
    insertPosition = content.length;
  }
  entry.appendText("\r\n");
  content.insertText(entry.asText(), insertPosition);
  return WininitWrite;
}
