// The Files and Directories phases against real files and folders in a
// temporary folder.
#include "phases/failure_lists.h"
#include "phases/file_removal.h"
#include "phases/own_folder.h"
#include "phases/read_only.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Removes a folder tree that an earlier, crashed run may have left.
void removeTree(const std::string& path) {
  if (path.size() <= 3) return;  // never a drive root
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeTree(child);
      } else {
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

std::string bytesOf(const ByteBuffer& buffer, uint32_t from = 0) {
  if (buffer.length <= from) return std::string();
  return std::string(reinterpret_cast<const char*>(buffer.data) + from, buffer.length - from);
}

class FileRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    root = std::string(temp) + "FileRemovalTest_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : root) {
      if (c == '/') c = '_';
    }
    removeTree(root);
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr)) << "error " << GetLastError();
    GetCurrentDirectoryA(MAX_PATH, startDirectory);
    filesBefore = failedFiles.length;
    directoriesBefore = failedDirectories.length;
  }

  void TearDown() override {
    for (HANDLE h : held) CloseHandle(h);
    SetCurrentDirectoryA(startDirectory);
    removeTree(root);
    EXPECT_FALSE(exists(root)) << root << " was not removed";
  }

  // "@" in the text stands for the folder of the test and a backslash.
  std::string at(const std::string& text) const {
    std::string out;
    for (char c : text) {
      if (c == '@') {
        out += root + "\\";
      } else {
        out += c;
      }
    }
    return out;
  }

  void makeFile(const std::string& name, bool readOnly = false, bool holdOpen = false) {
    std::string path = at("@" + name);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path << ", error " << GetLastError();
    CloseHandle(file);
    if (readOnly) {
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    if (holdOpen) {
      // Opened without any sharing, the file cannot be deleted meanwhile.
      HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << path << ", error " << GetLastError();
      held.push_back(h);
    }
  }

  void makeFolder(const std::string& name) {
    std::string path = at("@" + name);
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path << ", error " << GetLastError();
  }

  // Back to an empty test folder, for the next case of a table.
  void emptyFolder() {
    for (HANDLE h : held) CloseHandle(h);
    held.clear();
    SetCurrentDirectoryA(startDirectory);
    removeTree(root);
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr)) << "error " << GetLastError();
  }

  std::string newFileFailures() const { return bytesOf(failedFiles, filesBefore); }
  std::string newDirectoryFailures() const { return bytesOf(failedDirectories, directoriesBefore); }

  std::string root;
  char startDirectory[MAX_PATH] = {};
  std::vector<HANDLE> held;
  uint32_t filesBefore = 0;
  uint32_t directoriesBefore = 0;
};

// A file to make before the phase runs, and what must hold after it.
struct FileSpec {
  const char* name;
  bool readOnly;
  bool holdOpen;
  bool remains;
};

struct FilesCase {
  const char* name;
  std::vector<FileSpec> files;
  std::vector<const char*> folders;
  const char* section;   // "@" stands for the test folder
  const char* failures;  // the lines added to failedFiles
};

TEST_F(FileRemovalTest, FilesPhase) {
  const FilesCase cases[] = {
      {"plain and read-only files are deleted",
       {{"a.txt", false, false, false}, {"b.txt", true, false, false}}, {},
       "@a.txt\r\n@b.txt\r\n", ""},
      {"a missing file or parent path is not a failure", {}, {},
       "@gone.txt\r\n@no\\such\\x.txt\r\n", ""},
      {"a file held open stays and is listed as the record's line",
       {{"held.txt", false, true, true}, {"next.txt", false, false, false}}, {},
       "@HELD.txt\r\n@next.txt\r\n", "@HELD.txt\r\n"},
      {"a read-only file held open stays, listed, with its bit cleared",
       {{"held.txt", true, true, true}}, {}, "@held.txt\r\n", "@held.txt\r\n"},
      {"the same failing path twice gives two lines",
       {{"held.txt", false, true, true}}, {}, "@held.txt\r\n@held.txt\r\n",
       "@held.txt\r\n@held.txt\r\n"},
      {"a last line without CR LF is processed",
       {{"a.txt", false, false, false}, {"b.txt", true, false, false}}, {}, "@a.txt\r\n@b.txt", ""},
      {"a last line without CR LF that fails is listed with CR LF",
       {{"held.txt", false, true, true}}, {}, "@held.txt", "@held.txt\r\n"},
      // Relative names resolve against the test folder (the current
      // directory): lines of 0, 1 and 2 bytes are never acted on, not even
      // "C:", which names the current directory and would fail; 3 bytes are.
      {"lines shorter than 3 bytes are skipped, 3 bytes processed",
       {{"x", false, false, true}, {"ab", false, false, true}, {"abc", false, false, false}}, {},
       "\r\nx\r\nab\r\nC:\r\nabc\r\n", ""},
      {"a folder listed as a file is a failure", {}, {"sub"}, "@sub\r\n", "@sub\r\n"},
      {"an empty section changes nothing", {{"a.txt", false, false, true}}, {}, "", ""},
  };
  for (const FilesCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* folder : c.folders) makeFolder(folder);
    for (const FileSpec& f : c.files) makeFile(f.name, f.readOnly, f.holdOpen);
    ASSERT_TRUE(SetCurrentDirectoryA(root.c_str()));
    filesBefore = failedFiles.length;

    removeFiles(ByteBuffer(at(c.section).c_str()));

    EXPECT_EQ(newFileFailures(), at(c.failures));
    for (const FileSpec& f : c.files) {
      std::string path = at("@" + std::string(f.name));
      EXPECT_EQ(exists(path), f.remains) << path;
      // Every file that stays was either skipped (none is read-only) or
      // had its read-only bit cleared before the delete was tried.
      if (f.remains) {
        EXPECT_FALSE(hasReadOnly(GetFileAttributesA(path.c_str()))) << path;
      }
    }
    emptyFolder();
  }
}

struct DirectoriesCase {
  const char* name;
  std::vector<const char*> folders;  // made in this order
  std::vector<const char*> files;
  const char* startIn;               // current directory before the phase, or null
  const char* section;
  const char* failures;              // the lines added to failedDirectories
  std::vector<const char*> remaining;  // the folders that stay; the others go
};

TEST_F(FileRemovalTest, DirectoriesPhase) {
  const DirectoriesCase cases[] = {
      {"a parent listed before its child stays and is listed; the child goes",
       {"d", "d\\sub"}, {}, nullptr, "@d\r\n@d\\sub\r\n", "@d\r\n", {"d"}},
      {"a child listed before its parent: both go, the last line without CR LF",
       {"d", "d\\sub"}, {}, nullptr, "@d\\sub\r\n@d", "", {}},
      {"a missing directory or parent path is not a failure", {}, {}, nullptr,
       "@none\r\n@none\\sub\r\n", "", {}},
      {"a directory holding a file stays and is listed", {"full"}, {"full\\f.txt"}, nullptr,
       "@full\r\n", "@full\r\n", {"full"}},
      // "C:" names the current directory, which would fail if it were acted
      // on; the drive root is acted on and fails, as it is not empty.
      {"short lines are skipped and a 3-byte drive root is processed", {}, {}, nullptr,
       "\r\nx\r\nC:\r\nc:\\\r\n", "c:\\\r\n", {}},
      {"the directory the program started in can be removed", {"start"}, {}, "@start", "@start\r\n",
       "", {}},
      {"an empty section still makes c:\\ current", {"start"}, {}, "@start", "", "", {"start"}},
  };
  for (const DirectoriesCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* folder : c.folders) makeFolder(folder);
    for (const char* file : c.files) makeFile(file);
    if (c.startIn) {
      ASSERT_TRUE(SetCurrentDirectoryA(at(c.startIn).c_str()));
    }
    directoriesBefore = failedDirectories.length;

    removeDirectories(ByteBuffer(at(c.section).c_str()));

    EXPECT_EQ(newDirectoryFailures(), at(c.failures));
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(lstrcmpiA(current, "c:\\"), 0) << current;
    for (const char* folder : c.folders) {
      bool stays = false;
      for (const char* r : c.remaining) stays = stays || std::string(r) == folder;
      EXPECT_EQ(exists(at("@") + folder), stays) << folder;
    }
    emptyFolder();
  }
}

// A folder that is not empty only because of the uninstaller's own file
// (and, in turn, a parent holding only such folders) is held back for the
// next start instead of listed; anything else in it lists it as before.
TEST_F(FileRemovalTest, FoldersHeldOnlyByTheOwnFileAreHeldBack) {
  struct Case {
    const char* name;
    std::vector<const char*> folders;
    std::vector<const char*> files;
    const char* own;
    const char* section;
    const char* failures;
    const char* heldBack;
  } cases[] = {
      {"the own folder, then its parent", {"d", "d\\bin"}, {"d\\bin\\own.exe"}, "@d\\bin\\own.exe",
       "@d\\bin\r\n@d\r\n", "", "@d\\bin\r\n@d\r\n"},
      {"spelt otherwise, with a final backslash", {"d"}, {"d\\own.exe"}, "@d\\own.exe", "@D\\\r\n", "",
       "@D\\\r\n"},
      {"another file beside the own one", {"d"}, {"d\\own.exe", "d\\other"}, "@d\\own.exe", "@d\r\n",
       "@d\r\n", ""},
      {"the parent listed before the own folder", {"d", "d\\bin"}, {"d\\bin\\own.exe"},
       "@d\\bin\\own.exe", "@d\r\n@d\\bin\r\n", "@d\r\n", "@d\\bin\r\n"},
      {"a parent holding an unlisted folder too", {"d", "d\\bin", "d\\x"}, {"d\\bin\\own.exe"},
       "@d\\bin\\own.exe", "@d\\bin\r\n@d\r\n", "@d\r\n", "@d\\bin\r\n"},
      {"an own file elsewhere", {"d"}, {"d\\f", "own.exe"}, "@own.exe", "@d\r\n", "@d\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* folder : c.folders) makeFolder(folder);
    for (const char* file : c.files) makeFile(file);
    directoriesBefore = failedDirectories.length;
    ByteBuffer heldBack;
    removeDirectories(ByteBuffer(at(c.section).c_str()), at(c.own).c_str(), &heldBack);
    EXPECT_EQ(newDirectoryFailures(), at(c.failures));
    EXPECT_EQ(bytesOf(heldBack), at(c.heldBack));
    emptyFolder();
  }
}

struct DeferredCalls {
  BOOL result;
  std::vector<std::string> paths;
} deferred;

BOOL WINAPI recordDeferredDelete(LPCSTR existing, LPCSTR newName, DWORD flags) {
  EXPECT_EQ(newName, nullptr);
  EXPECT_EQ(flags, static_cast<DWORD>(MOVEFILE_DELAY_UNTIL_REBOOT));
  deferred.paths.push_back(existing);
  return deferred.result;
}

// The held folders are queued in their order once the own file is; where
// the system refuses (the 9x family), or the own file was not queued, they
// are listed as not removed.
TEST_F(FileRemovalTest, HeldFoldersAreQueuedOnlyAfterTheOwnFile) {
  struct Case {
    const char* name;
    bool ownFileScheduled;
    BOOL deferredResult;
    size_t calls;
    const char* failures;
  } cases[] = {
      {"queued", true, TRUE, 2, ""},
      {"refused by the system", true, FALSE, 2, "@a\r\n@b\r\n"},
      {"own file not queued", false, TRUE, 0, "@a\r\n@b\r\n"},
  };
  const SelfDeletionSeam seam = {recordDeferredDelete, GetWindowsDirectoryA, GetShortPathNameA};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deferred = DeferredCalls{c.deferredResult, {}};
    directoriesBefore = failedDirectories.length;
    scheduleHeldBackFolders(ByteBuffer(at("@a\r\n@b\r\n").c_str()), c.ownFileScheduled, seam);
    EXPECT_EQ(deferred.paths.size(), c.calls);
    if (c.calls == 2) {
      EXPECT_EQ(deferred.paths, (std::vector<std::string>{at("@a"), at("@b")}));
    }
    EXPECT_EQ(newDirectoryFailures(), at(c.failures));
  }
}

// Only the read-only bit goes; the other bits are written back as they were
// read (Wine reports the archive bit on every file).
TEST_F(FileRemovalTest, ClearReadOnlyKeepsTheOtherAttributes) {
  struct Case {
    const char* name;
    DWORD set;
    bool wasSet;
  };
  const Case cases[] = {
      {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, true},
      {"read-only alone", FILE_ATTRIBUTE_READONLY, true},
      {"hidden, not read-only", FILE_ATTRIBUTE_HIDDEN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int ifSet = 0; ifSet < 2; ++ifSet) {
      std::string path = at("@f.txt");
      makeFile("f.txt");
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.set));
      DWORD before = GetFileAttributesA(path.c_str());
      if (ifSet) {
        EXPECT_EQ(clearReadOnlyIfSet(path.c_str()), c.wasSet);
      } else {
        clearReadOnly(path.c_str());
      }
      EXPECT_EQ(GetFileAttributesA(path.c_str()), before & ~1u)
          << (ifSet ? "clearReadOnlyIfSet" : "clearReadOnly") << ", before " << before;
      emptyFolder();
    }
  }
  // A path that does not exist: nothing to read, nothing written.
  clearReadOnly(at("@none.txt").c_str());
  EXPECT_FALSE(clearReadOnlyIfSet(at("@none.txt").c_str()));
  EXPECT_FALSE(exists(at("@none.txt")));
}

BOOL WINAPI failWithoutCode(LPCSTR) {
  SetLastError(0);
  return FALSE;
}

// A removal that fails without setting an error code has still failed: the
// item must be listed, not counted as removed.
TEST_F(FileRemovalTest, FailureWithoutErrorCodeIsNotARemoval) {
  makeFile("a.txt");
  DWORD error = removeItem(at("@a.txt").c_str(), failWithoutCode);
  EXPECT_NE(error, 0u);
  EXPECT_EQ(removalOutcome(error), ItemNotRemoved);
}

// Enough failures to grow the gathered lines well past their first block:
// the list must still receive exactly the lines, in order.
TEST_F(FileRemovalTest, ManyFailuresAreListedInOrder) {
  std::string section;
  std::string expected;
  for (int i = 0; i < 400; ++i) {
    std::string name = "folder_with_a_long_name_" + std::to_string(i);
    makeFolder(name);
    std::string line = at("@") + name;
    section += line + "\r\n";
    if (i % 2 == 0) section += at("@missing.txt\r\n");
    expected += line + "\r\n";
  }
  section.resize(section.size() - 2);  // the last line without CR LF

  removeFiles(ByteBuffer(section.c_str()));

  EXPECT_EQ(newFileFailures(), expected);
}

}  // namespace
