/*
 * Checks the helpers that cut a path down to its folder, lower-case a text and rename a file. The
 * first two need only strings; the rename test uses two real files in the temporary folder.
 */
#include "toolkit/file_routines.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(FileRoutines, FolderPartEndsAtLastBackslashOrColon) {
  EXPECT_STREQ(extractFilePath("D:\\Games\\Racer\\Sample\\launcher.exe").c_str(), "D:\\Games\\Racer\\Sample\\");
  // The colon stays without an added backslash: "c:" means the current folder of that drive, "c:\"
  // its root.
  EXPECT_STREQ(extractFilePath("c:launcher.exe").c_str(), "c:");
  EXPECT_STREQ(extractFilePath("launcher.exe").c_str(), "");
}

// The signs @, [, ` and { are the direct neighbours of the ASCII letter ranges, so a range check
// that is off by one would show.
TEST(FileRoutines, LowerCaseChangesOnlyAsciiLetters) {
  EXPECT_STREQ(lowerCase("D:\\Games\\My Mod\\").c_str(), "d:\\games\\my mod\\");
  // Windows-1252 capitals such as \xC4 (A with diaeresis) stay as they are.
  EXPECT_STREQ(lowerCase("\xC4Z@[`{").c_str(), "\xC4z@[`{");
}

TEST(FileRoutines, RenameNeverReplacesAnExistingFile) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u) << "error " << GetLastError();
  std::string from = std::string(temp) + "FileRoutinesTest.a";
  std::string to = std::string(temp) + "FileRoutinesTest.b";
  DeleteFileA(from.c_str());
  DeleteFileA(to.c_str());
  // CREATE_NEW fails on an existing file, hence the deletes above.
  for (const std::string& name : {from, to}) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    CloseHandle(file);
  }
  EXPECT_FALSE(renameFile(from.c_str(), to.c_str()));
  EXPECT_TRUE(fileExists(from.c_str()));
  EXPECT_TRUE(fileExists(to.c_str()));
  ASSERT_TRUE(DeleteFileA(to.c_str())) << "error " << GetLastError();
  EXPECT_TRUE(renameFile(from.c_str(), to.c_str()));
  EXPECT_FALSE(fileExists(from.c_str()));
  EXPECT_TRUE(fileExists(to.c_str()));
  EXPECT_TRUE(DeleteFileA(to.c_str())) << "error " << GetLastError();
}
