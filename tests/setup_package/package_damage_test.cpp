// Damaged and crafted packages: any one changed byte is refused, and a
// table whose checksum was made to match still has every field checked.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>

#include "package.h"
#include "package_fixture.h"
#include "package_format.h"

using namespace setup;
using namespace package_fixture;

namespace {

uint32_t le32(const std::string& bytes, size_t at) {
  return getLe32(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}

// Overwrites four bytes in place; the string keeps its length, so offsets worked out earlier still
// hold.
void setLe32(std::string& bytes, size_t at, uint32_t value) {
  std::string word;
  putLe32(word, value);
  bytes.replace(at, 4, word);
}

// Offsets of a package that starts at byte 0 of its file.
size_t tableAt(const std::string& file) { return kHeaderSize + le32(file, kHeaderScriptSize); }
// The table follows the script and the data follow the table. The sizes are read from the bytes
// given, so after a change to a size field these offsets move with it.
size_t dataAt(const std::string& file) { return tableAt(file) + le32(file, kHeaderTableSize); }

// Gives the trailer the table checksum of the changed header and table, so
// that the fields themselves are what the reader must refuse.
void reseal(std::string& file) {
  // The checksum runs from the first byte to the start of the data. A huge size wraps in 32 bits:
  // a script size of 0xFFFFFFF0 counts as minus 16, so the length comes out smaller instead of
  // passing the end of the file.
  const uint32_t crc = packageCrc(0, file.data(), static_cast<uint32_t>(dataAt(file)));
  setLe32(file, file.size() - kTrailerSize + kTrailerTableCrc, crc);
}

}  // namespace

TEST(PackageDamage, AnyOneChangedByteOfThePackageIsRefused) {
  const std::string stub = "MZ stand-in";
  const std::string appended = smallPackage();
  // Without this check, the loop below would also pass with a package that never opens.
  ASSERT_EQ(openAndVerify(stub + appended), PackageOk);
  // Lowest bit, highest bit and all eight bits. None of the masks is zero, so each one really
  // changes the byte.
  const unsigned char flips[] = {0x01, 0x80, 0xFF};
  for (size_t at = 0; at < appended.size(); ++at) {
    for (unsigned char flip : flips) {
      std::string file = stub + appended;
      file[stub.size() + at] = static_cast<char>(file[stub.size() + at] ^ flip);
      const int result = openAndVerify(file);
      // Which error comes back depends on the byte hit, so any result but PackageOk will do.
      // ADD_FAILURE lets the loop go on and name each byte that slips through.
      if (result == PackageOk) ADD_FAILURE() << "byte " << at << " ^ " << int(flip) << " is not noticed";
    }
  }
  // Cut short or grown at the end: no package there any more.
  EXPECT_NE(openAndVerify(stub + appended.substr(0, appended.size() - 1)), PackageOk);
  EXPECT_NE(openAndVerify(stub + appended + "x"), PackageOk);
  // What precedes the package is not its business.
  EXPECT_EQ(openAndVerify("MZ another program" + appended), PackageOk);
}

TEST(PackageDamage, FieldsAreCheckedEvenWhenTheChecksumMatches) {
  const std::string good = smallPackage();
  const size_t table = tableAt(good);
  // The second record starts after the fixed part and the path of the first; with "a.txt" that is
  // kRecordFixedSize + 5 bytes into the table.
  const size_t record1 = table + kRecordFixedSize + le32(good, table + kRecordPathLength);
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
  };
  // The replacement paths have five characters like "a.txt", so the path length still fits and
  // only the content is wrong. The captured offsets come from the intact package and hold because
  // each case edits a fresh copy.
  const Case cases[] = {
      {"version", [](std::string& f) { setLe32(f, kHeaderVersion, 2); }},
      {"reserved", [](std::string& f) { setLe32(f, kHeaderReserved, 1); }},
      {"script size one more", [](std::string& f) { setLe32(f, kHeaderScriptSize, le32(f, kHeaderScriptSize) + 1); }},
      {"script size huge", [](std::string& f) { setLe32(f, kHeaderScriptSize, 0xFFFFFFF0u); }},
      {"table size one more", [](std::string& f) { setLe32(f, kHeaderTableSize, le32(f, kHeaderTableSize) + 1); }},
      {"table size huge", [](std::string& f) { setLe32(f, kHeaderTableSize, 0xFFFFFFFFu); }},
      {"data size one less", [](std::string& f) { setLe32(f, kHeaderDataSize, le32(f, kHeaderDataSize) - 1); }},
      {"data size huge", [](std::string& f) { setLe32(f, kHeaderDataSize, 0xFFFFFFF0u); }},
      {"one entry more", [](std::string& f) { setLe32(f, kHeaderEntryCount, 5); }},
      {"one entry less", [](std::string& f) { setLe32(f, kHeaderEntryCount, 3); }},
      {"entry count huge", [](std::string& f) { setLe32(f, kHeaderEntryCount, 0xFFFFFFFFu); }},
      {"path length one more",
       [table](std::string& f) { setLe32(f, table + kRecordPathLength, le32(f, table + kRecordPathLength) + 1); }},
      {"path length huge", [table](std::string& f) { setLe32(f, table + kRecordPathLength, 0xFFFFFFFFu); }},
      {"path with a drive", [table](std::string& f) { f.replace(table + kRecordFixedSize, 5, "C:\\ab"); }},
      {"path above the target", [table](std::string& f) { f.replace(table + kRecordFixedSize, 5, "..\\ab"); }},
      {"kind 0", [table](std::string& f) { f[table + kRecordKind] = 0; }},
      {"kind 5", [table](std::string& f) { f[table + kRecordKind] = 5; }},
      {"root 4", [record1](std::string& f) { f[record1 + kRecordRoot] = 4; }},
      {"file outside the target", [table](std::string& f) { f[table + kRecordRoot] = FolderSystem; }},
      {"flags 2", [record1](std::string& f) { f[record1 + kRecordFlags] = 2; }},
      {"method 1", [table](std::string& f) { f[table + kRecordMethod] = 1; }},
      {"directory attribute", [table](std::string& f) { setLe32(f, table + kRecordAttributes, 0x10); }},
      {"stored entry's sizes differ",
       [record1](std::string& f) { setLe32(f, record1 + kRecordSize, le32(f, record1 + kRecordSize) + 1); }},
      {"stored size past the data",
       [record1](std::string& f) {
         setLe32(f, record1 + kRecordStoredSize, le32(f, record1 + kRecordStoredSize) + 1);
         // Both sizes of the stored entry go from 40 to 41, so they still agree and only the reach
         // past the data is left to notice.
         setLe32(f, record1 + kRecordSize, le32(f, record1 + kRecordSize) + 1);
       }},
      {"stored size wraps",
       [table](std::string& f) { setLe32(f, table + kRecordStoredSize, 0xFFFFFFFFu); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = good;
    c.change(file);
    reseal(file);
    // The exact code matters: PackageEntryDamaged would mean that the table was accepted and only
    // an entry's contents failed.
    EXPECT_EQ(openAndVerify(file), PackageDamaged);
  }
}

TEST(PackageDamage, AnEntryLongerThanItsTableSaysNeverOverrunsTheBuffer) {
  // Entry 0 inflates to 300 bytes; the table is made to say 200 (the stored
  // bytes and their checksum untouched).
  std::string file = smallPackage();
  const size_t table = tableAt(file);
  ASSERT_EQ(le32(file, table + kRecordSize), 300u);
  // A stored entry would not do here: its two sizes must agree, so a changed size would already be
  // refused as PackageDamaged.
  ASSERT_EQ(file[table + kRecordMethod], MethodZlib);
  // Too short, one byte too long, and nothing at all.
  for (uint32_t claimed : {200u, 301u, 0u}) {
    SCOPED_TRACE(claimed);
    std::string changed = file;
    setLe32(changed, table + kRecordSize, claimed);
    reseal(changed);
    MemoryBytes memory;
    // memory only points at the bytes of changed, so changed must stay alive and unmodified while
    // package is in use.
    memory.bytes = reinterpret_cast<const unsigned char*>(changed.data());
    memory.size = static_cast<uint32_t>(changed.size());
    Package package;
    ASSERT_EQ(openPackage(memoryPackageSource(&memory), &package), PackageOk);
    // 99 is no index in a package of four entries, so the 0 expected below must have been written
    // by verifyPackage.
    size_t bad = 99;
    EXPECT_EQ(verifyPackage(&package, &bad), PackageEntryDamaged);
    EXPECT_EQ(bad, 0u);
    // Sixteen marker bytes follow the claimed size, at 200 to 215 for a claim of 200, and must
    // come through unchanged. They also keep the buffer non-empty for a claim of 0.
    std::string buffer(claimed + 16, '\x5A');
    EXPECT_EQ(extractEntryToBuffer(&package, 0, &buffer[0], claimed), PackageEntryDamaged);
    EXPECT_EQ(buffer.substr(claimed), std::string(16, '\x5A'));
  }
}
