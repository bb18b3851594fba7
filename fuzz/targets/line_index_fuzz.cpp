// The failure list's line index against a plain scan: lines are appended as
// the phases append them (text, then CR LF; the text may hold CR LF or NUL
// itself, as a key name from the record can), and every question must get
// the answer that reading the list line by line gives. The index notices
// only that a list got shorter, so a list emptied and filled again past its
// old length between two questions would be read through stale slots; an
// emptied list therefore starts a fresh index here, as the failure lists
// only grow during a run.
#include "fuzz_check.h"
#include "core/line_index.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>

namespace {

std::string folded(std::string s) {
  for (char& c : s) c = static_cast<char>(foldUpper(static_cast<uint8_t>(c)));
  return s;
}

// The line loop with keepNuls false.
bool modelHolds(const std::string& list, const std::string& text) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find("\r\n", start);
    std::string line = end == std::string::npos ? list.substr(start) : list.substr(start, end - start);
    if (end != std::string::npos) line = line.substr(0, line.find('\0'));
    if (folded(line) == folded(text)) return true;
    start = end == std::string::npos ? list.size() : end + 2;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  FuzzedDataProvider in(input, size);
  std::unique_ptr<LineIndex> index(new LineIndex);
  ByteBuffer list;
  std::string model;
  std::string recent[4];
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
      case 1: {
        std::string text = in.ConsumeRandomLengthString(32);
        recent[text.size() % 4] = text;
        list.appendText(text.data(), static_cast<uint32_t>(text.size()));
        list.appendText("\r\n");
        model += text + "\r\n";
        break;
      }
      case 2: {
        // Ask for something listed (in another case), or anything.
        std::string text = in.ConsumeBool() ? folded(recent[in.ConsumeIntegralInRange<int>(0, 3)])
                                            : in.ConsumeRandomLengthString(32);
        ByteBuffer asked;
        asked.assignBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
        FUZZ_CHECK(listHoldsLine(*index, list, asked) == modelHolds(model, text), "answer for a text of %zu bytes",
                   text.size());
        break;
      }
      case 3:
        list.assignBytes(nullptr, 0);
        model.clear();
        index.reset(new LineIndex);
        break;
    }
    FUZZ_CHECK(list.length == model.size(), "the list is %u bytes, the model %zu", list.length, model.size());
    if (model.size() > (1u << 16)) break;
  }
  return 0;
}
