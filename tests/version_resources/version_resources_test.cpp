// Every program and tool says in its file properties what it is and which
// version it is, and carries the manifest that sets how it is started.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string programPath(const char* name) {
  std::string path = "Z:" PROGRAM_DIR "/";
  path += name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

struct Program {
  const char* file;
  const char* product;
  const char* level;  // the manifest's requestedExecutionLevel
};

const Program kPrograms[] = {
    {"uninstaller.exe", "Mod Uninstaller", "highestAvailable"},
    {"launcher.exe", "Veltra Mod", "asInvoker"},
    {"setupbuilder.exe", "Veltra Mod tools", "asInvoker"},
    {"recordtool.exe", "Veltra Mod tools", "asInvoker"},
    {"uninstallplan.exe", "Veltra Mod tools", "asInvoker"},
    {"setup.exe", "Mod Setup", "highestAvailable"},
};

std::string versionString(const std::vector<char>& block, const char* name) {
  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  UINT size = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &size) || size < 4) {
    return "(no translation)";
  }
  char query[128];
  snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation->language,
           translation->codePage, name);
  char* value = nullptr;
  if (!VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &size) || !value) {
    return "(missing)";
  }
  return value;
}

std::string manifestOf(const std::string& path) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "(cannot load, error " + std::to_string(GetLastError()) + ")";
  std::string text;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  if (found) {
    HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    if (bytes) text.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

DWORD versionInfoSize(const std::string& path) {
  DWORD handle = 0;
  return GetFileVersionInfoSizeA(path.c_str(), &handle);
}

class VersionResources : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    // Each test runs in a process of its own, possibly beside the others.
    dir = std::string(temp) + "version_resources_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    removeDir();
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << "error " << GetLastError();
  }
  void TearDown() override {
    removeDir();
    EXPECT_EQ(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES) << "folder left behind";
  }
  void removeDir() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileA((dir + "\\" + found.cFileName).c_str());
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(dir.c_str());
  }
  // A copy of the program under a name of our own (see the test below).
  std::string copyOf(const char* file, const char* name) {
    std::string copy = dir + "\\" + name;
    EXPECT_TRUE(CopyFileA(programPath(file).c_str(), copy.c_str(), FALSE))
        << file << ", error " << GetLastError();
    return copy;
  }
};

// Pinned Wine behaviour: a file named like one of Wine's own programs
// (it has an uninstaller.exe) is answered for by that program, which has no
// version information. On Windows the name does not matter, and this fails.
TEST_F(VersionResources, WineAnswersForItsOwnProgramOfTheSameName) {
  EXPECT_NE(versionInfoSize(copyOf("launcher.exe", "launcher_copy.exe")), 0u);
  EXPECT_EQ(versionInfoSize(copyOf("launcher.exe", "uninstaller.exe")), 0u)
      << "Wine no longer answers by name: the other test may read the programs directly";
}

TEST_F(VersionResources, EveryProgramShowsProductVersionAndManifest) {
  const std::string version = PROJECT_VERSION;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.file);
    std::string path = copyOf(p.file, (std::string("copy_of_") + p.file).c_str());
    DWORD size = versionInfoSize(path);
    ASSERT_NE(size, 0u) << "no version information, error " << GetLastError();
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(VERSION_MAJOR << 16 | VERSION_MINOR));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(VERSION_PATCH << 16));
    EXPECT_EQ(versionString(block, "ProductName"), p.product);
    EXPECT_EQ(versionString(block, "FileVersion"), version);
    EXPECT_EQ(versionString(block, "ProductVersion"), version);
    EXPECT_NE(versionString(block, "FileDescription"), "(missing)");
    EXPECT_EQ(versionString(block, "OriginalFilename"), p.file);

    std::string manifest = manifestOf(path);
    EXPECT_NE(manifest.find(std::string("level=\"") + p.level + "\""), std::string::npos)
        << manifest;
  }
}

// A program added later gets its resources in cmake/program_resources.cmake
// and a line in the table above.
TEST_F(VersionResources, EveryBuiltProgramIsInTheTable) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(programPath("*.exe").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    bool listed = false;
    for (const Program& p : kPrograms) listed = listed || lstrcmpiA(p.file, found.cFileName) == 0;
    EXPECT_TRUE(listed) << found.cFileName
                        << ": give it resources in cmake/program_resources.cmake and a line above";
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace
