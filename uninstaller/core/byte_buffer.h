// ByteBuffer: the uninstaller's string and byte-array type.
//
// The bytes live in one movable, zero-initialised global memory block that
// stays locked for the buffer's whole life, so `data` is valid between any
// two operations. The block always holds exactly `length` bytes (one more,
// a NUL, right after asText). No terminator is stored: NUL bytes may stand
// anywhere, so the same type carries text and binary data.
//
// When the block cannot be grown, an operation leaves the buffer as it was;
// callers that must know compare `length` afterwards.
#ifndef UNINSTALLER_CORE_BYTE_BUFFER_H
#define UNINSTALLER_CORE_BYTE_BUFFER_H

#include <windows.h>
#include <stdint.h>

struct ByteBuffer {
  uint32_t length;
  HGLOBAL block;
  uint8_t* data;

  ByteBuffer();
  explicit ByteBuffer(const char* text);
  ByteBuffer(const ByteBuffer& other);
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer();

  // Unlocks and frees the block. Safe to call twice; the destructor calls it.
  void release();

  ByteBuffer& assignText(const char* text);  // null makes the buffer empty
  ByteBuffer& assign(const ByteBuffer& other);

  uint8_t byteAt(uint32_t index) const;  // 0xFF when index >= length
  bool isValidIndex(int32_t index) const;
  // The content followed by one NUL; valid until the next change.
  char* asText();

  ByteBuffer& appendByte(uint8_t value);
  // count 0: the text up to its NUL; otherwise exactly count bytes.
  ByteBuffer& appendText(const char* text, uint32_t count = 0);
  ByteBuffer& appendBuffer(const ByteBuffer& other);
  // Nothing changes when position + count > length.
  ByteBuffer& removeRange(uint32_t position, uint32_t count);
  // Nothing changes when position > length; count 0 takes the text to its NUL.
  ByteBuffer& insertText(const char* text, uint32_t position, uint32_t count = 0);
  void makeUpper();

  int32_t findByte(uint8_t value, uint32_t start) const;  // -1 when absent
  int32_t findText(const char* text, uint32_t start, bool caseSensitive) const;
  bool equals(const ByteBuffer& other, bool caseSensitive) const;
  bool equalsText(const char* text, bool caseSensitive) const;

  // The bytes [start, start + count) in the program-wide substringResult,
  // or the whole buffer when the range runs past the end. The result is
  // overwritten by the next call.
  ByteBuffer& substring(uint32_t start, uint32_t count) const;

  // Reads the CR LF-terminated line at *cursor into out and moves the cursor
  // past it. keepNuls false ends the line's text at its first NUL.
  ByteBuffer& readLine(int32_t* cursor, ByteBuffer& out, bool keepNuls) const;

  int loadFile(const char* path, int32_t startOffset, uint32_t maxLength);
  int saveFile(const char* path) const;

  // Sets the content to `count` bytes of `bytes` in one resize.
  ByteBuffer& assignBytes(const uint8_t* bytes, uint32_t count);

 private:
  bool resize(uint32_t newSize);
};

// Result codes of loadFile and saveFile.
enum FileResult {
  FileDone = 1,
  FileShortRead = -1,   // loadFile: fewer bytes read than asked
  FileNothingToRead = -2,
  FileShortWrite = -2,  // saveFile: fewer bytes written
  FileCannotOpen = -3,
};

// The case folding of makeUpper for one byte: a-z and the three Windows-1252
// letters å, ä, ö become capitals; every other byte stays.
uint8_t foldUpper(uint8_t value);

#endif
