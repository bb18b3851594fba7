// The Windows version that Wine reports in the prefix the tests run in. The
// tests that run again under other versions start with this one, so that a
// prefix that lost its setting fails here instead of passing as the default.
#include <windows.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

struct Expected {
  const char* version;  // WINDOWS_VERSION_UNDER_TEST; unset: "default"
  DWORD platformId;
  DWORD major, minor;   // minor ignored where major is 0: any NT 6.x or later
};

const Expected kVersions[] = {
    {"win98", VER_PLATFORM_WIN32_WINDOWS, 4, 10},
    {"winxp", VER_PLATFORM_WIN32_NT, 5, 1},
    {"default", VER_PLATFORM_WIN32_NT, 0, 0},
};

TEST(WindowsVersion, PrefixReportsTheVersionUnderTest) {
  const char* named = getenv("WINDOWS_VERSION_UNDER_TEST");
  const std::string version = named ? named : "default";
  const Expected* expected = nullptr;
  for (const Expected& e : kVersions) {
    if (version == e.version) expected = &e;
  }
  ASSERT_NE(expected, nullptr) << "no expectations for " << version;

  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info)) << "error " << GetLastError();
  EXPECT_EQ(info.dwPlatformId, expected->platformId) << version;
  if (expected->major != 0) {
    EXPECT_EQ(info.dwMajorVersion, expected->major) << version;
    EXPECT_EQ(info.dwMinorVersion, expected->minor) << version;
  } else {
    EXPECT_GE(info.dwMajorVersion, 6u) << version;
  }
}

}  // namespace
