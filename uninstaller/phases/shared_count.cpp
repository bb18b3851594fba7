#include "phases/shared_count.h"

#include <windows.h>

const char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

namespace {

// Decimal text of one or more digits, ended by the data's end or a NUL,
// that fits in 32 bits.
int readDecimalText(const uint8_t* data, uint32_t size, uint32_t* count) {
  uint32_t end = 0;
  while (end < size && data[end] != 0) ++end;
  if (end == 0) return CountUnreadable;
  uint64_t value = 0;
  for (uint32_t i = 0; i < end; ++i) {
    if (data[i] < '0' || data[i] > '9') return CountUnreadable;
    value = value * 10 + (data[i] - '0');
    if (value > 0xFFFFFFFFu) return CountUnreadable;
  }
  *count = static_cast<uint32_t>(value);
  return CountRead;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name of one or more bytes up to the next backslash or the end; returns
// where it ends, or null when it is empty.
const char* pastName(const char* p) {
  const char* start = p;
  while (*p && *p != '\\') ++p;
  return p == start ? nullptr : p;
}

}  // namespace

bool isFullSharedPath(const char* path) {
  if (!path) return false;
  if (isAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  if (path[0] != '\\' || path[1] != '\\') return false;
  const char* server = pastName(path + 2);
  return server && *server == '\\' && pastName(server + 1) != nullptr;
}

int readCountData(uint32_t type, const uint8_t* data, uint32_t size, uint32_t* count) {
  if (!data) return CountUnreadable;
  if (type == REG_SZ) return readDecimalText(data, size, count);
  bool numberType = type == REG_DWORD || type == REG_BINARY || type == REG_NONE;
  if (!numberType || size != 4) return CountUnreadable;
  *count = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  return CountRead;
}

int decideSharedFile(int reading, uint32_t count, const SharedAnswers& answers) {
  if (reading == CountUnreadable) return SharedLeave;
  if (reading == CountMissing) count = 0;
  if (count >= 2) return SharedLowerCount;
  if (answers.noToAll) return SharedKeep;
  if (answers.yesToAll) return SharedRemove;
  return SharedAsk;
}

int applySharedAnswer(int answer, SharedAnswers& answers) {
  switch (answer) {
    case SharedAnswerNoToAll:
      answers.noToAll = true;
      return SharedKeep;
    case SharedAnswerNo:
      return SharedKeep;
    case SharedAnswerYesToAll:
      answers.yesToAll = true;
      return SharedRemove;
    default:
      return SharedRemove;
  }
}
