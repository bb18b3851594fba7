/*
 * Collects lines in a heap block and hands them to the target list in one append. add reserves
 * room for each line, and flush, which the destructor also runs, passes the block on and frees it.
 * The list must outlive the batch, and it lacks the gathered lines until a flush.
 */
#include "core/failure_batch.h"

#include "core/failure_lists.h"

#include <string.h>

namespace {

const uint32_t firstCapacity = 4096;

// Appends bytes[0, length) to the list line by line, for when the list
// cannot take them all in one step: as much as fits is kept, in order.
void appendByLines(ByteBuffer& list, const uint8_t* bytes, uint32_t length) {
  uint32_t start = 0;
  for (uint32_t i = 0; i + 1 < length; ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') {
      list.appendText(reinterpret_cast<const char*>(bytes + start), i + 2 - start);
      start = i + 2;
      ++i;
    }
  }
  if (start < length) list.appendText(reinterpret_cast<const char*>(bytes + start), length - start);
}

}  // namespace

FailureBatch::FailureBatch(ByteBuffer& target)
    : list(&target), bytes(nullptr), length(0), capacity(0) {}

FailureBatch::~FailureBatch() { flush(); }

bool FailureBatch::reserve(uint32_t needed) {
  if (needed <= capacity) return true;
  uint32_t grown = capacity != 0 ? capacity : firstCapacity;
  while (grown < needed) {
    // Doubling beyond this point would wrap, so the exact size is taken. Otherwise a need of 10000
    // grows 4096 to 16384.
    if (grown > UINT32_MAX / 2) {
      grown = needed;
      break;
    }
    grown *= 2;
  }
  HANDLE heap = GetProcessHeap();
  void* moved = bytes ? HeapReAlloc(heap, 0, bytes, grown) : HeapAlloc(heap, 0, grown);
  if (!moved) return false;
  bytes = static_cast<uint8_t*>(moved);
  capacity = grown;
  return true;
}

void FailureBatch::add(const ByteBuffer& text) {
  // The 2 is for CR LF; 64 bits keep the sum from wrapping before it is tested.
  uint64_t needed = static_cast<uint64_t>(length) + text.length + 2;
  if (needed > UINT32_MAX || !reserve(static_cast<uint32_t>(needed))) {
    flush();
    appendFailure(*list, text);
    return;
  }
  if (text.length != 0) memcpy(bytes + length, text.data, text.length);
  bytes[length + text.length] = '\r';
  bytes[length + text.length + 1] = '\n';
  length += text.length + 2;
}

void FailureBatch::flush() {
  if (!bytes) return;
  if (length != 0) {
    uint32_t before = list->length;
    list->appendText(reinterpret_cast<const char*>(bytes), length);
    // length is not zero here, so an unchanged list means that the append failed.
    if (list->length == before) appendByLines(*list, bytes, length);
  }
  HeapFree(GetProcessHeap(), 0, bytes);
  bytes = nullptr;
  length = 0;
  capacity = 0;
}
