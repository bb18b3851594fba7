// The folder page's check of the folder a player chose: whether the mod
// can go there. Portable: the facts about the machine (free space, the
// game's folder) are found by the caller and handed in.
#ifndef SETUP_WIZARD_FOLDER_CHECK_H
#define SETUP_WIZARD_FOLDER_CHECK_H

#include <stdint.h>

#include <string>

namespace setup_wizard {

struct FolderFacts {
  std::string folder;      // as typed, trailing backslashes allowed
  std::string gameFolder;  // full path: the mod's folder must lie directly
                           // inside it; empty when the script demands nothing
  uint64_t neededBytes = 0;
  bool freeKnown = false;  // false: the free space could not be found
  uint64_t freeBytes = 0;
  size_t longestPathBelow = 0;  // of the paths the setup writes below the folder
};

enum FolderVerdict {
  FolderOk = 1,
  FolderNotFullPath = -1,  // no drive and backslash or share; a drive's root; a
                           // name the system refuses; a "." or ".." part
  FolderTooLong = -2,      // a file below it would pass the system's path limit
  FolderOutsideGame = -3,  // not directly inside the game's folder
  FolderNoRoom = -4,       // the drive has less free space than the mod needs
};

// The folder as the setup uses it: trailing backslashes dropped.
std::string cleanFolder(const std::string& folder);

// The checks in the order of the verdicts.
int checkFolder(const FolderFacts& facts);

// The drive of a full path, such as "C:" or "\\server\share"; empty for a
// path that is no full path.
std::string driveOf(const std::string& folder);

// The folder a pick in the folder picker gives: the picked folder with the
// mod's own folder name (the last part of `current`) below it, unless the
// picked folder already ends in that name.
std::string pickedFolder(const std::string& picked, const std::string& current);

}  // namespace setup_wizard

#endif
