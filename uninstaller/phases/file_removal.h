// The Files and Directories phases. Each line of a section names one
// installed file or directory; what cannot be removed is listed, as the
// line read from the record, in failedFiles or failedDirectories.
//
// The decisions (which lines name an item, which errors mean the item is
// already gone) are kept apart from the calls that act, so that code which
// only plans an uninstallation reaches the same verdicts.
#ifndef UNINSTALLER_PHASES_FILE_REMOVAL_H
#define UNINSTALLER_PHASES_FILE_REMOVAL_H

#include "core/byte_buffer.h"

#include <windows.h>

// Lines shorter than this name nothing and are skipped; a drive root such
// as "c:\" is the shortest line acted on.
const uint32_t shortestListedPath = 3;

inline bool namesAnItem(const ByteBuffer& line) { return line.length >= shortestListedPath; }

// A delete or remove that fails because the item or its parent path does
// not exist: the item counts as removed.
inline bool meansAlreadyGone(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

enum RemovalOutcome {
  ItemRemoved = 1,
  ItemAlreadyGone = 2,
  ItemGoesAtNextStart = 3,  // a folder held back: removed at the next start
  ItemNotRemoved = -1,
};

// The verdict on one item from the error of its last removal attempt
// (0 when the attempt worked).
inline int removalOutcome(DWORD lastError) {
  if (lastError == 0) return ItemRemoved;
  return meansAlreadyGone(lastError) ? ItemAlreadyGone : ItemNotRemoved;
}

typedef BOOL(WINAPI* RemoveCall)(LPCSTR path);

// Removes one item with `remove` (DeleteFileA or RemoveDirectoryA) and
// returns 0, or the error of the last attempt (never 0 for a failure). The files and attributes it
// leaves are those of clearing the read-only bit and then removing: the bit
// is looked at only when the first attempt fails, and when it was set it is
// cleared and the removal tried once more.
DWORD removeItem(const char* path, RemoveCall remove);

// Deletes every file the section lists, in order; appends to failedFiles.
void removeFiles(const ByteBuffer& filesSection);

// Makes "c:\" the current directory (so that the directory the program
// started in can go too), then removes every directory the section lists,
// in order and never recursively; appends to failedDirectories. With
// ownPath (the uninstaller's own file) and heldBack, a directory that holds
// nothing but that file and directories held back before it is added to
// heldBack (the record's line and CR LF) instead: it can go at the next
// start, after the file (phases/own_folder.h).
void removeDirectories(const ByteBuffer& directoriesSection, const char* ownPath = nullptr,
                       ByteBuffer* heldBack = nullptr);

#endif
