#include "toolkit/file_routines.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(FileRoutines, FolderPartEndsAtLastBackslashOrColon) {
  EXPECT_EQ(extractFilePath("D:\\Games\\Racer\\Sample\\launcher.exe"), "D:\\Games\\Racer\\Sample\\");
  EXPECT_EQ(extractFilePath("c:launcher.exe"), "c:");
  EXPECT_EQ(extractFilePath("launcher.exe"), "");
}

TEST(FileRoutines, LowerCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(lowerCase("D:\\Games\\My Mod\\"), "d:\\games\\my mod\\");
  // Windows-1252 capitals such as \xC4 (A with diaeresis) stay as they are.
  EXPECT_EQ(lowerCase("\xC4Z@[`{"), "\xC4z@[`{");
}

TEST(FileRoutines, RenameNeverReplacesAnExistingFile) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
  std::string from = std::string(temp) + "FileRoutinesTest.a";
  std::string to = std::string(temp) + "FileRoutinesTest.b";
  DeleteFileA(from.c_str());
  DeleteFileA(to.c_str());
  for (const std::string& name : {from, to}) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    CloseHandle(file);
  }
  EXPECT_FALSE(renameFile(from, to));
  EXPECT_TRUE(fileExists(from));
  EXPECT_TRUE(fileExists(to));
  ASSERT_TRUE(DeleteFileA(to.c_str()));
  EXPECT_TRUE(renameFile(from, to));
  EXPECT_FALSE(fileExists(from));
  EXPECT_TRUE(fileExists(to));
  EXPECT_TRUE(DeleteFileA(to.c_str()));
}
