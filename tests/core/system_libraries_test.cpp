#include "core/system_libraries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string folderOf(HMODULE module) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(module, path, MAX_PATH);
  std::string text = path;
  return text.substr(0, text.find_last_of('\\'));
}

std::string systemFolder() {
  char path[MAX_PATH] = "";
  GetSystemDirectoryA(path, MAX_PATH);
  return path;
}

// unregister_probe.dll lies beside this test program only.
const char kBesideTheProgram[] = "unregister_probe.dll";

TEST(SystemLibraries, LoadsOnlyFromTheSystemFolder) {
  HMODULE version = loadSystemLibrary("version.dll");
  ASSERT_NE(version, nullptr) << GetLastError();
  EXPECT_EQ(lstrcmpiA(folderOf(version).c_str(), systemFolder().c_str()), 0) << folderOf(version);
  FreeLibrary(version);

  const std::string longName = std::string(MAX_PATH, 'v') + ".dll";
  const std::string besideProgram = "Z:" + std::string(TEST_PROGRAM_DIR) + "/" + kBesideTheProgram;
  for (const char* name : {kBesideTheProgram, "", "..\\version.dll", "sub/version.dll", "C:version.dll",
                           longName.c_str(), besideProgram.c_str()}) {
    SCOPED_TRACE(name);
    HMODULE module = loadSystemLibrary(name);
    EXPECT_EQ(module, nullptr) << folderOf(module);
    if (module) FreeLibrary(module);
  }
}

// Once restricted, a library named without a path is no longer looked for
// in the program's folder; one given by its full path still loads.
TEST(SystemLibraries, RestrictedSearchSkipsTheProgramsFolder) {
  HMODULE before = LoadLibraryA(kBesideTheProgram);
  ASSERT_NE(before, nullptr) << "the fixture is not beside the program";
  FreeLibrary(before);

  EXPECT_EQ(restrictLibrarySearch(), unsigned(SearchSystemFolderOnly | SearchWithoutCurrentFolder));
  HMODULE after = LoadLibraryA(kBesideTheProgram);
  EXPECT_EQ(after, nullptr) << folderOf(after);
  if (after) FreeLibrary(after);
  HMODULE version = LoadLibraryA("version.dll");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(lstrcmpiA(folderOf(version).c_str(), systemFolder().c_str()), 0) << folderOf(version);
  FreeLibrary(version);

  std::string fullPath = "Z:" + std::string(TEST_PROGRAM_DIR) + "/" + kBesideTheProgram;
  for (char& c : fullPath) {
    if (c == '/') c = '\\';
  }
  HMODULE byPath = loadLibraryAt(fullPath.c_str());
  EXPECT_NE(byPath, nullptr) << GetLastError();
  if (byPath) FreeLibrary(byPath);
}

}  // namespace
