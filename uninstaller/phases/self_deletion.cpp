#include "phases/self_deletion.h"

#include "core/byte_buffer.h"
#include "phases/wininit_edit.h"

#include <string.h>

const SelfDeletionSeam systemSelfDeletion = {MoveFileExA, GetWindowsDirectoryA};

namespace {

void wininitPathOf(const SelfDeletionSeam& seam, char (&path)[MAX_PATH]) {
  memset(path, 0, sizeof path);
  seam.getWindowsDirectory(path, MAX_PATH);
  size_t length = strlen(path);
  const char name[] = "wininit.ini";
  if (length > 0 && path[length - 1] != '\\' && length + 1 < MAX_PATH) path[length++] = '\\';
  if (length + sizeof name <= MAX_PATH) memcpy(path + length, name, sizeof name);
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

void scheduleSelfDeletion(const char* ownPath, const SelfDeletionSeam& seam) {
  if (seam.moveFileEx(ownPath, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return;

  char wininitPath[MAX_PATH];
  wininitPathOf(seam, wininitPath);
  char shortOwnPath[MAX_PATH];
  memset(shortOwnPath, 0, sizeof shortOwnPath);
  if (GetShortPathNameA(ownPath, shortOwnPath, MAX_PATH) >= MAX_PATH) shortOwnPath[0] = 0;

  ByteBuffer content;
  int state = contentState(content.loadFile(wininitPath, 0, 0), wininitPath);
  if (addWininitDeletion(content, state, shortOwnPath) == WininitWrite) {
    content.saveFile(wininitPath);
  }
  content.release();
}
