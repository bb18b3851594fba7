// What the writer and the reader share: checksums, the entry check, the
// memory source and the words for results.
#include <string.h>
#include <zlib.h>

#include "package.h"
#include "package_format.h"
#include "setup_script.h"

namespace setup {

const char* describePackageResult(int result) {
  switch (result) {
    case PackageOk: return "the package checks";
    case PackageNotFound: return "no package is appended to this file";
    case PackageDamaged: return "the package's table does not check (the file is damaged)";
    case PackageEntryDamaged: return "a file in the package does not check (the package is damaged)";
    case PackageReadFailed: return "the package could not be read";
    case PackageNoMemory: return "out of memory";
    case PackageSinkFailed: return "the extracted bytes could not be taken";
    case PackageTooLarge: return "the package would reach 4 GiB";
    case PackageBadEntry: return "an entry the package cannot hold";
    case PackageBufferTooSmall: return "the buffer is too small for the file";
    default: return "unknown package result";
  }
}

uint32_t packageCrc(uint32_t crc, const void* bytes, uint32_t size) {
  if (size == 0) return crc;
  return static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(bytes), size));
}

bool isValidEntry(const PackageEntry& entry) {
  if (entry.root < 0 || entry.root >= kFolderRootCount) return false;
  if (entry.method != MethodStored && entry.method != MethodZlib) return false;
  if (entry.method == MethodStored && entry.storedSize != entry.size) return false;
  if ((entry.attributes & ~kKeptAttributes) != 0) return false;
  if (entry.path.size() > kMaxPathLength || !isSafeRelativePath(entry.path)) return false;
  switch (entry.kind) {
    case EntryFile:
      return entry.root == FolderTarget && entry.flags == 0;
    case EntryFolder:
      return entry.root == FolderTarget && entry.flags == 0 && entry.size == 0 &&
             entry.method == MethodStored;
    case EntryShared:
      return (entry.flags & ~static_cast<unsigned>(EntryRegister)) == 0;
    case EntrySystemFile:
      return entry.flags == 0;
    default:
      return false;
  }
}

namespace {

bool readMemory(void* context, uint32_t offset, void* buffer, uint32_t count) {
  const MemoryBytes* memory = static_cast<const MemoryBytes*>(context);
  if (offset > memory->size || count > memory->size - offset) return false;
  if (count > 0) memcpy(buffer, memory->bytes + offset, count);
  return true;
}

}  // namespace

PackageSource memoryPackageSource(MemoryBytes* memory) {
  PackageSource source;
  source.context = memory;
  source.size = memory->size;
  source.read = readMemory;
  return source;
}

}  // namespace setup
