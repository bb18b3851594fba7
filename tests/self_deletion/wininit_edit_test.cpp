#include "phases/wininit_edit.h"
#include "buffer_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  int state;
  std::string in;
  std::string out;
  int result;
};

const char kPath[] = "C:\\VELTRA~1\\UNINST~1.EXE";
const std::string kEntry = std::string("NUL=") + kPath;

const Case kCases[] = {
    {"absent file", WininitAbsent, "", "[Rename]\r\n" + kEntry, WininitWrite},
    {"no header, final CR LF", WininitWhole, "[boot]\r\nx=1\r\n",
     "[boot]\r\nx=1\r\n\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"no header, no final CR LF", WininitWhole, "[boot]\r\nx=1",
     "[boot]\r\nx=1\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"section with lines", WininitWhole, "[Rename]\r\nNUL=C:\\OTHER\r\n",
     "[Rename]\r\n" + kEntry + "\r\nNUL=C:\\OTHER\r\n", WininitWrite},
    {"two headers", WininitWhole, "[Rename]\r\na=b\r\n[Rename]\r\nc=d\r\n",
     "[Rename]\r\na=b\r\n[Rename]\r\n" + kEntry + "\r\nc=d\r\n", WininitWrite},
    {"header in capitals", WininitWhole, "[RENAME]\r\n", "[RENAME]\r\n" + kEntry + "\r\n",
     WininitWrite},
    {"header with a blank is no header", WininitWhole, " [Rename]\r\n",
     " [Rename]\r\n\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"header with trailing text is no header", WininitWhole, "[Rename] x\r\n",
     "[Rename] x\r\n\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"entry present in a later section", WininitWhole,
     "[Rename]\r\n[other]\r\n" + kEntry + "\r\n", "[Rename]\r\n[other]\r\n" + kEntry + "\r\n",
     WininitWrite},
    {"entry present as last line without CR LF", WininitWhole, "[Rename]\r\n" + kEntry,
     "[Rename]\r\n" + kEntry, WininitWrite},
    {"entry only before the header", WininitWhole, kEntry + "\r\n[Rename]\r\n",
     kEntry + "\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"entry in another case", WininitWhole, "[Rename]\r\nnul=c:\\veltra~1\\uninst~1.exe\r\n",
     "[Rename]\r\n" + kEntry + "\r\nnul=c:\\veltra~1\\uninst~1.exe\r\n", WininitWrite},
    {"header ends the file without CR LF", WininitWhole, "[boot]\r\n[Rename]",
     "[boot]\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"NUL byte inside other lines kept", WininitWhole, std::string("a\0b\r\n", 5),
     std::string("a\0b\r\n", 5) + "\r\n[Rename]\r\n" + kEntry + "\r\n", WininitWrite},
    {"partial read left alone", WininitPartial, "[boot]\r\nx=", "[boot]\r\nx=",
     WininitLeaveFile},
};

TEST(AddWininitDeletion, ContentInContentOut) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteBuffer content;
    fill(content, c.in);
    EXPECT_EQ(addWininitDeletion(content, c.state, kPath), c.result);
    EXPECT_EQ(bytesOf(content), c.out);
  }
}

// A second step over the first one's result finds its entry and adds none.
TEST(AddWininitDeletion, TwoStepsInARowLeaveOneEntry) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteBuffer content;
    fill(content, c.out);
    int state = c.state == WininitPartial ? WininitPartial : WininitWhole;
    addWininitDeletion(content, state, kPath);
    EXPECT_EQ(bytesOf(content), c.out);
  }
}

}  // namespace
