// The package round trip: what the writer stores comes back from the
// reader byte for byte, streamed in order, with each entry's description.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "package.h"
#include "package_fixture.h"
#include "setup_script.h"

using namespace setup;
using namespace package_fixture;

namespace {

struct Sample {
  PackageEntry entry;
  std::string bytes;
};

std::vector<Sample> samples() {
  std::vector<Sample> list;
  auto push = [&list](PackageEntry entry, std::string bytes) { list.push_back({entry, bytes}); };
  PackageEntry readOnly = entryOf(EntryFile, FolderTarget, "launcher.exe");
  readOnly.attributes = kAttributeReadOnly | kAttributeArchive;
  readOnly.lastWriteTime = 0x01D9A1B2C3D4E5F6ull;
  push(readOnly, "MZ" + std::string(1000, '\x90'));
  push(entryOf(EntryFile, FolderTarget, "empty.txt"), "");
  push(entryOf(EntryFile, FolderTarget, "maps\\noise.map"), noise(5000, 1));
  // Larger than the reader's chunks on both sides, compressed and not.
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + "\r\n";
  push(entryOf(EntryFile, FolderTarget, "maps\\big.txt"), big);
  push(entryOf(EntryFile, FolderTarget, "maps\\big.bin"), noise(200000, 2));
  push(entryOf(EntryFolder, FolderTarget, "saves\\slot 1"), "");
  push(entryOf(EntryShared, FolderSystem, "veltra_audio.dll", EntryRegister), noise(64, 3));
  push(entryOf(EntryShared, FolderProgramFiles, "Common Files\\Veltra\\v.dll"), "dll");
  push(entryOf(EntrySystemFile, FolderWindows, "wing.dll"), std::string(70000, 'w'));
  return list;
}

std::string packageOf(const std::vector<Sample>& list, const std::string& script) {
  PackageWriter writer;
  beginPackage(&writer, script);
  for (const Sample& sample : list) add(writer, sample.entry, sample.bytes);
  std::string appended;
  EXPECT_EQ(finishPackage(writer, &appended), PackageOk);
  return appended;
}

// A source over memory that counts its reads and can be made to fail.
struct CountingSource {
  std::string bytes;
  int reads = 0;
  uint32_t failFrom = 0xFFFFFFFFu;  // reads reaching this offset fail
};

bool countingRead(void* context, uint32_t offset, void* buffer, uint32_t count) {
  CountingSource* source = static_cast<CountingSource*>(context);
  ++source->reads;
  if (offset > source->bytes.size() || count > source->bytes.size() - offset) return false;
  if (offset + count > source->failFrom) return false;
  memcpy(buffer, source->bytes.data() + offset, count);
  return true;
}

PackageSource sourceOf(CountingSource* source) {
  PackageSource result;
  result.context = source;
  result.size = static_cast<uint32_t>(source->bytes.size());
  result.read = countingRead;
  return result;
}

struct Collected {
  std::string bytes;
  std::vector<uint32_t> chunks;
  uint32_t stopAfter = 0xFFFFFFFFu;
};

bool collect(void* context, const void* bytes, uint32_t count) {
  Collected* collected = static_cast<Collected*>(context);
  if (collected->chunks.size() >= collected->stopAfter) return false;
  collected->bytes.append(static_cast<const char*>(bytes), count);
  collected->chunks.push_back(count);
  return true;
}

}  // namespace

TEST(Package, EveryEntryComesBackWithItsDescriptionAndBytes) {
  const std::vector<Sample> list = samples();
  const std::string script = "product = Veltra Mod\r\nversion = 1.0\r\n";
  CountingSource source;
  source.bytes = "MZ stand-in for the setup program" + packageOf(list, script);
  Package package;
  ASSERT_EQ(openPackage(sourceOf(&source), &package), PackageOk);
  EXPECT_EQ(package.scriptText, script);
  ASSERT_EQ(package.entries.size(), list.size());
  size_t bad = 12345;
  EXPECT_EQ(verifyPackage(&package, &bad), PackageOk);
  EXPECT_EQ(bad, 12345u);

  for (size_t i = 0; i < list.size(); ++i) {
    const PackageEntry& entry = package.entries[i];
    const PackageEntry& given = list[i].entry;
    SCOPED_TRACE(given.path);
    EXPECT_EQ(entry.kind, given.kind);
    EXPECT_EQ(entry.root, given.root);
    EXPECT_EQ(entry.flags, given.flags);
    EXPECT_EQ(entry.path, given.path);
    EXPECT_EQ(entry.attributes, given.attributes);
    EXPECT_EQ(entry.lastWriteTime, given.lastWriteTime);
    EXPECT_EQ(entry.size, list[i].bytes.size());
    // Compressed only where that saves bytes.
    EXPECT_LE(entry.storedSize, entry.size);

    Collected collected;
    ASSERT_EQ(extractEntry(&package, i, collect, &collected), PackageOk);
    EXPECT_TRUE(collected.bytes == list[i].bytes);
    for (uint32_t chunk : collected.chunks) EXPECT_LE(chunk, 64u * 1024);

    std::vector<char> buffer(entry.size + 1, '\x5A');
    ASSERT_EQ(extractEntryToBuffer(&package, i, buffer.data(), entry.size), PackageOk);
    EXPECT_TRUE(std::string(buffer.data(), entry.size) == list[i].bytes);
    EXPECT_EQ(buffer[entry.size], '\x5A');  // nothing written past the entry
  }
  EXPECT_EQ(package.entries[2].method, MethodStored);  // noise
  EXPECT_EQ(package.entries[3].method, MethodZlib);    // text
  // Entries may also be taken out of order.
  Collected again;
  ASSERT_EQ(extractEntry(&package, 0, collect, &again), PackageOk);
  EXPECT_TRUE(again.bytes == list[0].bytes);
  EXPECT_EQ(extractEntry(&package, list.size(), collect, &again), PackageBadEntry);
}

TEST(Package, EntriesTakenInOrderCostOneReadPerChunkOfData) {
  std::vector<Sample> list;
  for (int i = 0; i < 3000; ++i)
    list.push_back({entryOf(EntryFile, FolderTarget, "f\\" + std::to_string(i) + ".txt"),
                    "file number " + std::to_string(i) + " " + noise(40, i)});
  CountingSource source;
  source.bytes = packageOf(list, "");
  Package package;
  ASSERT_EQ(openPackage(sourceOf(&source), &package), PackageOk);
  const int opening = source.reads;
  EXPECT_LE(opening, 3);  // trailer, header, script and table
  uint32_t dataSize = 0;
  for (const PackageEntry& entry : package.entries) dataSize += entry.storedSize;
  const int chunks = static_cast<int>(dataSize / (64 * 1024)) + 1;
  ASSERT_EQ(verifyPackage(&package, nullptr), PackageOk);
  EXPECT_LE(source.reads - opening, chunks);
  const int verified = source.reads;
  for (size_t i = 0; i < package.entries.size(); ++i) {
    Collected collected;
    ASSERT_EQ(extractEntry(&package, i, collect, &collected), PackageOk);
  }
  EXPECT_LE(source.reads - verified, chunks);
}

TEST(Package, CallerLimitsAreKept) {
  const std::vector<Sample> list = samples();
  CountingSource source;
  source.bytes = packageOf(list, "");
  Package package;
  ASSERT_EQ(openPackage(sourceOf(&source), &package), PackageOk);

  // A buffer one byte short gets nothing.
  const uint32_t size = package.entries[0].size;
  std::vector<char> buffer(size, '\x5A');
  EXPECT_EQ(extractEntryToBuffer(&package, 0, buffer.data(), size - 1), PackageBufferTooSmall);
  EXPECT_EQ(std::string(buffer.data(), size), std::string(size, '\x5A'));

  // A sink that stops ends the extraction at once.
  Collected stopping;
  stopping.stopAfter = 1;
  EXPECT_EQ(extractEntry(&package, 3, collect, &stopping), PackageSinkFailed);
  EXPECT_EQ(stopping.chunks.size(), 1u);

  // A source that cannot give the data area.
  source.failFrom = package.dataStart + package.entries[4].dataOffset + 10;
  size_t bad = 0;
  EXPECT_EQ(verifyPackage(&package, &bad), PackageReadFailed);
  EXPECT_LE(bad, 4u);

  // Closed, it holds nothing; closing twice is harmless.
  closePackage(&package);
  closePackage(&package);
  EXPECT_TRUE(package.entries.empty());
}

TEST(Package, FilesWithoutAPackageAreNotTakenForOne) {
  const std::string cases[] = {"", "MZ", std::string(15, 'x'), std::string(4096, '\0'),
                               "MZ" + std::string(100, '\x90') + "VLTPKEN"};
  for (const std::string& file : cases) {
    SCOPED_TRACE(file.size());
    EXPECT_EQ(openAndVerify(file), PackageNotFound);
  }
}

TEST(Package, TheWriterRefusesEntriesThePackageCannotHold) {
  struct Case {
    const char* name;
    PackageEntry entry;
    std::string bytes;
  };
  const Case cases[] = {
      {"path above the target", entryOf(EntryFile, FolderTarget, "..\\boot.ini"), "x"},
      {"path with a drive", entryOf(EntryFile, FolderTarget, "C:\\boot.ini"), "x"},
      {"empty path", entryOf(EntryFile, FolderTarget, ""), "x"},
      {"file outside the target", entryOf(EntryFile, FolderSystem, "a.dll"), "x"},
      {"folder with bytes", entryOf(EntryFolder, FolderTarget, "saves"), "x"},
      {"unknown kind", entryOf(9, FolderTarget, "a"), "x"},
      {"unknown root", entryOf(EntryShared, 4, "a"), "x"},
      {"register on a file", entryOf(EntryFile, FolderTarget, "a", EntryRegister), "x"},
  };
  PackageWriter writer;
  beginPackage(&writer, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(addPackageEntry(&writer, c.entry, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())),
              PackageBadEntry);
  }
  EXPECT_TRUE(writer.entries.empty());
  EXPECT_TRUE(writer.data.empty());
}
