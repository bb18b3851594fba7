/*
 * Feeds raw registry types and bytes to readCountData and checks both its result and the count it
 * hands back. No registry is touched: each row of one table stands for a value as it would have
 * been read.
 */
#include "phases/shared_count.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadCountData, NumbersAndDecimalTextCountOtherValuesDoNot) {
  struct Case {
    const char* name;
    uint32_t type;
    // Lengths are given explicitly where the data holds NULs, since a plain literal would end at
    // the first one. Bytes are little-endian: 02 01 00 00 is 2 + 1 * 256 = 258.
    std::string data;
    int reading;
    uint32_t count;
  } cases[] = {
      {"dword", REG_DWORD, std::string("\x05\x00\x00\x00", 4), CountRead, 5},
      {"dword high bit", REG_DWORD, std::string("\x00\x00\x00\x80", 4), CountRead, 0x80000000u},
      {"four binary bytes", REG_BINARY, std::string("\x02\x01\x00\x00", 4), CountRead, 258},
      {"short dword", REG_DWORD, std::string("\x05\x00", 2), CountUnreadable, 0xdeadbeef},
      {"eight binary bytes", REG_BINARY, std::string(8, '\x01'), CountUnreadable, 0xdeadbeef},
      {"decimal text", REG_SZ, std::string("12\0", 3), CountRead, 12},
      {"decimal text without NUL", REG_SZ, "4294967295", CountRead, 0xFFFFFFFFu},
      {"text past 32 bits", REG_SZ, std::string("4294967296\0", 11), CountUnreadable, 0xdeadbeef},
      {"text with a sign", REG_SZ, std::string("-1\0", 3), CountUnreadable, 0xdeadbeef},
      {"text with a blank", REG_SZ, std::string(" 3\0", 3), CountUnreadable, 0xdeadbeef},
      {"empty text", REG_SZ, std::string("\0", 1), CountUnreadable, 0xdeadbeef},
      {"four bytes of text", REG_SZ, std::string("abc\0", 4), CountUnreadable, 0xdeadbeef},
      {"expandable text", REG_EXPAND_SZ, std::string("3\0\0\0", 4), CountUnreadable, 0xdeadbeef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset so that an unreadable value can be seen to leave the caller's count untouched; those
    // rows expect 0xdeadbeef back.
    uint32_t count = 0xdeadbeef;
    EXPECT_EQ(readCountData(c.type, reinterpret_cast<const uint8_t*>(c.data.data()),
                            static_cast<uint32_t>(c.data.size()), &count),
              c.reading);
    EXPECT_EQ(count, c.count);
  }
}

}  // namespace
