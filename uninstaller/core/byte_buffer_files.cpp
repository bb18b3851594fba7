// ByteBuffer's whole-file reading and writing, kept apart from the buffer
// itself because it is the only part that needs the file system.
#include "byte_buffer.h"

int ByteBuffer::loadFile(const char* path, int32_t startOffset, uint32_t maxLength) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileCannotOpen;

  DWORD size = SetFilePointer(file, 0, nullptr, FILE_END);
  if (size == INVALID_SET_FILE_POINTER || startOffset < 0 ||
      static_cast<DWORD>(startOffset) >= size) {
    CloseHandle(file);
    assignBytes(nullptr, 0);
    return FileNothingToRead;
  }
  uint32_t n = size - static_cast<uint32_t>(startOffset);
  SetFilePointer(file, startOffset, nullptr, FILE_BEGIN);
  if (maxLength != 0 && n > maxLength) n = maxLength;

  // A fresh zero-filled block: bytes that a short read leaves are zero.
  release();
  block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
  if (!block) block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
  data = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!data) {
    CloseHandle(file);
    return FileShortRead;
  }
  length = n;

  DWORD read = 0;
  BOOL ok = ReadFile(file, data, n, &read, nullptr);
  CloseHandle(file);
  return ok && read == n ? FileDone : FileShortRead;
}

int ByteBuffer::saveFile(const char* path) const {
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileCannotOpen;
  DWORD written = 0;
  static const uint8_t nothing = 0;
  BOOL ok = WriteFile(file, length ? data : &nothing, length, &written, nullptr);
  CloseHandle(file);
  return ok && written == length ? FileDone : FileShortWrite;
}
