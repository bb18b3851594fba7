/*
 * Predicts how deletes, folder removals and copies would end, without carrying them out. Paths
 * that earlier steps take away are kept as folded keys in PlannedFiles, and lookAt asks that set
 * before it asks the disk. The resulting PathLook settles the simple refusals; what remains is
 * tested by opening the path with the rights the real operation needs and closing it again.
 * Answers depend on what has been marked so far, so steps must be planned in the order of the run.
 */
#include "planned_files.h"

#include "core/byte_buffer.h"

namespace uninstall_plan {

namespace {

// Sharing everything keeps the test open from conflicting with access others already hold; a
// sharing violation then comes from a handle that does not share what is asked for here.
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens and closes at once; returns 0 or the error of the open.
DWORD tryOpen(const std::string& path, DWORD access, DWORD share, DWORD flags) {
  HANDLE handle = CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(handle);
  return 0;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Adds a backslash only where none is there: "C:\" and "*" give "C:\*". An empty folder gives the
// bare name.
std::string joinPath(const std::string& folder, const char* name) {
  std::string joined = folder;
  if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += '\\';
  return joined + name;
}

}  // namespace

std::string pathKey(const std::string& path) {
  char full[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // A result as large as the buffer or larger is the size needed, not a path, so the path is then
  // used as given. The loop below strips trailing backslashes but stops at three characters, which
  // keeps "C:\" whole.
  std::string key = length > 0 && length < sizeof full ? std::string(full, length) : path;
  while (key.size() > 3 && key.back() == '\\') key.pop_back();
  for (char& c : key) c = static_cast<char>(foldUpper(static_cast<uint8_t>(c)));
  return key;
}

bool PlannedFiles::isRemoved(const std::string& path) const {
  return removed.count(pathKey(path)) != 0;
}

void PlannedFiles::markRemoved(const std::string& path) { removed.insert(pathKey(path)); }

PathLook lookAt(const PlannedFiles& files, const std::string& path) {
  PathLook look = {};
  if (files.isRemoved(path)) {
    look.missingError = ERROR_FILE_NOT_FOUND;
    return look;
  }
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    look.missingError = GetLastError();
    return look;
  }
  look.exists = true;
  look.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  look.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return look;
}

DWORD predictFileDelete(const std::string& path, const PathLook& look, bool clearsReadOnly) {
  if (!look.exists) return look.missingError;
  if (look.isDirectory) return ERROR_ACCESS_DENIED;  // DeleteFileA refuses folders
  if (look.readOnly && !clearsReadOnly) return ERROR_ACCESS_DENIED;
  // A read-only file gets this far only when clearsReadOnly is set, and clearing the bit needs the
  // right to write attributes as well.
  DWORD access = DELETE | (look.readOnly ? FILE_WRITE_ATTRIBUTES : 0);
  return tryOpen(path, access, kShareAll, 0);
}

size_t remainingEntries(const PlannedFiles& files, const std::string& folder, size_t limit,
                        std::vector<std::string>& named) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(joinPath(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  size_t count = 0;
  do {
    const char* name = found.cFileName;
    // Without this skip an ordinary folder would never count as empty. In a do-while loop,
    // continue still runs the FindNextFileA condition, so the search moves on.
    if (lstrcmpA(name, ".") == 0 || lstrcmpA(name, "..") == 0) continue;
    if (files.isRemoved(joinPath(folder, name))) continue;
    // With a limit of 3 and five entries left, three are named and 5 is returned.
    if (named.size() < limit) named.push_back(name);
    ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

DWORD predictDirectoryRemove(const std::string& path, const PathLook& look, bool emptyByThen) {
  if (!look.exists) return look.missingError;
  if (!look.isDirectory) return ERROR_DIRECTORY;
  if (!emptyByThen) return ERROR_DIR_NOT_EMPTY;
  // CreateFileA opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
  return tryOpen(path, DELETE, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
}

DWORD predictCopy(const PlannedFiles& files, const std::string& source, const std::string& target) {
  PathLook from = lookAt(files, source);
  if (!from.exists) return from.missingError;
  DWORD error = tryOpen(source, GENERIC_READ, FILE_SHARE_READ, 0);
  if (error != 0) return error;
  PathLook to = lookAt(files, target);
  if (to.exists) {
    if (to.isDirectory) return ERROR_ACCESS_DENIED;
    // The copy replaces the target through a write open that shares
    // nothing, so any open handle on it makes the copy fail.
    return tryOpen(target, GENERIC_WRITE, 0, 0);
  }
  PathLook folder = lookAt(files, folderOf(target));
  return folder.exists && folder.isDirectory ? 0 : ERROR_PATH_NOT_FOUND;
}

}  // namespace uninstall_plan
