// The package appended to the setup program: the script text and every
// file to install, each compressed with zlib and checked by CRC-32. Portable
// code with no system calls (it also builds natively for fuzzing); nothing
// throws.
//
// Layout (little-endian numbers; offsets from the package's first byte):
//   header   "VLTSETUP", version, script size, entry count, table size,
//            data size (7 fields, 32 bytes)
//   script   the setup script's text, as the builder was given it
//   table    one record per entry: kind, root, flags, method, attributes,
//            last-write time, plain size and CRC, stored size and CRC,
//            path length, path
//   data     each entry's stored bytes, in table order, without gaps
//   trailer  the package's size (header to data end), the CRC-32 of
//            header, script and table, and "VLTPKEND" (16 bytes, the last
//            of the file)
// The trailer finds the package from the end of the file, whatever
// precedes it (the setup program's own executable).
//
// The reader trusts no number: every size, count and length is compared
// with what is left before it is used, so that nothing wraps, and any one
// changed byte of the package (trailer included) is refused, by the table
// check when opening or by the entry checks in verifyPackage.
#ifndef SETUP_PACKAGE_PACKAGE_H
#define SETUP_PACKAGE_PACKAGE_H

#include <stdint.h>
#include <string>
#include <vector>

namespace setup {

// What an entry is; the numbers are stored in packages.
enum EntryKind {
  EntryFile = 1,        // a file of the Files section
  EntryFolder = 2,      // a folder of the Files section, made even when empty
  EntryShared = 3,      // a shared file (Shared section)
  EntrySystemFile = 4,  // a replaced system file (Replace section)
};

enum EntryFlags {
  EntryRegister = 1,  // a shared file to register with DllRegisterServer
};

// How the bytes are stored.
enum EntryMethod {
  MethodStored = 0,   // as they are
  MethodZlib = 8,     // one zlib stream
};

// File attributes kept from the payload (the system's FILE_ATTRIBUTE_* bits).
const uint32_t kAttributeReadOnly = 0x01;
const uint32_t kAttributeHidden = 0x02;
const uint32_t kAttributeSystem = 0x04;
const uint32_t kAttributeArchive = 0x20;
const uint32_t kKeptAttributes = 0x27;

struct PackageEntry {
  int kind = EntryFile;
  int root = 0;               // a FolderRoot (setup_script.h)
  unsigned flags = 0;         // EntryFlags
  int method = MethodZlib;
  std::string path;           // relative to the root's folder, backslashes; for a
                              // file, its folder part and name
  uint32_t attributes = 0;    // kKeptAttributes bits only
  uint64_t lastWriteTime = 0; // FILETIME (100 ns since 1601), 0: unknown
  uint32_t size = 0;          // plain bytes
  uint32_t crc = 0;           // CRC-32 of the plain bytes
  uint32_t storedSize = 0;    // bytes in the data area
  uint32_t storedCrc = 0;     // CRC-32 of the stored bytes
  uint32_t dataOffset = 0;    // of the stored bytes, from the data area's start
};

// Results of the writer and the reader.
enum PackageResult {
  PackageOk = 1,
  PackageNotFound = -1,      // no trailer: not a setup with a package
  PackageDamaged = -2,       // the trailer, header or table does not check
  PackageEntryDamaged = -3,  // an entry's stored bytes or plain bytes do not check
  PackageReadFailed = -4,    // the source could not give the bytes
  PackageNoMemory = -5,
  PackageSinkFailed = -6,    // the caller's sink stopped the extraction
  PackageTooLarge = -7,      // writer: the package would reach 4 GiB
  PackageBadEntry = -8,      // writer: an entry that cannot be stored (path, kind)
  PackageBufferTooSmall = -9,
};

// One sentence on a result, such as "an entry's bytes do not check".
const char* describePackageResult(int result);

// ---- Writing (the builder) ----

struct PackageWriter {
  std::string scriptText;
  std::vector<PackageEntry> entries;
  std::string data;  // the stored bytes of the entries added so far
};

// Starts a package that carries `scriptText`.
void beginPackage(PackageWriter* writer, const std::string& scriptText);

// Compresses `bytes` (stored as they are when zlib does not make them
// smaller) and adds the entry. `entry` gives kind, root, flags, path,
// attributes and lastWriteTime; the rest is filled in. A folder entry takes
// no bytes. Returns PackageOk, PackageBadEntry (a path that leaves its
// folder, an unknown kind or root, bytes for a folder), PackageTooLarge or
// PackageNoMemory; on failure the writer is as before.
int addPackageEntry(PackageWriter* writer, const PackageEntry& entry, const void* bytes,
                    uint32_t size);

// The bytes to append to the setup program: header, script, table, data
// and trailer. Returns PackageOk or PackageTooLarge.
int finishPackage(const PackageWriter& writer, std::string* appended);

// ---- Reading (the setup program) ----

// Where the package's bytes come from: a file (the setup's own executable)
// or memory. `read` fills `buffer` with `count` bytes from `offset` and
// returns true only when it got all of them.
struct PackageSource {
  void* context = nullptr;
  uint32_t size = 0;  // of the whole file
  bool (*read)(void* context, uint32_t offset, void* buffer, uint32_t count) = nullptr;
};

// A source over bytes in memory; `memory` must outlive the source.
struct MemoryBytes {
  const unsigned char* bytes = nullptr;
  uint32_t size = 0;
};
PackageSource memoryPackageSource(MemoryBytes* memory);

struct PackageInflater;  // zlib state and buffers, reused from entry to entry

// An open package. Not copyable; closePackage releases it.
struct Package {
  PackageSource source;
  uint32_t start = 0;      // offset of the header in the source
  uint32_t dataStart = 0;  // offset of the data area in the source
  std::string scriptText;
  std::vector<PackageEntry> entries;
  PackageInflater* inflater = nullptr;

  Package() = default;
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;
  ~Package();
};

// Finds the package at the end of `source`, reads and checks its trailer,
// header and table (the table's CRC, every field, every path). Returns
// PackageOk, PackageNotFound, PackageDamaged, PackageReadFailed or
// PackageNoMemory. On failure `package` holds no entries.
int openPackage(const PackageSource& source, Package* package);

// Releases the inflater and the entries; callable twice.
void closePackage(Package* package);

// Checks every entry in one pass, in order: its stored bytes' CRC, then
// its plain bytes' size and CRC after decompression. The setup calls it
// before it changes anything. On PackageEntryDamaged (or PackageReadFailed),
// `badEntry` (when given) is the index of the first entry that failed.
int verifyPackage(Package* package, size_t* badEntry);

// Receives an entry's plain bytes, a chunk at a time, in order; returns
// false to stop the extraction (PackageSinkFailed).
typedef bool (*PackageSink)(void* context, const void* bytes, uint32_t count);

// Streams entry `index` into `sink` without holding it whole in memory,
// and checks its size and CRC at the end: a damaged entry may already have
// given chunks to the sink before PackageEntryDamaged is returned. Entries
// read in table order are read from the source without seeking back.
int extractEntry(Package* package, size_t index, PackageSink sink, void* context);

// The same into `buffer`, which must hold entries[index].size bytes
// (PackageBufferTooSmall otherwise, with nothing written).
int extractEntryToBuffer(Package* package, size_t index, void* buffer, uint32_t capacity);

// CRC-32 (zlib's) of `size` bytes, continuing from `crc` (0 to start).
uint32_t packageCrc(uint32_t crc, const void* bytes, uint32_t size);

}  // namespace setup

#endif
