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
  // A caller that checks whether the file is held yet opens it for a
  // moment itself; the open without sharing fails while it does, so it is
  // tried again for up to 5 s.
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_SHARING_VIOLATION;
  for (int attempt = 0; attempt < 250 && error == ERROR_SHARING_VIOLATION; ++attempt) {
    if (attempt > 0) Sleep(20);
    file = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "file_holder: cannot open %s, error %lu\n", argv[1], error);
    return 1;
  }
  printf("holding\n");
  fflush(stdout);
  Sleep(static_cast<DWORD>(atoi(argv[2])) * 1000);
  CloseHandle(file);
  return 0;
}
