// The self-deletion step over its seam, with an in-memory Windows folder:
// the reported Windows folder, the short path, the deferred-delete answer
// and wininit.ini's state (missing, empty, whole, held open, read short,
// write-protected) come from the input. The step must touch no file when the
// deferred delete succeeds, nor when the Windows folder or the short path
// comes back empty (or too long), no file other than wininit.ini in that
// folder otherwise, leave a file it cannot read whole as it was, write the
// edit of what it read, and close every handle it opened.
#include "fuzz_check.h"
#include "memory_files.h"
#include "phases/self_deletion.h"
#include "phases/wininit_edit.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string.h>

#include <string>

namespace {

bool deferredDeleteWorks = false;
std::string windowsFolder;

BOOL WINAPI seamMoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags) {
  FUZZ_CHECK(existing && !newName && flags == MOVEFILE_DELAY_UNTIL_REBOOT, "MoveFileExA arguments");
  return deferredDeleteWorks;
}

UINT WINAPI seamGetWindowsDirectory(LPSTR buffer, UINT size) {
  const UINT length = static_cast<UINT>(windowsFolder.size());
  if (length + 1 > size) return length + 1;
  memcpy(buffer, windowsFolder.c_str(), length + 1);
  return length;
}

// Where the step must look: the folder, a backslash unless it ends in one,
// the name; empty when there is no folder or the whole does not fit in
// MAX_PATH.
std::string expectedWininitPath() {
  if (windowsFolder.empty()) return std::string();
  std::string path = windowsFolder;
  if (path.back() != '\\') path += '\\';
  path += "wininit.ini";
  return path.size() + 1 > MAX_PATH ? std::string() : path;
}

std::string text(FuzzedDataProvider& in, size_t most) {
  std::string s = in.ConsumeRandomLengthString(most);
  for (char& c : s) {
    if (c == '\0' || c == '\r' || c == '\n') c = '_';
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  FuzzedDataProvider in(input, size);
  resetMemoryFolder();
  MemoryFolder& folder = memoryFolder();
  deferredDeleteWorks = in.ConsumeBool();
  const int fileState = in.ConsumeIntegralInRange<int>(0, 5);  // missing, present, held, short, protected, folder
  folder.shortPathFails = in.ConsumeBool();
  windowsFolder = in.ConsumeBool() ? "C:\\WINDOWS" : text(in, 300);
  folder.shortPath = in.ConsumeBool() ? "C:\\PROGRA~1\\VELTRA\\UNINST~1.EXE" : text(in, 300);
  const std::string ownPath = "C:\\Program Files\\Veltra\\uninstaller.exe";
  const std::string before = in.ConsumeRemainingBytesAsString();

  const std::string wininitPath = expectedWininitPath();
  const std::string key = foldPath(wininitPath);
  folder.files[foldPath(windowsFolder)].directory = true;
  folder.files[foldPath(ownPath)].bytes = "MZ";
  if (fileState != 0) {
    MemoryFile& file = folder.files[key];
    file.bytes = before;
    file.locked = fileState == 2;
    if (fileState == 3) file.readLimit = static_cast<uint32_t>(before.size() / 2);
    file.readOnly = fileState == 4;
    file.directory = file.directory || fileState == 5;
  }
  const std::map<std::string, MemoryFile> filesBefore = folder.files;

  const SelfDeletionSeam seam = {seamMoveFileEx, seamGetWindowsDirectory, GetShortPathNameA};
  const bool taken = scheduleSelfDeletion(ownPath.c_str(), seam);

  FUZZ_CHECK(openMemoryHandles() == 0, "%zu file handles left open", openMemoryHandles());
  FUZZ_CHECK(taken == deferredDeleteWorks, "the step says the deferred delete was %staken", taken ? "" : "not ");
  if (deferredDeleteWorks) {
    FUZZ_CHECK(folder.calls == 0, "wininit.ini touched although the deferred delete worked");
    return 0;
  }
  const std::string shortPath =
      folder.shortPathFails || folder.shortPath.size() + 1 > MAX_PATH ? std::string() : folder.shortPath;
  if (wininitPath.empty() || shortPath.empty()) {
    FUZZ_CHECK(folder.opened.empty() && folder.files.size() == filesBefore.size(),
               "a file was opened or made without a Windows folder or a short path");
    return 0;
  }
  for (const auto& entry : folder.opened) {
    FUZZ_CHECK(entry.first == key, "a file other than wininit.ini was opened: %s", entry.first.c_str());
  }
  for (const auto& entry : filesBefore) {
    if (entry.first == key) continue;
    const auto now = folder.files.find(entry.first);
    FUZZ_CHECK(now != folder.files.end() && now->second.bytes == entry.second.bytes, "%s changed",
               entry.first.c_str());
  }

  const auto now = folder.files.find(key);
  const bool existed = filesBefore.count(key) != 0;
  const MemoryFile* old = existed ? &filesBefore.at(key) : nullptr;
  std::string expected;
  bool written = true;
  if (old && (old->directory || old->locked || old->readOnly || old->readLimit < old->bytes.size())) {
    written = false;  // held, read short, protected, or no file at all
  } else if (!old || old->bytes.empty()) {
    expected = "[Rename]\r\nNUL=" + shortPath;
  } else {
    ByteBuffer edited;
    edited.assignBytes(reinterpret_cast<const uint8_t*>(old->bytes.data()), static_cast<uint32_t>(old->bytes.size()));
    addWininitDeletion(edited, WininitWhole, shortPath.c_str());
    expected.assign(reinterpret_cast<const char*>(edited.data), edited.length);
  }
  if (written) {
    FUZZ_CHECK(now != folder.files.end() && now->second.bytes == expected, "wininit.ini holds something else");
  } else if (old) {
    FUZZ_CHECK(now != folder.files.end() && now->second.bytes == old->bytes && now->second.directory == old->directory,
               "a wininit.ini that could not be read whole was changed");
  }
  return 0;
}
