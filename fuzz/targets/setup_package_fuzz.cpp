// The package reader on a whole setup file. Each input is read three ways:
// as it is; with the table's checksum made to match (so that every field
// check is reached); and with every entry's stored checksum made to match
// as well (so that damaged zlib streams reach the inflater). Whatever
// opens has only safe paths and entries inside the data area, and every
// entry extracts into a buffer of exactly its size without overrunning it.
// The seeds (corpus/setup_package) are setups that setupbuilder made with
// the two bytes "MZ" as the setup program.
#include "fuzz_check.h"
#include "package.h"
#include "package_format.h"
#include "setup_script.h"

#include <string>
#include <vector>

using namespace setup;

namespace {

uint32_t le32At(const std::string& bytes, size_t at) {
  return getLe32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

void setLe32At(std::string& bytes, size_t at, uint32_t value) {
  std::string word;
  putLe32(word, value);
  bytes.replace(at, 4, word);
}

// Where header and table end, when the trailer and header sizes allow it.
bool tableEnd(const std::string& file, size_t* start, size_t* end) {
  if (file.size() < kTrailerSize + kHeaderSize) return false;
  const size_t before = file.size() - kTrailerSize;
  const uint32_t packageSize = le32At(file, before + kTrailerPackageSize);
  if (packageSize > before || packageSize < kHeaderSize) return false;
  *start = before - packageSize;
  const uint64_t length = static_cast<uint64_t>(kHeaderSize) + le32At(file, *start + kHeaderScriptSize) +
                          le32At(file, *start + kHeaderTableSize);
  if (length > packageSize) return false;
  *end = *start + static_cast<size_t>(length);
  return true;
}

void resealTable(std::string& file) {
  size_t start = 0, end = 0;
  if (!tableEnd(file, &start, &end)) return;
  const uint32_t crc = packageCrc(0, file.data() + start, static_cast<uint32_t>(end - start));
  setLe32At(file, file.size() - kTrailerSize + kTrailerTableCrc, crc);
}

// Gives each record the CRC of the bytes it claims, walking the table as
// far as its records fit.
void resealEntries(std::string& file) {
  size_t start = 0, end = 0;
  if (!tableEnd(file, &start, &end)) return;
  size_t at = start + kHeaderSize + le32At(file, start + kHeaderScriptSize);
  uint64_t data = end;
  const uint64_t dataEnd = file.size() - kTrailerSize;
  while (end - at >= kRecordFixedSize) {
    const uint32_t pathLength = le32At(file, at + kRecordPathLength);
    const uint32_t stored = le32At(file, at + kRecordStoredSize);
    if (pathLength > end - at - kRecordFixedSize || stored > dataEnd - data) break;
    setLe32At(file, at + kRecordStoredCrc, packageCrc(0, file.data() + data, stored));
    data += stored;
    at += kRecordFixedSize + pathLength;
  }
  resealTable(file);
}

void readPackage(const std::string& file) {
  MemoryBytes memory;
  memory.bytes = reinterpret_cast<const unsigned char*>(file.data());
  memory.size = static_cast<uint32_t>(file.size());
  Package package;
  const int opened = openPackage(memoryPackageSource(&memory), &package);
  FUZZ_CHECK(opened == PackageOk || opened == PackageNotFound || opened == PackageDamaged, "open gave %d", opened);
  if (opened != PackageOk) {
    FUZZ_CHECK(package.entries.empty(), "a failed open keeps %zu entries", package.entries.size());
    return;
  }
  uint64_t dataEnd = package.dataStart;
  for (const PackageEntry& entry : package.entries) {
    FUZZ_CHECK(isSafeRelativePath(entry.path), "an unsafe path opens: %s", entry.path.c_str());
    FUZZ_CHECK(entry.root >= 0 && entry.root < kFolderRootCount, "root %d", entry.root);
    FUZZ_CHECK(entry.kind != EntryFile || entry.root == FolderTarget, "a file outside the target");
    FUZZ_CHECK(package.dataStart + static_cast<uint64_t>(entry.dataOffset) == dataEnd, "a gap or overlap");
    dataEnd += entry.storedSize;
  }
  FUZZ_CHECK(dataEnd == file.size() - kTrailerSize, "the entries do not fill the data area");
  size_t bad = 0;
  const int verified = verifyPackage(&package, &bad);
  FUZZ_CHECK(verified == PackageOk || verified == PackageEntryDamaged, "verify gave %d", verified);
  for (size_t i = 0; i < package.entries.size(); ++i) {
    if (package.entries[i].size > (1u << 20)) continue;
    // Exactly the entry's size, so that AddressSanitizer sees any overrun.
    std::vector<unsigned char> buffer(package.entries[i].size);
    const int extracted = extractEntryToBuffer(&package, i, buffer.data(), package.entries[i].size);
    FUZZ_CHECK(extracted == PackageOk || extracted == PackageEntryDamaged, "extract gave %d", extracted);
    if (verified == PackageOk) FUZZ_CHECK(extracted == PackageOk, "a verified entry %zu does not extract", i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > 1 << 20) return 0;
  std::string file(reinterpret_cast<const char*>(input), size);
  readPackage(file);
  resealTable(file);
  readPackage(file);
  resealEntries(file);
  readPackage(file);
  return 0;
}
