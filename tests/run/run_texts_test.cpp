#include "run/platform_check.h"
#include "run/run_texts.h"
#include "buffer_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RunSwitches, FoundAnywhereInAnyLetterCase) {
  struct Case {
    const char* name;
    const char* commandLine;
    int silent;
    int noRemove;
  };
  const Case cases[] = {
      {"none", "\"Z:\\mod\\uninst.exe\"", 0, 0},
      {"upper", "uninst.exe /SILENT", 1, 0},
      {"lower", "uninst.exe /silent", 1, 0},
      {"mixed, both", "uninst.exe /SiLeNt /noREMOVE", 1, 1},
      {"inside a longer word", "uninst.exe /SILENTLY x/noremovex", 1, 1},
      {"in the program's path", "\"Z:\\a/silent\\uninst.exe\"", 1, 0},
      {"no slash", "uninst.exe SILENT NOREMOVE", 0, 0},
      {"broken up", "uninst.exe /SIL ENT /NO-REMOVE", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSwitches switches = readSwitches(c.commandLine);
    EXPECT_EQ(c.silent, switches.silent);
    EXPECT_EQ(c.noRemove, switches.noRemove);
  }
}

TEST(RunTexts, NamesBuiltAroundTheProductName) {
  ByteBuffer product("Veltra Mod"), text;
  buildMutexName(product, text);
  EXPECT_EQ("vuin_Veltra Mod_mutex", bytesOf(text));
  buildConfirmation(product, text);
  EXPECT_EQ("This will remove Veltra Mod from your system, do you want to continue?",
            bytesOf(text));
  buildStatusLine(product, text);
  EXPECT_EQ("Removing Veltra Mod from your system...", bytesOf(text));
}

TEST(RunTexts, FinalReportAddsTheFailureSentenceAfterALineFeed) {
  ByteBuffer text;
  buildFinalReport(false, text);
  EXPECT_EQ("Uninstallation complete.", bytesOf(text));
  buildFinalReport(true, text);
  EXPECT_EQ("Uninstallation complete.\nSome elements couldn't be removed.", bytesOf(text));
}

TEST(PreUninstallProgram, RunsOnlyForOtherModesWithAPath) {
  struct Case {
    const char* name;
    const char* mode;
    const char* program;
    bool runs;
  };
  const Case cases[] = {
      {"no mode", "", "C:\\pre.exe", false},
      {"mode 100", "100", "C:\\pre.exe", false},
      {"mode 101", "101", "C:\\pre.exe", false},
      {"mode 1", "1", "C:\\pre.exe", true},
      {"mode 1010 (longer)", "1010", "C:\\pre.exe", true},
      {"mode 10 (shorter)", "10", "C:\\pre.exe", true},
      {"other mode, no path", "1", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer mode(c.mode), program(c.program);
    EXPECT_EQ(c.runs, wantsPreUninstallProgram(mode, program));
  }
}

TEST(PlatformCheck, ProbeOnlyOnNtWithARegistrySection) {
  ByteBuffer empty, section;
  section.assignBytes(reinterpret_cast<const uint8_t*>("\0\0\0\0"), 4);
  EXPECT_TRUE(registryProbeNeeded(VER_PLATFORM_WIN32_NT, section));
  EXPECT_FALSE(registryProbeNeeded(VER_PLATFORM_WIN32_NT, empty));
  EXPECT_FALSE(registryProbeNeeded(VER_PLATFORM_WIN32_WINDOWS, section));
  EXPECT_FALSE(registryProbeNeeded(0, section));  // a failed version query
  // The run reads the system's answer unless a test points it elsewhere.
  EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), systemPlatformId());
}

}  // namespace
