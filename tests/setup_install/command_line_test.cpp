// The setup program's command line: what each form gives, and which are
// refused.
#include "command_line.h"

#include <gtest/gtest.h>

namespace {

using namespace setup_program;

TEST(SetupCommandLineReading, SwitchesAndFolders) {
  struct Case {
    // The reader gets the whole line, program name included, so a quoted path with a blank in it
    // has to be stepped over before any switch.
    const char* line;
    int result;
    bool silent;
    // Only looked at for accepted lines; the null becomes an empty expected folder further down.
    const char* folder;  // null: no /DIR
  };
  const Case cases[] = {
      {"setup.exe", CommandLineOk, false, nullptr},
      {"\"Z:\\My Downloads\\setup.exe\"  /SILENT ", CommandLineOk, true, nullptr},
      {"setup.exe /silent /dir=C:\\Mods", CommandLineOk, true, "C:\\Mods"},
      {"setup.exe \"/DIR=C:\\My Mods\\Veltra\"", CommandLineOk, false, "C:\\My Mods\\Veltra"},
      {"setup.exe /DIR=\"C:\\My Mods\\Veltra\" /Silent", CommandLineOk, true, "C:\\My Mods\\Veltra"},
      {"setup.exe /DIR=", CommandLineBad, false, nullptr},
      {"setup.exe /DIR=a /DIR=b", CommandLineBad, false, nullptr},
      {"setup.exe /SILENT /SILENT", CommandLineBad, true, nullptr},
      {"setup.exe /SILENTLY", CommandLineBad, false, nullptr},
      {"setup.exe /QUIET /SILENT", CommandLineBad, true, nullptr},
      {"setup.exe C:\\Mods", CommandLineBad, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetupOptions options;
    std::string problem;
    EXPECT_EQ(c.result, readCommandLine(c.line, options, problem));
    // Checked for refused lines too. With "/QUIET /SILENT" the first word is refused and silent
    // must still come out true, so reading can't stop at the first bad word.
    EXPECT_EQ(c.silent, options.silent);
    if (c.result == CommandLineOk) {
      EXPECT_EQ(c.folder != nullptr, options.hasFolder);
      EXPECT_EQ(c.folder ? c.folder : "", options.folder);
    } else {
      // A refusal must come with a text; its wording is left open here.
      EXPECT_FALSE(problem.empty());
    }
  }
}

}  // namespace
