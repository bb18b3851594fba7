// Answers whether a list of CR LF-terminated lines holds a line equal to a
// text, ignoring case, without reading the whole list for every question:
// a hash table of the lines' starts, kept beside the list. Lines are taken
// as readLine takes them with keepNuls false.
//
// The list may also change without the index: lines appended elsewhere are
// indexed at the next question, and a list that got shorter is indexed
// anew. A hit is always checked against the list's own bytes.
#ifndef UNINSTALLER_CORE_LINE_INDEX_H
#define UNINSTALLER_CORE_LINE_INDEX_H

#include "core/byte_buffer.h"

#include <stdint.h>

struct LineIndex {
  ByteBuffer slots;          // uint32_t each: a line's start + 1, or 0 when free
  uint32_t used = 0;         // slots taken
  uint32_t indexedUpTo = 0;  // the list's length when it was last indexed
};

// When the index cannot get memory the list is read line by line instead.
bool listHoldsLine(LineIndex& index, const ByteBuffer& list, const ByteBuffer& text);

#endif
