/*
 * Keeps distinct pointers in order in a block that is resized by one item per add or remove. add
 * rejects a pointer that indexOf finds, appends it and lets move bring it into place. resize
 * updates count itself, so after it succeeds the new slot is count - 1.
 */
#include "pointer_list.h"

namespace {
const UINT blockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
}

PointerList::PointerList()
    : modified(0), block(GlobalAlloc(blockFlags, 0)), items(nullptr), count(0) {
  if (block) items = static_cast<void**>(GlobalLock(block));
}

PointerList::~PointerList() { release(); }

void PointerList::release() {
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
  block = nullptr;
  items = nullptr;
}

// Unlock, reallocate to exactly newCount pointers, lock. On failure the old
// block stays locked as before and `count` is unchanged.
bool PointerList::resize(int32_t newCount) {
  // A released list takes no more items, since no new block is made here.
  if (!block) return false;
  GlobalUnlock(block);
  HGLOBAL resized = GlobalReAlloc(block, static_cast<SIZE_T>(newCount) * sizeof(void*), blockFlags);
  if (!resized) {
    items = static_cast<void**>(GlobalLock(block));
    return false;
  }
  block = resized;
  items = static_cast<void**>(GlobalLock(block));
  count = newCount;
  return newCount == 0 || items != nullptr;
}

void* PointerList::itemAt(int32_t index) const {
  // release leaves count as it was, so the test of items is what stops a read through null.
  if (index < 0 || index >= count || !items) return nullptr;
  return items[index];
}

int32_t PointerList::indexOf(const void* item) const {
  for (int32_t i = 0; i < count && items; ++i) {
    if (items[i] == item) return i;
  }
  return -1;
}

int32_t PointerList::add(void* item, int32_t moveTo) {
  if (indexOf(item) != -1) return -1;
  if (count == INT32_MAX) return -1;
  modified = 1;
  if (!resize(count + 1)) {
    // Keep the list as it was rather than count an item it does not hold.
    if (block && count > 0 && !items) count = 0;
    return -1;
  }
  items[count - 1] = item;
  if (moveTo >= 0 && moveTo < count) move(count - 1, moveTo);
  return 1;
}

// The items between the two places shift by one. From A B C D, moving 0 to 2 gives B C A D, and
// moving 3 to 1 gives A D B C.
int32_t PointerList::move(int32_t from, int32_t to) {
  if (from == to || from < 0 || to < 0 || from > count - 1 || to > count - 1) return -1;
  modified = 1;
  void* taken = items[from];
  if (from < to) {
    for (int32_t k = from; k < to; ++k) items[k] = items[k + 1];
  } else {
    for (int32_t k = from; k > to; --k) items[k] = items[k - 1];
  }
  items[to] = taken;
  return 1;
}

int32_t PointerList::remove(const void* item) {
  int32_t i = indexOf(item);
  if (i == -1) return -1;
  modified = 1;
  // The gap is closed first because shrinking cuts off the last slot.
  for (int32_t k = i; k < count - 1; ++k) items[k] = items[k + 1];
  if (!resize(count - 1)) return -1;
  return 1;
}
