// Reading the record body out of the uninstaller's own executable. The only
// file access of the record reader; every check is done on the bytes.
#include "record/uninstall_record.h"

namespace {

// Reads exactly count bytes at offset; false on any shortfall.
bool readAt(HANDLE file, uint32_t offset, void* into, uint32_t count) {
  // With the high word given, the low word counts as unsigned.
  LONG high = 0;
  if (SetFilePointer(file, static_cast<LONG>(offset), &high, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    return false;
  }
  DWORD read = 0;
  return ReadFile(file, into, count, &read, nullptr) && read == count;
}

// The body's bytes into a block of their own, then into recordText.
int readBody(HANDLE file, uint32_t recordOffset, uint32_t bodyLength, ByteBuffer& recordText) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bodyLength);
  if (!block) return RecordNoMemory;
  void* bytes = GlobalLock(block);
  int result = RecordNoMemory;
  if (bytes) {
    result = RecordCorrupt;
    if (readAt(file, recordOffset, bytes, bodyLength)) {
      recordText.appendText(static_cast<const char*>(bytes), bodyLength);
      result = recordText.length == bodyLength ? RecordRead : RecordNoMemory;
    }
    GlobalUnlock(block);
  }
  GlobalFree(block);
  return result;
}

}  // namespace

int readUninstallRecord(const char* ownPath, ByteBuffer& recordText) {
  recordText.assignBytes(nullptr, 0);
  HANDLE file = CreateFileA(ownPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return RecordCannotOpen;

  // The low 32 bits of the size, as the trailer's offset is 32 bits wide.
  const uint32_t size = GetFileSize(file, nullptr);
  uint8_t trailer[4];
  uint32_t bodyLength = 0;
  int result = RecordCorrupt;
  if (size != INVALID_FILE_SIZE && size >= 4 && readAt(file, size - 4, trailer, 4)) {
    const uint32_t recordOffset = readTrailerOffset(trailer);
    result = locateRecordBody(size, recordOffset, &bodyLength);
    if (result == RecordRead) result = readBody(file, recordOffset, bodyLength, recordText);
  }
  CloseHandle(file);

  if (result != RecordRead) {
    recordText.assignBytes(nullptr, 0);
    return result;
  }
  return openRecordBody(recordText);
}
