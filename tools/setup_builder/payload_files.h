// The few file-system calls the builder makes: listing a folder, reading
// and writing whole files, and putting a finished file in place. Windows
// calls when built for Windows, POSIX calls in a native build.
#ifndef TOOLS_SETUP_BUILDER_PAYLOAD_FILES_H
#define TOOLS_SETUP_BUILDER_PAYLOAD_FILES_H

#include <stdint.h>
#include <string>
#include <vector>

namespace setup_builder {

struct FoundItem {
  std::string name;
  bool isFolder = false;
  uint64_t size = 0;
  uint32_t attributes = 0;     // FILE_ATTRIBUTE_* bits (read-only, hidden, system, archive)
  uint64_t lastWriteTime = 0;  // FILETIME: 100 ns since 1601
};

// The items of `folder`, without "." and "..", ordered by name ignoring
// letter case. False when the folder cannot be listed.
bool listFolder(const std::string& folder, std::vector<FoundItem>* items);

// What `path` is: false when nothing is there.
bool findItem(const std::string& path, FoundItem* item);

// `folder` and `name` with the system's separator between them.
std::string joinPath(const std::string& folder, const std::string& name);

// A relative path of the script (backslashes) in the system's form.
std::string systemRelativePath(const std::string& relative);

bool readWholeFile(const std::string& path, std::string* bytes);

// Writes `head` and then `tail` to `path`; a partly written file is removed.
bool writeWholeFile(const std::string& path, const std::string& head, const std::string& tail);

// Moves `from` to `to`, replacing a file that is there.
bool replaceFile(const std::string& from, const std::string& to);

void removeFile(const std::string& path);

// Whether a size is more than the package's 32-bit fields can hold.
inline bool reaches4GiB(uint64_t size) { return size > 0xFFFFFFFFull; }

}  // namespace setup_builder

#endif
