#include "phases/file_removal.h"

#include "phases/failure_batch.h"
#include "phases/failure_lists.h"
#include "phases/own_folder.h"
#include "phases/read_only.h"

namespace {

// One pass over the section's lines, with each named item removed in turn.
// With ownPath and heldBack, a folder that is not empty only because of what
// goes at the next start is held back instead of listed.
void removeListedItems(const ByteBuffer& section, RemoveCall remove, ByteBuffer& failures,
                       const char* ownPath = nullptr, ByteBuffer* heldBack = nullptr) {
  FailureBatch batch(failures);
  ByteBuffer line;
  int32_t cursor = 0;
  while (section.isValidIndex(cursor)) {
    section.readLine(&cursor, line, false);
    if (!namesAnItem(line)) continue;
    char* path = line.asText();
    // Without room for the terminating NUL the path cannot be passed on:
    // the item stays, so it is listed.
    bool removable = reinterpret_cast<uint8_t*>(path) == line.data;
    if (!removable) {
      batch.add(line);
      continue;
    }
    DWORD error = removeItem(path, remove);
    if (removalOutcome(error) != ItemNotRemoved) continue;
    if (ownPath && heldBack && error == ERROR_DIR_NOT_EMPTY &&
        holdsOnlyWhatGoesAtNextStart(path, ownPath, *heldBack)) {
      heldBack->appendBuffer(line).appendText("\r\n");
      continue;
    }
    batch.add(line);
  }
}

}  // namespace

namespace {

// The last error of a failed call; a failure that left no code is still a
// failure, never a removal.
DWORD failureCode() {
  DWORD error = GetLastError();
  return error != 0 ? error : ERROR_GEN_FAILURE;
}

}  // namespace

DWORD removeItem(const char* path, RemoveCall remove) {
  if (remove(path)) return 0;
  DWORD error = failureCode();
  // Whatever the error, a set read-only bit is cleared before it is judged:
  // clearing it first and then removing would have left the same state,
  // even for an item that is held open and so stays.
  if (!clearReadOnlyIfSet(path)) return error;
  if (remove(path)) return 0;
  return failureCode();
}

void removeFiles(const ByteBuffer& filesSection) {
  removeListedItems(filesSection, DeleteFileA, failedFiles);
}

void removeDirectories(const ByteBuffer& directoriesSection, const char* ownPath, ByteBuffer* heldBack) {
  // The result does not matter: a directory that cannot be left is listed
  // when its removal fails.
  SetCurrentDirectoryA("c:\\");
  removeListedItems(directoriesSection, RemoveDirectoryA, failedDirectories, ownPath, heldBack);
}
