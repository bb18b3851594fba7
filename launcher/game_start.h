// Where the game lies and how it is started, worked out from the launcher's
// own folder and the files in the game folder. No window is involved.
#ifndef LAUNCHER_GAME_START_H
#define LAUNCHER_GAME_START_H

#include "toolkit/text.h"

enum FolderResult {
  foldersDerived = 1,
  noParentFolder = -1,  // the launcher lies in a drive's root
};

// Splits a launcher folder that ends in a backslash ("d:\games\racer\sample\")
// into the mod folder's name ("sample") and the game folder before it
// ("d:\games\racer\"). On failure both outputs are unchanged.
int deriveGameFolders(const Text& launcherFolder, Text& modFolderName,
                      Text& gameFolder);

// Tests the game's executable candidates in the current folder, in their
// fixed order; the last one that exists as a file wins. Empty when none does.
Text chooseGameExecutable();

// "-mod:" + the mod folder's name + " -noautoplay", unquoted.
Text gameParameters(const Text& modFolderName);

#endif
