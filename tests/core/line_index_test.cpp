/*
 * Checks listHoldsLine, which finds a text as a whole line of a CR LF separated list, ignoring
 * case. One test makes single lookups with a new index each time; the other keeps one LineIndex
 * while its list grows and is then replaced, so a stale index would show as a wrong answer.
 */
#include "core/line_index.h"
#include "buffer_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineIndex, MatchesWholeLinesIgnoringCase) {
  struct Case {
    const char* name;
    std::string list, text;
    bool held;
  };
  const Case cases[] = {
      {"empty list", "", "A", false},
      {"other case", "HKEY_CURRENT_USER\\Software\\Demo\r\n", "hkey_current_user\\software\\DEMO", true},
      {"folded letters", "\xe5\xe4\xf6\r\n", "\xc5\xc4\xd6", true},
      {"other letters stay apart", "\xe9\r\n", "\xc9", false},
      {"longer line", "ABC\r\n", "AB", false},
      {"shorter line", "AB\r\n", "ABC", false},
      {"a later line", "A\r\nB\r\nC\r\n", "c", true},
      {"text ends at a NUL", std::string("AB\0X\r\n", 6), "ab", true},
      {"last line without CR LF", "A\r\nB", "b", true},
      {"CR alone is no line end", "A\rB\r\n", "a\rb", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer list, text;
    fill(list, c.list);
    fill(text, c.text);
    LineIndex index;
    EXPECT_EQ(listHoldsLine(index, list, text), c.held);
  }
}

TEST(LineIndex, FollowsAListThatGrowsAndIsCleared) {
  ByteBuffer list, text;
  LineIndex index;
  // Each key is looked up just before and just after it is appended. Key10 must still be missing
  // while Key1 is already listed, so a matching beginning is not enough.
  for (int i = 0; i < 3000; ++i) {
    std::string line = "Key" + std::to_string(i);
    fill(text, line);
    ASSERT_FALSE(listHoldsLine(index, list, text)) << line;
    list.appendBuffer(text).appendText("\r\n");
    fill(text, "kEY" + std::to_string(i));
    ASSERT_TRUE(listHoldsLine(index, list, text)) << line;
  }
  for (int i = 0; i < 3000; i += 7) {
    fill(text, "KEY" + std::to_string(i));
    EXPECT_TRUE(listHoldsLine(index, list, text)) << i;
  }
  // Key1 was in the replaced list, so finding it now could only come from old index entries.
  list.assignText("Other\r\n");
  fill(text, "Key1");
  EXPECT_FALSE(listHoldsLine(index, list, text));
  fill(text, "OTHER");
  EXPECT_TRUE(listHoldsLine(index, list, text));
}

}  // namespace
