// Loading system libraries from the system folder only.
//
// A library named without a path is looked for first in the program's own
// folder. The programs lie in folders their users can usually write to (a
// mod's folder, a download folder), and the uninstaller may run elevated,
// so a library planted there under a system library's name (version.dll,
// which is not on the system's known-libraries list, is the plain case)
// would run inside them. A program that uses this unit:
//
//   - calls restrictLibrarySearch() first in its entry, before anything has
//     loaded a library that is not imported at start-up;
//   - delay-loads the system libraries it calls (cmake/delay_imports.cmake),
//     since the loader resolves start-up imports before the entry runs;
//   - gets, by linking this unit, a delay-load hook that loads each of them
//     through loadSystemLibrary;
//   - calls loadWindowLibraries() before its first window.
//
// Only kernel32 is used, and the newer calls are looked up at run time, so
// the unit runs on every system the programs serve.
#ifndef UNINSTALLER_CORE_SYSTEM_LIBRARIES_H
#define UNINSTALLER_CORE_SYSTEM_LIBRARIES_H

#include <windows.h>

// What restrictLibrarySearch could set (bits of its result).
enum LibrarySearchRestriction {
  SearchSystemFolderOnly = 1,  // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)
  SearchWithoutCurrentFolder = 2,  // SetDllDirectoryA("")
};

// Makes libraries named without a path (and the dependencies of every
// library) come from the system folder, and takes the current folder out
// of the search, where kernel32 has the calls for it: Windows 8 and later,
// and Windows 7 and Vista with the update that added them, for the first;
// XP SP1 and later for the second. Returns the bits of what was set; 0 on
// older systems, which keep their search order.
unsigned restrictLibrarySearch();

// Loads the system library `name` (a bare file name such as "version.dll")
// from the system folder by its full path; its own dependencies are looked
// for in that folder first. Null when the path does not fit in MAX_PATH,
// the name holds a path, or the library cannot be loaded there.
HMODULE loadSystemLibrary(const char* name);

// Loads, from the system folder, the libraries that the system's own
// windowing code loads by name when a program makes its first window: ole32,
// which Wine's input-method code and shell load by name and look for in the
// program's folder first (Windows keeps ole32 among its known libraries). A
// library already loaded is the one a later load by name gets. True when
// every one of them is loaded.
bool loadWindowLibraries();

// Loads the library at the full path `path`, with its own dependencies
// looked for in its folder first rather than in the program's.
HMODULE loadLibraryAt(const char* path);

#endif
