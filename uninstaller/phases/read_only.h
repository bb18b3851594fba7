// The read-only attribute, which keeps a file from being deleted.
#ifndef UNINSTALLER_PHASES_READ_ONLY_H
#define UNINSTALLER_PHASES_READ_ONLY_H

#include <windows.h>

// The attributes with only the read-only bit cleared.
inline DWORD withoutReadOnly(DWORD attributes) {
  return attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
}

// Whether attributes that were read (not INVALID_FILE_ATTRIBUTES) carry the
// read-only bit.
inline bool hasReadOnly(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Reads the path's attributes and, when that works, writes them back with
// only the read-only bit cleared. Neither failure is reported: the delete
// that follows is tried all the same.
void clearReadOnly(const char* path);

// The same result with one call fewer when the bit is not set: writes only
// when the bit is set. Returns true when it was set (and a write was made),
// that is, when a delete that failed before may now succeed.
bool clearReadOnlyIfSet(const char* path);

#endif
