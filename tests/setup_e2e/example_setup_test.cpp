// The README's example: setupbuilder builds the sample mod's setup from the
// example script and payload, the setup installs silently, the record tool
// shows its uninstaller's record, and the silent uninstall leaves the
// machine as it was.
#include "child_process.h"
#include "installed_uninstaller.h"
#include "machine_snapshot.h"
#include "test_files.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace {

using installed_uninstaller::TestFolder;
using installed_uninstaller::windowsPath;

const unsigned kRunTimeout = 60000;

std::string inQuotes(const std::string& path) { return child_process::quoted(path); }

// What the example installs outside its folder: removed before the test
// (a run that crashed may have left it) and after.
struct ExampleLeftovers {
  std::string system;
  explicit ExampleLeftovers(const std::string& systemFolder) : system(systemFolder) { remove(); }
  ~ExampleLeftovers() { remove(); }
  void remove() {
    for (const char* name : {"\\veltra_audio.dll", "\\d3dx.dll"}) {
      SetFileAttributesA((system + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA((system + name).c_str());
    }
    HKEY counts;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                      KEY_SET_VALUE, &counts) == ERROR_SUCCESS) {
      RegDeleteValueA(counts, (system + "\\veltra_audio.dll").c_str());
      RegCloseKey(counts);
    }
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_CURRENT_USER, "Software\\Veltra"));
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(HKEY_LOCAL_MACHINE, "Software\\Vormag"));
    EXPECT_TRUE(machine_snapshot::deleteKeyTree(
        HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltra Mod"));
  }
};

struct ProgramRun {
  std::string out;
  DWORD code = 0xdeadbeef;
};

ProgramRun run(const std::string& commandLine) {
  ProgramRun r;
  EXPECT_TRUE(child_process::runAndCapture(commandLine, kRunTimeout, &r.out, &r.code)) << commandLine;
  return r;
}

TEST(SetupExample, BuiltFromTheExampleItInstallsAndUninstallsSilently) {
  TestFolder folder("SetupExample");
  char path[MAX_PATH] = {};
  GetSystemDirectoryA(path, sizeof path);
  const std::string system = path;
  ExampleLeftovers leftovers(system);
  machine_snapshot::Watched watched;
  watched.folders = {folder.path};
  watched.files = {system + "\\veltra_audio.dll", system + "\\d3dx.dll"};
  watched.keys = {{HKEY_CURRENT_USER, "Software\\Veltra"},
                  {HKEY_LOCAL_MACHINE, "Software\\Vormag"},
                  {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltra Mod"}};
  watched.sharedPrefixes = {system + "\\veltra_audio.dll"};

  const std::string example = windowsPath(SOURCE_DIR) + "\\tools\\setup_builder\\example";
  const std::string payload = folder.file("payload");
  ASSERT_TRUE(test_files::copyTree(example + "\\payload", payload)) << "error " << GetLastError();
  ASSERT_TRUE(CopyFileA((windowsPath(PROGRAM_DIR) + "\\launcher.exe").c_str(),
                        (payload + "\\launcher.exe").c_str(), FALSE));
  const std::string setup = folder.file("veltra-setup.exe");
  ProgramRun built = run(inQuotes(windowsPath(PROGRAM_DIR) + "\\setupbuilder.exe") + " build " +
                  inQuotes(example + "\\setup_script.txt") + " " + inQuotes(payload) + " " +
                  inQuotes(windowsPath(PROGRAM_DIR) + "\\setup.exe") + " " + inQuotes(setup));
  ASSERT_EQ(0u, built.code) << built.out;

  const machine_snapshot::Snapshot before = machine_snapshot::take(watched);
  const std::string target = folder.file("Vormag Fulk\\Veltra");
  ProgramRun installed = run(inQuotes(setup) + " /SILENT \"/DIR=" + target + "\"");
  ASSERT_EQ(0u, installed.code);
  EXPECT_TRUE(installed_uninstaller::exists(target + "\\launcher.exe"));

  const std::string uninstaller = target + "\\uninstall.exe";
  ProgramRun shown = run(inQuotes(windowsPath(PROGRAM_DIR) + "\\recordtool.exe") + " show " + inQuotes(uninstaller));
  EXPECT_EQ(0u, shown.code) << shown.out;
  EXPECT_NE(std::string::npos, shown.out.find(target + "\\launcher.exe")) << shown.out;

  ProgramRun removed = run(inQuotes(uninstaller) + " /SILENT");
  EXPECT_EQ(1u, removed.code);
  // What stays is the uninstaller, waiting in its folder (and the folders
  // above it that the setup made) for its deletion at the next start.
  EXPECT_EQ("", machine_snapshot::differencesExcept(
                    before, machine_snapshot::take(watched),
                    {"folder " + folder.file("Vormag Fulk"), "folder " + target, "file " + uninstaller}));
}

}  // namespace
