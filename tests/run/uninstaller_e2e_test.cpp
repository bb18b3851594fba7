// Installed copies of uninstaller.exe run under Wine with their windows on
// the display, driven through the UI driver as a person would.
#include "child_process.h"
#include "installed_uninstaller.h"
#include "ui_driver.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

namespace {

using child_process::Child;
using installed_uninstaller::TestFolder;
using record_tool::Manifest;

const char kCaption[] = "Veltra Uninstaller";
const DWORD kWindowTimeout = 10000;
const DWORD kExitTimeout = 15000;

ui_driver::WindowQuery messageBoxOf(const Child& child) {
  ui_driver::WindowQuery query;
  query.caption = kCaption;
  query.processId = child.id;
  query.withControl = IDOK;
  return query;
}

ui_driver::WindowQuery questionOf(const Child& child) {
  ui_driver::WindowQuery query = messageBoxOf(child);
  query.withControl = IDNO;
  return query;
}

ui_driver::WindowQuery progressOf(const Child& child) {
  ui_driver::WindowQuery query;
  query.caption = kCaption;
  query.processId = child.id;
  query.withControl = 1016;
  return query;
}

std::string testName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class UninstallerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Inherited by the uninstaller; its pre-uninstall program must not see it.
    SetEnvironmentVariableA("VELTRA_E2E_MARK", "1");
    folder.reset(new TestFolder(testName()));
    copyPath = folder->file("uninst.exe");
  }
  void TearDown() override {
    child.end();
    folder.reset();
  }

  // A product name of this test's own, so that no other run holds its mutex.
  std::string product() const { return "Veltra E2E " + testName(); }

  void install(const Manifest& manifest, const std::string& base = std::string()) {
    ASSERT_TRUE(installed_uninstaller::write(copyPath, manifest, base)) << copyPath;
  }

  void start(const std::string& arguments, Child& which) {
    DWORD error = 0;
    ASSERT_TRUE(child_process::start(child_process::quoted(copyPath) + " " + arguments, which,
                                     &error))
        << "error " << error;
  }
  void start(const std::string& arguments) { start(arguments, child); }

  // The exit code, or 0xDEADBEEF when the run did not end in time.
  DWORD exitCode(Child& which, DWORD timeout = kExitTimeout) {
    DWORD code = 0xDEADBEEF;
    child_process::waitForExit(which, timeout, &code);
    return code;
  }
  DWORD exitCode() { return exitCode(child); }

  // Waits for the run's end; *sawProgress tells whether the progress dialog
  // showed meanwhile.
  DWORD exitCodeWatchingProgress(bool* sawProgress) {
    *sawProgress = false;
    DWORD start = GetTickCount();
    while (child_process::isRunning(child) && GetTickCount() - start < kExitTimeout) {
      if (ui_driver::findWindow(progressOf(child))) *sawProgress = true;
      Sleep(10);
    }
    return exitCode(child, 0);
  }

  // Answers the confirmation with `answer`, checking its text first.
  void answerConfirmation(int answer) {
    HWND box = ui_driver::waitForWindow(questionOf(child), kWindowTimeout);
    ASSERT_NE(nullptr, box) << "no confirmation";
    EXPECT_EQ("This will remove " + product() + " from your system, do you want to continue?",
              ui_driver::staticTexts(box));
    ASSERT_TRUE(ui_driver::pressButton(box, answer));
  }

  // The progress dialog once the final report is up (Close enabled).
  HWND finishedProgress() {
    HWND dialog = ui_driver::waitForWindow(progressOf(child), kWindowTimeout);
    if (!dialog) return nullptr;
    DWORD start = GetTickCount();
    while (!IsWindowEnabled(GetDlgItem(dialog, 1017))) {
      if (GetTickCount() - start > kWindowTimeout) return nullptr;
      Sleep(20);
    }
    return dialog;
  }

  // Puts the fake pre-uninstall program into the folder as name, with its
  // orders.
  std::string preUninstallProgram(const std::string& name, const std::string& orders) {
    std::string path = folder->file(name);
    EXPECT_TRUE(CopyFileA((installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) +
                           "\\fake_pre_uninstall.exe").c_str(),
                          path.c_str(), FALSE));
    EXPECT_TRUE(installed_uninstaller::writeTextFile(path + ".cfg", orders));
    return path;
  }

  std::unique_ptr<TestFolder> folder;
  std::string copyPath;
  Child child;
};

TEST_F(UninstallerRun, CorruptRecordIsToldUnlessSilentAndEndsWithZero) {
  install(installed_uninstaller::emptyManifest(product()));
  std::string bytes;
  ASSERT_TRUE(installed_uninstaller::readTextFile(copyPath, bytes));
  bytes[bytes.size() - 12] ^= 0x55;  // inside the body's check bytes
  ASSERT_TRUE(installed_uninstaller::writeTextFile(copyPath, bytes));

  start("");
  HWND box = ui_driver::waitForWindow(messageBoxOf(child), kWindowTimeout);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ("Uninstallation information corrupt. Aborting.", ui_driver::staticTexts(box));
  ui_driver::pressButton(box, IDOK);
  EXPECT_EQ(0u, exitCode());

  start("/SILENT");
  EXPECT_EQ(0u, exitCode());
}

TEST_F(UninstallerRun, NoAtTheConfirmationStopsBeforeAnything) {
  std::string pre = preUninstallProgram("pre.exe", "exit=1\n");
  Manifest manifest = installed_uninstaller::emptyManifest(product());
  manifest.preUninstallMode = "1";
  manifest.preUninstallProgram = pre;
  std::string kept = folder->file("kept.txt");
  ASSERT_TRUE(installed_uninstaller::writeTextFile(kept, "mod data"));
  record_tool::appendLine(manifest.files, kept);
  install(manifest);

  start("");
  answerConfirmation(IDNO);
  bool sawProgress = true;
  EXPECT_EQ(0u, exitCodeWatchingProgress(&sawProgress));
  EXPECT_FALSE(sawProgress);
  EXPECT_TRUE(installed_uninstaller::exists(kept));
  EXPECT_FALSE(installed_uninstaller::exists(pre + ".out")) << "the program ran";
}

TEST_F(UninstallerRun, PreUninstallProgramDecidesInSilentRuns) {
  // Paths that name no program: the run goes on as for one that cannot be
  // started, and removes what its record lists.
  const std::string longStart = folder->file("missing");
  auto pathOfLength = [&](size_t length) {
    return longStart + std::string(length - longStart.size() - 4, 'x') + ".exe";
  };
  const std::string removedFile = folder->file("removed.dat");
  struct Case {
    const char* name;
    const char* mode;
    const char* orders;     // null: no program file at all
    bool programPath;       // field 3 names the program
    bool runs;
    DWORD exitCode;
    std::string path;       // field 3 instead of the program's path
  };
  const Case cases[] = {
      {"exit code 0 vetoes", "1", "exit=0\n", true, true, 0, ""},
      {"exit code 5 lets it go on", "1", "exit=5\n", true, true, 1, ""},
      {"any other mode runs it", "abc", "exit=0\n", true, true, 0, ""},
      {"cannot be started", "1", nullptr, true, false, 1, ""},
      {"mode 100 does not run it", "100", "exit=0\n", true, false, 1, ""},
      {"mode 101 does not run it", "101", "exit=0\n", true, false, 1, ""},
      {"no path in field 3", "1", "exit=0\n", false, false, 1, ""},
      {"path of 259 bytes", "1", nullptr, true, false, 1, pathOfLength(259)},
      {"path of 260 bytes", "1", nullptr, true, false, 1, pathOfLength(260)},
      {"path of 1,100 bytes", "1", nullptr, true, false, 1, pathOfLength(1100)},
      {"a folder", "1", nullptr, true, false, 1, folder->path},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = "pre" + std::to_string(index++) + ".exe";
    std::string pre = c.orders ? preUninstallProgram(name, c.orders) : folder->file(name);
    if (!c.path.empty()) pre = c.path;
    ASSERT_TRUE(installed_uninstaller::writeTextFile(removedFile, "mod data"));
    Manifest manifest = installed_uninstaller::emptyManifest(product());
    manifest.preUninstallMode = c.mode;
    if (c.programPath) manifest.preUninstallProgram = pre;
    record_tool::appendLine(manifest.files, removedFile);
    install(manifest);
    start("/SILENT");
    EXPECT_EQ(c.exitCode, exitCode());
    EXPECT_EQ(c.exitCode == 1, !installed_uninstaller::exists(removedFile));
    std::string report;
    bool ran = installed_uninstaller::readTextFile(pre + ".out", report);
    EXPECT_EQ(c.runs, ran);
    if (ran) {
      // None of the uninstaller's own environment (Wine adds a few of its
      // own variables to every process it starts).
      size_t line = report.find("variables=");
      std::string variables = "," + report.substr(line, report.find('\n', line) - line) + ",";
      for (const char* inherited : {",VELTRA_E2E_MARK,", ",PATH,", ",TEMP,"}) {
        EXPECT_EQ(std::string::npos, variables.find(inherited)) << variables;
      }
      EXPECT_NE(std::string::npos, report.find("progress-window=0\n")) << report;
    }
  }
}

TEST_F(UninstallerRun, PreUninstallProgramRunsBeforeTheProgressDialog) {
  struct Case {
    const char* name;
    const char* orders;
    DWORD exitCode;
  };
  const Case cases[] = {{"vetoes", "exit=0\n", 0}, {"lets it go on", "exit=5\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pre = preUninstallProgram("pre.exe", c.orders);
    DeleteFileA((pre + ".out").c_str());
    Manifest manifest = installed_uninstaller::emptyManifest(product());
    manifest.preUninstallMode = "1";
    manifest.preUninstallProgram = pre;
    install(manifest);
    start("");
    answerConfirmation(IDYES);
    if (c.exitCode == 1) {
      HWND dialog = finishedProgress();
      ASSERT_NE(nullptr, dialog);
      ui_driver::pressButton(dialog, 1017);
    }
    bool sawProgress = false;
    EXPECT_EQ(c.exitCode, exitCodeWatchingProgress(&sawProgress));
    std::string report;
    ASSERT_TRUE(installed_uninstaller::readTextFile(pre + ".out", report));
    EXPECT_NE(std::string::npos, report.find("progress-window=0\n")) << report;
  }
}

TEST_F(UninstallerRun, SecondRunForTheSameProductEndsAtOnce) {
  std::string release = folder->file("release");
  std::string pre = preUninstallProgram("slow.exe", "exit=1\nwait-for=" + release + "\n");
  Manifest manifest = installed_uninstaller::emptyManifest(product());
  manifest.preUninstallMode = "1";
  manifest.preUninstallProgram = pre;
  install(manifest);
  start("/SILENT");
  // The first run now holds the name and waits for its slow program.
  DWORD started = GetTickCount();
  while (!installed_uninstaller::exists(pre + ".out") && GetTickCount() - started < kWindowTimeout) {
    Sleep(20);
  }
  ASSERT_TRUE(installed_uninstaller::exists(pre + ".out"));

  Child second;
  start("", second);  // not silent, and still not a word
  EXPECT_EQ(0u, exitCode(second, 5000));

  std::string otherPath = folder->file("other.exe");
  ASSERT_TRUE(installed_uninstaller::write(
      otherPath, installed_uninstaller::emptyManifest(product() + " other")));
  Child other;
  ASSERT_TRUE(child_process::start(child_process::quoted(otherPath) + " /SILENT", other));
  EXPECT_EQ(1u, exitCode(other));

  EXPECT_TRUE(child_process::isRunning(child));
  ASSERT_TRUE(installed_uninstaller::writeTextFile(release, ""));
  EXPECT_EQ(1u, exitCode());
}

TEST_F(UninstallerRun, SwitchesInAnyCaseAndInsideLongerWords) {
  struct Case {
    const char* arguments;
    bool silent;
  };
  const Case cases[] = {
      {"/silent", true},          {"/SiLeNt", true},           {"/SILENTLY", true},
      {"x/silentx", true},        {"/noremove /Silent", true}, {"/NOREMOVE/SILENT", true},
      {"/SILEN T", false},        {"SILENT", false},
  };
  install(installed_uninstaller::emptyManifest(product()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    start(c.arguments);
    if (c.silent) {
      EXPECT_EQ(1u, exitCode());
    } else {
      answerConfirmation(IDNO);
      EXPECT_EQ(0u, exitCode());
    }
  }
}

TEST_F(UninstallerRun, ProgressDialogReportsAndEveryCloseEndsWithOne) {
  enum Way { CloseButton, CloseBox, AltF4, CloseMessage };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {{"Close button", CloseButton},
                        {"close box", CloseBox},
                        {"Alt+F4", AltF4},
                        {"WM_CLOSE", CloseMessage}};
  install(installed_uninstaller::emptyManifest(product()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("");
    answerConfirmation(IDYES);
    HWND dialog = finishedProgress();
    ASSERT_NE(nullptr, dialog);

    EXPECT_EQ("Removing " + product() + " from your system...",
              ui_driver::controlById(dialog, 1016).text);
    for (int marker = 1010; marker <= 1014; ++marker) {
      SCOPED_TRACE("marker " + std::to_string(marker));
      EXPECT_TRUE(ui_driver::controlById(dialog, marker).visible);
    }
    EXPECT_EQ("Uninstallation complete.", ui_driver::controlById(dialog, 1001).text);
    ui_driver::Control close = ui_driver::controlById(dialog, 1017);
    EXPECT_TRUE(close.enabled);
    EXPECT_EQ(static_cast<DWORD>(BS_DEFPUSHBUTTON), close.style & 0x0F);
    ui_driver::Control details = ui_driver::controlById(dialog, 1000);
    EXPECT_FALSE(details.visible);
    EXPECT_FALSE(details.enabled);

    // Esc does nothing here.
    ui_driver::pressKey(dialog, ui_driver::KeyEscape);
    EXPECT_EQ(0xDEADBEEFu, exitCode(child, 500));
    EXPECT_TRUE(IsWindowVisible(dialog));

    switch (c.way) {
      case CloseButton: ui_driver::pressButton(dialog, 1017); break;
      case CloseBox: ui_driver::pressCloseBox(dialog); break;
      case AltF4: ui_driver::pressKey(dialog, ui_driver::KeyAltF4); break;
      case CloseMessage: ui_driver::sendClose(dialog); break;
    }
    EXPECT_EQ(1u, exitCode());
  }
}

// What could not be removed: a file another program holds open without
// sharing, and the directory it keeps from going.
TEST_F(UninstallerRun, ReportListsWhatCouldNotBeRemoved) {
  std::string held = folder->file("held.dat");
  std::string gone = folder->file("gone.dat");
  std::string modFolder = folder->file("mod");
  std::string readOnly = modFolder + "\\read-only.txt";
  ASSERT_TRUE(installed_uninstaller::writeTextFile(held, "held"));
  ASSERT_TRUE(installed_uninstaller::writeTextFile(gone, "gone"));
  ASSERT_TRUE(CreateDirectoryA(modFolder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((modFolder + "\\kept").c_str(), nullptr));
  ASSERT_TRUE(installed_uninstaller::writeTextFile(modFolder + "\\kept\\x", "x"));
  ASSERT_TRUE(installed_uninstaller::writeTextFile(readOnly, "r"));
  ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  Manifest manifest = installed_uninstaller::emptyManifest(product());
  record_tool::appendLine(manifest.files, held);
  record_tool::appendLine(manifest.files, gone);
  record_tool::appendLine(manifest.files, readOnly);
  record_tool::appendLine(manifest.files, folder->file("never-there.dat"));
  record_tool::appendLine(manifest.directories, modFolder);
  install(manifest);

  Child holder;
  ASSERT_TRUE(child_process::start(
      child_process::quoted(installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) +
                            "\\file_holder.exe") + " " + child_process::quoted(held) + " 60",
      holder));
  DWORD started = GetTickCount();
  HANDLE probe = INVALID_HANDLE_VALUE;
  // Held once the holder keeps everyone else out.
  while (GetTickCount() - started < kWindowTimeout) {
    probe = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) break;
    CloseHandle(probe);
    Sleep(20);
  }
  ASSERT_EQ(INVALID_HANDLE_VALUE, probe) << "the file is not held";

  start("/NOREMOVE");
  answerConfirmation(IDYES);
  HWND dialog = finishedProgress();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("Uninstallation complete.\nSome elements couldn't be removed.",
            ui_driver::controlById(dialog, 1001).text);
  ui_driver::Control details = ui_driver::controlById(dialog, 1000);
  EXPECT_TRUE(details.visible);
  EXPECT_TRUE(details.enabled);
  EXPECT_FALSE(installed_uninstaller::exists(gone));
  EXPECT_FALSE(installed_uninstaller::exists(readOnly));

  enum Way { CloseButton, EnterKey, CloseBox };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {{"Close button", CloseButton}, {"Enter", EnterKey}, {"close box", CloseBox}};
  ui_driver::WindowQuery detailsQuery;
  detailsQuery.caption = "Details";
  detailsQuery.processId = child.id;
  detailsQuery.withControl = 1009;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ui_driver::pressButton(dialog, 1000));
    HWND list = ui_driver::waitForWindow(detailsQuery, kWindowTimeout);
    ASSERT_NE(nullptr, list);
    ui_driver::Control text = ui_driver::controlById(list, 1009);
    EXPECT_EQ("Couldn't delete following files:\r\n" + held + "\r\n\r\n"
              "Couldn't remove following directories:\r\n" + modFolder + "\r\n",
              text.text);
    EXPECT_TRUE(text.style & ES_READONLY);

    // Esc leaves the list open.
    ui_driver::pressKey(list, ui_driver::KeyEscape);
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(list));

    switch (c.way) {
      case CloseButton: ui_driver::pressButton(list, IDOK); break;
      case EnterKey: ui_driver::pressKey(list, ui_driver::KeyEnter); break;
      case CloseBox: ui_driver::pressCloseBox(list); break;
    }
    EXPECT_TRUE(ui_driver::waitForNoWindow(detailsQuery, kWindowTimeout));
  }
  ui_driver::pressButton(dialog, 1017);
  EXPECT_EQ(1u, exitCode());
  holder.end();
}

// A close request while a phase still asks: the dialog goes, the remaining
// phases still run, and the run ends with 1 without waiting for a window.
TEST_F(UninstallerRun, CloseRequestDuringThePhasesFinishesThemAndEndsWithOne) {
  const char sharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  std::string shared = folder->file("shared.dll");
  std::string later = folder->file("later.dat");
  ASSERT_TRUE(installed_uninstaller::writeTextFile(shared, "shared"));
  ASSERT_TRUE(installed_uninstaller::writeTextFile(later, "later"));
  HKEY counts = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, sharedDlls, 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &counts, nullptr));
  RegDeleteValueA(counts, shared.c_str());  // no count: nobody else uses it
  Manifest manifest = installed_uninstaller::emptyManifest(product());
  record_tool::appendLine(manifest.shared, shared);
  record_tool::appendLine(manifest.files, later);
  install(manifest);

  start("/NOREMOVE");
  answerConfirmation(IDYES);
  ui_driver::WindowQuery questionQuery;
  questionQuery.caption = "Remove shared file";
  questionQuery.processId = child.id;
  questionQuery.withControl = 1003;
  HWND question = ui_driver::waitForWindow(questionQuery, kWindowTimeout);
  ASSERT_NE(nullptr, question);
  HWND dialog = ui_driver::findWindow(progressOf(child));
  ASSERT_NE(nullptr, dialog);
  // Still running: Close greyed, no Details, only the first marker shown.
  ui_driver::Control close = ui_driver::controlById(dialog, 1017);
  EXPECT_TRUE(close.visible);
  EXPECT_FALSE(close.enabled);
  EXPECT_FALSE(ui_driver::controlById(dialog, 1000).visible);
  EXPECT_TRUE(ui_driver::controlById(dialog, 1014).visible);
  EXPECT_FALSE(ui_driver::controlById(dialog, 1012).visible);
  EXPECT_TRUE(installed_uninstaller::exists(later));

  ASSERT_TRUE(ui_driver::sendClose(dialog));
  EXPECT_TRUE(ui_driver::waitForNoWindow(questionQuery, kWindowTimeout));
  bool sawProgress = true;
  EXPECT_EQ(1u, exitCodeWatchingProgress(&sawProgress));
  EXPECT_FALSE(sawProgress);
  EXPECT_FALSE(installed_uninstaller::exists(later));

  RegDeleteValueA(counts, shared.c_str());
  RegCloseKey(counts);
}

// uidriver.exe, the driver for scripts, on the confirmation of a real run.
TEST_F(UninstallerRun, DriverProgramReadsAndAnswersTheConfirmation) {
  install(installed_uninstaller::emptyManifest(product()));
  start("");
  const std::string driver =
      child_process::quoted(installed_uninstaller::windowsPath(TEST_PROGRAM_DIR) + "\\uidriver.exe");
  const std::string window = " \"Veltra Uninstaller\" --control 7";
  struct Case {
    const char* name;
    std::string arguments;
    DWORD exitCode;
    std::string output;  // what stdout must hold
  };
  const Case cases[] = {
      {"usage", "", 2, ""},
      {"unknown key", "key" + window + " tab", 2, ""},
      {"no such window", "wait \"No Such Caption\" --timeout 200", 1, ""},
      {"wait", "wait" + window + " --timeout 10000", 0, ""},
      {"message", "message" + window, 0,
       "This will remove " + product() + " from your system, do you want to continue?\r\n"},
      {"controls", "controls" + window, 0, "7\tButton\t1\t1\t"},
      {"text of a missing control", "text" + window + " 1234", 1, ""},
      {"click No", "click" + window + " 7", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    DWORD code = 0xDEADBEEF;
    ASSERT_TRUE(child_process::runAndCapture(driver + " " + c.arguments, kWindowTimeout, &output,
                                             &code));
    EXPECT_EQ(c.exitCode, code) << output;
    EXPECT_NE(std::string::npos, output.find(c.output)) << output;
  }
  EXPECT_EQ(0u, exitCode());
}

uint32_t read32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= bytes.size()) memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Gives the resource `type`/`from` of a PE image the id `to` by rewriting
// its directory entry in place, so that a lookup of `from` fails. `to` must
// keep the entries in ascending order. False when the entry is not found.
bool renumberResource(std::string& exe, uint32_t type, uint32_t from, uint32_t to) {
  uint32_t pe = read32(exe, 0x3C);
  uint16_t sections = 0, optionalSize = 0;
  if (pe + 24 > exe.size()) return false;
  memcpy(&sections, exe.data() + pe + 6, 2);
  memcpy(&optionalSize, exe.data() + pe + 20, 2);
  size_t optional = pe + 24;
  uint32_t resourceRva = read32(exe, optional + 96 + 2 * 8);  // data directory 2
  size_t rsrc = 0;
  for (uint16_t i = 0; i < sections; ++i) {
    size_t header = optional + optionalSize + i * 40u;
    uint32_t rva = read32(exe, header + 12), rawSize = read32(exe, header + 16);
    if (resourceRva >= rva && resourceRva < rva + rawSize) {
      rsrc = read32(exe, header + 20) + (resourceRva - rva);
    }
  }
  if (rsrc == 0) return false;
  auto findEntry = [&](size_t directory, uint32_t id) -> size_t {
    uint16_t named = 0, ids = 0;
    memcpy(&named, exe.data() + directory + 12, 2);
    memcpy(&ids, exe.data() + directory + 14, 2);
    for (uint32_t k = 0; k < static_cast<uint32_t>(named) + ids; ++k) {
      size_t entry = directory + 16 + k * 8;
      if (read32(exe, entry) == id) return entry;
    }
    return 0;
  };
  size_t typeEntry = findEntry(rsrc, type);
  if (!typeEntry) return false;
  size_t idEntry = findEntry(rsrc + (read32(exe, typeEntry + 4) & 0x7FFFFFFF), from);
  if (!idEntry) return false;
  memcpy(&exe[idEntry], &to, 4);
  return true;
}

// Without its progress dialog the run still removes everything, then tells
// the report in a message box.
TEST_F(UninstallerRun, ReportGoesIntoAMessageBoxWithoutTheProgressDialog) {
  std::string exe;
  ASSERT_TRUE(installed_uninstaller::readTextFile(installed_uninstaller::builtUninstallerPath(), exe));
  ASSERT_TRUE(renumberResource(exe, 5 /* RT_DIALOG */, 102, 101));
  std::string base = folder->file("base.exe");
  ASSERT_TRUE(installed_uninstaller::writeTextFile(base, exe));
  install(installed_uninstaller::emptyManifest(product()), base);

  start("");
  answerConfirmation(IDYES);
  HWND box = ui_driver::waitForWindow(messageBoxOf(child), kWindowTimeout);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ("Uninstallation complete.", ui_driver::staticTexts(box));
  ui_driver::pressButton(box, IDOK);
  EXPECT_EQ(1u, exitCode());
}

}  // namespace
