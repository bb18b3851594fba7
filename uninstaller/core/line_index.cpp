/*
 * Finds a line in a list, ignoring case, through a hash table that stores only where lines start.
 * listHoldsLine first lets indexNewLines add what the list has gained, then probes from the text's
 * hash to a match or a free slot. The table holds no text, so comparing and rehashing read the
 * lines again through lineAt. If the table cannot grow, it is dropped and the list is scanned.
 */
#include "core/line_index.h"

#include <string.h>

namespace {

const uint32_t firstSlotCount = 64;

struct LineText {
  uint32_t start;
  uint32_t length;
  uint32_t next;  // start of the following line
};

// For "ab", NUL, "c", CR LF at start 0, length is 2 and next is 6: the NUL ends the text, not the
// line.
LineText lineAt(const ByteBuffer& list, uint32_t start) {
  uint32_t end = start;
  while (end < list.length && !(list.data[end] == '\r' && end + 1 < list.length &&
                                list.data[end + 1] == '\n')) {
    ++end;
  }
  LineText line;
  line.start = start;
  line.next = end < list.length ? end + 2 : list.length;
  // A line without CR LF at the end of the list is taken whole.
  const void* nul = end < list.length ? memchr(list.data + start, 0, end - start) : nullptr;
  line.length = (nul ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - list.data) : end) - start;
  return line;
}

// Bytes are folded before mixing, so texts that sameFolded accepts start probing at the same slot.
uint32_t foldedHash(const uint8_t* bytes, uint32_t length) {
  uint32_t hash = 2166136261u;
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ foldUpper(bytes[i])) * 16777619u;
  return hash;
}

bool sameFolded(const uint8_t* a, const uint8_t* b, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    if (foldUpper(a[i]) != foldUpper(b[i])) return false;
  }
  return true;
}

uint32_t slotCount(const LineIndex& index) { return index.slots.length / 4; }

uint32_t* slotsOf(const ByteBuffer& slots) { return reinterpret_cast<uint32_t*>(slots.data); }

// count free slots, count a power of two. ByteBuffer only grows by copying,
// so the block is doubled from one slot and cleared at the end.
bool makeFreeSlots(ByteBuffer& slots, uint32_t count) {
  slots.assignBytes(reinterpret_cast<const uint8_t*>("\0\0\0\0"), 4);
  while (slots.length != 0 && slots.length < count * 4) {
    uint32_t before = slots.length;
    // Appending the buffer to itself doubles it: 64 slots need 256 bytes, reached from 4 in six
    // rounds.
    slots.appendBuffer(slots);
    if (slots.length == before) return false;
  }
  if (slots.length != count * 4) return false;
  memset(slots.data, 0, slots.length);
  return true;
}

void placeLine(ByteBuffer& slots, const ByteBuffer& list, uint32_t start) {
  LineText line = lineAt(list, start);
  uint32_t mask = slots.length / 4 - 1;
  uint32_t* slot = slotsOf(slots);
  uint32_t i = foldedHash(list.data + line.start, line.length) & mask;
  while (slot[i] != 0) i = (i + 1) & mask;
  // The added 1 keeps 0 for free slots, so a line at start 0 is stored as 1.
  slot[i] = start + 1;
}

// Keeps at least half of the slots free, so that every probe ends.
bool makeRoomForOne(LineIndex& index, const ByteBuffer& list) {
  uint32_t count = slotCount(index);
  // With 64 slots, 32 lines fit; the next gives 33 * 2 = 66, and the table doubles to 128.
  if (count != 0 && (index.used + 1) * 2 <= count) return true;
  uint32_t newCount = count == 0 ? firstSlotCount : count * 2;
  if (newCount > UINT32_MAX / 8) return false;
  ByteBuffer grown;
  if (!makeFreeSlots(grown, newCount)) return false;
  const uint32_t* old = slotsOf(index.slots);
  for (uint32_t i = 0; i < count; ++i) {
    // A line's slot depends on the mask, so the old slots cannot simply be copied.
    if (old[i] != 0) placeLine(grown, list, old[i] - 1);
  }
  index.slots.assign(grown);
  return index.slots.length == grown.length;
}

void forget(LineIndex& index) {
  index.slots.assignText(nullptr);
  index.used = 0;
  index.indexedUpTo = 0;
}

bool indexNewLines(LineIndex& index, const ByteBuffer& list) {
  // Stored starts may now lie past the list's end.
  if (list.length < index.indexedUpTo) forget(index);
  uint32_t start = index.indexedUpTo;
  while (start < list.length) {
    if (!makeRoomForOne(index, list)) return false;
    placeLine(index.slots, list, start);
    ++index.used;
    start = lineAt(list, start).next;
  }
  // Set only when every line is placed. After a failure midway the table is ahead of this mark, so
  // the caller must forget it or lines would be placed twice.
  index.indexedUpTo = list.length;
  return true;
}

bool scanForLine(const ByteBuffer& list, const ByteBuffer& text) {
  for (uint32_t start = 0; start < list.length;) {
    LineText line = lineAt(list, start);
    if (line.length == text.length && sameFolded(list.data + line.start, text.data, text.length)) {
      return true;
    }
    start = line.next;
  }
  return false;
}

}  // namespace

bool listHoldsLine(LineIndex& index, const ByteBuffer& list, const ByteBuffer& text) {
  if (!indexNewLines(index, list)) {
    forget(index);
    return scanForLine(list, text);
  }
  if (slotCount(index) == 0) return false;  // an empty list
  uint32_t mask = slotCount(index) - 1;
  const uint32_t* slot = slotsOf(index.slots);
  for (uint32_t i = foldedHash(text.data, text.length) & mask; slot[i] != 0; i = (i + 1) & mask) {
    LineText line = lineAt(list, slot[i] - 1);
    if (line.length == text.length && sameFolded(list.data + line.start, text.data, text.length)) {
      return true;
    }
  }
  return false;
}
