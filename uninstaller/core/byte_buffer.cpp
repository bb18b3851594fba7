/*
 * Keeps text or binary data in one locked global block that is reallocated to the exact size
 * whenever the content grows or shrinks. Editing goes through resize, which can move the block, so
 * a pointer taken from data before an edit must not be used after it. The editing code raises
 * length only once resize has succeeded, so an unchanged length shows a failed growth. Searches
 * and comparisons that ignore case fold both sides with foldUpper. substring fills one static
 * buffer, which readLine also uses on some of its paths.
 */
#include "byte_buffer.h"

#include <string.h>

namespace {

const UINT blockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

// An empty buffer holds no address, so the length is tested before data, which may be null, is
// compared.
bool pointsInto(const uint8_t* bytes, const ByteBuffer& buffer) {
  return buffer.length != 0 && bytes >= buffer.data && bytes < buffer.data + buffer.length;
}

}  // namespace

uint8_t foldUpper(uint8_t value) {
  if (value >= 0x61 && value <= 0x7A) return static_cast<uint8_t>(value - 0x20);
  switch (value) {
    case 0xE5: return 0xC5;  // å
    case 0xE4: return 0xC4;  // ä
    case 0xF6: return 0xD6;  // ö
    default: return value;
  }
}

// A zero-byte movable allocation gives a handle but no memory to lock, so an empty buffer owns a
// block while data is null.
ByteBuffer::ByteBuffer() : length(0), block(GlobalAlloc(blockFlags, 0)), data(nullptr) {
  if (block) data = static_cast<uint8_t*>(GlobalLock(block));
}

ByteBuffer::ByteBuffer(const char* text) : ByteBuffer() { assignText(text); }

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer() { assign(other); }

ByteBuffer::~ByteBuffer() { release(); }

void ByteBuffer::release() {
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
  // Cleared fields make a second call return at once and let resize start again with a new block.
  block = nullptr;
  data = nullptr;
  length = 0;
}

// Unlock, reallocate to exactly newSize bytes, lock again. Bytes gained are
// zero. On failure the old block stays, locked as before.
bool ByteBuffer::resize(uint32_t newSize) {
  if (!block) {
    block = GlobalAlloc(blockFlags, newSize);
    if (!block) return false;
    data = static_cast<uint8_t*>(GlobalLock(block));
    return newSize == 0 || data != nullptr;
  }
  GlobalUnlock(block);
  HGLOBAL resized = GlobalReAlloc(block, newSize, blockFlags);
  if (!resized) {
    // The failed reallocation left the old block unlocked, and data must again point at locked
    // memory.
    data = static_cast<uint8_t*>(GlobalLock(block));
    return false;
  }
  block = resized;
  data = static_cast<uint8_t*>(GlobalLock(block));
  // A null lock is normal for zero bytes; otherwise the content is out of reach and length must
  // not promise it.
  if (newSize != 0 && !data) {
    length = 0;
    return false;
  }
  return true;
}

ByteBuffer& ByteBuffer::assignBytes(const uint8_t* bytes, uint32_t count) {
  if (count == 0) {
    if (resize(0)) length = 0;
    return *this;
  }
  if (pointsInto(bytes, *this)) {
    // A part of our own content: move it to the front, then shrink.
    memmove(data, bytes, count);
    if (resize(count)) length = count;
    return *this;
  }
  if (!resize(count)) return *this;
  memcpy(data, bytes, count);
  length = count;
  return *this;
}

ByteBuffer& ByteBuffer::assignText(const char* text) {
  if (!text) return assignBytes(nullptr, 0);
  return assignBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(strlen(text)));
}

ByteBuffer& ByteBuffer::assign(const ByteBuffer& other) {
  if (&other == this) return *this;
  return assignBytes(other.data, other.length);
}

// A stored 0xFF reads the same as an index past the end; isValidIndex tells the two apart.
uint8_t ByteBuffer::byteAt(uint32_t index) const {
  return index < length ? data[index] : 0xFF;
}

bool ByteBuffer::isValidIndex(int32_t index) const {
  return index >= 0 && static_cast<uint32_t>(index) < length;
}

// The NUL takes one extra byte that length does not count: 3 bytes of content get a block of 4,
// with the NUL at index 3. When that byte cannot be had, the result is a static empty string
// shared by all buffers, cleared anew each time because callers get it writable.
char* ByteBuffer::asText() {
  static char emptyText[1];
  if (length == UINT32_MAX || !resize(length + 1)) {
    emptyText[0] = 0;
    return emptyText;
  }
  data[length] = 0;
  return reinterpret_cast<char*>(data);
}

ByteBuffer& ByteBuffer::appendByte(uint8_t value) {
  // The explicit count of 1 lets a zero byte be appended; a count of 0 would measure the text up
  // to its NUL.
  return appendText(reinterpret_cast<const char*>(&value), 1);
}

ByteBuffer& ByteBuffer::appendText(const char* text, uint32_t count) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  uint32_t n = count != 0 ? count : static_cast<uint32_t>(strlen(text));
  if (n == 0 || n > UINT32_MAX - length) return *this;
  // The text may lie in our own block, which the resize may move.
  bool own = pointsInto(bytes, *this);
  uint32_t ownOffset = own ? static_cast<uint32_t>(bytes - data) : 0;
  uint32_t old = length;
  if (!resize(old + n)) return *this;
  // The old address may be stale after the resize, so the source is found again by its offset.
  if (own) bytes = data + ownOffset;
  memmove(data + old, bytes, n);
  length = old + n;
  return *this;
}

ByteBuffer& ByteBuffer::appendBuffer(const ByteBuffer& other) {
  // Passing on a length of 0 would make appendText run strlen on data that has no terminator and
  // may be null.
  if (other.length == 0) return *this;
  return appendText(reinterpret_cast<const char*>(other.data), other.length);
}

ByteBuffer& ByteBuffer::removeRange(uint32_t position, uint32_t count) {
  // Added in 64 bits, the sum cannot wrap and slip past the test. With length 10, position 2 and
  // count 3, the 5 bytes from index 5 move to index 2 and length becomes 7.
  if (static_cast<uint64_t>(position) + count > length) return *this;
  uint32_t tail = length - position - count;
  if (count != 0 && tail != 0) memmove(data + position, data + position + count, tail);
  if (resize(length - count)) length -= count;
  return *this;
}

ByteBuffer& ByteBuffer::insertText(const char* text, uint32_t position, uint32_t count) {
  if (position > length) return *this;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  uint32_t n = count != 0 ? count : static_cast<uint32_t>(strlen(text));
  if (n == 0 || n > UINT32_MAX - length) return *this;
  // Shifting the tail could overwrite a source inside this buffer, so it is copied first and the
  // call repeated with the copy. The length test catches a copy that got no memory.
  if (pointsInto(bytes, *this)) {
    ByteBuffer copy;
    copy.assignBytes(bytes, n);
    if (copy.length != n) return *this;
    return insertText(reinterpret_cast<const char*>(copy.data), position, n);
  }
  uint32_t old = length;
  if (!resize(old + n)) return *this;
  // Opens the gap from the old end: with length 10, position 4 and 3 new bytes, indexes 4 to 9
  // move to 7 to 12. The ranges can overlap, hence memmove.
  memmove(data + position + n, data + position, old - position);
  memcpy(data + position, bytes, n);
  length = old + n;
  return *this;
}

void ByteBuffer::makeUpper() {
  for (uint32_t i = 0; i < length; ++i) data[i] = foldUpper(data[i]);
}

int32_t ByteBuffer::findByte(uint8_t value, uint32_t start) const {
  if (start >= length) return -1;
  const void* hit = memchr(data + start, value, length - start);
  return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - data) : -1;
}

int32_t ByteBuffer::findText(const char* text, uint32_t start, bool caseSensitive) const {
  const uint8_t* wanted = reinterpret_cast<const uint8_t*>(text);
  uint32_t n = static_cast<uint32_t>(strlen(text));
  // An empty text is not found anywhere. Testing start first keeps length - start from wrapping.
  if (n == 0 || start >= length || n > length - start) return -1;
  for (uint32_t i = start; i <= length - n; ++i) {
    uint32_t k = 0;
    if (caseSensitive) {
      while (k < n && data[i + k] == wanted[k]) ++k;
    } else {
      while (k < n && foldUpper(data[i + k]) == foldUpper(wanted[k])) ++k;
    }
    if (k == n) return static_cast<int32_t>(i);
  }
  return -1;
}

static bool sameBytes(const uint8_t* a, const uint8_t* b, uint32_t n, bool caseSensitive) {
  // Empty buffers may have null data, which must not reach memcmp.
  if (n == 0) return true;
  if (caseSensitive) return memcmp(a, b, n) == 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (foldUpper(a[i]) != foldUpper(b[i])) return false;
  }
  return true;
}

bool ByteBuffer::equals(const ByteBuffer& other, bool caseSensitive) const {
  return length == other.length && sameBytes(data, other.data, length, caseSensitive);
}

// The text's length stops at its NUL, so a buffer with a NUL inside equals no text.
bool ByteBuffer::equalsText(const char* text, bool caseSensitive) const {
  uint32_t n = static_cast<uint32_t>(strlen(text));
  return length == n && sameBytes(data, reinterpret_cast<const uint8_t*>(text), n, caseSensitive);
}

// Two results cannot be held at once, since both would be the same buffer. Calling it on the
// result itself works, because assignBytes handles a source inside its own block.
ByteBuffer& ByteBuffer::substring(uint32_t start, uint32_t count) const {
  // Made on first use; C++ registers its release for process exit then.
  static ByteBuffer substringResult;
  if (static_cast<uint64_t>(start) + count > length) {
    substringResult.assign(*this);
  } else {
    substringResult.assignBytes(data + start, count);
  }
  return substringResult;
}

ByteBuffer& ByteBuffer::readLine(int32_t* cursor, ByteBuffer& out, bool keepNuls) const {
  if (!cursor) return out.assignText("Invalid param");
  int32_t c = *cursor;
  if (!isValidIndex(c)) return out.assignText("Out of bounds");
  uint32_t start = static_cast<uint32_t>(c);

  uint32_t end = length;  // index of the CR of the line's CR LF, if any
  // Jumps from CR to CR and passes over one without LF. The search leaves out the last byte, so
  // data[i + 1] exists. For "ab", CR LF, "cd" and cursor 0, end is 2 and the cursor becomes 4; the
  // next call takes "cd" and leaves the cursor at 6, the length.
  for (uint32_t i = start; i + 1 < length; ++i) {
    const void* cr = memchr(data + i, '\r', length - 1 - i);
    if (!cr) break;
    i = static_cast<uint32_t>(static_cast<const uint8_t*>(cr) - data);
    if (data[i + 1] == '\n') {
      end = i;
      break;
    }
  }

  if (end == length) {
    // Last line without CR LF: taken whole, NULs included.
    out.assign(substring(start, length - start));
    *cursor = static_cast<int32_t>(length);
    return out;
  }
  if (keepNuls) {
    out.assign(substring(start, end - start));
  } else {
    // Only the text is cut at the NUL; the cursor still moves past the CR LF.
    const void* nul = memchr(data + start, 0, end - start);
    uint32_t stop = nul ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - data) : end;
    out.assignBytes(data + start, stop - start);
  }
  *cursor = static_cast<int32_t>(end + 2);
  return out;
}
