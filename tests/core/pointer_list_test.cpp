/*
 * Checks PointerList through its return values, its public fields and the order of its items. Most
 * tests build a small list with add, change it once and compare the result with the expected order
 * through itemsOf. In add, move and remove, 1 reports a change and -1 that nothing was done.
 */
#include "core/pointer_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<void*> itemsOf(const PointerList& list) {
  std::vector<void*> out;
  for (int32_t i = 0; i < list.count; ++i) out.push_back(list.itemAt(i));
  return out;
}

// Only the addresses of these objects matter; their values are never read.
char p, q, r, s;

TEST(PointerList, AddKeepsEachPointerOnceAndComparesByIdentity) {
  PointerList list;
  EXPECT_EQ(list.indexOf(&p), -1);
  EXPECT_EQ(list.add(&p, -1), 1);
  EXPECT_EQ(list.add(&p, -1), -1);
  EXPECT_EQ(list.count, 1);
  // Equal text in two arrays still means two addresses, so both are added. A comparison by content
  // would refuse the second.
  char first[] = "same", second[] = "same";
  EXPECT_EQ(list.add(first, -1), 1);
  EXPECT_EQ(list.add(second, -1), 1);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.modified, 1);
  // The block has room for exactly the three stored pointers: the refused second add of p took no
  // slot.
  EXPECT_EQ(GlobalSize(list.block), 3 * sizeof(void*));
}

TEST(PointerList, AddWithMoveToPlacesTheItem) {
  struct Case { const char* name; int32_t moveTo; std::vector<void*> expected; };
  // The list starts as p, q, r. With moveTo 1 the result is p, s, q, r, the later items moving up
  // by one. An index past the new last one, such as 9, leaves s at the end, and add still reports
  // 1.
  const Case cases[] = {
      {"to front", 0, {&s, &p, &q, &r}},
      {"to middle", 1, {&p, &s, &q, &r}},
      {"append", -1, {&p, &q, &r, &s}},
      {"new last index", 3, {&p, &q, &r, &s}},
      {"beyond the end", 9, {&p, &q, &r, &s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerList list;
    list.add(&p, -1);
    list.add(&q, -1);
    list.add(&r, -1);
    EXPECT_EQ(list.add(&s, c.moveTo), 1);
    EXPECT_EQ(itemsOf(list), c.expected);
  }
}

TEST(PointerList, MoveShiftsTheItemsBetween) {
  struct Case { const char* name; int32_t from, to, result; std::vector<void*> expected; };
  // The target is the index the item has afterwards: moving 0 to 2 turns p, q, r into q, r, p.
  const Case cases[] = {
      {"first to last", 0, 2, 1, {&q, &r, &p}},
      {"last to first", 2, 0, 1, {&r, &p, &q}},
      {"same place", 1, 1, -1, {&p, &q, &r}},
      {"index past end", 0, 3, -1, {&p, &q, &r}},
      {"negative index", -1, 1, -1, {&p, &q, &r}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerList list;
    list.add(&p, -1);
    list.add(&q, -1);
    list.add(&r, -1);
    EXPECT_EQ(list.move(c.from, c.to), c.result);
    EXPECT_EQ(itemsOf(list), c.expected);
  }
}

TEST(PointerList, RemoveKeepsOrderAndReportsRemoval) {
  PointerList list;
  EXPECT_EQ(list.remove(&p), -1);
  EXPECT_EQ(list.modified, 0) << "a miss must not mark the list changed";
  list.add(&p, -1);
  list.add(&q, -1);
  list.add(&r, -1);
  EXPECT_EQ(list.remove(&q), 1);
  EXPECT_EQ(itemsOf(list), (std::vector<void*>{&p, &r}));
  EXPECT_EQ(list.remove(&r), 1);
  // The last remaining item was removed too, so that is reported as done.
  EXPECT_EQ(list.remove(&p), 1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.items, nullptr);
  EXPECT_EQ(list.itemAt(0), nullptr);
}

TEST(PointerList, ItemAtOutsideTheListIsNull) {
  PointerList list;
  list.add(&p, -1);
  EXPECT_EQ(list.itemAt(0), &p);
  EXPECT_EQ(list.itemAt(1), nullptr);
  EXPECT_EQ(list.itemAt(-1), nullptr);
}

TEST(PointerList, ReleaseLeavesCountAndCanBeRepeated) {
  PointerList list;
  list.add(&p, -1);
  list.release();
  EXPECT_EQ(list.block, nullptr);
  EXPECT_EQ(list.items, nullptr);
  // After release, count no longer tells how many items can be read, as the storage is gone.
  EXPECT_EQ(list.count, 1);
  list.release();
}

}  // namespace
