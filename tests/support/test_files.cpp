/*
 * Turns build and temporary paths into Windows paths, and makes, copies, reads and removes what
 * tests put there. Failures come back as return values, with the reason left in GetLastError or in
 * TestFolder's error. TestFolder builds on the rest: its constructor and destructor both go
 * through removeTree, whose guard on short paths stands before the recursive deletion.
 */
#include "test_files.h"

#include <windows.h>

#include <vector>

namespace test_files {

std::string windowsPath(const std::string& linuxPath) {
  std::string out = "Z:" + linuxPath;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

std::string testProgramPath(const std::string& name) {
  return windowsPath(TEST_PROGRAM_DIR) + "\\" + name;
}

std::string programPath(const std::string& name) {
  return windowsPath(PROGRAM_DIR) + "\\" + name;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// Deletes without checking how deep the path lies, so callers outside the recursion come through
// removeTree. A path that is not there counts as removed.
bool removeBelowGuard(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // DeleteFileA refuses a read-only file, so the attribute goes first.
  SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      // The result can be ignored: a child that stays makes RemoveDirectoryA below fail, and that
      // failure travels up.
      if (name != "." && name != "..") removeBelowGuard(path + "\\" + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return RemoveDirectoryA(path.c_str()) != 0;
}

}  // namespace

bool removeTree(const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  // "Z:\a\b" at least: never a drive or a folder right below it.
  size_t separators = 0;
  for (char c : trimmed) separators += c == '\\';
  // "Z:\a\" is trimmed to "Z:\a", which has one separator and is refused; "Z:\a\b" has six
  // characters and two separators and passes.
  if (trimmed.size() < 6 || trimmed[1] != ':' || separators < 2) return false;
  return removeBelowGuard(trimmed);
}

bool copyTree(const std::string& from, const std::string& to) {
  // The result is not checked, because a target folder that already exists is fine.
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  DWORD error = 0;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    std::string source = from + "\\" + name, target = to + "\\" + name;
    // FALSE lets CopyFileA replace an existing target file. One failed entry does not stop the
    // loop.
    bool copied = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY
                      ? copyTree(source, target)
                      : CopyFileA(source.c_str(), target.c_str(), FALSE) != 0;
    if (!copied) {
      ok = false;
      error = GetLastError();
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // FindNextFileA and FindClose can change the last error, so the saved one is put back last; an
  // outer copyTree reads it from here.
  SetLastError(error);
  return ok;
}

bool writeTextFile(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // Empty text skips WriteFile, and written stays 0, which equals the size.
  BOOL wrote = text.empty() ||
               WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  BOOL closed = CloseHandle(file);
  return wrote && closed && written == text.size();
}

bool readTextFile(const std::string& path, std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string content;
  char chunk[4096];
  DWORD got = 0;
  bool ok = true;
  // A successful read of 0 bytes is the end of the file. A failed read ends the loop too, but
  // leaves ok false and the caller's text untouched.
  while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) {
    content.append(chunk, got);
  }
  CloseHandle(file);
  if (ok) text.swap(content);
  return ok;
}

std::string contentOf(const std::string& path) {
  std::string text;
  return readTextFile(path, text) ? text : "<unreadable>";
}

TestFolder::TestFolder(const std::string& name) {
  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  path = temp;
  std::string rest = name;
  for (char& c : rest) {
    if (c == '/') c = '_';
  }
  // Each part in turn: the folders above may be missing.
  for (size_t from = 0; from <= rest.size();) {
    size_t end = rest.find('\\', from);
    if (end == std::string::npos) end = rest.size();
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += rest.substr(from, end - from);
    from = end + 1;
    // For "a\b" this creates "a" only: after "b", from is 4 and the size 3. The last folder is
    // left for the lines below, which clear it first.
    if (from <= rest.size()) CreateDirectoryA(path.c_str(), nullptr);
  }
  removeTree(path);
  // Leftovers that could not be removed make this fail as well, so made() also vouches for an
  // empty start.
  if (!CreateDirectoryA(path.c_str(), nullptr)) error = GetLastError();
}

TestFolder::~TestFolder() { removeTree(path); }

}  // namespace test_files
