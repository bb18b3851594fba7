// Holds a file open without sharing, so that nobody can delete it:
//   file_holder PATH SECONDS
// Prints "holding" once the file is open and ends after SECONDS.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: file_holder PATH SECONDS\n");
    return 2;
  }
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "file_holder: cannot open %s, error %lu\n", argv[1], GetLastError());
    return 1;
  }
  printf("holding\n");
  fflush(stdout);
  Sleep(static_cast<DWORD>(atoi(argv[2])) * 1000);
  CloseHandle(file);
  return 0;
}
