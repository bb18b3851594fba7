// Shared file release: the installation's use of each shared system file is
// given back, and a file that no program uses any more is removed, after
// asking unless an earlier answer or silent mode settles it.
#ifndef UNINSTALLER_PHASES_SHARED_FILES_H
#define UNINSTALLER_PHASES_SHARED_FILES_H

#include "core/byte_buffer.h"
#include "phases/phase_questions.h"
#include "phases/shared_count.h"

#include <windows.h>

// KEY_READ | KEY_WRITE: the phase reads the counts and writes them back.
const REGSAM kSharedCountAccess = 0x2001F;

// For each line (a full path, empty lines included) of the section: a count
// of 2 or more goes down by one; a file with count 0 or 1, or with no count,
// is removed or kept at count 0, by the answer to questions.askSharedFile
// or an earlier "to all" answer. A value that holds no count,
// or a line that is no full path (isFullSharedPath), leaves file and value
// alone. Nothing happens when the section is
// empty or the key cannot be opened for reading and writing.
void releaseSharedFiles(const ByteBuffer& sharedSection, const PhaseQuestions& questions);

// Loads the file (a full path) as a library with OLE initialised, its own
// dependencies looked for in its folder first, and calls its
// "DllUnregisterServer" export, when it has one.
void unregisterLibrary(const char* path);

// Reads the count value named path under the open key.
int readSharedCount(HKEY key, const char* path, uint32_t* count);

#endif
