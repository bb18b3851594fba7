// Files and folders a test makes and removes, through the Win32 calls alone.
#ifndef TESTS_SUPPORT_TEST_FILES_H
#define TESTS_SUPPORT_TEST_FILES_H

#include <windows.h>

#include <string>

namespace test_files {

// "Z:" + the Linux path with / turned to \ (how Wine reaches it).
std::string windowsPath(const std::string& linuxPath);

// A program or file the build put beside the test programs, or beside the
// shipped programs and tools, as a Windows path.
std::string testProgramPath(const std::string& name);
std::string programPath(const std::string& name);

// True when a file or folder of this name is there.
bool exists(const std::string& path);

// Removes path and everything below it, read-only files included; refuses
// paths shorter than a folder two levels below a drive ("Z:\a\b"). True
// when nothing is left. A trailing backslash is ignored.
bool removeTree(const std::string& path);

// Copies the folder `from` and everything below it to `to` (made when
// missing; the folder above it must exist). False when anything could not
// be copied, GetLastError saying why for the last that failed.
bool copyTree(const std::string& from, const std::string& to);

// The whole file, written or read as it is (no line-end translation).
bool writeTextFile(const std::string& path, const std::string& text);
bool readTextFile(const std::string& path, std::string& text);

// The file's bytes, or "<unreadable>" when it cannot be read: for
// comparisons whose failure message should say so.
std::string contentOf(const std::string& path);

// A folder of a test's own: the temporary folder + name (a '/' of a
// parameterised test's name turned to '_'; a backslash names a folder
// below another, made as needed). What an earlier run left there is
// removed when it is made, and everything in it when the object goes.
struct TestFolder {
  std::string path;  // no trailing backslash
  DWORD error = 0;   // GetLastError when the folder could not be made

  explicit TestFolder(const std::string& name);
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  ~TestFolder();

  bool made() const { return error == 0; }
  std::string file(const std::string& name) const { return path + "\\" + name; }
};

}  // namespace test_files

#endif
