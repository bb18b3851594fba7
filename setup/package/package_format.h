// The package's byte layout, shared by its writer and its reader
// (package.h describes it as a whole).
#ifndef SETUP_PACKAGE_PACKAGE_FORMAT_H
#define SETUP_PACKAGE_PACKAGE_FORMAT_H

#include <stdint.h>
#include <string>

namespace setup {

const char kHeaderMagic[8] = {'V', 'L', 'T', 'S', 'E', 'T', 'U', 'P'};
const char kTrailerMagic[8] = {'V', 'L', 'T', 'P', 'K', 'E', 'N', 'D'};
const uint32_t kFormatVersion = 1;

// Header: magic, version, script size, entry count, table size, data size,
// a reserved 0.
const uint32_t kHeaderSize = 32;
const uint32_t kHeaderVersion = 8;
const uint32_t kHeaderScriptSize = 12;
const uint32_t kHeaderEntryCount = 16;
const uint32_t kHeaderTableSize = 20;
const uint32_t kHeaderDataSize = 24;
const uint32_t kHeaderReserved = 28;

// Table record: the fixed part, then the path's bytes.
const uint32_t kRecordKind = 0;        // 1 byte each: kind, root, flags, method
const uint32_t kRecordRoot = 1;
const uint32_t kRecordFlags = 2;
const uint32_t kRecordMethod = 3;
const uint32_t kRecordAttributes = 4;
const uint32_t kRecordTimeLow = 8;
const uint32_t kRecordTimeHigh = 12;
const uint32_t kRecordSize = 16;
const uint32_t kRecordCrc = 20;
const uint32_t kRecordStoredSize = 24;
const uint32_t kRecordStoredCrc = 28;
const uint32_t kRecordPathLength = 32;
const uint32_t kRecordFixedSize = 36;

// Trailer, the last bytes of the file: package size, table CRC, magic.
const uint32_t kTrailerSize = 16;
const uint32_t kTrailerPackageSize = 0;
const uint32_t kTrailerTableCrc = 4;
const uint32_t kTrailerMagicAt = 8;

// Paths are kept below the system's 260-byte limit with room for the folder.
const uint32_t kMaxPathLength = 1024;

inline void putLe32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline uint32_t getLe32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Whether an entry's description is one a package may hold: known kind,
// root, flags and method, a safe path, no bytes for a folder, the stored
// size of a stored entry equal to its size.
bool isValidEntry(const struct PackageEntry& entry);

}  // namespace setup

#endif
