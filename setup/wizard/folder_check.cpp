#include "wizard/folder_check.h"

#include "setup_script.h"

namespace setup_wizard {

namespace {

// The system's limit for a full path, its closing NUL included.
const size_t kPathLimit = 260;

char upperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperLetter(a[i]) != upperLetter(b[i])) return false;
  return true;
}

std::string parentOf(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string lastPartOf(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string cleanFolder(const std::string& folder) {
  std::string clean = folder;
  while (!clean.empty() && clean.back() == '\\') clean.pop_back();
  return clean;
}

std::string driveOf(const std::string& folder) {
  if (folder.size() >= 3 && upperLetter(folder[0]) >= 'A' && upperLetter(folder[0]) <= 'Z' &&
      folder[1] == ':' && folder[2] == '\\')
    return folder.substr(0, 2);
  if (folder.size() < 3 || folder[0] != '\\' || folder[1] != '\\') return std::string();
  size_t server = folder.find('\\', 2);
  if (server == std::string::npos || server == 2) return std::string();
  size_t share = folder.find('\\', server + 1);
  if (share == server + 1) return std::string();
  return share == std::string::npos ? folder : folder.substr(0, share);
}

int checkFolder(const FolderFacts& facts) {
  const std::string folder = cleanFolder(facts.folder);
  const std::string drive = driveOf(folder + "\\");
  // What follows the drive must be a path of names that stays where it is.
  if (drive.empty() || folder.size() <= drive.size() + 1 ||
      !setup::isSafeRelativePath(folder.substr(drive.size() + 1)))
    return FolderNotFullPath;
  if (folder.size() + 1 + facts.longestPathBelow >= kPathLimit) return FolderTooLong;
  if (!facts.gameFolder.empty() && !sameText(parentOf(folder), cleanFolder(facts.gameFolder)))
    return FolderOutsideGame;
  if (facts.freeKnown && facts.freeBytes < facts.neededBytes) return FolderNoRoom;
  return FolderOk;
}

std::string pickedFolder(const std::string& picked, const std::string& current) {
  const std::string base = cleanFolder(picked);
  const std::string name = lastPartOf(cleanFolder(current));
  if (name.empty() || base.empty() || sameText(lastPartOf(base), name)) return base;
  return base + "\\" + name;
}

}  // namespace setup_wizard
