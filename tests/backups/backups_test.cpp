#include "phases/backups.h"

#include "core/failure_lists.h"
#include "run/phase_dialogs.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <memory>
#include <string>

namespace {

using test_files::contentOf;
using test_files::exists;
using test_files::testProgramPath;

void writeFile(const std::string& path, const std::string& content) {
  ASSERT_TRUE(test_files::writeTextFile(path, content)) << path << ", error " << GetLastError();
}

FILETIME writeTimeOf(const std::string& path) {
  FILETIME t = {0xdeadbeef, 0xdeadbeef};
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    GetFileTime(f, nullptr, nullptr, &t);
    CloseHandle(f);
  }
  return t;
}

std::string backupLine(const std::string& backup, const std::string& target, uint32_t vHigh,
                       uint32_t vLow, FILETIME time) {
  char numbers[64];
  snprintf(numbers, sizeof numbers, "\t%lu\t%lu\t%lu\t%lu", static_cast<unsigned long>(vHigh),
           static_cast<unsigned long>(vLow), static_cast<unsigned long>(time.dwHighDateTime),
           static_cast<unsigned long>(time.dwLowDateTime));
  return backup + "\t" + target + numbers + "\r\n";
}

const uint32_t kVersionHigh = 0x00010002;  // 1.2
const uint32_t kVersion4 = 0x00030004;      // .3.4
const uint32_t kVersion5 = 0x00030005;      // .3.5

class Backups : public ::testing::Test {
 protected:
  void SetUp() override {
    ownFolder.reset(new test_files::TestFolder("backups_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    ASSERT_TRUE(ownFolder->made()) << ownFolder->path << ", error " << ownFolder->error;
    dir_ = ownFolder->path;
    failures.files.assignText(nullptr);
  }
  void TearDown() override {
    failures.files.assignText(nullptr);
    ownFolder.reset();
    EXPECT_FALSE(exists(dir_));
  }
  std::string path(const char* name) const { return dir_ + "\\" + name; }
  FailureLists failures;

 private:
  std::unique_ptr<test_files::TestFolder> ownFolder;
  std::string dir_;
};

TEST_F(Backups, ReadFileVersionReadsTheFixedInfoOrLeavesTheOutputs) {
  uint32_t high = 0xdeadbeef, low = 0xdeadbeef;
  EXPECT_EQ(readFileVersion(testProgramPath("versioned_5.dll").c_str(), &high, &low), VersionRead);
  EXPECT_EQ(high, kVersionHigh);
  EXPECT_EQ(low, kVersion5);

  writeFile(path("plain.txt"), "no version here");
  for (const std::string& p : {path("plain.txt"), path("missing.dll")}) {
    SCOPED_TRACE(p);
    high = low = 0xdeadbeef;
    EXPECT_EQ(readFileVersion(p.c_str(), &high, &low), VersionMissing);
    EXPECT_EQ(high, 0xdeadbeefu);
    EXPECT_EQ(low, 0xdeadbeefu);
  }
}

// Each restore decision against real files. The target starts as a copy of
// versioned_4.dll (1.2.3.4) or a file without version information; the
// recorded time is the target's own unless the case shifts it.
TEST_F(Backups, RestorePassPutsBackOnlyMissingOrUnchangedTargets) {
  enum TargetKind { NoTarget, Versioned4, Unversioned, TargetInMissingFolder };
  struct Case {
    const char* name;
    TargetKind target;
    uint32_t recordedLow;  // with kVersionHigh
    uint32_t recordedHigh;
    int timeShift;  // added to the recorded low time word
    bool restored;
    int reason;  // restoreReason, which the uninstall plan reports
  } cases[] = {
      {"target missing", NoTarget, kVersion4, kVersionHigh, 0, true, RestoreTargetMissing},
      {"same time and version", Versioned4, kVersion4, kVersionHigh, 0, true,
       RestoreSameTimeAndVersion},
      {"another time", Versioned4, kVersion4, kVersionHigh, 1, false, KeepOtherTime},
      {"same time, another version", Versioned4, kVersion5, kVersionHigh, 0, false,
       KeepOtherVersion},
      {"no version, recorded 0.0.0.0", Unversioned, 0, 0, 0, true, RestoreSameTimeAndVersion},
      {"no version, recorded 1.2.3.4", Unversioned, kVersion4, kVersionHigh, 0, false,
       KeepOtherVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string backup = path("copy.bak");
    std::string target = path("target.dll");
    writeFile(backup, "the original system file");
    DeleteFileA(target.c_str());
    if (c.target == Versioned4) {
      ASSERT_TRUE(CopyFileA(testProgramPath("versioned_4.dll").c_str(), target.c_str(), FALSE))
          << "error " << GetLastError();
    } else if (c.target == Unversioned) {
      writeFile(target, "installed, no version");
    }
    std::string before = exists(target) ? contentOf(target) : "";
    FILETIME time = writeTimeOf(target);
    time.dwLowDateTime += c.timeShift;

    ByteBuffer section(backupLine(backup, target, c.recordedHigh, c.recordedLow, time).c_str());
    BackupEntry entry;
    splitBackupLine(section, entry);
    TargetState state;
    observeTarget(target.c_str(), state);
    EXPECT_EQ(restoreReason(state, entry), c.reason);
    restoreBackupCopies(section, failures);

    EXPECT_FALSE(exists(backup)) << "the backup copy is deleted in every case";
    EXPECT_EQ(contentOf(target), c.restored ? "the original system file" : before);
    EXPECT_EQ(failures.files.length, 0u);
  }
}

// The copy back fails (the target's folder is gone): the backup may be the
// only copy of the original, so it stays and the report names it.
TEST_F(Backups, FailedCopyBackKeepsTheBackupAndListsIt) {
  std::string backup = path("kept.bak");
  std::string target = path("gone\\target.dll");
  writeFile(backup, "the original system file");
  std::string line = backupLine(backup, target, 0, 0, FILETIME{0, 0});
  // A second, restorable line shows the pass goes on after a failure.
  std::string second = path("second.bak");
  writeFile(second, "second original");
  line += backupLine(second, path("second.dll"), 0, 0, FILETIME{0, 0});
  ByteBuffer section(line.c_str());

  restoreBackupCopies(section, failures);

  EXPECT_EQ(contentOf(backup), "the original system file");
  EXPECT_EQ(std::string(failures.files.asText()), backup + "\r\n");
  EXPECT_FALSE(exists(second));
  EXPECT_EQ(contentOf(path("second.dll")), "second original");
}

TEST_F(Backups, DiscardPassDeletesEveryCopyAndRestoresNone) {
  std::string a = path("a.bak"), b = path("b.bak"), kept = path("ab");
  writeFile(a, "a");
  writeFile(b, "b");
  writeFile(kept, "a line shorter than 3 bytes names nothing");
  // Field 1 is the whole line when it has no TAB; short lines are passed over.
  ByteBuffer section((a + "\t" + path("a.dll") + "\t1\t2\t3\t4\r\n" + b + "\r\nab\r\n").c_str());

  restoreBackups(section, unattendedQuestions, failures);

  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(b));
  EXPECT_FALSE(exists(path("a.dll")));
  EXPECT_TRUE(exists(kept));
}

// The question is a real message box; a second thread answers it as a user
// would, by its caption and button.
struct Answerer {
  int button;
  bool asked;
};

DWORD WINAPI answerQuestion(void* param) {
  Answerer* answerer = static_cast<Answerer*>(param);
  for (int i = 0; i < 200; ++i) {
    HWND box = FindWindowA("#32770", "Veltra Uninstaller");
    if (box) {
      answerer->asked = true;
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(answerer->button, BN_CLICKED), 0);
      return 0;
    }
    Sleep(25);
  }
  return 1;
}

TEST_F(Backups, TheAnswerChoosesTheRestoreOrTheDiscardPass) {
  struct Case {
    const char* name;
    int button;
    bool restored;
  } cases[] = {{"Yes restores", IDYES, true}, {"No discards", IDNO, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string backup = path("asked.bak"), target = path("asked.dll");
    writeFile(backup, "original");
    DeleteFileA(target.c_str());
    ByteBuffer section(backupLine(backup, target, 0, 0, FILETIME{0, 0}).c_str());
    Answerer answerer = {c.button, false};
    HANDLE thread = CreateThread(nullptr, 0, answerQuestion, &answerer, 0, nullptr);
    ASSERT_NE(thread, nullptr) << "error " << GetLastError();

    QuestionOwner owner = {GetModuleHandleA(nullptr), nullptr};
    restoreBackups(section, dialogQuestions(owner), failures);

    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(answerer.asked);
    EXPECT_FALSE(exists(backup));
    EXPECT_EQ(exists(target), c.restored);
  }
}

}  // namespace
