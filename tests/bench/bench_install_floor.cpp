// bench_install_floor copy|write FOLDER-LIST FILE-LIST
// The least work that puts the same files in place as a setup, to time the
// setup against: one CreateDirectoryA per listed folder, then per file
//   copy   its source in the uncompressed folder read whole, and one
//          CreateFileA/WriteFile/CloseHandle for the copy;
//   write  only the CreateFileA/WriteFile/CloseHandle, of the first
//          source's bytes (the files are alike in size).
// FOLDER-LIST holds one full path a line, FILE-LIST "SOURCE|TARGET" a line
// (CR LF). Prints how many items failed.
#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace {

// The whole file in one heap block with a NUL after it, or null.
char* readWholeFile(const char* path, DWORD* size) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  *size = GetFileSize(file, nullptr);
  char* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, *size + 1));
  DWORD got = 0;
  if (text && (!ReadFile(file, text, *size, &got, nullptr) || got != *size)) {
    HeapFree(GetProcessHeap(), 0, text);
    text = nullptr;
  }
  CloseHandle(file);
  if (text) text[*size] = 0;
  return text;
}

DWORD readInto(const char* source, char* buffer, DWORD capacity, bool* ok) {
  HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  *ok = in != INVALID_HANDLE_VALUE;
  if (!*ok) return 0;
  DWORD got = 0;
  *ok = ReadFile(in, buffer, capacity, &got, nullptr) != 0;
  CloseHandle(in);
  return got;
}

bool writeFile(const char* target, const char* buffer, DWORD got) {
  HANDLE out = CreateFileA(target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(out, buffer, got, &written, nullptr) && written == got;
  return CloseHandle(out) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (strcmp(argv[1], "copy") != 0 && strcmp(argv[1], "write") != 0)) {
    fputs("usage: bench_install_floor copy|write FOLDER-LIST FILE-LIST\n", stderr);
    return 2;
  }
  const bool copy = strcmp(argv[1], "copy") == 0;
  DWORD size = 0;
  char* folders = readWholeFile(argv[2], &size);
  char* files = readWholeFile(argv[3], &size);
  if (!folders || !files) {
    fputs("bench_install_floor: cannot read the lists\n", stderr);
    return 3;
  }
  static char buffer[1 << 20];
  int failures = 0;
  DWORD got = 0;
  bool first = true;
  for (char* line = folders; *line;) {
    char* end = strstr(line, "\r\n");
    if (end) *end = 0;
    if (*line && !CreateDirectoryA(line, nullptr)) ++failures;
    if (!end) break;
    line = end + 2;
  }
  for (char* line = files; *line;) {
    char* end = strstr(line, "\r\n");
    if (end) *end = 0;
    char* bar = strchr(line, '|');
    if (bar) {
      *bar = 0;
      bool read = true;
      if (copy || first) got = readInto(line, buffer, sizeof buffer, &read);
      first = false;
      if (!read || !writeFile(bar + 1, buffer, got)) ++failures;
    }
    if (!end) break;
    line = end + 2;
  }
  printf("failed: %d\n", failures);
  return failures ? 1 : 0;
}
