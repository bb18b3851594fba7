// bench_floor MODE FILE-LIST DIRECTORY-LIST
// The least work that removes the same items as the uninstaller, to time
// it against. The lists hold one full path a line (CR LF); either may be
// "-" for none. MODE:
//   bare    one call per item: DeleteFileA per file, RemoveDirectoryA per
//           directory;
//   listed  per item the calls of the plain algorithm: the attributes read
//           and written back without the read-only bit, then the delete.
// Prints how many items could not be removed.
#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace {

// The whole file in one heap block with a NUL after it, or null.
char* readWholeFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size = GetFileSize(file, nullptr);
  char* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size + 1));
  DWORD got = 0;
  if (text && (!ReadFile(file, text, size, &got, nullptr) || got != size)) {
    HeapFree(GetProcessHeap(), 0, text);
    text = nullptr;
  }
  CloseHandle(file);
  if (text) text[size] = 0;
  return text;
}

typedef BOOL(WINAPI* RemoveCall)(LPCSTR);

// Removes every listed item; returns how many remain.
int removeAll(char* text, RemoveCall remove, bool listedCalls) {
  int failures = 0;
  char* line = text;
  while (*line) {
    char* end = strstr(line, "\r\n");
    if (end) *end = 0;
    if (*line) {
      if (listedCalls) {
        DWORD attributes = GetFileAttributesA(line);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
          SetFileAttributesA(line, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        }
      }
      if (!remove(line)) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) ++failures;
      }
    }
    if (!end) break;
    line = end + 2;
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (strcmp(argv[1], "bare") != 0 && strcmp(argv[1], "listed") != 0)) {
    fputs("usage: bench_floor bare|listed FILE-LIST DIRECTORY-LIST\n", stderr);
    return 2;
  }
  bool listedCalls = strcmp(argv[1], "listed") == 0;
  int failures = 0;
  for (int i = 2; i <= 3; ++i) {
    if (strcmp(argv[i], "-") == 0) continue;
    char* text = readWholeFile(argv[i]);
    if (!text) {
      fprintf(stderr, "bench_floor: cannot read %s\n", argv[i]);
      return 3;
    }
    failures += removeAll(text, i == 2 ? DeleteFileA : RemoveDirectoryA, listedCalls);
    HeapFree(GetProcessHeap(), 0, text);
  }
  printf("not removed: %d\n", failures);
  return 1;
}
