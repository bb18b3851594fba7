// The wininit.ini edit on any content: a partial read is left alone, an
// absent file becomes one [Rename] section with the entry, and a whole file
// either stays as it is, because the entry stands in a [Rename] section
// already, or gains exactly one entry (with the header or line end it needs)
// and nothing else. A second edit of the result changes nothing.
#include "fuzz_check.h"
#include "phases/wininit_edit.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

std::string bytesOf(const ByteBuffer& b) {
  return b.length ? std::string(reinterpret_cast<const char*>(b.data), b.length) : std::string();
}

bool isRenameHeader(std::string line) {
  line = line.substr(0, line.find('\0'));
  if (line.size() != 8) return false;
  for (char& c : line) c = static_cast<char>(foldUpper(static_cast<uint8_t>(c)));
  return line == "[RENAME]";
}

// The terminated lines of text, each cut at its first NUL, and whether the
// entry follows a header.
bool entryFollowsHeader(const std::string& text, const std::string& entry) {
  bool header = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    std::string line = end == std::string::npos ? text.substr(start) : text.substr(start, end - start);
    if (end != std::string::npos) line = line.substr(0, line.find('\0'));
    if (isRenameHeader(line)) header = true;
    if (header && line == entry) return true;
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return false;
}

// text ends with a line that is a [Rename] header and its CR LF.
bool endsWithHeaderLine(const std::string& text) {
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
  size_t lineEnd = text.size() - 2;
  size_t previous = lineEnd == 0 ? std::string::npos : text.rfind("\r\n", lineEnd - 1);
  size_t lineStart = previous == std::string::npos ? 0 : previous + 2;
  return isRenameHeader(text.substr(lineStart, lineEnd - lineStart));
}

// new == old[0, p) + added + old[p, end) for some p; returns p or -1.
long insertionPoint(const std::string& before, const std::string& after, const std::string& added) {
  if (after.size() != before.size() + added.size()) return -1;
  size_t prefix = 0;
  while (prefix < before.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  for (size_t p = before.size() - suffix; p <= prefix; ++p) {
    if (after.compare(p, added.size(), added) == 0) return static_cast<long>(p);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  FuzzedDataProvider in(input, size);
  const int state = in.ConsumeIntegralInRange<int>(0, 2);
  // A short path never holds NUL, CR or LF.
  std::string path = in.ConsumeRandomLengthString(MAX_PATH - 1);
  for (char& c : path) {
    if (c == '\0' || c == '\r' || c == '\n') c = '~';
  }
  const std::string before = in.ConsumeRemainingBytesAsString();
  const std::string entry = "NUL=" + path;

  ByteBuffer content;
  content.assignBytes(reinterpret_cast<const uint8_t*>(before.data()), static_cast<uint32_t>(before.size()));
  const int result = addWininitDeletion(content, state, path.c_str());
  const std::string after = bytesOf(content);

  if (state == WininitPartial) {
    FUZZ_CHECK(result == WininitLeaveFile && after == before, "a partial file is changed");
    return 0;
  }
  FUZZ_CHECK(result == WininitWrite, "result %d", result);
  if (state == WininitAbsent) {
    FUZZ_CHECK(after == "[Rename]\r\n" + entry, "a new file holds something else");
  } else if (after == before) {
    FUZZ_CHECK(entryFollowsHeader(before, entry), "unchanged, yet the entry was not there");
  } else {
    FUZZ_CHECK(!entryFollowsHeader(before, entry), "the entry was there, yet the file changed");
    const std::string line = entry + "\r\n";
    long p = insertionPoint(before, after, line);
    if (p >= 0 && endsWithHeaderLine(before.substr(0, p))) {
      // The entry right after a header line.
    } else if (insertionPoint(before, after, "\r\n" + line) == long(before.size())) {
      FUZZ_CHECK(isRenameHeader(before.substr(before.rfind("\r\n") == std::string::npos ? 0 : before.rfind("\r\n") + 2)),
                 "a line end added after something that is not a header");
    } else {
      FUZZ_CHECK(insertionPoint(before, after, "\r\n[Rename]\r\n" + line) == long(before.size()),
                 "the file gained more than one entry");
    }
  }

  // The entry now stands in a [Rename] section: a second edit finds it.
  ByteBuffer again;
  again.assignBytes(content.data, content.length);
  FUZZ_CHECK(addWininitDeletion(again, WininitWhole, path.c_str()) == WininitWrite && bytesOf(again) == after,
             "a second edit changes the file again");
  return 0;
}
