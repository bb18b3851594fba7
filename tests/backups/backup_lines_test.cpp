#include "phases/backup_lines.h"
#include "buffer_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint32_t parse(const std::string& s, uint32_t count) {
  return parseDecimal(reinterpret_cast<const uint8_t*>(s.data()), count);
}

TEST(ParseDecimal, ReadsThirtyTwoBitsModuloTwoToThe32) {
  struct Case {
    const char* name;
    std::string input;
    uint32_t expected;
  } cases[] = {
      {"empty", "", 0},
      {"no digits", "abc", 0},
      {"sign alone", "-", 0},
      {"blanks then digits then junk", " \t\r\n\v\f42x7", 42},
      {"plus", "+7", 7},
      {"blank after the sign ends it", "- 5", 0},
      {"two signs", "+-5", 0},
      {"minus one", "-1", 0xFFFFFFFFu},
      {"largest unsigned", "4294967295", 0xFFFFFFFFu},
      {"2^31 unsigned and signed agree", "2147483648", 0x80000000u},
      {"2^31 signed", "-2147483648", 0x80000000u},
      {"wraps past 2^32", "4294967297", 1},
      {"NUL ends the digits", std::string("12\0" "3", 4), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse(c.input, static_cast<uint32_t>(c.input.size())), c.expected);
  }
  // The count bounds the read: no byte past it is looked at.
  EXPECT_EQ(parse("1234", 2), 12u);
  EXPECT_EQ(parseDecimal(nullptr, 5), 0u);
}

TEST(SplitBackupLine, CutsSixFieldsAndRepeatsTheRestWhenATabIsMissing) {
  struct Case {
    const char* name;
    const char* line;
    const char* backup;
    const char* target;
    uint32_t numbers[4];
  } cases[] = {
      {"six fields", "C:\\b.bak\tC:\\t.dll\t65538\t196612\t30000000\t-1",
       "C:\\b.bak", "C:\\t.dll", {65538, 196612, 30000000, 0xFFFFFFFFu}},
      {"extra field stays in the sixth", "b\tt\t1\t2\t3\t4\t5", "b", "t", {1, 2, 3, 4}},
      {"no tab at all", "C:\\only", "C:\\only", "C:\\only", {0, 0, 0, 0}},
      {"stops after the third", "b\tt\t7", "b", "t", {7, 7, 7, 7}},
      {"stops after the fifth", "b\tt\t1\t2\t3", "b", "t", {1, 2, 3, 3}},
      {"empty fields", "\t\t\t\t\t", "", "", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer line(c.line);
    BackupEntry entry;
    splitBackupLine(line, entry);
    EXPECT_EQ(bytesOf(entry.backupPath), c.backup);
    EXPECT_EQ(bytesOf(entry.targetPath), c.target);
    EXPECT_EQ(entry.versionHigh, c.numbers[0]);
    EXPECT_EQ(entry.versionLow, c.numbers[1]);
    EXPECT_EQ(entry.writeTimeHigh, c.numbers[2]);
    EXPECT_EQ(entry.writeTimeLow, c.numbers[3]);
    EXPECT_EQ(bytesOf(line), c.line) << "the line itself is not consumed";
  }
}

TEST(CompareVersions, GivesTheSignOfBMinusAOverUnsignedParts) {
  struct Case {
    const char* name;
    uint32_t aHigh, aLow, bHigh, bLow;
    int expected;
  } cases[] = {
      {"1.2.3.4 to 1.2.3.5", 0x00010002, 0x00030004, 0x00010002, 0x00030005, 1},
      {"1.2.3.5 to 1.2.3.4", 0x00010002, 0x00030005, 0x00010002, 0x00030004, -1},
      {"equal", 0x00010002, 0x00030004, 0x00010002, 0x00030004, 0},
      {"major outweighs the rest", 0x00020000, 0, 0x0001FFFF, 0xFFFFFFFF, -1},
      {"minor outweighs the low word", 0x00010001, 0xFFFFFFFF, 0x00010002, 0, 1},
      {"build outweighs patch", 0, 0x00020000, 0, 0x0001FFFF, -1},
      {"parts are unsigned", 0x7FFF0000, 0, 0x80000000, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compareVersions(c.aHigh, c.aLow, c.bHigh, c.bLow), c.expected);
  }
}

}  // namespace
