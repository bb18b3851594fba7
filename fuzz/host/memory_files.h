// The in-memory folder behind the host's file calls. A fuzz target fills it,
// runs the code, and looks at what became of it. Paths are compared as the
// system compares them, ignoring case.
#ifndef FUZZ_HOST_MEMORY_FILES_H
#define FUZZ_HOST_MEMORY_FILES_H

#include <stdint.h>

#include <map>
#include <string>

struct MemoryFile {
  std::string bytes;
  bool directory = false;
  bool locked = false;       // held open by another program: no open succeeds
  bool readOnly = false;     // opens for reading only
  uint32_t readLimit = UINT32_MAX;  // a read never yields more in total
};

struct MemoryFolder {
  std::map<std::string, MemoryFile> files;  // keyed by folded path
  std::string shortPath;      // what GetShortPathNameA gives for any path
  bool shortPathFails = false;
  uint64_t calls = 0;      // file calls made
  std::map<std::string, int> opened;  // folded path -> opens
};

MemoryFolder& memoryFolder();
void resetMemoryFolder();
std::string foldPath(const std::string& path);
// Handles still open; a target checks that none is left.
size_t openMemoryHandles();

#endif
