// Writing a package: entries compressed one by one, then header, script,
// table, data and trailer in one go.
#include <zlib.h>

#include "package.h"
#include "package_format.h"
#include "setup_script.h"

namespace setup {

void beginPackage(PackageWriter* writer, const std::string& scriptText) {
  writer->scriptText = scriptText;
  writer->entries.clear();
  writer->data.clear();
}

namespace {

// `compressed` gets one zlib stream of `bytes`; false when zlib fails.
bool compressBytes(const void* bytes, uint32_t size, std::string* compressed) {
  uLongf capacity = compressBound(size);
  compressed->resize(capacity);
  const int result = compress2(reinterpret_cast<Bytef*>(&(*compressed)[0]), &capacity,
                               static_cast<const Bytef*>(bytes), size, Z_BEST_COMPRESSION);
  if (result != Z_OK) return false;
  compressed->resize(capacity);
  return true;
}

}  // namespace

int addPackageEntry(PackageWriter* writer, const PackageEntry& given, const void* bytes,
                    uint32_t size) {
  PackageEntry entry = given;
  entry.method = MethodStored;
  entry.size = size;
  entry.attributes &= kKeptAttributes;
  if (entry.kind == EntryFolder && size != 0) return PackageBadEntry;
  std::string compressed;
  if (size > 0) {
    if (!compressBytes(bytes, size, &compressed)) return PackageNoMemory;
    if (compressed.size() < size) entry.method = MethodZlib;
  }
  const void* stored = entry.method == MethodZlib ? compressed.data() : bytes;
  entry.storedSize = entry.method == MethodZlib ? static_cast<uint32_t>(compressed.size()) : size;
  entry.crc = packageCrc(0, bytes, size);
  entry.storedCrc = packageCrc(0, stored, entry.storedSize);
  if (!isValidEntry(entry)) return PackageBadEntry;
  // The whole package, trailer included, stays below 4 GiB.
  const uint64_t used = static_cast<uint64_t>(writer->data.size()) + writer->scriptText.size() +
                        kHeaderSize + kTrailerSize +
                        (writer->entries.size() + 1) * static_cast<uint64_t>(kRecordFixedSize + kMaxPathLength);
  if (used + entry.storedSize > 0xFFFFFFFFull) return PackageTooLarge;
  entry.dataOffset = static_cast<uint32_t>(writer->data.size());
  writer->data.append(static_cast<const char*>(stored), entry.storedSize);
  writer->entries.push_back(entry);
  return PackageOk;
}

namespace {

void putRecord(std::string& table, const PackageEntry& entry) {
  table.push_back(static_cast<char>(entry.kind));
  table.push_back(static_cast<char>(entry.root));
  table.push_back(static_cast<char>(entry.flags));
  table.push_back(static_cast<char>(entry.method));
  putLe32(table, entry.attributes);
  putLe32(table, static_cast<uint32_t>(entry.lastWriteTime));
  putLe32(table, static_cast<uint32_t>(entry.lastWriteTime >> 32));
  putLe32(table, entry.size);
  putLe32(table, entry.crc);
  putLe32(table, entry.storedSize);
  putLe32(table, entry.storedCrc);
  putLe32(table, static_cast<uint32_t>(entry.path.size()));
  table += entry.path;
}

}  // namespace

int finishPackage(const PackageWriter& writer, std::string* appended) {
  std::string table;
  for (const PackageEntry& entry : writer.entries) putRecord(table, entry);
  const uint64_t total = static_cast<uint64_t>(kHeaderSize) + writer.scriptText.size() +
                         table.size() + writer.data.size() + kTrailerSize;
  if (total > 0xFFFFFFFFull) return PackageTooLarge;

  std::string out;
  out.reserve(static_cast<size_t>(total));
  out.append(kHeaderMagic, sizeof kHeaderMagic);
  putLe32(out, kFormatVersion);
  putLe32(out, static_cast<uint32_t>(writer.scriptText.size()));
  putLe32(out, static_cast<uint32_t>(writer.entries.size()));
  putLe32(out, static_cast<uint32_t>(table.size()));
  putLe32(out, static_cast<uint32_t>(writer.data.size()));
  putLe32(out, 0);
  out += writer.scriptText;
  out += table;
  const uint32_t tableCrc = packageCrc(0, out.data(), static_cast<uint32_t>(out.size()));
  out += writer.data;
  putLe32(out, static_cast<uint32_t>(out.size()));
  putLe32(out, tableCrc);
  out.append(kTrailerMagic, sizeof kTrailerMagic);
  appended->swap(out);
  return PackageOk;
}

}  // namespace setup
