/*
 * Runs releaseSharedFiles on real files and real values under the SharedDLLs key and compares what
 * is left of both. A test plants files and counts through the fixture, turns their paths into a
 * section of lines, and makes the call either silently or with questions. Where questions are
 * expected, a second thread presses the buttons while the call blocks the test's own thread. The
 * fixture remembers each value name it sets up, because the key belongs to the whole machine and
 * must be left without them.
 */
#include "phases/shared_files.h"

#include "ui/resource_ids.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Wine maps drive Z: to the Unix root by default, so a program folder /build/tests and the name
// a.dll give Z:\build\tests\a.dll. The slashes are turned because the result is handed to Windows
// file calls.
std::string testBinFile(const char* name) {
  std::string path = "Z:" + std::string(TEST_PROGRAM_DIR) + "/" + name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// True for folders as well as files; TearDown relies on that to check dir_.
bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file that cannot be loaded gives a marker text instead of an empty string, so a failed
// comparison shows that the file was missing and not merely empty.
std::string readAll(const std::string& path) {
  ByteBuffer b;
  if (b.loadFile(path.c_str(), 0, 0) != FileDone) return "<unreadable>";
  return std::string(reinterpret_cast<const char*>(b.data), b.length);
}

// A count value as the test sets it up or finds it afterwards.
struct Value {
  // When false, the value does not exist in the registry, and type and data carry no meaning.
  bool present;
  DWORD type;
  std::string data;
};

Value none() { return Value{false, REG_NONE, ""}; }
Value dword(uint32_t n) {
  return Value{true, REG_DWORD, std::string(reinterpret_cast<const char*>(&n), 4)};
}
// The terminating NUL is stored as part of the data, as is usual for REG_SZ, so "3" becomes two
// bytes.
Value text(const char* s) { return Value{true, REG_SZ, std::string(s) + '\0'}; }
Value binary(const std::string& bytes) { return Value{true, REG_BINARY, bytes}; }

// Makes values readable in failure messages. Only a four-byte dword is shown with its number;
// others show just type and size, so two different texts of equal length look the same here and
// their data must be compared separately.
std::string describe(const Value& v) {
  if (!v.present) return "no value";
  if (v.type == REG_DWORD && v.data.size() == 4) {
    uint32_t n;
    memcpy(&n, v.data.data(), 4);
    return "dword " + std::to_string(n);
  }
  return "type " + std::to_string(v.type) + " with " + std::to_string(v.data.size()) + " bytes";
}

// The real SharedDLLs key, with value names under the test's own folder,
// which no other program uses; every name the test made is removed last.
class SharedFiles : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not meet each other's files. Remains
  // of an earlier, interrupted run have to go first, since CreateDirectoryA fails on a folder that
  // exists. Opening the key with full access under HKEY_LOCAL_MACHINE needs administrator rights.
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir_ = std::string(temp) + "shared_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key_, nullptr),
              ERROR_SUCCESS);
    removeLeftovers();
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr)) << GetLastError();
  }
  // Cleans up before checking, so the checks prove that the cleanup itself worked. The query
  // passes no buffers and asks only whether the value exists. The key must stay open until the
  // last query.
  void TearDown() override {
    removeLeftovers();
    for (const std::string& name : names_) {
      EXPECT_EQ(RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr),
                ERROR_FILE_NOT_FOUND)
          << name;
    }
    EXPECT_FALSE(exists(dir_));
    RegCloseKey(key_);
  }

  // A shared file in the folder with its count value; returns its path.
  std::string addFile(const char* name, const Value& count, const char* copyOf = nullptr,
                      DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    std::string path = dir_ + "\\" + name;
    // Recorded before anything is created, so that TearDown removes the value even if a later step
    // fails.
    names_.push_back(path);
    if (copyOf) {
      EXPECT_TRUE(CopyFileA(testBinFile(copyOf).c_str(), path.c_str(), FALSE)) << copyOf;
    } else {
      ByteBuffer content("shared file");
      EXPECT_EQ(content.saveFile(path.c_str()), FileDone);
    }
    // Attributes come last, because a file already marked read-only could not be written.
    SetFileAttributesA(path.c_str(), attributes);
    // Without a count nothing is written, but a value left under the same path is not deleted
    // either. A file meant to have no count therefore needs a name that carried none earlier in
    // the test.
    if (count.present) {
      EXPECT_EQ(RegSetValueExA(key_, path.c_str(), 0, count.type,
                               reinterpret_cast<const BYTE*>(count.data.data()),
                               static_cast<DWORD>(count.data.size())),
                ERROR_SUCCESS);
    }
    return path;
  }

  // Any failed query counts as "no value", including one for data longer than the 256-byte buffer.
  Value valueOf(const std::string& path) {
    BYTE data[256];
    DWORD size = sizeof data, type = 0;
    if (RegQueryValueExA(key_, path.c_str(), nullptr, &type, data, &size) != ERROR_SUCCESS) {
      return none();
    }
    return Value{true, type, std::string(reinterpret_cast<const char*>(data), size)};
  }

  // A count value named `name` (any text, not necessarily a path).
  void addCount(const std::string& name, const Value& count) {
    names_.push_back(name);
    EXPECT_EQ(RegSetValueExA(key_, name.c_str(), 0, count.type,
                             reinterpret_cast<const BYTE*>(count.data.data()),
                             static_cast<DWORD>(count.data.size())),
              ERROR_SUCCESS);
  }

  // Builds the section as the call under test receives it: one path per line, each ended by CR LF,
  // the last one too.
  ByteBuffer section(const std::vector<std::string>& paths) {
    ByteBuffer b;
    for (const std::string& p : paths) b.appendText(p.c_str()).appendText("\r\n");
    return b;
  }

  std::string dir_;

 private:
  // Works from two sources. The names in names_ cover values that match no file in the folder,
  // such as relative paths; the folder listing covers files of an earlier run, whose names_ is
  // gone, and files written by the libraries under test. Subfolders are not handled, and would
  // keep RemoveDirectoryA from succeeding.
  void removeLeftovers() {
    for (const std::string& name : names_) RegDeleteValueA(key_, name.c_str());
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir_ + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::string path = dir_ + "\\" + found.cFileName;
        // Skips the "." and ".." entries. In a do-while loop, continue still evaluates the
        // condition, so the search moves on.
        if (found.cFileName[0] == '.') continue;
        RegDeleteValueA(key_, path.c_str());
        // DeleteFileA refuses a read-only file, and one of the cases plants such a file.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      } while (FindNextFileA(find, &found));
      FindClose(find);
    }
    RemoveDirectoryA(dir_.c_str());
  }
  // Open from SetUp to TearDown; the helpers that read and write counts all go through it.
  HKEY key_ = nullptr;
  std::vector<std::string> names_;
};

// Silent mode answers "Yes to all" from the start: no question is shown.
TEST_F(SharedFiles, SilentRunLowersCountsAndRemovesUnusedFiles) {
  // A count of 2 or more drops by one and the file stays; 1, 0 and a missing value all mean
  // unused, so file and value both go. Decimal text is understood, but the lowered count is
  // written back as a dword: text "3" ends as dword 2. Text that is no number leaves both file and
  // value as they were.
  struct Case {
    const char* name;
    Value before;
    const char* copyOf;
    DWORD attributes;
    bool fileStays;
    Value after;
  } cases[] = {
      {"count 5", dword(5), nullptr, FILE_ATTRIBUTE_NORMAL, true, dword(4)},
      {"count 2", dword(2), nullptr, FILE_ATTRIBUTE_NORMAL, true, dword(1)},
      {"count 1", dword(1), nullptr, FILE_ATTRIBUTE_NORMAL, false, none()},
      {"count 0", dword(0), nullptr, FILE_ATTRIBUTE_NORMAL, false, none()},
      {"no count value", none(), nullptr, FILE_ATTRIBUTE_NORMAL, false, none()},
      {"decimal text 3", text("3"), nullptr, FILE_ATTRIBUTE_NORMAL, true, dword(2)},
      {"decimal text 1", text("1"), nullptr, FILE_ATTRIBUTE_NORMAL, false, none()},
      {"text that is no number", text("many"), nullptr, FILE_ATTRIBUTE_NORMAL, true, text("many")},
      {"eight bytes", binary("\x01\0\0\0\0\0\0\0"), nullptr, FILE_ATTRIBUTE_NORMAL, true,
       binary("\x01\0\0\0\0\0\0\0")},
      {"read-only file", dword(1), nullptr, FILE_ATTRIBUTE_READONLY, false, none()},
      {"library without the export", dword(0), "no_unregister.dll", FILE_ATTRIBUTE_NORMAL, false,
       none()},
  };
  // Filled in the order of cases, so that the same index later finds a path and its expectations.
  // All files go through a single call, which also shows that one line's outcome does not spill
  // over to the next.
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    std::string name = std::string(c.name) + ".dll";
    for (char& ch : name) {
      if (ch == ' ') ch = '_';
    }
    paths.push_back(addFile(name.c_str(), c.before, c.copyOf, c.attributes));
  }

  ByteBuffer lines = section(paths);
  releaseSharedFiles(lines, true, nullptr, GetModuleHandleA(nullptr));

  for (size_t i = 0; i < paths.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exists(paths[i]), c.fileStays);
    Value after = valueOf(paths[i]);
    EXPECT_EQ(describe(after), describe(c.after));
    // Needed besides describe, which shows only the size of data that is not a dword.
    EXPECT_EQ(after.data, c.after.data);
  }
}

TEST_F(SharedFiles, RemovedLibraryIsUnregisteredWithOleInitialised) {
  std::string library = addFile("probe.dll", dword(1), "unregister_probe.dll");
  ByteBuffer lines = section({library});
  releaseSharedFiles(lines, true, nullptr, GetModuleHandleA(nullptr));
  EXPECT_FALSE(exists(library));
  // The test expects the probe library to leave this file beside itself, so it outlives the
  // library's own deletion and tells what the call to unregister found.
  EXPECT_EQ(readAll(library + ".unregistered"), "ole");
  // OLE is balanced: the thread is left as it was found.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  // Undoes the test's own CoInitializeEx. That call returns S_OK only on a thread where COM is not
  // initialised; a leftover initialisation would give S_FALSE or an error.
  CoUninitialize();
}

TEST_F(SharedFiles, QuestionThatCannotBeShownRemovesTheFile) {
  std::string path = addFile("unasked.dll", dword(1));
  ByteBuffer lines = section({path});
  // kernel32 holds no template 105, so the dialog fails at once.
  releaseSharedFiles(lines, false, nullptr, GetModuleHandleA("kernel32.dll"));
  EXPECT_FALSE(exists(path));
  EXPECT_FALSE(valueOf(path).present);
}

// A person at the question: a second thread finds each dialog by class and
// caption, checks that it names the expected file, and presses the
// scripted button. A question beyond the script is counted and answered
// "No", so a fault cannot leave the test waiting.
struct QuestionScript {
  std::vector<std::string> expectedFiles;
  std::vector<int> buttons;
  std::vector<std::string> questions;  // the texts seen
  // Set by the test's thread once the call has returned, and polled by the answering thread to
  // know that no more questions will come.
  volatile bool done;
};

// Only records the question texts; the test compares them with the expected paths after this
// thread has ended, so the vectors are never read while they grow. The 20-second limit is shorter
// than the 25 seconds the test waits for the thread.
DWORD WINAPI answerQuestions(void* param) {
  QuestionScript* script = static_cast<QuestionScript*>(param);
  DWORD deadline = GetTickCount() + 20000;
  while (!script->done && GetTickCount() < deadline) {
    // "#32770" is the window class of standard Windows dialogs. A dialog can be found before it is
    // shown, so an invisible one is polled again.
    HWND dialog = FindWindowA("#32770", "Remove shared file");
    if (!dialog || !IsWindowVisible(dialog)) {
      Sleep(10);
      continue;
    }
    char question[1024] = "";
    GetDlgItemTextA(dialog, IDC_QUESTION_TEXT, question, sizeof question);
    size_t n = script->questions.size();
    script->questions.push_back(question);
    // The n-th question gets the n-th button; n is taken before the text is added, so the first
    // question has index 0.
    int button = n < script->buttons.size() ? script->buttons[n] : IDC_ANSWER_NO;
    // The click is sent, not posted, so it has been handled when the call returns. The wait that
    // follows keeps the same dialog from being found again and counted as a second question.
    SendMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    while (IsWindow(dialog) && GetTickCount() < deadline) Sleep(10);
  }
  return 0;
}

TEST_F(SharedFiles, AnswersDecideEachUnusedFileAndToAllSettlesTheRest) {
  enum { Kept, Removed, Lowered };
  struct File {
    const char* name;
    Value before;
    int outcome;
  };
  struct Case {
    const char* name;
    std::vector<File> files;
    std::vector<int> buttons;
    std::vector<int> askedFor;  // indexes of the files asked about
  } cases[] = {
      {"Yes then No",
       {{"a", dword(1), Removed}, {"b", none(), Kept}, {"c", dword(4), Lowered}},
       {IDC_ANSWER_YES, IDC_ANSWER_NO},
       {0, 1}},
      {"No to all on the first of three",
       {{"a", dword(0), Kept}, {"b", dword(1), Kept}, {"c", none(), Kept}, {"d", dword(3), Lowered}},
       {IDC_ANSWER_NO_TO_ALL},
       {0}},
      {"Yes to all after a No",
       {{"a", dword(1), Kept}, {"b", dword(0), Removed}, {"c", dword(2), Lowered},
        {"d", none(), Removed}},
       {IDC_ANSWER_NO, IDC_ANSWER_YES_TO_ALL},
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> paths;
    for (const File& f : c.files) {
      // Names start with three letters of the case name, so the first and third case share names
      // such as Yesa.dll. Each shared name gets a fresh count there, and the one file without a
      // count in the third case, Yesd.dll, is new.
      paths.push_back(addFile((std::string(c.name).substr(0, 3) + f.name + ".dll").c_str(), f.before));
    }
    QuestionScript script;
    script.buttons = c.buttons;
    script.done = false;
    HANDLE thread = CreateThread(nullptr, 0, answerQuestions, &script, 0, nullptr);
    ASSERT_NE(thread, nullptr);

    ByteBuffer lines = section(paths);
    releaseSharedFiles(lines, false, nullptr, GetModuleHandleA(nullptr));
    // Must follow the call: set earlier, it could end the thread while a dialog still waits for an
    // answer.
    script.done = true;
    EXPECT_EQ(WaitForSingleObject(thread, 25000), WAIT_OBJECT_0);
    CloseHandle(thread);

    // Stops the test on a mismatch, because the loop below indexes questions by the expected
    // count.
    ASSERT_EQ(script.questions.size(), c.askedFor.size());
    for (size_t i = 0; i < c.askedFor.size(); ++i) {
      EXPECT_NE(script.questions[i].find(paths[c.askedFor[i]]), std::string::npos)
          << script.questions[i];
    }
    for (size_t i = 0; i < c.files.size(); ++i) {
      SCOPED_TRACE(c.files[i].name);
      Value after = valueOf(paths[i]);
      switch (c.files[i].outcome) {
        case Removed:
          EXPECT_FALSE(exists(paths[i]));
          EXPECT_EQ(describe(after), "no value");
          break;
        // Keeping an unused file still releases this program's use of it, so the count ends at 0
        // even where it started at 1 or did not exist.
        case Kept:
          EXPECT_TRUE(exists(paths[i]));
          EXPECT_EQ(describe(after), "dword 0");
          break;
        // Files still in use are never asked about; their count drops by one whatever was
        // answered, for example from 4 to 3 after a No.
        case Lowered: {
          uint32_t before;
          memcpy(&before, c.files[i].before.data.data(), 4);
          EXPECT_TRUE(exists(paths[i]));
          EXPECT_EQ(describe(after), describe(dword(before - 1)));
          break;
        }
      }
    }
  }
}

// A line that is no full path would be found by the library search (the
// program's folder first) and deleted against the current folder. The
// folder of this test program holds unregister_probe.dll, and the current
// folder a file of the same name: neither is touched, nor the count.
TEST_F(SharedFiles, LinesThatAreNoFullPathTouchNothing) {
  // Covers bare and relative names, a path from the root of the current drive, a drive letter
  // without a backslash, and network paths lacking a share or a server.
  const char* const lines[] = {
      "unregister_probe.dll", "sub\\unregister_probe.dll", "..\\unregister_probe.dll",
      "\\unregister_probe.dll", "Z:unregister_probe.dll", "\\\\server", "\\\\\\share\\x.dll", "",
  };
  addFile("unregister_probe.dll", none(), "unregister_probe.dll");
  const std::string besideProgram = testBinFile("unregister_probe.dll");
  // A marker from an earlier run would make the check at the end fail, so it is removed before the
  // calls.
  DeleteFileA((besideProgram + ".unregistered").c_str());
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  // Count 1 is the telling value: a line accepted as a path would lose its value, since nothing
  // else would be using the file.
  for (const char* line : lines) addCount(line, dword(1));
  std::vector<std::string> paths(std::begin(lines), std::end(lines));
  ByteBuffer listed = section(paths);
  // Silent, and asking (kernel32 holds no question, so an asked file goes).
  releaseSharedFiles(listed, true, nullptr, GetModuleHandleA(nullptr));
  releaseSharedFiles(listed, false, nullptr, GetModuleHandleA("kernel32.dll"));
  // Restored before TearDown, because Windows does not remove a folder that is a process's current
  // directory.
  SetCurrentDirectoryA(previous);

  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(describe(valueOf(line)), "dword 1");
  }
  EXPECT_TRUE(exists(dir_ + "\\unregister_probe.dll"));
  EXPECT_FALSE(exists(dir_ + "\\unregister_probe.dll.unregistered"));
  EXPECT_FALSE(exists(besideProgram + ".unregistered")) << "a library was found by name and unregistered";
  DeleteFileA((besideProgram + ".unregistered").c_str());
}

// A shared library whose own dependency lies in its folder loads, and so is
// unregistered, wherever the uninstaller itself lies.
TEST_F(SharedFiles, RemovedLibraryFindsItsDependenciesInItsOwnFolder) {
  std::string library = addFile("dependent_probe.dll", dword(1), "dependent_probe.dll");
  // Planted beside the library but left out of the section, so it must survive; its count is not
  // part of what the call is asked to release.
  std::string dependency = addFile("probe_dependency.dll", dword(2), "dependency\\probe_dependency.dll");
  ByteBuffer lines = section({library});
  releaseSharedFiles(lines, true, nullptr, GetModuleHandleA(nullptr));
  EXPECT_FALSE(exists(library));
  EXPECT_EQ(readAll(library + ".unregistered"), "ole");
  EXPECT_TRUE(exists(dependency));
}

// A buffer without any line is a valid section, and values under the key that no line names stay
// as they are.
TEST_F(SharedFiles, EmptySectionTouchesNothing) {
  std::string path = addFile("untouched.dll", dword(1));
  ByteBuffer empty;
  releaseSharedFiles(empty, true, nullptr, GetModuleHandleA(nullptr));
  EXPECT_TRUE(exists(path));
  EXPECT_EQ(describe(valueOf(path)), "dword 1");
}

}  // namespace
