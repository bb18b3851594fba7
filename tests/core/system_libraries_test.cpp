/*
 * Checks that loadSystemLibrary takes bare names from the system folder alone, that
 * restrictLibrarySearch removes the program's folder from the search of LoadLibraryA, and that
 * loadLibraryAt still loads by full path. Where a library came from is judged by the folder of its
 * loaded module. The restriction is not undone, so the check that the probe loads by bare name
 * must come before it.
 */
#include "core/system_libraries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null handle would give the path of the program itself, so callers first make sure that the
// module was loaded.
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
  // version.dll has just loaded by its bare name, so the entries that add a folder or drive to it
  // test the path part alone. The long name has 264 characters, more than MAX_PATH.
  for (const char* name : {kBesideTheProgram, "", "..\\version.dll", "sub/version.dll", "C:version.dll",
                           longName.c_str(), besideProgram.c_str()}) {
    SCOPED_TRACE(name);
    HMODULE module = loadSystemLibrary(name);
    EXPECT_EQ(module, nullptr) << folderOf(module);
    if (module) FreeLibrary(module);
  }
}

std::string testBinFile(const char* name) {
  std::string path = "Z:" + std::string(TEST_PROGRAM_DIR) + "/" + name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Once restricted, a library named without a path is no longer looked for
// in the program's folder; one given by its full path still loads, and
// finds its own dependencies in its folder (a shared library beside the
// ones it needs).
TEST(SystemLibraries, RestrictedSearchSkipsTheProgramsFolder) {
  HMODULE before = LoadLibraryA(kBesideTheProgram);
  ASSERT_NE(before, nullptr) << "the fixture is not beside the program";
  // LoadLibraryA returns an already loaded module of the same name without searching. If the probe
  // stayed loaded, the check after the restriction would find it again.
  FreeLibrary(before);

  EXPECT_EQ(restrictLibrarySearch(), unsigned(SearchSystemFolderOnly | SearchWithoutCurrentFolder));
  HMODULE after = LoadLibraryA(kBesideTheProgram);
  EXPECT_EQ(after, nullptr) << folderOf(after);
  if (after) FreeLibrary(after);
  HMODULE version = LoadLibraryA("version.dll");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(lstrcmpiA(folderOf(version).c_str(), systemFolder().c_str()), 0) << folderOf(version);
  FreeLibrary(version);

  HMODULE byPath = loadLibraryAt(testBinFile(kBesideTheProgram).c_str());
  EXPECT_NE(byPath, nullptr) << GetLastError();
  if (byPath) FreeLibrary(byPath);

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "system_libraries_test";
  const std::string library = folder + "\\dependent_probe.dll";
  const std::string dependency = folder + "\\probe_dependency.dll";
  // Files go first, because RemoveDirectoryA removes only an empty folder. The results are
  // ignored, as normally nothing is left from an earlier run.
  DeleteFileA(library.c_str());
  DeleteFileA(dependency.c_str());
  RemoveDirectoryA(folder.c_str());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(CopyFileA(testBinFile("dependent_probe.dll").c_str(), library.c_str(), FALSE));
  // The dependency comes from a subfolder, not from beside the program, so the copy next to the
  // dependent library is the one to be found.
  ASSERT_TRUE(CopyFileA(testBinFile("dependency/probe_dependency.dll").c_str(), dependency.c_str(), FALSE));
  HMODULE withDependency = loadLibraryAt(library.c_str());
  EXPECT_NE(withDependency, nullptr) << GetLastError();
  // A loaded library's file cannot be deleted, so it is unloaded before the cleanup.
  if (withDependency) FreeLibrary(withDependency);
  EXPECT_TRUE(DeleteFileA(library.c_str()));
  EXPECT_TRUE(DeleteFileA(dependency.c_str()));
  EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
}

}  // namespace
