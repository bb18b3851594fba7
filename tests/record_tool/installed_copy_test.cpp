// Installed copies: the file layout, and every way checkInstalledCopy tells
// a damaged record from a sound one.
#include <gtest/gtest.h>

#include <string>

#include "installed_copy.h"

using namespace record_tool;

namespace {

const std::string kExe = std::string("MZ\x90\0fake executable", 20);
const std::string kText = std::string("Demo\0\0\r\n", 8) +
                          "Shared:\r\nBackups:\r\nFiles:\r\nC:\\a\r\nDirectories:\r\nRegistry:\r\n" +
                          std::string(32, '\0');
const RecordMasks kMasks = {{3, 7}, {5, 11}};

std::string trailer(uint32_t offset) {
  return std::string{static_cast<char>(offset), static_cast<char>(offset >> 8),
                     static_cast<char>(offset >> 16), static_cast<char>(offset >> 24)};
}

}  // namespace

TEST(InstalledCopy, LayoutIsExeThenBodyThenTrailer) {
  const std::string file = makeInstalledCopy(kExe, kText, kMasks);
  ASSERT_EQ(file.size(), kExe.size() + kText.size() + 20 + 4);
  EXPECT_EQ(file.substr(0, kExe.size()), kExe);
  EXPECT_EQ(file.substr(kExe.size(), kText.size() + 20),
            wrapLayer(wrapLayer(kText, kMasks.inner), kMasks.outer));
  EXPECT_EQ(file.substr(file.size() - 4), trailer(static_cast<uint32_t>(kExe.size())));

  RecordCheck check;
  ASSERT_EQ(checkInstalledCopy(file, check), CheckOk) << describeCheck(check);
  EXPECT_EQ(check.recordText, kText);
  EXPECT_EQ(check.recordOffset, kExe.size());
  EXPECT_EQ(check.masks.inner.step, 3);
  EXPECT_EQ(check.masks.inner.start, 7);
  EXPECT_EQ(check.masks.outer.step, 5);
  EXPECT_EQ(check.masks.outer.start, 11);
  EXPECT_EQ(check.parts.sections[2], "C:\\a\r\n");
}

TEST(InstalledCopy, AnySingleByteChangeInTheBodyFailsTheFirstPass) {
  const std::string file = makeInstalledCopy(kExe, kText, kMasks);
  const size_t bodyEnd = file.size() - 4;
  for (size_t at = kExe.size(); at < bodyEnd; ++at) {
    for (int delta : {1, 0x80, 0xFF}) {
      std::string damaged = file;
      damaged[at] = static_cast<char>(damaged[at] + delta);
      RecordCheck check;
      ASSERT_EQ(checkInstalledCopy(damaged, check), CheckOuterFailed)
          << "byte " << at << " changed by " << delta;
      // A summed byte spoils its column's check byte; a check byte spoils itself.
      size_t column = at >= bodyEnd - 8 ? at - (bodyEnd - 8) : (at - kExe.size()) % 8;
      EXPECT_EQ(check.badChecks, 1u << column) << "byte " << at;
    }
  }
}

TEST(InstalledCopy, DamagedRecordsAreToldApart) {
  const std::string inner = wrapLayer(kText, kMasks.inner);
  std::string badInner = inner;
  badInner[0] ^= 1;
  struct Case {
    const char* name;
    std::string file;
    int result;
    const char* message;
  } cases[] = {
      {"no trailer", "abc", CheckFileTooShort, "3 bytes long"},
      {"record offset past the end", kExe + trailer(21), CheckBadTrailer, "recordOffset 21"},
      {"record offset near 2^32", kExe + trailer(0xFFFFFFFF), CheckBadTrailer, "4294967295"},
      {"empty body", kExe + trailer(20), CheckBodyTooShort, "0 bytes at offset 20"},
      {"body of 19 bytes", std::string(19, 'b') + trailer(0), CheckBodyTooShort, "19 bytes"},
      {"no record: last 4 bytes zero", kExe + std::string(4, '\0'), CheckOuterFailed,
       "first check pass"},
      {"inner layer damaged", kExe + wrapLayer(badInner, kMasks.outer) + trailer(20),
       CheckInnerFailed, "second check pass (inner layer) failed: check bytes 0 do not match"},
      {"body of 20 bytes: empty record text",
       makeInstalledCopy(kExe, "", kMasks), CheckHeaderMissing, "\"Shared:\" is missing"},
      {"Registry header missing",
       makeInstalledCopy(kExe, "x\r\nShared:\r\nBackups:\r\nFiles:\r\nDirectories:\r\n", kMasks),
       CheckHeaderMissing, "\"Registry:\" is missing"},
      {"Files before Backups",
       makeInstalledCopy(kExe, "Shared:\r\nFiles:\r\nBackups:\r\nDirectories:\r\nRegistry:\r\n",
                         kMasks),
       CheckHeaderOutOfOrder, "\"Files:\" is out of order: it comes before \"Backups:\""},
      {"lower-case header", makeInstalledCopy(kExe, "Shared:\r\nbackups:\r\n", kMasks),
       CheckHeaderMissing, "\"Backups:\" is missing"},
      {"header without CR LF",
       makeInstalledCopy(kExe, "Shared:\r\nBackups:\r\nFiles:\nDirectories:\r\nRegistry:\r\n",
                         kMasks),
       CheckHeaderMissing, "\"Files:\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordCheck check;
    EXPECT_EQ(checkInstalledCopy(c.file, check), c.result);
    EXPECT_EQ(check.result, c.result);
    const std::string message = describeCheck(check);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(InstalledCopy, RandomMasksVaryAndNeverUseAStepOfZero) {
  RecordMasks first = randomMasks();
  bool varied = false;
  for (int i = 0; i < 20; ++i) {
    RecordMasks m = randomMasks();
    EXPECT_NE(m.inner.step, 0);
    EXPECT_NE(m.outer.step, 0);
    varied = varied || m.inner.step != first.inner.step || m.inner.start != first.inner.start ||
             m.outer.step != first.outer.step || m.outer.start != first.outer.start;
  }
  EXPECT_TRUE(varied);
}
