#include "phases/self_deletion.h"

#include "core/byte_buffer.h"
#include "phases/wininit_edit.h"

#include <string.h>

const SelfDeletionSeam systemSelfDeletion = {MoveFileExA, GetWindowsDirectoryA, GetShortPathNameA};

namespace {

// False when there is no Windows folder to put the file in: a bare
// "wininit.ini" would land in the current folder.
bool wininitPathOf(const SelfDeletionSeam& seam, char (&path)[MAX_PATH]) {
  memset(path, 0, sizeof path);
  UINT reported = seam.getWindowsDirectory(path, MAX_PATH);
  size_t length = strlen(path);
  if (reported == 0 || reported >= MAX_PATH || length == 0) return false;
  const char name[] = "wininit.ini";
  if (path[length - 1] != '\\') {
    if (length + 1 >= MAX_PATH) return false;
    path[length++] = '\\';
  }
  if (length + sizeof name > MAX_PATH) return false;
  memcpy(path + length, name, sizeof name);
  return true;
}

// A file that exists but cannot be opened (held open by another program,
// say) is not absent: replacing it would drop its lines.
int contentState(int loadResult, const char* path) {
  if (loadResult == FileDone) return WininitWhole;
  if (loadResult == FileNothingToRead) return WininitAbsent;
  if (loadResult == FileCannotOpen && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    return WininitAbsent;
  }
  return WininitPartial;
}

}  // namespace

bool scheduleSelfDeletion(const char* ownPath, const SelfDeletionSeam& seam) {
  if (seam.moveFileEx(ownPath, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return true;

  char wininitPath[MAX_PATH];
  if (!wininitPathOf(seam, wininitPath)) return false;
  char shortOwnPath[MAX_PATH];
  memset(shortOwnPath, 0, sizeof shortOwnPath);
  DWORD shortLength = seam.getShortPathName(ownPath, shortOwnPath, MAX_PATH);
  // "NUL=" alone would ask for nothing.
  if (shortLength == 0 || shortLength >= MAX_PATH || shortOwnPath[0] == 0) return false;

  ByteBuffer content;
  int state = contentState(content.loadFile(wininitPath, 0, 0), wininitPath);
  if (addWininitDeletion(content, state, shortOwnPath) == WininitWrite) {
    content.saveFile(wininitPath);
  }
  content.release();
  return false;
}
