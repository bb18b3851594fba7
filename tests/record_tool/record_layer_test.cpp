// wrapLayer and peelLayer against the layer layout worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "record_layer.h"

using namespace record_tool;

TEST(RecordLayer, WrapMatchesTheLayoutByHand) {
  // Content "AB", step 3, start 10: byte i gains 10 + (i + 1) * 3.
  std::string layer = wrapLayer("AB", LayerMasks{3, 10});
  ASSERT_EQ(layer.size(), 12u);
  const unsigned char expected[12] = {'A' + 13, 'B' + 16, 3, 10,
                                      'A' + 13, 'B' + 16, 3, 10, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(static_cast<unsigned char>(layer[i]), expected[i]) << "byte " << i;
}

TEST(RecordLayer, ColumnSumsWrapModulo256) {
  // Nine bytes of 0xFF with mask 0: column 0 holds two of them.
  std::string layer = wrapLayer(std::string(9, '\xFF'), LayerMasks{0, 0});
  EXPECT_EQ(static_cast<unsigned char>(layer[11]), 0xFE);
  EXPECT_EQ(static_cast<unsigned char>(layer[12]), 0xFF);  // byte 1 and maskStep 0
}

TEST(RecordLayer, PeelGivesBackTheContentForAnyMasks) {
  const std::string texts[] = {std::string(), std::string("x"),
                               std::string("a\0b\r\nc\xFF", 7), std::string(1000, '\x80')};
  const LayerMasks masks[] = {{0, 0}, {1, 0}, {255, 255}, {128, 1}, {7, 200}};
  for (const std::string& text : texts) {
    for (LayerMasks m : masks) {
      SCOPED_TRACE("size " + std::to_string(text.size()) + " step " + std::to_string(m.step) +
                   " start " + std::to_string(m.start));
      std::string content = "sentinel";
      LayerMasks found = {0xEE, 0xEE};
      unsigned bad = 0xDEAD;
      ASSERT_EQ(peelLayer(wrapLayer(text, m), content, found, bad), PeelOk);
      EXPECT_EQ(content, text);
      EXPECT_EQ(found.step, m.step);
      EXPECT_EQ(found.start, m.start);
      EXPECT_EQ(bad, 0u);
    }
  }
}

TEST(RecordLayer, PeelNamesTheCheckBytesThatDiffer) {
  std::string layer = wrapLayer("0123456789abcdef", LayerMasks{5, 9});
  layer[2] ^= 0x40;   // column 2
  layer[17] ^= 0x01;  // maskStart, column 1
  std::string content;
  LayerMasks found;
  unsigned bad = 0;
  EXPECT_EQ(peelLayer(layer, content, found, bad), PeelCheckFailed);
  EXPECT_EQ(bad, (1u << 1) | (1u << 2));
  EXPECT_EQ(content.size(), 16u);  // unscrambled all the same
}

TEST(RecordLayer, PeelRefusesFewerThanTenBytesAndLeavesOutputs) {
  std::string content = "kept";
  LayerMasks found = {1, 2};
  unsigned bad = 77;
  EXPECT_EQ(peelLayer(std::string(9, '\0'), content, found, bad), PeelTooShort);
  EXPECT_EQ(content, "kept");
  EXPECT_EQ(bad, 77u);
  EXPECT_EQ(peelLayer(std::string(10, '\0'), content, found, bad), PeelOk);
  EXPECT_EQ(content, "");
}
