#include "splash_rules.h"

#include <gtest/gtest.h>

TEST(SplashRules, CentresEachHalfTruncatedOnItsOwn) {
  struct Case {
    int screenWidth, screenHeight, left, top;
  };
  const Case cases[] = {{800, 600, 146, 108}, {640, 480, 66, 48}, {1024, 768, 258, 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
    EXPECT_EQ(centredEdge(c.screenWidth, 509), c.left);
    EXPECT_EQ(centredEdge(c.screenHeight, 384), c.top);
  }
  // A window larger than the screen goes above and left of it.
  EXPECT_EQ(centredEdge(320, 509), -94);
}

TEST(SplashRules, WaitEndsWhenBothDimensionsChangedOrAfterTick550) {
  struct Case {
    const char* name;
    int width, height, tickCount;
    bool over;
  };
  const Case cases[] = {
      {"unchanged", 1024, 768, 1, false},
      {"width only", 800, 768, 1, false},
      {"height only", 1024, 600, 1, false},
      {"both", 800, 600, 1, true},
      {"both, larger", 1280, 1024, 1, true},
      {"unchanged at tick 550", 1024, 768, 550, false},
      {"unchanged at tick 551", 1024, 768, 551, true},
      {"width only at tick 551", 800, 768, 551, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(waitIsOver(c.width, c.height, 1024, 768, c.tickCount), c.over);
  }
}
