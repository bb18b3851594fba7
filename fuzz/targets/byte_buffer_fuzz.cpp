// ByteBuffer against a plain string model: a sequence of operations decoded
// from the input runs on two buffers and their models, and after each one
// the buffer holds exactly the model's bytes in a block of exactly that size.
#include "core/byte_buffer.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string.h>

#include <string>

namespace {

// Appending a buffer to itself doubles it, so 64 bytes reach this bound in ten steps. The test
// comes after each operation, so the last one may overshoot.
const size_t largestModel = 1 << 16;

// An empty buffer has null data, which must not reach the string constructor.
std::string bytesOf(const ByteBuffer& b) {
  return b.length ? std::string(reinterpret_cast<const char*>(b.data), b.length) : std::string();
}

// The model borrows foldUpper, so the checks take its mapping as given and test where it is
// applied.
std::string folded(std::string s) {
  for (char& c : s) c = static_cast<char>(foldUpper(static_cast<uint8_t>(c)));
  return s;
}

// terminated: asText was called and no resize has happened since, so the
// block may still hold the extra NUL.
void expectSame(const ByteBuffer& b, const std::string& model, bool* terminated, const char* op) {
  FUZZ_CHECK(b.length == model.size(), "%s: length %u, model %zu", op, b.length, model.size());
  FUZZ_CHECK(b.length == 0 || memcmp(b.data, model.data(), model.size()) == 0, "%s: bytes differ", op);
  const size_t blockSize = GlobalSize(b.block);
  // After asText, 5 bytes may sit in a block of 6 whose last byte is NUL. Once the block is seen
  // at its exact size the flag is cleared, and an extra byte then fails until asText is called
  // again.
  if (*terminated && blockSize == size_t(b.length) + 1) {
    FUZZ_CHECK(b.data[b.length] == 0, "%s: the terminating byte is not NUL", op);
    return;
  }
  *terminated = false;
  FUZZ_CHECK(blockSize == b.length, "%s: block of %zu bytes for %u", op, blockSize, b.length);
  FUZZ_CHECK(b.length != 0 || b.data == nullptr, "%s: empty buffer with memory", op);
}

int32_t modelFind(const std::string& s, const std::string& text, uint32_t start, bool caseSensitive) {
  // An empty text is never found. The start is tested before the subtraction, which would
  // otherwise wrap. From start 3 in 5 bytes only 2 remain, so a text of 3 cannot match.
  if (text.empty() || start >= s.size() || text.size() > s.size() - start) return -1;
  // Folding keeps the length, so a position in the folded copy holds for the original too.
  std::string hay = caseSensitive ? s : folded(s);
  std::string needle = caseSensitive ? text : folded(text);
  size_t at = hay.find(needle, start);
  return at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

// The line loop on the model: lines end at CR LF, the last may lack it and
// is then taken whole; keepNuls false ends a terminated line at its NUL.
void checkLineLoop(const ByteBuffer& b, const std::string& model, bool keepNuls) {
  ByteBuffer line;
  int32_t cursor = 0;
  size_t expectedStart = 0;
  uint32_t steps = 0;
  while (b.isValidIndex(cursor)) {
    FUZZ_CHECK(static_cast<size_t>(cursor) == expectedStart, "line loop cursor %d", cursor);
    // Each line takes at least one byte, so there can be no more steps than bytes.
    FUZZ_CHECK(++steps <= model.size(), "line loop does not advance");
    b.readLine(&cursor, line, keepNuls);
    size_t end = model.find("\r\n", expectedStart);
    std::string expected;
    if (end == std::string::npos) {
      // The last line keeps its NULs even when keepNuls is false.
      expected = model.substr(expectedStart);
      expectedStart = model.size();
    } else {
      expected = model.substr(expectedStart, end - expectedStart);
      // With no NUL, find gives npos and the whole line stays. "ab", NUL, "cd", CR LF is read as
      // "ab", yet the cursor still moves past all seven bytes.
      if (!keepNuls) expected = expected.substr(0, expected.find('\0'));
      expectedStart = end + 2;
    }
    FUZZ_CHECK(bytesOf(line) == expected, "line at %zu differs", expectedStart);
  }
  // A CR LF at the very end opens no further empty line: "a" CR LF is one line and the cursor ends
  // at 3.
  FUZZ_CHECK(static_cast<size_t>(cursor) == model.size(), "line loop ends at %d of %zu", cursor,
             model.size());
  // The cursor now equals the length, so this read must put the fixed text in line. For an empty
  // buffer it is the only read made.
  b.readLine(&cursor, line, keepNuls);
  FUZZ_CHECK(bytesOf(line) == "Out of bounds", "readLine past the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  FuzzedDataProvider in(input, size);
  ByteBuffer buffers[2];
  std::string models[2];
  bool terminated[2] = {false, false};

  // Each turn consumes input, so the loop ends. When the input runs out in mid-operation, the
  // provider supplies default values and the operation still completes.
  while (in.remaining_bytes() > 0) {
    const int which = in.ConsumeBool() ? 1 : 0;
    ByteBuffer& b = buffers[which];
    std::string& m = models[which];
    ByteBuffer& other = buffers[1 - which];
    const std::string& otherModel = models[1 - which];
    const uint8_t op = in.ConsumeIntegralInRange<uint8_t>(0, 15);
    const char* name = "?";
    switch (op) {
      case 0: {
        name = "assignText";
        std::string text = in.ConsumeRandomLengthString(64);
        b.assignText(text.c_str());
        // The random string may contain NULs, but assignText sees a C string, so the model is cut
        // at the first one.
        m = text.substr(0, strlen(text.c_str()));
        break;
      }
      case 1: {
        name = "appendByte";
        uint8_t value = in.ConsumeIntegral<uint8_t>();
        b.appendByte(value);
        m.push_back(static_cast<char>(value));
        break;
      }
      case 2: {
        name = "appendText";
        std::string text = in.ConsumeRandomLengthString(256);
        // A count of 0 means up to the NUL; any other count takes that many bytes, NULs included.
        uint32_t count = in.ConsumeBool() ? 0 : static_cast<uint32_t>(text.size());
        b.appendText(text.c_str(), count);
        m += count ? text : text.substr(0, strlen(text.c_str()));
        break;
      }
      case 3: {
        name = "appendBuffer";
        bool self = in.ConsumeBool();
        b.appendBuffer(self ? b : other);
        m += self ? std::string(m) : otherModel;
        break;
      }
      case 4: {
        name = "removeRange";
        // The range runs two past the end, so 5 bytes give positions 0 to 7. That tries the
        // refused positions often and keeps the divisor from being zero on an empty buffer.
        uint32_t position = in.ConsumeIntegral<uint32_t>() % (m.size() + 3);
        uint32_t count = in.ConsumeBool() ? in.ConsumeIntegral<uint32_t>()
                                          : in.ConsumeIntegralInRange<uint32_t>(0, 16);
        b.removeRange(position, count);
        // A range that reaches past the end removes nothing; it is not clamped. The sum is 64-bit
        // because position 2 with count 0xFFFFFFFF would wrap to 1 in 32 bits and look valid.
        if (uint64_t(position) + count <= m.size()) m.erase(position, count);
        break;
      }
      case 5: {
        name = "insertText";
        std::string text = in.ConsumeRandomLengthString(64);
        uint32_t position = in.ConsumeIntegral<uint32_t>() % (m.size() + 3);
        // The length test guards the modulus below.
        bool fromSelf = in.ConsumeBool() && b.length > 0;
        if (fromSelf) {
          // A piece of the buffer's own bytes, which the resize may move.
          uint32_t from = in.ConsumeIntegral<uint32_t>() % b.length;
          uint32_t count = 1 + in.ConsumeIntegral<uint32_t>() % (b.length - from);
          // Copied before the insertion changes the model. The count is at least 1, so the meaning
          // of 0 as "up to the NUL" does not arise here.
          std::string piece = m.substr(from, count);
          b.insertText(reinterpret_cast<const char*>(b.data + from), position, count);
          // Inserting at the length appends; beyond it nothing changes.
          if (position <= m.size()) m.insert(position, piece);
        } else {
          uint32_t count = in.ConsumeBool() ? 0 : static_cast<uint32_t>(text.size());
          std::string piece = count ? text : text.substr(0, strlen(text.c_str()));
          b.insertText(text.c_str(), position, count);
          if (position <= m.size()) m.insert(position, piece);
        }
        break;
      }
      case 6:
        name = "makeUpper";
        b.makeUpper();
        m = folded(m);
        break;
      case 7: {
        name = "findByte";
        uint8_t value = in.ConsumeIntegral<uint8_t>();
        uint32_t start = in.ConsumeIntegral<uint32_t>() % (m.size() + 3);
        size_t at = start < m.size() ? m.find(static_cast<char>(value), start) : std::string::npos;
        int32_t expected = at == std::string::npos ? -1 : static_cast<int32_t>(at);
        FUZZ_CHECK(b.findByte(value, start) == expected, "findByte");
        break;
      }
      case 8: {
        name = "findText";
        std::string text = in.ConsumeRandomLengthString(8);
        // Cut at the first NUL so that the model searches for the same text the buffer is given.
        // If nothing is left, modelFind expects -1.
        text = text.substr(0, strlen(text.c_str()));
        uint32_t start = in.ConsumeIntegral<uint32_t>() % (m.size() + 3);
        bool caseSensitive = in.ConsumeBool();
        FUZZ_CHECK(b.findText(text.c_str(), start, caseSensitive) == modelFind(m, text, start, caseSensitive),
                   "findText");
        break;
      }
      case 9: {
        name = "equals";
        bool caseSensitive = in.ConsumeBool();
        bool expected = caseSensitive ? m == otherModel : folded(m) == folded(otherModel);
        FUZZ_CHECK(b.equals(other, caseSensitive) == expected, "equals");
        std::string text = m.substr(0, strlen(m.c_str()));
        // The text is the model up to its first NUL, so it equals the buffer only when the model
        // has none. For "a", NUL, "b" the sizes are 1 and 3, and false is expected.
        FUZZ_CHECK(b.equalsText(text.c_str(), caseSensitive) == (text.size() == m.size()), "equalsText");
        break;
      }
      case 10: {
        name = "substring";
        uint32_t start = in.ConsumeIntegral<uint32_t>() % (m.size() + 3);
        uint32_t count = in.ConsumeBool() ? 0xFFFFFFFFu : in.ConsumeIntegralInRange<uint32_t>(0, 32);
        ByteBuffer& result = b.substring(start, count);
        // A range past the end gives the whole buffer, not the tail. Of 5 bytes, substring(3, 2)
        // gives the last two and substring(3, 4) all five.
        std::string expected = uint64_t(start) + count > m.size() ? m : m.substr(start, count);
        FUZZ_CHECK(bytesOf(result) == expected, "substring(%u, %u)", start, count);
        break;
      }
      case 11:
        name = "line loop";
        checkLineLoop(b, m, in.ConsumeBool());
        break;
      case 12: {
        name = "asText";
        char* text = b.asText();
        // Holds for an empty buffer too: asText must then return a readable empty string, not
        // null.
        FUZZ_CHECK(text[m.size()] == 0 && memcmp(text, m.data(), m.size()) == 0, "asText");
        terminated[which] = true;
        break;
      }
      case 13: {
        name = "byteAt";
        uint32_t index = in.ConsumeIntegral<uint32_t>() % (m.size() + 3);
        // Past the end byteAt gives 0xFF, which a stored byte may also be; isValidIndex tells the
        // two apart.
        uint8_t expected = index < m.size() ? static_cast<uint8_t>(m[index]) : 0xFF;
        FUZZ_CHECK(b.byteAt(index) == expected, "byteAt");
        FUZZ_CHECK(b.isValidIndex(static_cast<int32_t>(index)) == (index < m.size()), "isValidIndex");
        break;
      }
      case 14: {
        name = "assign";
        b.assign(other);
        m = otherModel;
        // A shared block would let a change to one buffer show in the other. Empty buffers are
        // exempt.
        FUZZ_CHECK(m.empty() || b.block != other.block, "two buffers share a block");
        break;
      }
      case 15: {
        name = "assignBytes from itself";
        // An empty model would make the modulus below divide by zero. The break leaves only the
        // switch, so the buffer is still compared.
        if (m.empty()) break;
        uint32_t from = in.ConsumeIntegral<uint32_t>() % m.size();
        // The source lies inside the buffer's own block, so its bytes must survive the
        // reassignment. From 1 in 5 bytes, the count is 0 to 4.
        uint32_t count = in.ConsumeIntegral<uint32_t>() % (m.size() - from + 1);
        b.assignBytes(b.data + from, count);
        m = m.substr(from, count);
        break;
      }
    }
    // Searches and comparisons pass through here too, so one that alters its buffer is caught.
    expectSame(b, m, &terminated[which], name);
    if (m.size() > largestModel) break;
  }
  return 0;
}
