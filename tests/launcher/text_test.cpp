#include "toolkit/text.h"

#include <gtest/gtest.h>

TEST(Text, CopiesAndJoinsOwnTheirBytes) {
  Text folder = "d:\\games\\";
  Text copy = folder;
  copy += "mod\\";
  EXPECT_STREQ(folder.c_str(), "d:\\games\\");
  EXPECT_STREQ(copy.c_str(), "d:\\games\\mod\\");
  EXPECT_EQ(copy.length(), 13u);
  copy = copy;
  EXPECT_STREQ(copy.c_str(), "d:\\games\\mod\\");
  Text empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_STREQ((empty + "x" + empty).c_str(), "x");
  EXPECT_TRUE(Text("ab") == Text("ab", 2));
  EXPECT_FALSE(Text("ab") == Text("abc"));
}

TEST(Text, SubstrAndFindLastOfStayInsideTheText) {
  Text path = "c:\\a\\b";
  struct Case {
    const char* name;
    size_t last;
    size_t found;
  };
  const Case cases[] = {
      {"from the end", Text::npos, 4},
      {"on the hit", 4, 4},
      {"before the last hit", 3, 2},
      {"at the start, no hit", 0, Text::npos},
      {"past the end", 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path.findLastOf("\\", c.last), c.found);
  }
  EXPECT_EQ(path.findLastOf(":\\", 1), 1u);
  EXPECT_EQ(Text().findLastOf("\\"), Text::npos);
  EXPECT_STREQ(path.substr(5).c_str(), "b");
  EXPECT_STREQ(path.substr(2, 3).c_str(), "\\a\\");
  EXPECT_STREQ(path.substr(3, 100).c_str(), "a\\b");
  EXPECT_STREQ(path.substr(6).c_str(), "");
  EXPECT_STREQ(path.substr(100, 1).c_str(), "");
}
