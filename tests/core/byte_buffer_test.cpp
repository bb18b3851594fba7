/*
 * Pins down how ByteBuffer treats its memory block, its ranges, its line cursor and its files. The
 * tests fill a buffer, call an operation and compare the content as a std::string, which keeps the
 * NULs that a C string would end at. Many also call expectExactBlock, which looks at the block
 * itself for spare bytes. The range, search and line tests run tables whose rows are named by
 * SCOPED_TRACE, so a failure tells its row. The two file tests write to the temporary folder and
 * delete what they wrote.
 */
#include "core/byte_buffer.h"
#include "buffer_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The block must always hold exactly `length` bytes.
void expectExactBlock(const ByteBuffer& b) {
  // GlobalSize gives 0 for a null handle, so an empty buffer may have no block at all.
  EXPECT_EQ(GlobalSize(b.block), b.length);
  if (b.length == 0) {
    EXPECT_EQ(b.data, nullptr);
  }
}

// The loop a caller writes to read all lines: readLine moves the cursor past each line and
// isValidIndex ends the loop. For "a\r\n\r\nb" the cursor goes 0, 3, 5, 6. The one line buffer is
// reused, so readLine has to replace its old content.
std::vector<std::string> lines(const ByteBuffer& b, bool keepNuls, int32_t* endCursor) {
  std::vector<std::string> out;
  ByteBuffer line;
  int32_t cursor = 0;
  while (b.isValidIndex(cursor)) {
    b.readLine(&cursor, line, keepNuls);
    out.push_back(bytesOf(line));
  }
  *endCursor = cursor;
  return out;
}

std::string tempPath(const char* name) {
  char dir[MAX_PATH];
  // The path from GetTempPathA ends with a backslash, so the name follows directly.
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

TEST(ByteBuffer, ConstructionAndCopiesOwnTheirBlocks) {
  ByteBuffer empty;
  EXPECT_EQ(empty.length, 0u);
  expectExactBlock(empty);

  ByteBuffer text("hello");
  ByteBuffer copy(text);
  EXPECT_NE(copy.block, text.block);
  copy.appendText("!");
  EXPECT_EQ(bytesOf(text), "hello");
  EXPECT_EQ(bytesOf(copy), "hello!");
  expectExactBlock(copy);

  // Null is accepted as a text and empties the buffer.
  copy.assignText(nullptr);
  EXPECT_EQ(copy.length, 0u);
  expectExactBlock(copy);
}

TEST(ByteBuffer, AppendingKeepsNulsAndExactSize) {
  ByteBuffer b;
  // The counted form is needed for "c\0d"; without the 3 the text would end at its NUL.
  b.appendText("ab").appendByte(0).appendText("c\0d", 3);
  EXPECT_EQ(bytesOf(b), std::string("ab\0c\0d", 6));
  expectExactBlock(b);
  ByteBuffer other;
  fill(other, std::string("x\0y", 3));
  b.appendBuffer(other);
  EXPECT_EQ(bytesOf(b), std::string("ab\0c\0dx\0y", 9));
  EXPECT_EQ(bytesOf(other), std::string("x\0y", 3));
  // Source and target are the same block here, which may move as it grows; the 9 bytes must still
  // double to 18.
  b.appendBuffer(b);  // from itself
  EXPECT_EQ(b.length, 18u);
  expectExactBlock(b);
}

TEST(ByteBuffer, AsTextAddsOneNulWithoutChangingLength) {
  ByteBuffer empty;
  EXPECT_STREQ(empty.asText(), "");
  ByteBuffer b("abc");
  EXPECT_STREQ(b.asText(), "abc");
  EXPECT_STREQ(b.asText(), "abc");
  EXPECT_EQ(b.length, 3u);
  // The one exception to the exact block: asText leaves room for its NUL, 4 bytes for a length of
  // 3. The second call adds no other, and the next append brings the block back to the exact size.
  EXPECT_EQ(GlobalSize(b.block), 4u);
  b.appendByte('d');
  expectExactBlock(b);
  EXPECT_EQ(bytesOf(b), "abcd");
}

TEST(ByteBuffer, RemoveAndInsertRanges) {
  struct Case { const char* name; int op; uint32_t position, count; const char* text; std::string expected; };
  enum { Remove, Insert };
  // A range that does not fit is refused whole, not shortened: 3 + 5 is past 6, so nothing is
  // removed. The wrapping row has 2 + 0xFFFFFFFF, which is 1 in 32 bits and would pass a plain
  // check of the sum against the length. For inserts, count 0 takes the whole text, and position
  // 6, the length, is still valid while 7 is not.
  const Case cases[] = {
      {"remove past end changes nothing", Remove, 3, 5, nullptr, "abcdef"},
      {"remove to the end", Remove, 1, 5, nullptr, "a"},
      {"remove nothing", Remove, 2, 0, nullptr, "abcdef"},
      {"remove with wrapping sum", Remove, 2, 0xFFFFFFFFu, nullptr, "abcdef"},
      {"insert at front", Insert, 0, 0, "XY", "XYabcdef"},
      {"insert at length appends", Insert, 6, 0, "XY", "abcdefXY"},
      {"insert past length changes nothing", Insert, 7, 0, "XY", "abcdef"},
      {"insert counted bytes", Insert, 3, 1, "XY", "abcXdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer b("abcdef");
    if (c.op == Remove) b.removeRange(c.position, c.count);
    else b.insertText(c.text, c.position, c.count);
    EXPECT_EQ(bytesOf(b), c.expected);
    expectExactBlock(b);
  }
}

TEST(ByteBuffer, ByteAtAndValidIndexGuardTheEnds) {
  ByteBuffer b("ab");
  EXPECT_EQ(b.byteAt(1), 'b');
  // 0xFF stands for "outside", but a stored byte can have that value too; only isValidIndex tells
  // them apart.
  EXPECT_EQ(b.byteAt(2), 0xFF);
  EXPECT_EQ(b.byteAt(static_cast<uint32_t>(-1)), 0xFF);
  EXPECT_TRUE(b.isValidIndex(1));
  EXPECT_FALSE(b.isValidIndex(2));
  EXPECT_FALSE(b.isValidIndex(-1));
}

TEST(ByteBuffer, MakeUpperFoldsAsciiAndThreeNordicLetters) {
  ByteBuffer b;
  // The bytes 0x60 and { lie just outside a to z and must stay, as must 0xE9; 0xE4, 0xE5 and 0xF6
  // each drop by 0x20.
  fill(b, "az\xE4\xE5\xF6\xE9\x60{AZ");
  b.makeUpper();
  EXPECT_EQ(bytesOf(b), "AZ\xC4\xC5\xD6\xE9\x60{AZ");
}

TEST(ByteBuffer, FindTextAndFindByte) {
  struct Case { const char* name; const char* haystack; const char* text; uint32_t start; bool cs; int32_t expected; };
  // Results count from the beginning of the buffer, not from start: searching from 2 gives 4. In
  // "aaab" the search must go on at index 1 after failing at 0, or it would miss the match.
  const Case cases[] = {
      {"first match wins", "abcabc", "bc", 0, true, 1},
      {"start skips a match", "abcabc", "bc", 2, true, 4},
      {"overlapping candidates", "aaab", "aab", 0, true, 1},
      {"empty text", "abc", "", 0, true, -1},
      {"longer than the rest", "abc", "bcd", 1, true, -1},
      {"start at length", "abc", "a", 3, true, -1},
      {"case ignored", "x /silent y", "/SILENT", 0, false, 2},
      {"case respected", "x /silent y", "/SILENT", 0, true, -1},
      {"match at the very end", "abc", "c", 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer b(c.haystack);
    EXPECT_EQ(b.findText(c.text, c.start, c.cs), c.expected);
  }
  ByteBuffer commandLine("z:\\uninstaller.exe /SiLeNtLY");
  commandLine.makeUpper();
  // The option begins at 19: 3 characters for the drive, 15 for the name and one space come before
  // it. The letters after it do not prevent the match.
  EXPECT_EQ(commandLine.findText("/SILENT", 0, true), 19);

  ByteBuffer b;
  fill(b, std::string("a\0b\0", 4));
  // NUL is searched for like other bytes; a start equal to the length finds nothing.
  EXPECT_EQ(b.findByte(0, 0), 1);
  EXPECT_EQ(b.findByte(0, 2), 3);
  EXPECT_EQ(b.findByte('x', 0), -1);
  EXPECT_EQ(b.findByte('a', 4), -1);
}

TEST(ByteBuffer, Equality) {
  ByteBuffer lower("demo"), upper("DEMO"), empty, alsoEmpty;
  EXPECT_TRUE(lower.equals(upper, false));
  EXPECT_FALSE(lower.equals(upper, true));
  EXPECT_TRUE(empty.equals(alsoEmpty, true));
  EXPECT_TRUE(lower.equalsText("DEMO", false));
  EXPECT_FALSE(lower.equalsText("DEMO", true));
  EXPECT_FALSE(lower.equalsText("demos", false));
  EXPECT_EQ(bytesOf(lower), "demo") << "comparing must not fold the buffer";
}

TEST(ByteBuffer, SubstringRanges) {
  struct Case { const char* name; uint32_t start, count; std::string expected; };
  // A range past the end gives the whole buffer, not the part that fits: 4 + 3 is past 5. In the
  // last row 3 + 0xFFFFFFFE wraps to 1 and must still count as past the end.
  const Case cases[] = {
      {"whole with count -1", 0, 0xFFFFFFFFu, "abcde"},
      {"empty range", 2, 0, ""},
      {"past the end gives the whole buffer", 4, 3, "abcde"},
      {"inner range", 1, 3, "bcd"},
      {"wrapping sum", 3, 0xFFFFFFFEu, "abcde"},
  };
  ByteBuffer b("abcde");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer& result = b.substring(c.start, c.count);
    // Compared before the next substring call, which refills the same result buffer.
    EXPECT_EQ(bytesOf(result), c.expected);
    EXPECT_EQ(&result, &b.substring(0, 0)) << "one shared result buffer";
  }
}

TEST(ByteBuffer, LineLoop) {
  struct Case { const char* name; std::string bytes; bool keepNuls; std::vector<std::string> expected; int32_t end; };
  // Without keepNuls a line ended by CR LF is cut at its first NUL, yet the cursor still passes
  // the whole line: "x\0y\r\n" gives "x" and 5. A last line without CR LF keeps its NULs either
  // way.
  const Case cases[] = {
      {"empty line between", "a\r\n\r\nb", false, {"a", "", "b"}, 6},
      {"no line after final CR LF", "a\r\n", false, {"a"}, 3},
      {"NUL ends the text", std::string("x\0y\r\n", 5), false, {"x"}, 5},
      {"NUL kept", std::string("x\0y\r\n", 5), true, {std::string("x\0y", 3)}, 5},
      {"last line keeps NUL", std::string("a\r\nx\0y", 6), false, {"a", std::string("x\0y", 3)}, 6},
      {"lone CR and LF are ordinary", "a\rb\nc\r", false, {"a\rb\nc\r"}, 6},
      {"CR LF split by NUL", std::string("a\r\0\n\r\n", 6), true, {std::string("a\r\0\n", 4)}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer b;
    fill(b, c.bytes);
    int32_t end = 0;
    EXPECT_EQ(lines(b, c.keepNuls, &end), c.expected);
    EXPECT_EQ(end, c.end);
  }
}

TEST(ByteBuffer, ReadLineReportsBadCursors) {
  ByteBuffer b("ab"), out;
  // 2 is the length, so already outside. The error arrives as text in the output buffer and the
  // cursor stays put, so a loop must test isValidIndex to end.
  int32_t cursor = 2;
  b.readLine(&cursor, out, false);
  EXPECT_EQ(bytesOf(out), "Out of bounds");
  EXPECT_EQ(cursor, 2);
  cursor = -1;
  b.readLine(&cursor, out, false);
  EXPECT_EQ(bytesOf(out), "Out of bounds");
  b.readLine(nullptr, out, false);
  EXPECT_EQ(bytesOf(out), "Invalid param");
}

TEST(ByteBuffer, LineLoopOverManyLinesIsLinear) {
  // 200,000 lines: a loop that copied the whole buffer per line would take
  // minutes here.
  ByteBuffer b;
  // Built and filled before the clock starts, so that only the reading is timed.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "c:\\mod\\file" + std::to_string(i) + ".dat\r\n";
  fill(b, text);
  int32_t end = 0;
  DWORD started = GetTickCount();
  EXPECT_EQ(lines(b, false, &end).size(), 200000u);
  // The unsigned difference stays right even if the tick count wraps to 0 in between.
  EXPECT_LT(GetTickCount() - started, 5000u);
}

TEST(ByteBuffer, LoadFileResults) {
  std::string path = tempPath("byte_buffer_load.bin");
  std::string content(100, '\0');
  // Each byte holds its own offset, so a part read from the wrong place shows.
  for (int i = 0; i < 100; ++i) content[i] = static_cast<char>(i);
  ByteBuffer b;
  fill(b, content);
  ASSERT_EQ(b.saveFile(path.c_str()), FileDone);

  ByteBuffer head("old");
  EXPECT_EQ(head.loadFile(path.c_str(), 0, 10), FileDone);
  EXPECT_EQ(bytesOf(head), content.substr(0, 10));
  expectExactBlock(head);

  ByteBuffer tail;
  // Count 0 reads to the end of the file, here the 5 bytes from 95.
  EXPECT_EQ(tail.loadFile(path.c_str(), 95, 0), FileDone);
  EXPECT_EQ(bytesOf(tail), content.substr(95));

  ByteBuffer beyond("x");
  // A start at the file's end empties the buffer, while a file that cannot be opened, below,
  // leaves the old content.
  EXPECT_EQ(beyond.loadFile(path.c_str(), 100, 0), FileNothingToRead);
  EXPECT_EQ(beyond.length, 0u);

  ByteBuffer missing("kept");
  EXPECT_EQ(missing.loadFile(tempPath("no_such_file.bin").c_str(), 0, 0), FileCannotOpen);
  EXPECT_EQ(bytesOf(missing), "kept");

  ByteBuffer empty;
  // Saving an empty buffer succeeds and cuts the 100-byte file to nothing.
  ASSERT_EQ(empty.saveFile(path.c_str()), FileDone);
  ByteBuffer fromEmpty("x");
  EXPECT_EQ(fromEmpty.loadFile(path.c_str(), 0, 0), FileNothingToRead);
  EXPECT_EQ(fromEmpty.length, 0u);
  EXPECT_TRUE(DeleteFileA(path.c_str())) << "error " << GetLastError();
}

TEST(ByteBuffer, SaveFileReplacesAndReportsFailures) {
  std::string path = tempPath("byte_buffer_save.txt");
  // The longer content goes first, so a save that did not truncate would leave "shortger first
  // content".
  ByteBuffer longer("a longer first content"), shorter("short");
  ASSERT_EQ(longer.saveFile(path.c_str()), FileDone);
  ASSERT_EQ(shorter.saveFile(path.c_str()), FileDone);
  ByteBuffer back;
  EXPECT_EQ(back.loadFile(path.c_str(), 0, 0), FileDone);
  EXPECT_EQ(bytesOf(back), "short");
  EXPECT_TRUE(DeleteFileA(path.c_str())) << "error " << GetLastError();
  // A missing folder is reported, not created.
  EXPECT_EQ(shorter.saveFile(tempPath("no_such_dir\\x.txt").c_str()), FileCannotOpen);
}

}  // namespace
