// Facts about Win32 that the uninstaller's code relies on. When Wine and
// Windows ever differ, a failure here names the assumption.
#include <windows.h>
#include <gtest/gtest.h>

TEST(PlatformFacts, MoveableBlockOfSizeZeroHasNoAddressAndCanGrow) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
  ASSERT_NE(block, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GlobalLock(block), nullptr);
  GlobalUnlock(block);
  HGLOBAL grown = GlobalReAlloc(block, 16, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(grown, nullptr) << "GlobalReAlloc failed, error " << GetLastError();
  unsigned char* bytes = static_cast<unsigned char*>(GlobalLock(grown));
  ASSERT_NE(bytes, nullptr) << "error " << GetLastError();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
  GlobalUnlock(grown);
  HGLOBAL shrunk = GlobalReAlloc(grown, 0, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(shrunk, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GlobalLock(shrunk), nullptr);
  EXPECT_EQ(GlobalFree(shrunk), nullptr);
}

TEST(PlatformFacts, SystemIsOfTheNtFamily) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info)) << "error " << GetLastError();
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}
