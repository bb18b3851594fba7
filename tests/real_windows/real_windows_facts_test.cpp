// What this Wine prefix shows that a real Windows system may not. The
// README's notes for real Windows rest on these; when one fails, the note it
// names needs a second look.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "phases/file_removal.h"

namespace {

// Note "32-bit registry and System32 redirection": the tests see no WOW64
// redirection, so the record's paths and keys reach what they name.
TEST(RealWindowsFacts, NoWow64RedirectionHere) {
  typedef BOOL(WINAPI * IsWow64)(HANDLE, PBOOL);
  // Through void*: a FARPROC has no parameters of its own to convert.
  IsWow64 isWow64 = reinterpret_cast<IsWow64>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
  BOOL underWow64 = FALSE;
  if (isWow64) {
    ASSERT_TRUE(isWow64(GetCurrentProcess(), &underWow64));
  }
  EXPECT_FALSE(underWow64);
}

// Note "ANSI code pages": the tests' non-ASCII names are Windows-1252 text.
TEST(RealWindowsFacts, AnsiCodePageIs1252) { EXPECT_EQ(GetACP(), 1252u); }

// Note "registry access denied": Wine lets this user write anywhere, which
// is why the tests refuse keys through the registry walker's table.
TEST(RealWindowsFacts, RegistryGrantsWriteAccessEverywhere) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ | KEY_WRITE, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Note "paths longer than 260 bytes": the ANSI calls refuse such a path
// with ERROR_FILENAME_EXCED_RANGE, which the phases list as not removed
// instead of taking the item as gone.
TEST(RealWindowsFacts, LongPathsFailWithARangeErrorThatIsListed) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u) << "error " << GetLastError();
  std::string path = temp;
  while (path.size() <= MAX_PATH) path += "\\a_folder_name_of_some_length";
  path += "\\file.txt";
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  DWORD error = GetLastError();
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(removalOutcome(error), ItemNotRemoved);
  EXPECT_FALSE(RemoveDirectoryA(path.c_str()));
  EXPECT_EQ(removalOutcome(GetLastError()), ItemNotRemoved);
}

// Note "MOVEFILE_DELAY_UNTIL_REBOOT": here the deferred delete needs no
// administrator. The entry stays in the prefix's pending list (other tests
// read that list at the same time, so it is not rewritten); it names a file
// that is gone by then, and the prefix's next start drops it.
TEST(RealWindowsFacts, DeferredDeleteIsAcceptedHere) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u) << "error " << GetLastError();
  std::string file = std::string(temp) + "real_windows_deferred_delete.txt";
  HANDLE created = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  CloseHandle(created);
  EXPECT_TRUE(MoveFileExA(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
      << "error " << GetLastError();
  EXPECT_TRUE(DeleteFileA(file.c_str())) << "error " << GetLastError();
}

}  // namespace
