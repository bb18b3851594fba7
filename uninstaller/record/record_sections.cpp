// Taking the plain record apart: the header line's three fields and the
// five sections.
#include "record/uninstall_record.h"

#include <string.h>

const char* const recordSectionHeaders[5] = {
    "Shared:\r\n", "Backups:\r\n", "Files:\r\n", "Directories:\r\n", "Registry:\r\n",
};

namespace {

// The bytes of line from `from` up to its next NUL (or its end); from moves
// past that NUL, or to the end when there is none.
void takeField(const ByteBuffer& line, uint32_t* from, ByteBuffer& field) {
  if (*from >= line.length) {
    field.assignBytes(nullptr, 0);
    return;
  }
  int32_t nul = line.findByte(0, *from);
  uint32_t end = nul < 0 ? line.length : static_cast<uint32_t>(nul);
  field.assignBytes(line.data + *from, end - *from);
  *from = nul < 0 ? line.length : end + 1;
}

// Cuts everything up to header off the front of text; the bytes before the
// header go into section when one is given. Without the header the section
// takes all that remains and text becomes empty.
void cutAtHeader(ByteBuffer& text, const char* header, ByteBuffer* section) {
  int32_t at = text.findText(header, 0, true);
  if (at < 0) {
    if (section) section->assign(text);
    text.assignBytes(nullptr, 0);
    return;
  }
  uint32_t p = static_cast<uint32_t>(at);
  if (section) section->assignBytes(text.data, p);
  text.removeRange(0, p + static_cast<uint32_t>(strlen(header)));
}

}  // namespace

void readHeaderLine(const ByteBuffer& recordText, HeaderFields& fields) {
  fields.headerLine.assignBytes(nullptr, 0);
  if (recordText.isValidIndex(0)) {
    int32_t cursor = 0;
    recordText.readLine(&cursor, fields.headerLine, true);
  }
  // A line without NULs is all product name; the missing fields are empty.
  uint32_t from = 0;
  takeField(fields.headerLine, &from, fields.productName);
  takeField(fields.headerLine, &from, fields.preUninstallMode);
  takeField(fields.headerLine, &from, fields.preUninstallProgram);
}

void splitRecordSections(const ByteBuffer& recordText, RecordSections& sections) {
  // The Registry section is cut last: what remains of the record is it.
  ByteBuffer& remaining = sections.registrySection;
  remaining.assign(recordText);
  // Each search takes the first occurrence in what remains, so the binary
  // Registry data at the end may hold anything, header look-alikes included.
  cutAtHeader(remaining, recordSectionHeaders[0], nullptr);
  cutAtHeader(remaining, recordSectionHeaders[1], &sections.sharedSection);
  cutAtHeader(remaining, recordSectionHeaders[2], &sections.backupsSection);
  cutAtHeader(remaining, recordSectionHeaders[3], &sections.filesSection);
  cutAtHeader(remaining, recordSectionHeaders[4], &sections.directoriesSection);
}
