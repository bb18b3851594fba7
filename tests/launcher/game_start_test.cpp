/*
 * Checks how a game start is prepared from the launcher's folder: deriving the mod folder name and
 * the game folder, building the parameters and choosing the executable. The first two work on
 * strings alone. The choice looks for fixed names in the current folder, so its fixture makes a
 * temporary folder current and restores the previous one afterwards.
 */
#include "game_start.h"

#include "test_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(GameStart, DerivesModFolderNameAndGameFolder) {
  struct Case {
    const char* name;
    const char* launcherFolder;
    const char* modFolderName;
    const char* gameFolder;
  };
  // The last folder becomes the mod folder name and everything before it the game folder, which
  // keeps its final backslash.
  const Case cases[] = {
      {"plain", "d:\\games\\racer\\sample\\", "sample", "d:\\games\\racer\\"},
      {"blanks", "c:\\program files\\vormag\\my mod\\", "my mod", "c:\\program files\\vormag\\"},
      {"mod folder in a drive's root folder", "e:\\mod\\", "mod", "e:\\"},
      {"network share", "\\\\server\\games\\mod\\", "mod", "\\\\server\\games\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text modFolderName = "unchanged";
    Text gameFolder = "unchanged";
    EXPECT_EQ(deriveGameFolders(c.launcherFolder, modFolderName, gameFolder), foldersDerived);
    EXPECT_STREQ(modFolderName.c_str(), c.modFolderName);
    EXPECT_STREQ(gameFolder.c_str(), c.gameFolder);
  }
}

TEST(GameStart, LauncherWithoutParentFolderIsRefusedAndOutputsStayUnchanged) {
  // The first two are roots with nothing above them. "d:\games" is refused although it has a
  // parent, because the final backslash is missing: callers must pass it.
  const char* const folders[] = {"d:\\", "\\", "", "d:", "d:\\games"};
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    // A starting value that is not empty shows the difference between an output left alone and one
    // that was cleared.
    Text modFolderName = "unchanged";
    Text gameFolder = "unchanged";
    EXPECT_EQ(deriveGameFolders(folder, modFolderName, gameFolder), noParentFolder);
    EXPECT_STREQ(modFolderName.c_str(), "unchanged");
    EXPECT_STREQ(gameFolder.c_str(), "unchanged");
  }
}

TEST(GameStart, ParametersCarryTheModFolderNameUnquoted) {
  EXPECT_STREQ(gameParameters("sample").c_str(), "-mod:sample -noautoplay");
  // The blank in the name is not protected: split at blanks, this text gives three pieces,
  // "-mod:my", "mod" and "-noautoplay".
  EXPECT_STREQ(gameParameters("my mod").c_str(), "-mod:my mod -noautoplay");
}

namespace {

// A fresh temporary folder that is also the current folder for the test.
class CandidateFolder : public ::testing::Test {
 protected:
  std::string folder;
  char previous[MAX_PATH] = {};

  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u) << "error " << GetLastError();
    folder = std::string(temp) + "GameStartTest\\";
    removeFolder();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << "error " << GetLastError();
    ASSERT_NE(GetCurrentDirectoryA(sizeof previous, previous), 0u) << "error " << GetLastError();
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str())) << "error " << GetLastError();
  }

  void TearDown() override {
    // Windows does not remove a folder that is a process's current folder, so the test has to
    // leave it first.
    SetCurrentDirectoryA(previous);
    removeFolder();
    EXPECT_FALSE(test_files::exists(folder));
  }

  void removeFolder() { test_files::removeTree(folder); }

  // The name is relative, so the file lands in the temporary folder only after SetUp has made that
  // current.
  void makeFile(const char* name) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name << ", error " << GetLastError();
    CloseHandle(file);
  }
};

}  // namespace

TEST_F(CandidateFolder, LastExistingCandidateWinsAndFoldersDoNotCount) {
  struct Case {
    const char* name;
    const char* files;    // of "vormag fulk.exe", "vfulk.exe", "vormag~1.exe": 'f' file, 'd' folder
    const char* chosen;
  };
  const Case cases[] = {
      {"none", "---", ""},
      {"all three", "fff", "vormag~1.exe"},
      {"only the first", "f--", "vormag fulk.exe"},
      {"first and second", "ff-", "vfulk.exe"},
      {"first and third", "f-f", "vormag~1.exe"},
      {"a folder named like the last", "ffd", "vfulk.exe"},
      {"only folders", "ddd", ""},
  };
  // The order matches the letters in files and rises in preference: "ffd" makes two files and a
  // folder named vormag~1.exe, so the second name wins.
  const char* const names[] = {"vormag fulk.exe", "vfulk.exe", "vormag~1.exe"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) {
      if (c.files[i] == 'f') makeFile(names[i]);
      if (c.files[i] == 'd') {
        ASSERT_TRUE(CreateDirectoryA(names[i], NULL)) << names[i] << ", error " << GetLastError();
      }
    }
    EXPECT_STREQ(chooseGameExecutable().c_str(), c.chosen);
    // Both calls are tried on each name, since DeleteFileA does not remove folders and
    // RemoveDirectoryA does not remove files. The next case then starts with an empty folder.
    for (const char* name : names) {
      DeleteFileA(name);
      RemoveDirectoryA(name);
    }
  }
}
