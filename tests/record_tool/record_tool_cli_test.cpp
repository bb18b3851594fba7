// recordtool.exe itself, run as a separate process under the same system:
// packing, showing back, and what it says about bad input.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "installed_copy.h"
#include "manifest_reader.h"
#include "record_text.h"
#include "test_files.h"
#include "worked_example.h"

using namespace record_tool;

namespace {

using test_files::exists;

const std::string kTool = test_files::programPath("recordtool.exe");

const char kSampleManifest[] =
    "product = Veltra Mod\n"
    "pre-uninstall-mode = 102\n"
    "pre-uninstall-program = C:\\Games\\Veltra\\cleanup.exe\n"
    "Shared:\n"
    "C:\\Windows\\System\\veltra.dll\n"
    "Backups:\n"
    "C:\\Games\\Veltra\\bak\\x.dll | C:\\Windows\\System\\x.dll | 65536 | 0 | 30 | -5\n"
    "Files:\n"
    "C:\\Games\\Veltra\\data.pak\n"
    "raw \"C:\\\\Games\\\\Veltra\\\\no line end\"\n"
    "Directories:\n"
    "C:\\Games\\Veltra\n"
    "Registry:\n"
    "key HKCU\\Software\\Veltra delete\n"
    "  default delete\n"
    "  value Install Dir flag=2\n"
    "key HKLM\\Software\\\"odd\\\\name\" flag=9\n";

struct ToolRun {
  DWORD exitCode = 0xDEADBEEF;
  std::string out;
  std::string err;
};

class RecordToolCli : public ::testing::Test {
 protected:
  std::unique_ptr<test_files::TestFolder> ownFolder;
  std::string dir;

  void SetUp() override {
    ownFolder.reset(
        new test_files::TestFolder("record_tool_cli_test_" + std::to_string(GetCurrentProcessId())));
    ASSERT_TRUE(ownFolder->made()) << ownFolder->path << ", error " << ownFolder->error;
    dir = ownFolder->path;
  }

  void TearDown() override {
    ownFolder.reset();
    EXPECT_FALSE(exists(dir)) << "test folder left behind";
  }

  std::string path(const char* name) const { return dir + "\\" + name; }

  void write(const char* name, const std::string& bytes) {
    ASSERT_TRUE(test_files::writeTextFile(path(name), bytes)) << name << ", error " << GetLastError();
  }

  // Runs the tool with `args`, standard input from `input` (a file in the
  // test folder) or nothing, and waits at most 30 s.
  ToolRun tool(const std::string& args, const char* input = nullptr) {
    ToolRun run;
    EXPECT_TRUE(child_process::runWithInput(child_process::quoted(kTool) + " " + args,
                                            input ? path(input) : std::string(), 30000, &run.out,
                                            &run.err, &run.exitCode))
        << "recordtool did not run to its end within 30 s: " << args << ", error "
        << GetLastError();
    return run;
  }

  std::string q(const char* name) const { return "\"" + path(name) + "\""; }
};

std::string recordTextOf(const std::string& manifestText) {
  Manifest manifest;
  ManifestError error;
  EXPECT_EQ(parseManifest(manifestText, manifest, error), ManifestOk) << error.message;
  return buildRecordText(manifest);
}

// show's manifest without its comment lines (which name the file and masks).
std::string withoutComments(const std::string& text) {
  std::string kept;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[from] != '#') kept += text.substr(from, end - from);
    from = end;
  }
  return kept;
}

}  // namespace

TEST_F(RecordToolCli, IsA32BitConsoleProgram) {
  const std::string exe = test_files::contentOf(kTool);
  ASSERT_GT(exe.size(), 0x200u);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(exe.data());
  ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
  ASSERT_LT(static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32), exe.size());
  const IMAGE_NT_HEADERS32* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS32*>(exe.data() + dos->e_lfanew);
  EXPECT_EQ(nt->Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_CUI);
}

TEST_F(RecordToolCli, PackThenShowThenPackGivesTheSameFileForFixedMasks) {
  const std::string base = test_files::contentOf(kTool);
  write("uninstaller.exe", base);
  write("sample.txt", kSampleManifest);
  const char* masks[] = {"0,0,0,0", "1,2,3,4", "255,255,255,255", "128,0,7,0x10"};
  for (const char* m : masks) {
    SCOPED_TRACE(m);
    ToolRun packed = tool("pack " + q("sample.txt") + " " + q("uninstaller.exe") + " " +
                      q("installed.exe") + " --masks " + m);
    ASSERT_EQ(packed.exitCode, 0u) << packed.err;
    const std::string installed = test_files::contentOf(path("installed.exe"));
    EXPECT_EQ(installed.substr(0, base.size()), base);
    RecordCheck check;
    ASSERT_EQ(checkInstalledCopy(installed, check), CheckOk) << describeCheck(check);
    EXPECT_EQ(check.recordText, recordTextOf(kSampleManifest));

    ToolRun shown = tool("show " + q("installed.exe"));
    ASSERT_EQ(shown.exitCode, 0u) << shown.err;
    EXPECT_NE(shown.out.find("# packed with --masks"), std::string::npos) << shown.out;
    write("shown.txt", shown.out);
    ToolRun repacked = tool("pack - " + q("uninstaller.exe") + " " + q("again.exe") +
                        " --masks " + m, "shown.txt");
    ASSERT_EQ(repacked.exitCode, 0u) << repacked.err;
    EXPECT_EQ(test_files::contentOf(path("again.exe")), installed);
  }
}

TEST_F(RecordToolCli, RandomMasksChangeTheBytesButNotTheRecord) {
  write("sample.txt", kSampleManifest);
  std::string files[3], shown[3];
  for (int i = 0; i < 3; ++i) {
    ToolRun packed = tool("pack " + q("sample.txt") + " --record-only " + q("installed.bin"));
    ASSERT_EQ(packed.exitCode, 0u) << packed.err;
    files[i] = test_files::contentOf(path("installed.bin"));
    EXPECT_EQ(files[i].substr(files[i].size() - 4), std::string(4, '\0'));  // body at offset 0
    ToolRun show = tool("show " + q("installed.bin"));
    ASSERT_EQ(show.exitCode, 0u) << show.err;
    shown[i] = withoutComments(show.out);
  }
  EXPECT_FALSE(files[0] == files[1] && files[1] == files[2]) << "masks did not vary";
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(shown[1], shown[2]);
}

TEST_F(RecordToolCli, WorkedExamplePacksAndShowsBack) {
  write("demo.txt", kWorkedExampleManifest);
  ToolRun packed = tool("pack " + q("demo.txt") + " --record-only " + q("demo.bin"));
  ASSERT_EQ(packed.exitCode, 0u) << packed.err;
  ToolRun shown = tool("show " + q("demo.bin") + " --record-text " + q("demo.text"));
  ASSERT_EQ(shown.exitCode, 0u) << shown.err;
  const std::string text = test_files::contentOf(path("demo.text"));
  const std::string registryHeader = "Registry:\r\n";
  size_t at = text.find(registryHeader);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at + registryHeader.size()), workedRegistryExample());
  EXPECT_NE(shown.out.find("key HKEY_CURRENT_USER\\Software\\Demo delete\r\n  value Path delete"),
            std::string::npos)
      << shown.out;
}

TEST_F(RecordToolCli, ShowRejectsAnySingleByteChange) {
  write("sample.txt", kSampleManifest);
  ASSERT_EQ(tool("pack " + q("sample.txt") + " --record-only " + q("good.bin") +
                 " --masks 9,8,7,6").exitCode,
            0u);
  const std::string good = test_files::contentOf(path("good.bin"));
  const size_t body = good.size() - 4;
  struct Case {
    const char* name;
    size_t at;
  } cases[] = {
      {"first content byte", 0},
      {"a middle content byte", body / 2},
      {"the inner layer's mask step", body - 20},
      {"the inner layer's last check byte", body - 11},
      {"the outer mask step", body - 10},
      {"the outer mask start", body - 9},
      {"the first check byte", body - 8},
      {"the last check byte", body - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bad = good;
    bad[c.at] = static_cast<char>(bad[c.at] ^ 0x20);
    write("bad.bin", bad);
    ToolRun shown = tool("show " + q("bad.bin"));
    EXPECT_EQ(shown.exitCode, 1u);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find("first check pass (outer layer) failed"), std::string::npos)
        << shown.err;
    ToolRun json = tool("show " + q("bad.bin") + " --json");
    EXPECT_EQ(json.exitCode, 1u);
    EXPECT_EQ(json.out.compare(0, 32, "{\"ok\": false, \"result\": -4, \"err"), 0) << json.out;
    EXPECT_NE(json.out.find("\"badCheckBytes\": ["), std::string::npos) << json.out;
  }
}

TEST_F(RecordToolCli, ShowSaysWhatIsWrong) {
  const std::string exe = "MZ fake exe";
  std::string inner = wrapLayer("x", LayerMasks{1, 1});
  inner[0] ^= 1;
  struct Case {
    const char* name;
    std::string file;      // written as is, or
    const char* recordText;  // packed with pack-text onto exe when set
    const char* message;
  } cases[] = {
      {"three bytes", "abc", nullptr, "3 bytes long, too short for the 4-byte trailer"},
      {"offset past the end", exe + std::string("\x0C\0\0\0", 4), nullptr, "bad trailer: recordOffset 12"},
      {"short body", exe + std::string(19, 'b') + std::string("\x0B\0\0\0", 4), nullptr,
       "body too short: 19 bytes"},
      {"inner layer damaged",
       exe + wrapLayer(inner, LayerMasks{2, 2}) + std::string("\x0B\0\0\0", 4), nullptr,
       "second check pass (inner layer) failed"},
      {"no headers", "", "just text", "section header \"Shared:\" is missing"},
      {"Directories missing", "", "Shared:\r\nBackups:\r\nFiles:\r\nRegistry:\r\n",
       "section header \"Directories:\" is missing"},
      {"Registry before Directories", "",
       "Shared:\r\nBackups:\r\nFiles:\r\nRegistry:\r\nDirectories:\r\n",
       "section header \"Registry:\" is out of order: it comes before \"Directories:\""},
  };
  write("base.exe", exe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.recordText) {
      write("text.bin", c.recordText);
      ASSERT_EQ(tool("pack-text " + q("text.bin") + " " + q("base.exe") + " " + q("case.exe"))
                    .exitCode,
                0u);
    } else {
      write("case.exe", c.file);
    }
    ToolRun shown = tool("show " + q("case.exe"));
    EXPECT_EQ(shown.exitCode, 1u);
    EXPECT_NE(shown.err.find(c.message), std::string::npos) << shown.err;
    ToolRun json = tool("show --json " + q("case.exe"));
    EXPECT_EQ(json.exitCode, 1u);
    EXPECT_NE(json.out.find("\"ok\": false"), std::string::npos) << json.out;
    std::string quoted;  // the message as a JSON string holds it
    for (const char* m = c.message; *m; ++m) {
      if (*m == '"') quoted += '\\';
      quoted += *m;
    }
    EXPECT_NE(json.out.find(quoted), std::string::npos) << json.out;
  }
}

TEST_F(RecordToolCli, JsonCarriesTheRecord) {
  write("sample.txt", kSampleManifest);
  ASSERT_EQ(tool("pack " + q("sample.txt") + " --record-only " + q("r.bin") + " --masks 1,2,3,4")
                .exitCode,
            0u);
  ToolRun json = tool("show --json " + q("r.bin"));
  ASSERT_EQ(json.exitCode, 0u) << json.err;
  const char* parts[] = {
      "{\"ok\": true",
      "\"masks\": {\"inner\": {\"step\": 1, \"start\": 2}, \"outer\": {\"step\": 3, \"start\": 4}}",
      "\"productName\": \"Veltra Mod\", \"preUninstallMode\": \"102\"",
      "\"backups\": [[\"C:\\\\Games\\\\Veltra\\\\bak\\\\x.dll\", \"C:\\\\Windows\\\\System\\\\x.dll\", "
      "\"65536\", \"0\", \"30\", \"-5\"]]",
      "\"files\": [\"C:\\\\Games\\\\Veltra\\\\data.pak\", \"C:\\\\Games\\\\Veltra\\\\no line end\"]",
      "{\"name\": \"Veltra\", \"flag\": 1, \"values\": [{\"name\": \"\", \"flag\": 1}, "
      "{\"name\": \"Install Dir\", \"flag\": 2}]",
      "{\"name\": \"odd\\\\name\", \"flag\": 9",
  };
  for (const char* part : parts) EXPECT_NE(json.out.find(part), std::string::npos) << part;
}

TEST_F(RecordToolCli, BadManifestNamesItsLineAndWritesNothing) {
  write("base.exe", "MZ");
  struct Case {
    const char* name;
    const char* manifest;
    const char* message;
  } cases[] = {
      {"unknown setting", "product = x\n\nversion = 3\n", "bad.txt:3: expected product ="},
      {"key without mark", "Files:\nC:\\a\nRegistry:\nkey HKCU\\Software\\Veltra\n",
       "bad.txt:4: expected delete, keep or flag=N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("bad.txt", c.manifest);
    ToolRun packed = tool("pack " + q("bad.txt") + " " + q("base.exe") + " " + q("out.exe"));
    EXPECT_EQ(packed.exitCode, 1u);
    EXPECT_NE(packed.err.find(c.message), std::string::npos) << packed.err;
    EXPECT_FALSE(exists(path("out.exe")));
    // An output left from before stays as it was.
    write("old.exe", "old");
    tool("pack " + q("bad.txt") + " " + q("base.exe") + " " + q("old.exe"));
    EXPECT_EQ(test_files::contentOf(path("old.exe")), "old");
  }
}

TEST_F(RecordToolCli, UsageErrors) {
  write("sample.txt", kSampleManifest);
  const char* cases[] = {
      "",
      "unpack x",
      "pack " "sample.txt",
      "pack sample.txt --record-only out.bin --masks 1,2,3",
      "pack sample.txt --record-only out.bin --masks 1,2,3,256",
      "show",
      "show a b",
      "show --colour x",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    ToolRun run = tool(args);
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
  }
  ToolRun missing = tool("show " + q("missing.exe"));
  EXPECT_EQ(missing.exitCode, 3u);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}
