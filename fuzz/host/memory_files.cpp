// File calls over the in-memory folder, for the native fuzz build. Misuse
// that Windows would let pass silently (an unknown handle, a read into no
// count) aborts, so that it shows as a finding.
#include "memory_files.h"
#include "windows.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// An open file holds its folded path, not a pointer, so each call finds the contents in the folder
// anew. The position may lie past the end of the file, and readSoFar counts what this one handle
// has read.
struct OpenFile {
  std::string key;
  uint64_t position;
  bool write;
  uint64_t readSoFar;
};

MemoryFolder folder;
std::map<uintptr_t, OpenFile> handles;
// Numbers only count up, and resetMemoryFolder leaves this one alone. A handle that was closed, or
// left over from before a reset, is therefore not found again and aborts in handleOf.
uintptr_t nextHandle = 0x5000;
DWORD lastError = 0;

OpenFile& handleOf(HANDLE file, const char* call) {
  auto found = handles.find(reinterpret_cast<uintptr_t>(file));
  if (found == handles.end()) {
    fprintf(stderr, "%s: not an open file handle (%p)\n", call, file);
    abort();
  }
  return found->second;
}

HANDLE failWith(DWORD error) {
  lastError = error;
  return INVALID_HANDLE_VALUE;
}

}  // namespace

MemoryFolder& memoryFolder() { return folder; }

void resetMemoryFolder() {
  folder = MemoryFolder();
  handles.clear();
  lastError = 0;
}

// Only ASCII a to z change, whatever the locale: "c:\a.txt" becomes "C:\A.TXT". A target that
// fills the folder must use folded keys, or the lookups here miss its files.
std::string foldPath(const std::string& path) {
  std::string folded = path;
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

size_t openMemoryHandles() { return handles.size(); }

DWORD GetLastError(void) { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                   HANDLE) {
  ++folder.calls;
  if (!path) abort();
  const std::string key = foldPath(path);
  // Counted before any check, so refused opens are included.
  ++folder.opened[key];
  auto found = folder.files.find(key);
  const bool write = (access & GENERIC_WRITE) != 0;
  if (found != folder.files.end()) {
    const MemoryFile& file = found->second;
    if (file.directory) return failWith(ERROR_ACCESS_DENIED);
    if (file.locked) return failWith(ERROR_SHARING_VIOLATION);
    if (write && file.readOnly) return failWith(ERROR_ACCESS_DENIED);
    // Another handle of ours that does not share with this one.
    for (const auto& open : handles) {
      // Two readers may coexist if the newcomer passes FILE_SHARE_READ. A writer on either side is
      // a sharing violation.
      if (open.second.key == key && (write || open.second.write || !(share & FILE_SHARE_READ))) {
        return failWith(ERROR_SHARING_VIOLATION);
      }
    }
  }
  if (disposition == OPEN_EXISTING) {
    if (found == folder.files.end()) return failWith(ERROR_FILE_NOT_FOUND);
  } else if (disposition == CREATE_ALWAYS) {
    if (!write) abort();
    // Indexing creates the file if it is absent. For an existing one only the bytes go; its
    // readLimit stays in force.
    folder.files[key].bytes.clear();
  } else {
    fprintf(stderr, "CreateFileA: disposition %u is not served\n", disposition);
    abort();
  }
  const uintptr_t handle = nextHandle++;
  handles[handle] = OpenFile{key, 0, write, 0};
  lastError = 0;
  return reinterpret_cast<HANDLE>(handle);
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  ++folder.calls;
  OpenFile& open = handleOf(file, "SetFilePointer");
  // The low half is taken as unsigned, or a negative distance would overwrite the high half with
  // ones. High -1 with low -16 gives -16. Without a high part, distance alone is sign-extended.
  const int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(*distanceHigh) << 32) |
                                                           static_cast<uint32_t>(distance))
                                    : distance;
  const int64_t size = static_cast<int64_t>(folder.files[open.key].bytes.size());
  int64_t base = method == FILE_BEGIN ? 0 : method == FILE_END ? size : static_cast<int64_t>(open.position);
  int64_t target = base + move;
  // A negative target leaves the position as it was. A target past the end is accepted: ReadFile
  // then yields nothing and WriteFile fills the gap.
  if (target < 0) {
    lastError = ERROR_NEGATIVE_SEEK;
    return INVALID_SET_FILE_POINTER;
  }
  open.position = static_cast<uint64_t>(target);
  if (distanceHigh) *distanceHigh = static_cast<LONG>(open.position >> 32);
  // A valid position of 0xFFFFFFFF returns the same value as a failure, so the cleared error is
  // what tells them apart.
  lastError = 0;
  return static_cast<DWORD>(open.position);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
  ++folder.calls;
  OpenFile& open = handleOf(file, "ReadFile");
  if (!read || (count && !buffer)) abort();
  const MemoryFile& stored = folder.files[open.key];
  uint64_t available = open.position < stored.bytes.size() ? stored.bytes.size() - open.position : 0;
  // The limit covers all reads through the handle. With readLimit 10 and a longer file, two reads
  // of 6 yield 6 and then 4, and later ones yield 0. The comparison keeps the subtraction from
  // wrapping.
  uint64_t allowed = stored.readLimit > open.readSoFar ? stored.readLimit - open.readSoFar : 0;
  uint64_t n = count;
  if (n > available) n = available;
  if (n > allowed) n = allowed;
  if (n) memcpy(buffer, stored.bytes.data() + open.position, n);
  open.position += n;
  open.readSoFar += n;
  *read = static_cast<DWORD>(n);
  // Reaching the end or the limit is still success; only the count shows it.
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
  ++folder.calls;
  OpenFile& open = handleOf(file, "WriteFile");
  if (!written || (count && !buffer) || !open.write) abort();
  std::string& bytes = folder.files[open.key].bytes;
  // std::string::replace throws when the position is past the end, so the gap is filled with NULs
  // first.
  if (bytes.size() < open.position) bytes.resize(open.position, '\0');
  // Overwrites what is there and grows as needed: 4 bytes at position 3 of a 5-byte file leave 7
  // bytes.
  bytes.replace(open.position, count, static_cast<const char*>(buffer), count);
  open.position += count;
  *written = count;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  ++folder.calls;
  // Called for its check alone: closing a handle twice aborts.
  handleOf(handle, "CloseHandle");
  handles.erase(reinterpret_cast<uintptr_t>(handle));
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path) {
  ++folder.calls;
  auto found = folder.files.find(foldPath(path));
  if (found == folder.files.end()) {
    lastError = ERROR_FILE_NOT_FOUND;
    return INVALID_FILE_ATTRIBUTES;
  }
  if (found->second.directory) return FILE_ATTRIBUTE_DIRECTORY;
  return found->second.readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetShortPathNameA(LPCSTR, LPSTR shortPath, DWORD size) {
  ++folder.calls;
  if (folder.shortPathFails) {
    lastError = ERROR_FILE_NOT_FOUND;
    return 0;
  }
  // As the system does: the name only when it fits, else the size it needs.
  const DWORD length = static_cast<DWORD>(folder.shortPath.size());
  // The needed size counts the NUL, the length returned on success does not. For a three-character
  // path, size 3 returns 4 and writes nothing, while size 4 writes the name and returns 3.
  if (length + 1 > size) return length + 1;
  memcpy(shortPath, folder.shortPath.c_str(), length + 1);
  return length;
}

BOOL MoveFileExA(LPCSTR, LPCSTR, DWORD) {
  fprintf(stderr, "MoveFileExA is reached only through the seam\n");
  abort();
}

UINT GetWindowsDirectoryA(LPSTR, UINT) {
  fprintf(stderr, "GetWindowsDirectoryA is reached only through the seam\n");
  abort();
}
