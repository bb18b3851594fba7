// PointerList against a vector model: add, move and remove decoded from the
// input over a small pool of distinct pointers.
#include "core/pointer_list.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

namespace {

// Only the addresses matter, the bytes are never read. With just sixteen of them, repeated adds
// and removes of listed items come up often.
char pool[16];

// Runs after every operation, refused ones included. The block must fit the items exactly, with no
// spare room, so each add and remove has to resize it.
void expectSame(const PointerList& list, const std::vector<void*>& model, const char* op) {
  FUZZ_CHECK(list.count == static_cast<int32_t>(model.size()), "%s: count %d, model %zu", op, list.count,
             model.size());
  FUZZ_CHECK(GlobalSize(list.block) == model.size() * sizeof(void*), "%s: block size", op);
  FUZZ_CHECK(list.count != 0 || list.items == nullptr, "%s: empty list with memory", op);
  for (size_t i = 0; i < model.size(); ++i) {
    FUZZ_CHECK(list.itemAt(static_cast<int32_t>(i)) == model[i], "%s: item %zu", op, i);
  }
  FUZZ_CHECK(list.itemAt(-1) == nullptr && list.itemAt(list.count) == nullptr, "%s: itemAt outside", op);
}

// The first match is the only one, because add refuses an item already listed.
int32_t modelIndex(const std::vector<void*>& model, const void* item) {
  auto at = std::find(model.begin(), model.end(), item);
  return at == model.end() ? -1 : static_cast<int32_t>(at - model.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  FuzzedDataProvider in(input, size);
  PointerList list;
  std::vector<void*> model;
  // Set by the first change that succeeds and never cleared, so a refused call must leave the
  // list's flag as it was.
  bool modified = false;

  while (in.remaining_bytes() > 0) {
    const char* name = "?";
    void* item = &pool[in.ConsumeIntegralInRange<int>(0, 15)];
    // Indexes mostly near the list, sometimes anywhere.
    auto index = [&]() {
      // With three items the near range is -1 to 4, which takes in both ends and the positions
      // just outside them.
      return in.ConsumeBool() ? in.ConsumeIntegral<int32_t>()
                              : in.ConsumeIntegralInRange<int32_t>(-1, static_cast<int32_t>(model.size()) + 1);
    };
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: {
        name = "add";
        int32_t moveTo = index();
        int32_t expected = modelIndex(model, item) == -1 ? 1 : -1;
        FUZZ_CHECK(list.add(item, moveTo) == expected, "add");
        if (expected == 1) {
          modified = true;
          model.push_back(item);
          int32_t n = static_cast<int32_t>(model.size());
          // n already counts the new item. Adding to three items gives n = 4: moveTo 1 puts it at
          // index 1, while -1, 3 or 9 leaves it last.
          if (moveTo >= 0 && moveTo < n - 1) {
            model.pop_back();
            model.insert(model.begin() + moveTo, item);
          }
        }
        break;
      }
      case 1: {
        name = "move";
        int32_t from = index(), to = index();
        int32_t n = static_cast<int32_t>(model.size());
        // Moving an item onto its own index counts as refused, even when that index is valid.
        bool valid = from != to && from >= 0 && to >= 0 && from < n && to < n;
        FUZZ_CHECK(list.move(from, to) == (valid ? 1 : -1), "move(%d, %d)", from, to);
        if (valid) {
          modified = true;
          void* taken = model[from];
          model.erase(model.begin() + from);
          // The target index applies after the removal: move(0, 2) on A B C D gives B C A D.
          model.insert(model.begin() + to, taken);
        }
        break;
      }
      case 2: {
        name = "remove";
        int32_t at = modelIndex(model, item);
        FUZZ_CHECK(list.remove(item) == (at == -1 ? -1 : 1), "remove");
        if (at != -1) {
          modified = true;
          model.erase(model.begin() + at);
        }
        break;
      }
      case 3:
        name = "indexOf";
        FUZZ_CHECK(list.indexOf(item) == modelIndex(model, item), "indexOf");
        break;
    }
    FUZZ_CHECK(list.modified == (modified ? 1 : 0), "%s: modified %u", name, list.modified);
    expectSame(list, model, name);
  }
  return 0;
}
