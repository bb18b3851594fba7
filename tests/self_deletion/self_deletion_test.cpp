#include "phases/self_deletion.h"

#include "core/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the seam saw, and what it answers.
struct SeamState {
  BOOL moveResult;
  int moveCalls;
  std::string movedPath;
  bool movedToNull;
  DWORD moveFlags;
  std::string windowsFolder;
  bool shortPathFails;
} seamState;

BOOL WINAPI fakeMoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags) {
  ++seamState.moveCalls;
  seamState.movedPath = existing ? existing : "";
  seamState.movedToNull = newName == nullptr;
  seamState.moveFlags = flags;
  return seamState.moveResult;
}

UINT WINAPI fakeWindowsDirectory(LPSTR buffer, UINT size) {
  lstrcpynA(buffer, seamState.windowsFolder.c_str(), static_cast<int>(size));
  return static_cast<UINT>(seamState.windowsFolder.size());
}

DWORD WINAPI fakeShortPath(LPCSTR longPath, LPSTR shortPath, DWORD size) {
  if (seamState.shortPathFails) return 0;
  return GetShortPathNameA(longPath, shortPath, size);
}

const SelfDeletionSeam kFakeSeam = {fakeMoveFileEx, fakeWindowsDirectory, fakeShortPath};

bool readFile(const std::string& path, std::string* content) {
  ByteBuffer b;
  int result = b.loadFile(path.c_str(), 0, 0);
  if (result == FileCannotOpen) return false;
  content->assign(reinterpret_cast<const char*>(b.data), b.length);
  return true;
}

class SelfDeletion : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "self_deletion_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    wininit_ = folder_ + "\\wininit.ini";
    cleanUp();
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << GetLastError();
    char own[MAX_PATH], shortOwn[MAX_PATH];
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    ownPath_ = own;
    ASSERT_GT(GetShortPathNameA(own, shortOwn, MAX_PATH), 0u);
    entry_ = std::string("NUL=") + shortOwn;
    seamState = SeamState{FALSE, 0, "", false, 0, folder_, false};
  }
  void TearDown() override {
    cleanUp();
    EXPECT_EQ(GetFileAttributesA(folder_.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  void cleanUp() {
    DeleteFileA(wininit_.c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  void writeWininit(const std::string& content) {
    ByteBuffer b;
    b.assignBytes(reinterpret_cast<const uint8_t*>(content.data()), static_cast<uint32_t>(content.size()));
    ASSERT_EQ(b.saveFile(wininit_.c_str()), FileDone);
  }
  std::string folder_, wininit_, ownPath_, entry_;
};

TEST_F(SelfDeletion, DeferredDeleteThatSucceedsLeavesWininitAlone) {
  seamState.moveResult = TRUE;
  EXPECT_TRUE(scheduleSelfDeletion(ownPath_.c_str(), kFakeSeam));
  EXPECT_EQ(seamState.moveCalls, 1);
  EXPECT_EQ(seamState.movedPath, ownPath_);
  EXPECT_TRUE(seamState.movedToNull);
  EXPECT_EQ(seamState.moveFlags, static_cast<DWORD>(MOVEFILE_DELAY_UNTIL_REBOOT));
  std::string content;
  EXPECT_FALSE(readFile(wininit_, &content)) << "wininit.ini was written: " << content;
}

// The deferred delete fails: wininit.ini in the (fake) Windows folder gets
// the entry. The folder comes with and without its final backslash.
TEST_F(SelfDeletion, FailedDeferredDeleteWritesWininit) {
  struct Case {
    const char* name;
    bool trailingBackslash;
    bool exists;
    std::string before;
    std::string after;
  } cases[] = {
      {"no file", false, false, "", "[Rename]\r\n" + entry_},
      {"no file, folder with backslash", true, false, "", "[Rename]\r\n" + entry_},
      {"empty file", false, true, "", "[Rename]\r\n" + entry_},
      {"other sections", false, true, "[boot]\r\nx=1\r\n",
       "[boot]\r\nx=1\r\n\r\n[Rename]\r\n" + entry_ + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileA(wininit_.c_str());
    if (c.exists) writeWininit(c.before);
    seamState.windowsFolder = folder_ + (c.trailingBackslash ? "\\" : "");

    EXPECT_FALSE(scheduleSelfDeletion(ownPath_.c_str(), kFakeSeam));
    std::string content;
    ASSERT_TRUE(readFile(wininit_, &content));
    EXPECT_EQ(content, c.after);

    scheduleSelfDeletion(ownPath_.c_str(), kFakeSeam);
    ASSERT_TRUE(readFile(wininit_, &content));
    EXPECT_EQ(content, c.after) << "a second step adds no second entry";
  }
}

// A wininit.ini that another program holds open cannot be read; replacing
// it would lose its lines, so it stays as it is.
TEST_F(SelfDeletion, WininitThatCannotBeOpenedIsNotReplaced) {
  writeWininit("[boot]\r\nkeep=me\r\n");
  HANDLE holder = CreateFileA(wininit_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE) << GetLastError();
  scheduleSelfDeletion(ownPath_.c_str(), kFakeSeam);
  CloseHandle(holder);
  std::string content;
  ASSERT_TRUE(readFile(wininit_, &content));
  EXPECT_EQ(content, "[boot]\r\nkeep=me\r\n");
}

// Without a Windows folder a bare "wininit.ini" would land in the current
// folder; without a short path the entry "NUL=" would name nothing. The
// test's folder is the current one, so a stray file would show there.
TEST_F(SelfDeletion, NoWininitWithoutAWindowsFolderOrAShortPath) {
  struct Case {
    const char* name;
    std::string windowsFolder;
    bool shortPathFails;
  } cases[] = {{"no Windows folder", "", false}, {"no short path", folder_, true}};
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seamState.windowsFolder = c.windowsFolder;
    seamState.shortPathFails = c.shortPathFails;
    EXPECT_FALSE(scheduleSelfDeletion(ownPath_.c_str(), kFakeSeam));
    std::string content;
    EXPECT_FALSE(readFile(wininit_, &content)) << "wininit.ini was written: " << content;
    DeleteFileA(wininit_.c_str());
  }
  SetCurrentDirectoryA(previous);
}

}  // namespace
