// setupbuilder.exe itself, run as a separate process: building the sample
// mod's setup and showing it back, refusing bad input without writing
// anything, and its command line.
#include <windows.h>
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "builder_fixture.h"
#include "package.h"

namespace {

const char kScript[] = "setup.txt";
const std::string kGoodScript =
    "product = P\nversion = 1\ntarget = {windows}\\P\nFiles:\na.txt\n";

struct OpenedPackage {
  std::string file;
  setup::MemoryBytes memory;
  setup::Package package;
};

// Opens the package at the end of `file`; false when it does not check.
bool openFile(const std::string& file, OpenedPackage* opened) {
  opened->file = file;
  opened->memory.bytes = reinterpret_cast<const unsigned char*>(opened->file.data());
  opened->memory.size = static_cast<uint32_t>(opened->file.size());
  return setup::openPackage(setup::memoryPackageSource(&opened->memory), &opened->package) == setup::PackageOk &&
         setup::verifyPackage(&opened->package, nullptr) == setup::PackageOk;
}

std::string entryBytes(OpenedPackage* opened, size_t index) {
  std::string bytes(opened->package.entries[index].size, '\0');
  EXPECT_EQ(setup::extractEntryToBuffer(&opened->package, index, &bytes[0], static_cast<uint32_t>(bytes.size())),
            setup::PackageOk);
  return bytes;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

class SetupBuilderCli : public BuilderTest {
 protected:
  std::string build(const char* script, const char* payload, const char* stub, const char* output) {
    return "build " + quoted(path(script)) + " " + quoted(path(payload)) + " " + quoted(path(stub)) + " " +
           quoted(path(output));
  }
};

TEST_F(SetupBuilderCli, BuildsTheSampleModsSetupAndShowsItBack) {
  const std::string example = test_files::windowsPath(SOURCE_DIR "/tools/setup_builder/example");
  ASSERT_TRUE(test_files::copyTree(example + "\\payload", path("payload"))) << "error " << GetLastError();
  write("payload\\launcher.exe", test_files::contentOf(test_files::programPath("launcher.exe")));
  const std::string script = test_files::contentOf(example + "\\setup_script.txt");
  ASSERT_EQ(script.find('\r'), std::string::npos);  // shown as it is
  write(kScript, script);
  const std::string stub = "MZ stand-in for the setup program";
  write("stub.exe", stub);

  const ToolRun built = tool(build(kScript, "payload", "stub.exe", "setup.exe"));
  ASSERT_EQ(built.exitCode, 0u) << built.err;
  EXPECT_TRUE(contains(built.out, "9 entries")) << built.out;
  EXPECT_FALSE(exists("setup.exe.partial"));

  const std::string file = read("setup.exe");
  EXPECT_EQ(file.substr(0, stub.size()), stub);
  OpenedPackage opened;
  ASSERT_TRUE(openFile(file, &opened));
  EXPECT_EQ(opened.package.scriptText, script);
  struct Expected {
    const char* path;
    const char* payload;  // "" for a folder
  };
  const Expected expected[] = {
      {"launcher.exe", "launcher.exe"},   {"spl_scr", "spl_scr"},
      {"veltra.pak", "veltra.pak"},       {"maps\\harbour.map", "maps\\harbour.map"},
      {"maps\\desert\\ruins.map", "maps\\desert\\ruins.map"},
      {"readme.txt", "docs\\readme.txt"}, {"saves", ""},
      {"veltra_audio.dll", "veltra_audio.dll"}, {"d3dx.dll", "d3dx.dll"},
  };
  ASSERT_EQ(opened.package.entries.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < opened.package.entries.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(opened.package.entries[i].path, expected[i].path);
    if (*expected[i].payload) {
      EXPECT_TRUE(entryBytes(&opened, i) == read(std::string("payload\\") + expected[i].payload));
    }
  }

  const ToolRun shown = tool("show " + quoted(path("setup.exe")));
  ASSERT_EQ(shown.exitCode, 0u) << shown.err;
  EXPECT_EQ(shown.out.substr(0, 8 + script.size()), "Script:\n" + script);
  EXPECT_TRUE(contains(shown.out, "Entries: 9\nfile {target}\\launcher.exe | ")) << shown.out;
  EXPECT_TRUE(contains(shown.out, "\nfolder {target}\\saves\n")) << shown.out;
  EXPECT_TRUE(contains(shown.out, "\nshared {system}\\veltra_audio.dll | 35 bytes | ")) << shown.out;
  EXPECT_TRUE(contains(shown.out, "\nreplace {system}\\d3dx.dll | 36 bytes | ")) << shown.out;
  const ToolRun listed = tool("list " + quoted(path("setup.exe")));
  ASSERT_EQ(listed.exitCode, 0u) << listed.err;
  EXPECT_EQ(listed.out, shown.out.substr(8 + script.size()));

  const ToolRun checked = tool("check " + quoted(path(kScript)) + " " + quoted(path("payload")));
  EXPECT_EQ(checked.exitCode, 0u) << checked.err;
}

TEST_F(SetupBuilderCli, BadInputIsNamedAndNothingIsWritten) {
  write("payload\\a.txt", "a");
  write("payload\\maps\\m.map", "m");
  write("stub.exe", "MZ stub");
  write("plain.txt", "not a program");
  struct Case {
    const char* name;
    std::string script;
    const char* stub;
    DWORD exitCode;
    std::string error;  // a line of standard error
  };
  const std::string scriptPath = path(kScript);
  const Case cases[] = {
      {"bad script line", kGoodScript + "..\\a.txt\n", "stub.exe", 1,
       scriptPath + ":6: \"..\\a.txt\" is no file of the payload folder (a relative path below it, "
                    "with * and ? in its last part only)"},
      {"missing payload file", kGoodScript + "b.txt\n", "stub.exe", 1,
       scriptPath + ":6: \"b.txt\" is not in the payload folder"},
      {"folder as a file", kGoodScript + "maps\n", "stub.exe", 1,
       scriptPath + ":6: \"maps\" is a folder; name its files (recursive maps\\* takes all of them)"},
      {"stub not a program", kGoodScript, "plain.txt", 1, path("plain.txt") + ": is not a Windows program"},
      {"stub is a made setup", kGoodScript, "old.exe", 1,
       path("old.exe") + ": already carries a package; give the setup program as built"},
      {"stub missing", kGoodScript, "none.exe", 3, path("none.exe") + ": cannot be read"},
  };
  write(kScript, kGoodScript);
  ToolRun made = tool(build(kScript, "payload", "stub.exe", "old.exe"));
  ASSERT_EQ(made.exitCode, 0u) << made.err;
  const std::string older = "an older setup, left as it was";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(kScript, c.script);
    write("out.exe", older);
    const ToolRun run = tool(build(kScript, "payload", c.stub, "out.exe"));
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(contains(run.err, c.error + "\n")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read("out.exe"), older);
    EXPECT_FALSE(exists("out.exe.partial"));
    DeleteFileA(path("out.exe").c_str());
    const ToolRun fresh = tool(build(kScript, "payload", c.stub, "new.exe"));
    EXPECT_EQ(fresh.exitCode, c.exitCode);
    EXPECT_FALSE(exists("new.exe"));
  }
}

TEST_F(SetupBuilderCli, ShowRefusesProgramsWithoutASoundPackage) {
  write("payload\\a.txt", std::string(5000, 'a'));
  write(kScript, kGoodScript);
  write("stub.exe", "MZ stub");
  ASSERT_EQ(tool(build(kScript, "payload", "stub.exe", "setup.exe")).exitCode, 0u);
  const std::string good = read("setup.exe");
  OpenedPackage opened;
  ASSERT_TRUE(openFile(good, &opened));
  const uint32_t entryAt = opened.package.dataStart + opened.package.entries[0].dataOffset;

  std::string damagedEntry = good;
  damagedEntry[entryAt + 3] ^= 0x10;
  write("entry.exe", damagedEntry);
  std::string damagedTable = good;
  damagedTable[opened.package.dataStart - 2] ^= 0x10;
  write("table.exe", damagedTable);
  struct Case {
    const char* file;
    const char* error;
  };
  const Case cases[] = {
      {"entry.exe", ": entry 0 (a.txt) does not check: the package is damaged\n"},
      {"table.exe", ": the package's table does not check (the file is damaged)\n"},
      {"stub.exe", ": no package is appended to this file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun run = tool("show " + quoted(path(c.file)));
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.err, path(c.file) + c.error);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(tool("show " + quoted(path("none.exe"))).exitCode, 3u);
}

TEST_F(SetupBuilderCli, StandardOptionsAndWrongCommandLines) {
  struct Case {
    const char* args;
    DWORD exitCode;
    bool usageOnStdout;
    const char* problem;  // first line of standard error; "" for none
  };
  const Case cases[] = {
      {"--help", 0, true, ""},
      {"-h", 0, true, ""},
      {"/?", 0, true, ""},
      {"build a b --help", 0, true, ""},
      {"", 2, false, ""},
      {"pack a b c", 2, false, "setupbuilder: unknown command pack\n"},
      {"build a b c", 2, false, "setupbuilder: build takes a script, a payload folder, a setup program and an output file\n"},
      {"check a", 2, false, "setupbuilder: check takes a script and a payload folder\n"},
      {"show", 2, false, "setupbuilder: show takes one setup program\n"},
      {"list a b", 2, false, "setupbuilder: list takes one setup program\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = tool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const std::string& usageStream = c.usageOnStdout ? run.out : run.err;
    EXPECT_TRUE(contains(usageStream, "usage:\n  setupbuilder build SCRIPT PAYLOAD_FOLDER SETUP_PROGRAM OUTPUT\n"))
        << usageStream;
    EXPECT_TRUE(contains(usageStream, "--help, -h or /? prints this text, --version the tool's version.\n"));
    EXPECT_EQ(c.usageOnStdout ? run.err : run.out, "");
    EXPECT_EQ(run.err.compare(0, strlen(c.problem), c.problem), 0) << run.err;
  }
  const ToolRun version = tool("--version");
  EXPECT_EQ(version.exitCode, 0u);
  EXPECT_EQ(version.out, "setupbuilder 1.0.0\n");
}
