// The console tools, run as programs of their own: what they answer to the
// options people type first (--help, -h, /?, --version) and to a command
// line they cannot take.
#include "child_process.h"
#include "installed_uninstaller.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each value picks a branch of the switch in the first test. Usage and Version expect exit code 0
// and an empty error stream; UsageError expects exit code 2, nothing on standard output and the
// usage text on the error stream.
enum Answer { Usage, Version, UsageError };

struct Case {
  const char* tool;
  const char* arguments;
  Answer answer;
};

const Case kCases[] = {
    {"recordtool", "--help", Usage},
    {"recordtool", "-h", Usage},
    {"recordtool", "/?", Usage},
    {"recordtool", "pack manifest.txt --help", Usage},
    {"recordtool", "--version", Version},
    {"recordtool", "show x.exe --version", Version},
    {"recordtool", "", UsageError},
    {"recordtool", "unpack x.exe", UsageError},
    {"recordtool", "--helpme", UsageError},
    {"recordtool", "show --colour x.exe", UsageError},
    {"uninstallplan", "--help", Usage},
    {"uninstallplan", "-h", Usage},
    {"uninstallplan", "/?", Usage},
    {"uninstallplan", "x.exe --json -h", Usage},
    {"uninstallplan", "--version", Version},
    {"uninstallplan", "", UsageError},
    {"uninstallplan", "a.exe b.exe", UsageError},
    {"uninstallplan", "-version", UsageError},
    {"setupbuilder", "--help", Usage},
    {"setupbuilder", "/?", Usage},
    {"setupbuilder", "show x.exe -h", Usage},
    {"setupbuilder", "--version", Version},
    {"setupbuilder", "", UsageError},
    {"setupbuilder", "make script.txt", UsageError},
    {"setupbuilder", "check script.txt", UsageError},
};

// The name may also be a pattern: the last test passes *.exe to search the tools' folder.
std::string programPath(const std::string& file) {
  return installed_uninstaller::windowsPath(PROGRAM_DIR) + "\\" + file;
}

// The ProductVersion text of the file's version resource.
std::string resourceVersion(const std::string& path) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  // Failures come back as text in parentheses, so the comparison in the Version case fails and
  // shows the reason.
  if (size == 0) return "(no version information, error " + std::to_string(GetLastError()) + ")";
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return "(unreadable)";
  char* value = nullptr;
  UINT length = 0;
  // The key names one language and code page table; strings stored only under another one count as
  // no ProductVersion.
  if (!VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion",
                      reinterpret_cast<void**>(&value), &length) || !value) {
    return "(no ProductVersion)";
  }
  // The value points into block, so it is copied into the returned string before the vector is
  // freed.
  return value;
}

std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// compare cuts the range to the text's end, so a text shorter than head, such as "us" against
// "usage:", is unequal and does not throw.
bool startsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

bool isConsoleProgram(const std::string& path) {
  std::string bytes;
  // 0x40 is the size of the DOS header, which must be complete before e_lfanew is read.
  if (!installed_uninstaller::readTextFile(path, bytes) || bytes.size() < 0x40) return false;
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  if (static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > bytes.size()) return false;
  const IMAGE_NT_HEADERS32* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
  // Subsystem sits at the same offset in 32-bit and 64-bit headers, so the 32-bit structure serves
  // for both.
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

TEST(ConsoleTools, AnswerHelpVersionAndWrongCommandLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const std::string program = programPath(std::string(c.tool) + ".exe");
    std::string out, err;
    // Neither 0 nor 2, so an exit code that was never filled in cannot pass.
    DWORD exitCode = 0xDEADBEEF;
    ASSERT_TRUE(child_process::runAndCaptureEach(child_process::quoted(program) + " " + c.arguments,
                                                 30000, &out, &err, &exitCode));
    switch (c.answer) {
      case Usage:
        EXPECT_EQ(exitCode, 0u);
        EXPECT_TRUE(startsWith(out, "usage:")) << out;
        EXPECT_NE(out.find(std::string(c.tool) + " "), std::string::npos) << out;
        EXPECT_NE(out.find("--help, -h or /?"), std::string::npos) << out;
        EXPECT_EQ(err, "");
        break;
      case Version:
        EXPECT_EQ(exitCode, 0u);
        // The version comes from the program's own resource, so the printed text and the resource
        // cannot drift apart.
        EXPECT_EQ(withoutLineEnd(out), std::string(c.tool) + " " + resourceVersion(program));
        EXPECT_EQ(err, "");
        break;
      case UsageError:
        EXPECT_EQ(exitCode, 2u);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find("usage:"), std::string::npos) << err;
        break;
    }
  }
}

// A console tool added later follows the same conventions (through
// tools/command_line) and gets its cases in the table above.
TEST(ConsoleTools, EveryConsoleProgramIsInTheTable) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(programPath("*.exe").c_str(), &found);
  // Without a match the loop below would have nothing to check, so a wrong folder must fail here.
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (!isConsoleProgram(programPath(found.cFileName))) continue;
    bool listed = false;
    for (const Case& c : kCases) {
      // Compared without regard to case, as Windows treats file names.
      listed = listed || lstrcmpiA((std::string(c.tool) + ".exe").c_str(), found.cFileName) == 0;
    }
    EXPECT_TRUE(listed) << found.cFileName << " is a console program without cases above";
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace
