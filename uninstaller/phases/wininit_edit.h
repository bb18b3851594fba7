// The wininit.ini edit that asks for a file's deletion at the next start of
// the system: the line "NUL=" + short path in the "[Rename]" section. It
// works on the file's content only, so it can be checked on any bytes.
#ifndef UNINSTALLER_PHASES_WININIT_EDIT_H
#define UNINSTALLER_PHASES_WININIT_EDIT_H

#include "core/byte_buffer.h"

// How much of wininit.ini could be read.
enum WininitContent {
  WininitAbsent = 0,   // no file, or an empty one
  WininitWhole = 1,    // the content holds the whole file
  WininitPartial = 2,  // the file exists but was not read whole
};

// Results of addWininitDeletion.
enum WininitEditResult {
  WininitWrite = 1,      // content is to be written back (changed or not)
  WininitLeaveFile = 0,  // the file must stay as it is
};

// Makes content ask for shortPath's deletion. An absent file becomes
// "[Rename]\r\nNUL=" + shortPath. A whole file gets the entry as the first
// line after its last "[Rename]" header (any letter case), or a new header
// at its end, unless the same entry already stands somewhere after the first
// header. A header that ends the file without CR LF gets its CR LF first.
// A partial read is left alone: writing it back would drop the rest.
int addWininitDeletion(ByteBuffer& content, int state, const char* shortPath);

#endif
