#include "record/uninstall_record.h"
#include "record_builder.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A folder of its own under the temporary folder, removed first and last.
class RecordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ownFolder.reset(new test_files::TestFolder("uninstall_record_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    ASSERT_TRUE(ownFolder->made()) << ownFolder->path << ", error " << ownFolder->error;
    folder = ownFolder->path;
  }
  void TearDown() override {
    ownFolder.reset();
    EXPECT_FALSE(test_files::exists(folder)) << folder;
  }

  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = folder + "\\" + name;
    EXPECT_TRUE(test_files::writeTextFile(path, bytes)) << path << ", error " << GetLastError();
    return path;
  }

  // Reads the file back; recordText starts out holding stale bytes so that
  // a failure that leaves them behind shows.
  int read(const std::string& path, std::string* text) {
    ByteBuffer recordText("stale");
    int result = readUninstallRecord(path.c_str(), recordText);
    *text = bytesOf(recordText);
    return result;
  }

  std::unique_ptr<test_files::TestFolder> ownFolder;
  std::string folder;
};

// Stands in for the uninstaller as built: a header-like start and bytes.
std::string executableBytes() {
  std::string exe = "MZ";
  for (int i = 0; i < 3000; ++i) exe.push_back(static_cast<char>(i * 7));
  return exe;
}

std::string allByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

TEST_F(RecordFiles, RoundTripsWhateverTheMasks) {
  struct Case {
    const char* name;
    Masks inner, outer;
    size_t extraRegistryBytes;
  } cases[] = {
      {"zero masks", {0, 0}, {0, 0}, 0},
      {"step one", {1, 0}, {1, 0}, 0},
      {"layers differ", {0x37, 0xC1}, {0xFE, 0x05}, 0},
      {"all bits set", {0xFF, 0xFF}, {0xFF, 0xFF}, 0},
      {"step 0x80", {0x80, 0x7F}, {0x11, 0x80}, 0},
      {"large record", {0x5A, 0x03}, {0xA5, 0x30}, 4u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = sampleRecordText() + allByteValues() + std::string(c.extraRegistryBytes, 'r');
    std::string path = write("roundtrip.exe", installedFile(executableBytes(), wrapBody(text, c.inner, c.outer)));
    std::string back;
    EXPECT_EQ(read(path, &back), RecordRead);
    EXPECT_TRUE(back == text) << "text differs, " << back.size() << " of " << text.size() << " bytes";
  }
}

TEST_F(RecordFiles, AnySingleByteChangeOfTheBodyIsRejected) {
  const std::string body = wrapBody(sampleRecordText(), {0x21, 0x43}, {0x65, 0x87});
  const size_t n = body.size();

  // The outer check covers every byte, so the first pass already fails.
  for (size_t i = 0; i < n; ++i) {
    for (int delta : {1, 0x80, 0xFF}) {
      std::string changed = body;
      changed[i] = static_cast<char>(changed[i] + delta);
      ByteBuffer layer;
      fill(layer, changed);
      EXPECT_FALSE(unwrapLayer(layer)) << "byte " << i << " + " << delta;
      EXPECT_EQ(layer.length, n - 10);
    }
  }

  struct Case {
    const char* name;
    size_t position;
  } cases[] = {
      {"first content byte", 0},      {"middle content byte", n / 2},
      {"last content byte", n - 11},  {"maskStep", n - 10},
      {"maskStart", n - 9},           {"first check byte", n - 8},
      {"last check byte", n - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string changed = body;
    changed[c.position] = static_cast<char>(changed[c.position] ^ 0x01);
    std::string back;
    EXPECT_EQ(read(write("changed.exe", installedFile(executableBytes(), changed)), &back), RecordCorrupt);
    EXPECT_EQ(back, "");
  }
}

TEST_F(RecordFiles, ShortBodies) {
  // Twenty bytes are two empty layers: both checks pass on an empty text,
  // which holds no headers and so is no record.
  ByteBuffer body;
  fill(body, wrapBody("", {3, 4}, {5, 6}));
  ASSERT_EQ(body.length, 20u);
  EXPECT_TRUE(unwrapRecordBody(body));
  EXPECT_EQ(body.length, 0u);
  std::string back;
  EXPECT_EQ(read(write("twenty.exe", installedFile(executableBytes(), wrapBody("", {3, 4}, {5, 6}))), &back),
            RecordCorrupt);

  // Nineteen bytes: a sound outer layer around 9 bytes, too short for the
  // inner one.
  const std::string nineteen = wrapLayer("123456789", {7, 8});
  fill(body, nineteen);
  EXPECT_FALSE(unwrapRecordBody(body));
  EXPECT_EQ(read(write("nineteen.exe", installedFile(executableBytes(), nineteen)), &back), RecordCorrupt);
  EXPECT_EQ(back, "");
}

TEST(RecordTrailer, OffsetsAreComparedWithoutWrapping) {
  struct Case {
    const char* name;
    uint32_t size, offset;
    int result;
    uint32_t bodyLength;
  } cases[] = {
      {"shortest body", 24, 0, RecordRead, 20},
      {"one byte short", 23, 0, RecordCorrupt, 0},
      {"offset at the trailer", 100, 96, RecordCorrupt, 0},
      {"offset inside the trailer", 100, 97, RecordCorrupt, 0},
      {"file without a trailer", 3, 0, RecordCorrupt, 0},
      {"largest file, shortest body", 0xFFFFFFFFu, 0xFFFFFFE7u, RecordRead, 20},
      {"largest file, offset at the trailer", 0xFFFFFFFFu, 0xFFFFFFFBu, RecordCorrupt, 0},
      {"largest file, largest offset", 0xFFFFFFFFu, 0xFFFFFFFFu, RecordCorrupt, 0},
      {"offset just below 2^32", 1000, 0xFFFFFFFCu, RecordCorrupt, 0},
      {"offset that wraps to a short length", 10, 0xFFFFFFF2u, RecordCorrupt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t bodyLength = 0xDEADBEEF;
    EXPECT_EQ(locateRecordBody(c.size, c.offset, &bodyLength), c.result);
    EXPECT_EQ(bodyLength, c.result == RecordRead ? c.bodyLength : 0xDEADBEEFu);
  }
}

TEST_F(RecordFiles, DamagedTrailersAreCorrupt) {
  const std::string exe = executableBytes();
  const std::string body = wrapBody(sampleRecordText(), {9, 9}, {1, 2});
  const std::string good = installedFile(exe, body);
  const uint32_t size = static_cast<uint32_t>(good.size());
  auto withOffset = [&](uint32_t offset) { return exe + body + littleEndian32(offset); };

  struct Case {
    const char* name;
    std::string file;
    int result;
  } cases[] = {
      {"sound record", good, RecordRead},
      {"zero trailer, as built", exe + std::string(4, '\0'), RecordCorrupt},
      {"offset one byte late", withOffset(size - 4 - static_cast<uint32_t>(body.size()) + 1), RecordCorrupt},
      {"offset at the trailer", withOffset(size - 4), RecordCorrupt},
      {"offset past the trailer's start", withOffset(size - 3), RecordCorrupt},
      {"offset at the end", withOffset(size), RecordCorrupt},
      {"offset 0x80000000", withOffset(0x80000000u), RecordCorrupt},
      {"offset 0xFFFFFFFC", withOffset(0xFFFFFFFCu), RecordCorrupt},
      {"offset 0xFFFFFFFF", withOffset(0xFFFFFFFFu), RecordCorrupt},
      {"empty file", "", RecordCorrupt},
      {"one byte", "x", RecordCorrupt},
      {"three bytes", "xyz", RecordCorrupt},
      {"only a zero trailer", std::string(4, '\0'), RecordCorrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string back;
    EXPECT_EQ(read(write("trailer.exe", c.file), &back), c.result);
    if (c.result != RecordRead) {
      EXPECT_EQ(back, "");
    }
    // The same bytes in memory give the same outcome.
    ByteBuffer fromBytes("stale");
    EXPECT_EQ(readRecordFromBytes(reinterpret_cast<const uint8_t*>(c.file.data()),
                                  static_cast<uint32_t>(c.file.size()), fromBytes),
              c.result);
    EXPECT_EQ(bytesOf(fromBytes), back);
  }
}

// The program as linked, before any record is appended to it.
TEST(RecordReader, UninstallerAsBuiltCarriesNoRecord) {
  std::string path = test_files::programPath("uninstaller.exe");
  if (!test_files::exists(path)) GTEST_SKIP() << "not built: " << path;
  ByteBuffer recordText;
  EXPECT_EQ(readUninstallRecord(path.c_str(), recordText), RecordCorrupt);
  EXPECT_EQ(recordText.length, 0u);
}

TEST_F(RecordFiles, MissingFileCannotBeOpened) {
  std::string back;
  EXPECT_EQ(read(folder + "\\absent.exe", &back), RecordCannotOpen);
  EXPECT_EQ(back, "");
}

TEST_F(RecordFiles, HeadersMustAllBeThereInOrder) {
  const std::string line = std::string("Demo") + '\0' + '\0' + "\r\n";
  const std::string shared = "Shared:\r\n", backups = "Backups:\r\n", files = "Files:\r\n",
                    directories = "Directories:\r\n", registry = "Registry:\r\n";
  struct Case {
    const char* name;
    std::string text;
    int result;
  } cases[] = {
      {"all five", line + shared + backups + files + directories + registry, RecordRead},
      {"registry data looks like headers",
       line + shared + backups + files + directories + registry + shared + registry, RecordRead},
      {"no Shared", line + backups + files + directories + registry, RecordCorrupt},
      {"no Backups", line + shared + files + directories + registry, RecordCorrupt},
      {"no Files", line + shared + backups + directories + registry, RecordCorrupt},
      {"no Directories", line + shared + backups + files + registry, RecordCorrupt},
      {"no Registry", line + shared + backups + files + directories, RecordCorrupt},
      {"Backups before Shared", line + backups + shared + files + directories + registry, RecordCorrupt},
      {"Files and Directories swapped", line + shared + backups + directories + files + registry,
       RecordCorrupt},
      {"Registry first", line + registry + shared + backups + files + directories, RecordCorrupt},
      {"header without CR", line + "Shared:\n" + backups + files + directories + registry, RecordCorrupt},
      {"header in lower case", line + "shared:\r\n" + backups + files + directories + registry,
       RecordCorrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string back;
    EXPECT_EQ(read(write("headers.exe", installedFile(executableBytes(), wrapBody(c.text, {2, 3}, {4, 5}))),
                   &back),
              c.result);
    EXPECT_EQ(back, c.result == RecordRead ? c.text : "");
  }
}

}  // namespace
