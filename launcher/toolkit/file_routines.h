// File-name and file-system routines of the toolkit. Relative names are
// resolved against the current folder at the moment of the call.
#ifndef LAUNCHER_TOOLKIT_FILE_ROUTINES_H
#define LAUNCHER_TOOLKIT_FILE_ROUTINES_H

#include "text.h"

// The folder part of a path: everything up to and including the last
// backslash or colon; empty when the path has neither.
Text extractFilePath(const Text& path);

// Lower-cases the ASCII letters A to Z; every other byte stays as it is, so
// text in any single-byte code page keeps its other characters.
Text lowerCase(const Text& text);

// True when the current folder was changed.
bool setCurrentDir(const Text& folder);

// True only for a file: a folder of that name does not count.
bool fileExists(const Text& name);

// True when the file was renamed. Fails when `newName` already exists, and
// then both names stay as they were.
bool renameFile(const Text& oldName, const Text& newName);

#endif
