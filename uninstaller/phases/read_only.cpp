#include "phases/read_only.h"

void clearReadOnly(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path, withoutReadOnly(attributes));
}

bool clearReadOnlyIfSet(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (!hasReadOnly(attributes)) return false;
  SetFileAttributesA(path, withoutReadOnly(attributes));
  return true;
}
