// The uninstaller's own folder. The record lists the folder the installer
// put the uninstaller in, and a running program cannot delete its own file,
// so that folder cannot go during the run. The file goes at the next start
// of the system (self-deletion); a listed folder that holds nothing else,
// and in turn a listed parent that holds nothing but such folders, is then
// queued for removal at that start too, after the file, instead of being
// reported as not removed.
#ifndef UNINSTALLER_PHASES_OWN_FOLDER_H
#define UNINSTALLER_PHASES_OWN_FOLDER_H

#include "core/byte_buffer.h"
#include "phases/self_deletion.h"

// True when a and b name the same existing file or folder, however each is
// spelt (same volume and file index). False when either cannot be opened
// for its attributes, as on the 9x family for folders.
bool sameFile(const char* a, const char* b);

// True when `folder` holds at least one entry and each of them is the file
// at ownPath or a folder named by a line of heldBack (CR LF lines).
bool holdsOnlyWhatGoesAtNextStart(const char* folder, const char* ownPath, const ByteBuffer& heldBack);

// Called after scheduleSelfDeletion with its result. When the system took
// the deferred delete of the uninstaller's file, each line of heldBack (a
// folder, in the record's order, deepest first) is queued for removal at
// the next start with the same call; a folder the system refuses, and every
// folder when the file itself was not taken, is listed in failedDirectories
// as the Directories phase would have listed it.
void scheduleHeldBackFolders(const ByteBuffer& heldBack, bool ownFileScheduled,
                             const SelfDeletionSeam& seam = systemSelfDeletion);

#endif
