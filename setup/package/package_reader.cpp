// Opening a package: trailer, header and table, every number compared with
// what is left before it is used.
#include "package.h"
#include "package_format.h"
#include "package_inflater.h"

namespace setup {

namespace {

bool sameMagic(const unsigned char* bytes, const char* magic) {
  for (int i = 0; i < 8; ++i)
    if (bytes[i] != static_cast<unsigned char>(magic[i])) return false;
  return true;
}

struct Layout {
  uint32_t start = 0;
  uint32_t packageSize = 0;
  uint32_t tableCrc = 0;
  uint32_t scriptSize = 0;
  uint32_t entryCount = 0;
  uint32_t tableSize = 0;
  uint32_t dataSize = 0;
  unsigned char header[kHeaderSize];
};

int readLayout(const PackageSource& source, Layout* layout) {
  unsigned char trailer[kTrailerSize];
  if (source.size < kTrailerSize) return PackageNotFound;
  if (!source.read(source.context, source.size - kTrailerSize, trailer, kTrailerSize))
    return PackageReadFailed;
  if (!sameMagic(trailer + kTrailerMagicAt, kTrailerMagic)) return PackageNotFound;
  layout->packageSize = getLe32(trailer + kTrailerPackageSize);
  layout->tableCrc = getLe32(trailer + kTrailerTableCrc);
  const uint32_t before = source.size - kTrailerSize;
  if (layout->packageSize > before || layout->packageSize < kHeaderSize) return PackageDamaged;
  layout->start = before - layout->packageSize;

  unsigned char* header = layout->header;
  if (!source.read(source.context, layout->start, header, kHeaderSize)) return PackageReadFailed;
  if (!sameMagic(header, kHeaderMagic) || getLe32(header + kHeaderVersion) != kFormatVersion ||
      getLe32(header + kHeaderReserved) != 0)
    return PackageDamaged;
  layout->scriptSize = getLe32(header + kHeaderScriptSize);
  layout->entryCount = getLe32(header + kHeaderEntryCount);
  layout->tableSize = getLe32(header + kHeaderTableSize);
  layout->dataSize = getLe32(header + kHeaderDataSize);
  uint32_t left = layout->packageSize - kHeaderSize;
  if (layout->scriptSize > left) return PackageDamaged;
  left -= layout->scriptSize;
  if (layout->tableSize > left) return PackageDamaged;
  left -= layout->tableSize;
  if (layout->dataSize != left) return PackageDamaged;
  // Every record takes its fixed part and at least one byte of path.
  if (layout->entryCount > layout->tableSize / (kRecordFixedSize + 1)) return PackageDamaged;
  return PackageOk;
}

// Reads the records of `table`; every stored size must fit in what is left
// of the data area, and the records must fill the table exactly.
int readTable(const std::string& table, const Layout& layout, std::vector<PackageEntry>* entries) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(table.data());
  const uint32_t size = static_cast<uint32_t>(table.size());
  uint32_t at = 0;
  uint32_t dataUsed = 0;
  entries->reserve(layout.entryCount);
  for (uint32_t i = 0; i < layout.entryCount; ++i) {
    if (size - at < kRecordFixedSize) return PackageDamaged;
    const unsigned char* record = bytes + at;
    const uint32_t pathLength = getLe32(record + kRecordPathLength);
    if (pathLength > kMaxPathLength || pathLength > size - at - kRecordFixedSize)
      return PackageDamaged;
    PackageEntry entry;
    entry.kind = record[kRecordKind];
    entry.root = record[kRecordRoot];
    entry.flags = record[kRecordFlags];
    entry.method = record[kRecordMethod];
    entry.attributes = getLe32(record + kRecordAttributes);
    entry.lastWriteTime = static_cast<uint64_t>(getLe32(record + kRecordTimeHigh)) << 32 |
                          getLe32(record + kRecordTimeLow);
    entry.size = getLe32(record + kRecordSize);
    entry.crc = getLe32(record + kRecordCrc);
    entry.storedSize = getLe32(record + kRecordStoredSize);
    entry.storedCrc = getLe32(record + kRecordStoredCrc);
    entry.path.assign(reinterpret_cast<const char*>(record + kRecordFixedSize), pathLength);
    if (entry.storedSize > layout.dataSize - dataUsed) return PackageDamaged;
    entry.dataOffset = dataUsed;
    dataUsed += entry.storedSize;
    if (!isValidEntry(entry)) return PackageDamaged;
    entries->push_back(entry);
    at += kRecordFixedSize + pathLength;
  }
  if (at != size || dataUsed != layout.dataSize) return PackageDamaged;
  return PackageOk;
}

}  // namespace

Package::~Package() { closePackage(this); }

void closePackage(Package* package) {
  releaseInflater(package->inflater);
  package->inflater = nullptr;
  package->entries.clear();
  package->scriptText.clear();
  package->start = 0;
  package->dataStart = 0;
  package->source = PackageSource();
}

int openPackage(const PackageSource& source, Package* package) {
  closePackage(package);
  Layout layout;
  int result = readLayout(source, &layout);
  if (result != PackageOk) return result;

  // Script and table in one read; the table's CRC covers the header too.
  std::string both(static_cast<size_t>(layout.scriptSize) + layout.tableSize, '\0');
  if (!both.empty() &&
      !source.read(source.context, layout.start + kHeaderSize, &both[0],
                   static_cast<uint32_t>(both.size())))
    return PackageReadFailed;
  uint32_t crc = packageCrc(0, layout.header, kHeaderSize);
  crc = packageCrc(crc, both.data(), static_cast<uint32_t>(both.size()));
  if (crc != layout.tableCrc) return PackageDamaged;

  std::vector<PackageEntry> entries;
  result = readTable(both.substr(layout.scriptSize), layout, &entries);
  if (result != PackageOk) return result;
  package->source = source;
  package->start = layout.start;
  package->dataStart = layout.start + kHeaderSize + layout.scriptSize + layout.tableSize;
  package->scriptText = both.substr(0, layout.scriptSize);
  package->entries.swap(entries);
  return PackageOk;
}

}  // namespace setup
