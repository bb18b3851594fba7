// Paths that stay below their folder, and the placeholders of the script.
#include <gtest/gtest.h>

#include <string>

#include "setup_script.h"

using namespace setup;

TEST(SetupPaths, OnlyPathsThatStayBelowTheirFolderAreSafe) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case cases[] = {
      {"a.txt", true},
      {"data\\maps\\level 1.map", true},
      {"..a\\b..c\\.hidden", true},
      {"cons\\Console.d", true},
      {"COM0\\LPT10", true},
      {"\xe5\xe4\xf6.txt", true},
      {"", false},
      {"..", false},
      {".", false},
      {"a\\..\\..\\b", false},
      {"a\\.\\b", false},
      {"\\a", false},
      {"a\\", false},
      {"a\\\\b", false},
      {"C:\\a", false},
      {"C:a", false},
      {"a.txt:stream", false},
      {"a/b", false},
      {"a*", false},
      {"a?", false},
      {"a|b", false},
      {"a<b", false},
      {"a>b", false},
      {"a\"b", false},
      {"a\tb", false},
      {"a.", false},
      {"a\\.. ", false},
      {"a ", false},
      {"con", false},
      {"NUL.txt", false},
      {"a\\Aux\\b", false},
      {"com1", false},
      {"lpt9.log", false},
      {"conin$", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isSafeRelativePath(c.path), c.safe);
  }
}

TEST(SetupPaths, PlaceholdersExpandToTheirFolders) {
  Folders folders;
  folders.paths[FolderTarget] = "C:\\Games\\Vormag\\Veltra";
  folders.paths[FolderSystem] = "C:\\windows\\system32";
  folders.paths[FolderWindows] = "C:\\windows";
  folders.paths[FolderProgramFiles] = "C:\\Program Files";
  struct Case {
    const char* text;
    bool good;
    const char* expanded;
  };
  const Case cases[] = {
      {"", true, ""},
      {"{target}\\launcher.exe", true, "C:\\Games\\Vormag\\Veltra\\launcher.exe"},
      {"%PATH%;{system};{windows}", true, "%PATH%;C:\\windows\\system32;C:\\windows"},
      {"{program files}{target}", true, "C:\\Program FilesC:\\Games\\Vormag\\Veltra"},
      {"{{target}", true, "{target}"},
      {"a}b{{", true, "a}b{"},
      {"{Target}", false, ""},
      {"{game}", false, ""},
      {"{target", false, ""},
      {"x{", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = "unchanged";
    EXPECT_EQ(expandPlaceholders(c.text, folders, &out), c.good);
    EXPECT_EQ(out, c.good ? c.expanded : "unchanged");
  }

  PlacedPath path;
  path.root = FolderSystem;
  EXPECT_EQ(placedPathText(path, folders), "C:\\windows\\system32");
  path.relative = "veltra\\a.dll";
  EXPECT_EQ(placedPathText(path, folders), "C:\\windows\\system32\\veltra\\a.dll");
}
