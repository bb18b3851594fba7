// The folder page's check, the picker's folder and the size texts.
#include "wizard/folder_check.h"

#include <gtest/gtest.h>

#include "wizard/wizard_texts.h"

namespace {

using namespace setup_wizard;

TEST(FolderCheck, EachKindOfFolderGetsItsVerdict) {
  struct Case {
    const char* name;
    std::string folder;
    std::string game;
    size_t longestBelow;
    bool freeKnown;
    uint64_t freeBytes;
    int verdict;
  };
  const std::string game = "C:\\Games\\Vormag";
  const std::string deep(200, 'd');
  const Case cases[] = {
      {"directly inside the game", "C:\\Games\\Vormag\\Veltra", game, 20, true, 5000, FolderOk},
      {"trailing backslashes", "C:\\Games\\Vormag\\Veltra\\\\", game, 20, true, 5000, FolderOk},
      {"other letter case", "c:\\games\\VORMAG\\Veltra", game, 20, true, 5000, FolderOk},
      {"anywhere without a game", "D:\\Mods\\Veltra", "", 20, true, 5000, FolderOk},
      {"a share", "\\\\server\\games\\Veltra", "", 20, true, 5000, FolderOk},
      {"free space unknown", "D:\\Mods\\Veltra", "", 20, false, 0, FolderOk},
      {"just enough room", "D:\\Mods\\Veltra", "", 20, true, 1000, FolderOk},
      {"relative", "Games\\Veltra", "", 20, true, 5000, FolderNotFullPath},
      {"drive only", "C:", "", 20, true, 5000, FolderNotFullPath},
      {"drive root", "C:\\", "", 20, true, 5000, FolderNotFullPath},
      {"share root", "\\\\server\\games", "", 20, true, 5000, FolderNotFullPath},
      {"dot dot", "C:\\Games\\Vormag\\..\\Veltra", "", 20, true, 5000, FolderNotFullPath},
      {"dot dot into the game", "C:\\Games\\Other\\..\\Vormag\\Veltra", game, 20, true, 5000,
       FolderNotFullPath},
      {"forbidden character", "C:\\Games\\Vel|tra", "", 20, true, 5000, FolderNotFullPath},
      {"device name", "C:\\Games\\NUL", "", 20, true, 5000, FolderNotFullPath},
      {"empty", "", "", 20, true, 5000, FolderNotFullPath},
      {"path limit passed", "C:\\" + deep, "", 260 - 204, true, 5000, FolderTooLong},
      {"path limit just kept", "C:\\" + deep, "", 259 - 204, true, 5000, FolderOk},
      {"deeper inside the game", "C:\\Games\\Vormag\\Mods\\Veltra", game, 20, true, 5000,
       FolderOutsideGame},
      {"a sibling whose name starts alike", "C:\\Games\\Vormag2\\Veltra", game, 20, true, 5000,
       FolderOutsideGame},
      {"the game's folder itself", "C:\\Games\\Vormag", game, 20, true, 5000, FolderOutsideGame},
      {"no room", "D:\\Mods\\Veltra", "", 20, true, 999, FolderNoRoom},
      {"bad path before no room", "Mods", "", 20, true, 0, FolderNotFullPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FolderFacts facts;
    facts.folder = c.folder;
    facts.gameFolder = c.game;
    facts.neededBytes = 1000;
    facts.freeKnown = c.freeKnown;
    facts.freeBytes = c.freeBytes;
    facts.longestPathBelow = c.longestBelow;
    EXPECT_EQ(c.verdict, checkFolder(facts));
  }
}

TEST(FolderCheck, PickedFolderGetsTheModsOwnFolderOnce) {
  struct Case {
    const char* picked;
    const char* current;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Games\\Vormag", "C:\\Program Files\\Veltra", "C:\\Games\\Vormag\\Veltra"},
      {"C:\\Games\\Vormag\\", "C:\\Program Files\\Veltra\\", "C:\\Games\\Vormag\\Veltra"},
      {"C:\\Games\\Vormag\\veltra", "C:\\Program Files\\Veltra", "C:\\Games\\Vormag\\veltra"},
      {"C:\\", "D:\\Veltra", "C:\\Veltra"},
      {"C:\\Games", "", "C:\\Games"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked + std::string(" / ") + c.current);
    EXPECT_EQ(c.expected, pickedFolder(c.picked, c.current));
  }
}

TEST(FolderCheck, RefusalsNameWhatIsWrong) {
  FolderFacts facts;
  facts.folder = "D:\\Mods\\Veltra\\";
  facts.gameFolder = "C:\\Games\\Vormag\\";
  facts.neededBytes = 3 * 1024 * 1024;
  facts.freeKnown = true;
  facts.freeBytes = 512 * 1024;
  struct Case {
    int verdict;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {FolderNotFullPath, {"\"D:\\Mods\\Veltra\\\"", "full path"}},
      {FolderTooLong, {"D:\\Mods\\Veltra ", "too long"}},
      {FolderOutsideGame, {"D:\\Mods\\Veltra does not lie directly inside", "C:\\Games\\Vormag."}},
      {FolderNoRoom, {"space on D:", "needs 3.0 MB", "only 512.0 KB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdict);
    const std::string text = folderRefusalText(c.verdict, facts);
    for (const std::string& part : c.parts) EXPECT_NE(std::string::npos, text.find(part)) << text;
  }
  EXPECT_EQ("512.0 KB on D:", freeSpaceText(facts));
  FolderFacts none;
  EXPECT_NE(std::string::npos, folderRefusalText(FolderNotFullPath, none).find("press Browse"));
  facts.freeKnown = false;
  EXPECT_EQ("unknown", freeSpaceText(facts));
}

TEST(SizeText, WholeBytesThenOneDecimalOfTheUnitThatFits) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0 bytes"},           {1, "1 byte"},
      {1023, "1023 bytes"},     {1024, "1.0 KB"},
      {1536, "1.5 KB"},         {1024 * 1024 - 1, "1.0 MB"},  // not "1024.0 KB"
      {10ull << 20, "10.0 MB"}, {(3ull << 30) + (1ull << 29), "3.5 GB"},
      {5ull << 40, "5.0 TB"},   {5000ull << 40, "5000.0 TB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(c.second, sizeText(c.first));
  }
}

}  // namespace
