// PointerList: an ordered list of borrowed pointers without duplicates.
// Items are compared by identity and never owned, copied or freed. The item
// array lives in one movable global block that always holds exactly `count`
// pointers and stays locked for the list's life.
#ifndef UNINSTALLER_CORE_POINTER_LIST_H
#define UNINSTALLER_CORE_POINTER_LIST_H

#include <windows.h>
#include <stdint.h>

struct PointerList {
  uint8_t modified;  // set by every change, never cleared
  HGLOBAL block;
  void** items;
  int32_t count;

  PointerList();
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;
  ~PointerList();

  // Frees the block; the items are not touched. Safe to call twice.
  void release();

  void* itemAt(int32_t index) const;      // null when out of range
  int32_t indexOf(const void* item) const;  // -1 when absent
  // Appends the item, then moves it to moveTo when 0 <= moveTo < count.
  // -1 when the item is already listed or the array cannot grow.
  int32_t add(void* item, int32_t moveTo);
  // -1 when from == to or either index lies outside the list.
  int32_t move(int32_t from, int32_t to);
  // 1 when the item was removed, -1 when it is not listed (or the shrunk
  // array cannot be locked while items remain).
  int32_t remove(const void* item);

 private:
  bool resize(int32_t newCount);
};

#endif
