#include "payload_files.h"

#include <stdio.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace setup_builder {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool byNameIgnoringCase(const FoundItem& a, const FoundItem& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      [](char x, char y) { return lower(x) < lower(y); });
}

#ifdef _WIN32
const char kSeparator = '\\';

void fillItem(const WIN32_FIND_DATAA& found, FoundItem* item) {
  item->name = found.cFileName;
  item->isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  item->size = static_cast<uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  item->attributes = found.dwFileAttributes &
                     (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                      FILE_ATTRIBUTE_ARCHIVE);
  item->lastWriteTime = static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                        found.ftLastWriteTime.dwLowDateTime;
}
#else
const char kSeparator = '/';

bool statItem(const std::string& path, const std::string& name, FoundItem* item) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  item->name = name;
  item->isFolder = S_ISDIR(info.st_mode);
  item->size = static_cast<uint64_t>(info.st_size);
  item->attributes = (info.st_mode & S_IWUSR) ? 0x20u : 0x21u;  // archive, read-only
  const uint64_t kSecondsFrom1601 = 11644473600ull;
  item->lastWriteTime = (static_cast<uint64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601) * 10000000ull +
                        static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
  return true;
}
#endif

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  const char last = folder[folder.size() - 1];
  if (last == '\\' || last == '/') return folder + name;
  return folder + kSeparator + name;
}

std::string systemRelativePath(const std::string& relative) {
  std::string path = relative;
  for (char& c : path)
    if (c == '\\') c = kSeparator;
  return path;
}

#ifdef _WIN32
bool listFolder(const std::string& folder, std::vector<FoundItem>* items) {
  items->clear();
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(joinPath(folder, "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    FoundItem item;
    fillItem(found, &item);
    items->push_back(item);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(items->begin(), items->end(), byNameIgnoringCase);
  return true;
}

bool findItem(const std::string& path, FoundItem* item) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(path.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  fillItem(found, item);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
#else
bool listFolder(const std::string& folder, std::vector<FoundItem>* items) {
  items->clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* found = readdir(dir)) {
    const std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    FoundItem item;
    if (statItem(joinPath(folder, name), name, &item)) items->push_back(item);
  }
  closedir(dir);
  std::sort(items->begin(), items->end(), byNameIgnoringCase);
  return true;
}

bool findItem(const std::string& path, FoundItem* item) {
  const size_t slash = path.rfind('/');
  return statItem(path, slash == std::string::npos ? path : path.substr(slash + 1), item);
}

bool replaceFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}
#endif

bool readWholeFile(const std::string& path, std::string* bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes->clear();
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, got);
  const bool good = ferror(file) == 0;
  fclose(file);
  return good;
}

bool writeWholeFile(const std::string& path, const std::string& head, const std::string& tail) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = fwrite(head.data(), 1, head.size(), file) == head.size() &&
                       fwrite(tail.data(), 1, tail.size(), file) == tail.size();
  const bool closed = fclose(file) == 0;
  if (written && closed) return true;
  remove(path.c_str());
  return false;
}

void removeFile(const std::string& path) { remove(path.c_str()); }

}  // namespace setup_builder
