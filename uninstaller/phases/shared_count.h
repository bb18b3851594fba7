// The use count of a shared file and what becomes of the file. Nothing here
// touches the registry or the disk: the value's bytes and the answers so far
// are handed in, so the same rules serve the phase and any tool that only
// reports what the phase would do.
#ifndef UNINSTALLER_PHASES_SHARED_COUNT_H
#define UNINSTALLER_PHASES_SHARED_COUNT_H

#include <stdint.h>

// The key of the use counts under HKEY_LOCAL_MACHINE; a value's name is the
// file's full path.
extern const char kSharedDllsKey[];

// How a count value read.
enum CountReading {
  CountRead = 1,         // a number: 4 bytes of a non-text type, or decimal REG_SZ text
  CountMissing = 0,      // no value: counts as 0
  CountUnreadable = -1,  // a value that holds no count
};

// Reads a value's data as a use count. type is the registry value type.
int readCountData(uint32_t type, const uint8_t* data, uint32_t size, uint32_t* count);

// What the phase does with one shared file.
enum SharedFileFate {
  SharedLowerCount = 1,  // other programs still use it: write count - 1
  SharedAsk = 2,         // unused and no answer settles it: ask the user
  SharedKeep = 3,        // unused but kept: write count 0
  SharedRemove = 4,      // unused: delete value, unregister, delete file
  SharedLeave = 5,       // the count cannot be read: touch nothing
  SharedNotAPath = 6,    // the line is no full path: touch nothing
};

// True when a Shared line is a full path: a drive letter, a colon and a
// backslash, or "\\server\share". Any other line would be looked for by
// the library search and against the current folder, and so reach files
// that are not the installation's: it names no file of its own.
bool isFullSharedPath(const char* path);

// The four answers to the question about an unused file.
enum SharedFileAnswer {
  SharedAnswerYes = 1,
  SharedAnswerNo = 2,
  SharedAnswerYesToAll = 3,
  SharedAnswerNoToAll = 4,
};

// The answers that settle later files, for one run of the phase.
struct SharedAnswers {
  bool yesToAll;
  bool noToAll;
};

int decideSharedFile(int reading, uint32_t count, const SharedAnswers& answers);

// Turns the question's result into SharedKeep or SharedRemove and remembers
// "Yes to all" and "No to all". A result that is none of the four answers
// (the question could not be shown) removes, as "Yes" does.
int applySharedAnswer(int answer, SharedAnswers& answers);

#endif
