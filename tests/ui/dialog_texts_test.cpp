/*
 * Checks the two texts built for the dialogs, the list of things that could not be removed and the
 * question about a shared file, byte for byte. Each test fills input buffers, lets the builder
 * write into an output buffer and compares its bytes through bytesOf, so line ends and NUL bytes
 * count too.
 */
#include "ui/dialog_texts.h"
#include "buffer_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A group without entries loses its heading as well, and the empty line stands only between groups
// present: files and keys without directories still have just one between them.
TEST(DetailsText, GroupsInOrderSeparatedByOneEmptyLine) {
  struct Case {
    const char* name;
    const char* files;
    const char* directories;
    const char* keys;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing failed", "", "", "", ""},
      {"files only", "C:\\mod\\a.dat\r\nC:\\mod\\b.dat\r\n", "", "",
       "Couldn't delete following files:\r\nC:\\mod\\a.dat\r\nC:\\mod\\b.dat\r\n"},
      {"directories only", "", "C:\\mod\\maps\r\n", "",
       "Couldn't remove following directories:\r\nC:\\mod\\maps\r\n"},
      {"files and keys, no directories", "C:\\mod\\a.dat\r\n", "",
       "HKEY_CURRENT_USER\\Software\\Veltra\r\n",
       "Couldn't delete following files:\r\nC:\\mod\\a.dat\r\n\r\n"
       "Couldn't delete following registry keys:\r\nHKEY_CURRENT_USER\\Software\\Veltra\r\n"},
      {"all three", "f\r\n", "d\r\n", "k\r\n",
       "Couldn't delete following files:\r\nf\r\n\r\n"
       "Couldn't remove following directories:\r\nd\r\n\r\n"
       "Couldn't delete following registry keys:\r\nk\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer files(c.files), directories(c.directories), keys(c.keys);
    // Starts with old content to prove that the builder replaces the buffer instead of appending
    // to it.
    ByteBuffer text("left over from before");
    buildDetailsText(files, directories, keys, text);
    EXPECT_EQ(c.expected, bytesOf(text));
  }
}

TEST(DetailsText, ListsAreCopiedUnchangedWithTheirNulBytes) {
  ByteBuffer files;
  // The length is given because the text holds a NUL: a, NUL, b, CR and LF make 5 bytes.
  files.appendText("a\0b\r\n", 5);
  ByteBuffer empty, text;
  buildDetailsText(files, empty, empty, text);
  // 34 bytes of heading with its line end plus the 5 of the list make 39.
  EXPECT_EQ(std::string("Couldn't delete following files:\r\na\0b\r\n", 39), bytesOf(text));
}

TEST(SharedFileQuestion, NamesThePath) {
  ByteBuffer text;
  buildSharedFileQuestion("C:\\WINDOWS\\SYSTEM\\vmod.dll", text);
  EXPECT_EQ("Shared file C:\\WINDOWS\\SYSTEM\\vmod.dll doesn't seem to be used by any "
            "programs. Do you want to remove this file?",
            bytesOf(text));
  // A null path counts as empty, which leaves two spaces in a row. The buffer still holds the
  // first question, so this call also shows that it is overwritten.
  buildSharedFileQuestion(nullptr, text);
  EXPECT_EQ("Shared file  doesn't seem to be used by any programs. Do you want to "
            "remove this file?",
            bytesOf(text));
}

}  // namespace
