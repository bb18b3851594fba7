#include "phases/own_folder.h"

#include "phases/failure_lists.h"

#include <string.h>

namespace {

bool identityOf(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
  // Attributes only, sharing everything: the running executable and open
  // folders can be opened so. Folders need backup semantics (NT only).
  HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BOOL read = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  return read != 0;
}

// folder + "\" + name into path; false when it does not fit.
bool joinPath(const char* folder, const char* name, char (&path)[MAX_PATH]) {
  size_t folderLength = strlen(folder);
  size_t nameLength = strlen(name);
  bool separator = folderLength > 0 && folder[folderLength - 1] != '\\';
  if (folderLength + separator + nameLength >= MAX_PATH) return false;
  memcpy(path, folder, folderLength);
  if (separator) path[folderLength++] = '\\';
  memcpy(path + folderLength, name, nameLength + 1);
  return true;
}

bool goesAtNextStart(const char* path, const char* ownPath, const ByteBuffer& heldBack) {
  if (sameFile(path, ownPath)) return true;
  ByteBuffer line;
  int32_t cursor = 0;
  while (heldBack.isValidIndex(cursor)) {
    heldBack.readLine(&cursor, line, false);
    if (sameFile(path, line.asText())) return true;
  }
  return false;
}

bool isDotEntry(const char* name) {
  return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

}  // namespace

bool sameFile(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  if (!identityOf(a, first) || !identityOf(b, second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool holdsOnlyWhatGoesAtNextStart(const char* folder, const char* ownPath, const ByteBuffer& heldBack) {
  char pattern[MAX_PATH];
  if (!joinPath(folder, "*", pattern)) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool onlyThose = true;
  int entries = 0;
  do {
    if (isDotEntry(found.cFileName)) continue;
    ++entries;
    char entry[MAX_PATH];
    if (!joinPath(folder, found.cFileName, entry) || !goesAtNextStart(entry, ownPath, heldBack)) {
      onlyThose = false;
    }
  } while (onlyThose && FindNextFileA(search, &found));
  FindClose(search);
  return onlyThose && entries > 0;
}

void scheduleHeldBackFolders(const ByteBuffer& heldBack, bool ownFileScheduled, const SelfDeletionSeam& seam) {
  ByteBuffer line;
  int32_t cursor = 0;
  while (heldBack.isValidIndex(cursor)) {
    heldBack.readLine(&cursor, line, false);
    // An empty folder is removed at the start; this one is empty once the
    // uninstaller's file, queued before it, has gone.
    if (ownFileScheduled && seam.moveFileEx(line.asText(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) continue;
    appendFailure(failedDirectories, line);
  }
}
