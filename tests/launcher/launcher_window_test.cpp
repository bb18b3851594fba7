// The real launcher.exe under Wine's virtual desktop, started from a sample
// game folder with fake games that record their start and switch the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "launcher_harness.h"
#include "planted_libraries.h"

namespace {

const char stopEventName[] = "LauncherWindowTestStopGame";

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withoutTrailingBackslash(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

class LauncherWindow : public ::testing::Test {
 protected:
  std::string root;        // the test's own folder, the launcher's starting folder
  std::string gameFolder;  // root + "Game\"
  std::string modFolder;   // gameFolder + mod folder name + "\"
  PROCESS_INFORMATION launcher = {};
  HANDLE stopGame = NULL;
  std::vector<DWORD> games;

  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u) << "error " << GetLastError();
    root = std::string(temp) + "LauncherWindowTest\\";
    gameFolder = root + "Game\\";
    stopGame = CreateEventA(NULL, TRUE, FALSE, stopEventName);
    ASSERT_NE(stopGame, nullptr);
    SetEnvironmentVariableA("FAKE_GAME_STOP_EVENT", stopEventName);
    cleanUp();
  }

  void TearDown() override {
    cleanUp();
    if (stopGame) CloseHandle(stopGame);
    SetEnvironmentVariableA("FAKE_GAME_STOP_EVENT", NULL);
  }

  // Ends what the last run left (the launcher, the fake games), puts the
  // screen back and removes the folders.
  void cleanUp() {
    SetEvent(stopGame);
    for (DWORD id : games) {
      HANDLE game = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
      if (!game) continue;
      if (WaitForSingleObject(game, 5000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "fake game " << id << " did not end";
        TerminateProcess(game, 1);
      }
      CloseHandle(game);
    }
    games.clear();
    ResetEvent(stopGame);
    if (launcher.hProcess) {
      if (WaitForSingleObject(launcher.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(launcher.hProcess, 1);
        WaitForSingleObject(launcher.hProcess, 5000);
      }
      CloseHandle(launcher.hProcess);
      CloseHandle(launcher.hThread);
      launcher = PROCESS_INFORMATION();
    }
    SetEnvironmentVariableA("FAKE_GAME_RESOLUTION", NULL);
    restoreScreenSize();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_TRUE(removeTree(root)) << "error " << GetLastError();
    EXPECT_FALSE(exists(root));
  }

  // The game folder with the fake game under the candidate names marked 'f'
  // in `candidates`, the mod folder with a copy of the launcher, and the
  // picture under the names asked for (`picture` false: bytes that are no
  // bitmap).
  void makeInstallation(const char* modName, const char* candidates, bool plainName,
                        bool shownName, bool picture = true) {
    modFolder = gameFolder + modName + "\\";
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), NULL)) << "error " << GetLastError();
    ASSERT_TRUE(CreateDirectoryA(gameFolder.c_str(), NULL)) << "error " << GetLastError();
    ASSERT_TRUE(CreateDirectoryA(modFolder.c_str(), NULL)) << "error " << GetLastError();
    std::string launcherSource = test_files::programPath("launcher.exe");
    ASSERT_TRUE(CopyFileA(launcherSource.c_str(), (modFolder + "launcher.exe").c_str(), TRUE))
        << launcherSource << ", error " << GetLastError();
    std::string gameSource = test_files::testProgramPath("fake_game.exe");
    for (int i = 0; i < 3; ++i) {
      if (candidates[i] != 'f') continue;
      ASSERT_TRUE(CopyFileA(gameSource.c_str(), (gameFolder + candidateNames[i]).c_str(), TRUE))
          << gameSource << ", error " << GetLastError();
    }
    const char* names[] = {plainName ? "spl_scr" : nullptr, shownName ? "spl_scr.bmp" : nullptr};
    for (const char* name : names) {
      if (!name) continue;
      std::string path = modFolder + name;
      if (picture) {
        ASSERT_TRUE(writeBitmapFile(path, pictureWidth, pictureHeight, pictureColour)) << path;
      } else {
        ASSERT_TRUE(writeTextFile(path, "no bitmap here\r\n")) << path;
      }
    }
  }

  // Starts the copied launcher (`name` in the mod's folder) from the test's
  // folder, not from its own.
  void startLauncher(const char* gameResolution, const char* name = "launcher.exe") {
    SetEnvironmentVariableA("FAKE_GAME_RESOLUTION", gameResolution);
    std::string program = modFolder + name;
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessA(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                               root.c_str(), &startup, &launcher))
        << "error " << GetLastError();
  }

  // Waits for the log of the candidate `index`; remembers the game to end it.
  bool waitForGame(int index, GameLog& log, DWORD milliseconds = 10000) {
    std::string path = gameFolder + candidateNames[index] + ".log";
    if (!waitFor(milliseconds, [&] { return exists(path); })) return false;
    if (!readGameLog(path, log)) return false;
    if (log.processId) games.push_back(log.processId);
    return true;
  }

  bool anyGameStarted() {
    for (const char* name : candidateNames) {
      if (exists(gameFolder + name + ".log")) return true;
    }
    return false;
  }

  bool launcherEnded(DWORD milliseconds) {
    return WaitForSingleObject(launcher.hProcess, milliseconds) == WAIT_OBJECT_0;
  }

  DWORD launcherExitCode() {
    DWORD code = 0xdeadbeef;
    GetExitCodeProcess(launcher.hProcess, &code);
    return code;
  }

  HWND waitForSplash() {
    HWND splash = NULL;
    waitFor(5000, [&] {
      splash = findProcessWindow(launcher.dwProcessId, "TForm1");
      return splash && IsWindowVisible(splash);
    });
    return splash;
  }
};

}  // namespace

TEST_F(LauncherWindow, StartsTheLastCandidateWithTheModSwitchesAndEndsOnAChangeInBothDimensions) {
  struct Case {
    const char* name;
    const char* modName;
    const char* candidates;
    bool shownNameToo;
    int started;
    const char* parameters;
  };
  const Case cases[] = {
      {"all three candidates", "MyMod", "fff", false, 2, " -mod:mymod -noautoplay"},
      {"only the first, capitals and blanks", "Sample Mod", "f--", false, 0,
       " -mod:sample mod -noautoplay"},
      {"picture under both names", "mod", "-f-", true, 1, " -mod:mod -noautoplay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeInstallation(c.modName, c.candidates, true, c.shownNameToo);
    startLauncher("800x600");
    GameLog log;
    ASSERT_TRUE(waitForGame(c.started, log)) << "the game was not started";
    EXPECT_TRUE(log.switched) << "the fake game could not switch to 800x600";
    EXPECT_EQ(lstrcmpiA(log.module.c_str(), (gameFolder + candidateNames[c.started]).c_str()), 0)
        << log.module;
    EXPECT_TRUE(endsWith(log.command, c.parameters)) << log.command;
    EXPECT_EQ(lstrcmpiA(withoutTrailingBackslash(log.folder).c_str(),
                        withoutTrailingBackslash(gameFolder).c_str()), 0)
        << log.folder;
    EXPECT_TRUE(launcherEnded(2000)) << "the launcher did not end after the switch";
    EXPECT_EQ(launcherExitCode(), 0u);
    EXPECT_TRUE(exists(modFolder + "spl_scr"));
    EXPECT_EQ(exists(modFolder + "spl_scr.bmp"), c.shownNameToo);
    for (int i = 0; i < 3; ++i) {
      if (i != c.started) {
        EXPECT_FALSE(exists(gameFolder + candidateNames[i] + ".log")) << candidateNames[i];
      }
    }
    cleanUp();
  }
}

TEST_F(LauncherWindow, SplashIsBorderlessTopmostCentredAndShowsThePictureClipped) {
  struct Case {
    int screenWidth, screenHeight, left, top;
  };
  const Case cases[] = {{1024, 768, 258, 192}, {640, 480, 66, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
    ASSERT_TRUE(setScreenSize(c.screenWidth, c.screenHeight));
    makeInstallation("Mod", "-f-", true, false);
    startLauncher(nullptr);
    GameLog log;
    ASSERT_TRUE(waitForGame(1, log));
    HWND splash = waitForSplash();
    ASSERT_NE(splash, nullptr) << "no visible splash window";
    EXPECT_EQ(windowText(splash), "Form1_spl_scr");
    LONG style = GetWindowLongA(splash, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP) << std::hex << style;
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) << std::hex << style;
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL)) << std::hex << style;
    EXPECT_TRUE(GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT frame;
    ASSERT_TRUE(GetWindowRect(splash, &frame));
    EXPECT_EQ(frame.left, c.left);
    EXPECT_EQ(frame.top, c.top);
    EXPECT_EQ(frame.right - frame.left, 509);
    EXPECT_EQ(frame.bottom - frame.top, 384);
    // The picture at its own size from the top-left corner, the window's
    // button-face background beside and below it.
    HDC screen = GetDC(NULL);
    COLORREF inside = CLR_INVALID;
    COLORREF beside = CLR_INVALID;
    waitFor(3000, [&] {
      inside = GetPixel(screen, frame.left + pictureWidth - 1, frame.top + pictureHeight - 1);
      beside = GetPixel(screen, frame.left + pictureWidth + 1, frame.top + 1);
      return inside == pictureColour;
    });
    COLORREF below = GetPixel(screen, frame.left + 1, frame.top + pictureHeight + 1);
    ReleaseDC(NULL, screen);
    EXPECT_EQ(inside, pictureColour) << std::hex << inside;
    EXPECT_EQ(beside, GetSysColor(COLOR_BTNFACE)) << std::hex << beside;
    EXPECT_EQ(below, GetSysColor(COLOR_BTNFACE)) << std::hex << below;
    EXPECT_TRUE(exists(modFolder + "spl_scr.bmp"));
    EXPECT_FALSE(exists(modFolder + "spl_scr"));
    ASSERT_TRUE(PostMessageA(splash, WM_CLOSE, 0, 0)) << "error " << GetLastError();
    EXPECT_TRUE(launcherEnded(3000));
    EXPECT_TRUE(exists(modFolder + "spl_scr"));
    EXPECT_FALSE(exists(modFolder + "spl_scr.bmp"));
    cleanUp();
  }
}

TEST_F(LauncherWindow, EveryWayOfClosingGivesThePictureItsPlainName) {
  enum Route { altF4, endOfSession };
  struct Case {
    const char* name;
    Route route;
  };
  const Case cases[] = {{"Alt+F4", altF4}, {"end of the session", endOfSession}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeInstallation("Mod", "f--", true, false);
    startLauncher(nullptr);
    GameLog log;
    ASSERT_TRUE(waitForGame(0, log));
    HWND splash = waitForSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(exists(modFolder + "spl_scr.bmp"));
    if (c.route == altF4) {
      // What the keyboard delivers: F4 as a system key with Alt held down.
      ASSERT_TRUE(PostMessageA(splash, WM_SYSKEYDOWN, VK_F4, 0x203E0001))
          << "error " << GetLastError();
      EXPECT_TRUE(launcherEnded(3000));
    } else {
      DWORD_PTR answer = 0;
      ASSERT_TRUE(SendMessageTimeoutA(splash, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 3000, &answer))
          << "error " << GetLastError();
      EXPECT_TRUE(answer);
      ASSERT_TRUE(SendMessageTimeoutA(splash, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 3000, &answer))
          << "error " << GetLastError();
      // The system would now end the process; cleanUp() does it here.
    }
    EXPECT_TRUE(waitFor(3000, [&] { return exists(modFolder + "spl_scr"); }));
    EXPECT_FALSE(exists(modFolder + "spl_scr.bmp"));
    cleanUp();
  }
}

TEST_F(LauncherWindow, ChangeInOneDimensionKeepsTheSplashUntilTheTick551) {
  ASSERT_TRUE(setScreenSize(640, 480));
  makeInstallation("Mod", "f--", true, false);
  DWORD start = GetTickCount();
  startLauncher("640x400");
  GameLog log;
  ASSERT_TRUE(waitForGame(0, log));
  ASSERT_TRUE(log.switched) << "the fake game could not switch to 640x400";
  EXPECT_FALSE(launcherEnded(2000)) << "the launcher ended on a change of the height alone";
  EXPECT_TRUE(exists(modFolder + "spl_scr.bmp"));
  ASSERT_TRUE(launcherEnded(60000)) << "the launcher did not end on its own";
  DWORD waited = GetTickCount() - start;
  // 551 ticks of 50 ms are 27.55 s; the margin is for the timer's jitter.
  EXPECT_GE(waited, 26000u);
  EXPECT_EQ(launcherExitCode(), 0u);
  EXPECT_TRUE(exists(modFolder + "spl_scr"));
  EXPECT_FALSE(exists(modFolder + "spl_scr.bmp"));
}

TEST_F(LauncherWindow, PictureThatIsMissingOrUnreadableIsReportedAndNoGameStarts) {
  struct Case {
    const char* name;
    bool plainName, shownName, validPicture;
    const char* message;
    bool plainNameAfter, shownNameAfter;
  };
  const Case cases[] = {
      {"only the working name", false, true, true, "Splash Screen not found ! ... aborting !", false, true},
      {"no bitmap", true, false, false, "Splash Screen could not be loaded ! ... aborting !", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeInstallation("Mod", "fff", c.plainName, c.shownName, c.validPicture);
    startLauncher("800x600");
    HWND dialog = NULL;
    ASSERT_TRUE(waitFor(5000, [&] { return (dialog = findProcessWindow(launcher.dwProcessId, "#32770")); }))
        << "no message box";
    EXPECT_EQ(windowText(dialog), "launcher");
    std::vector<std::string> texts = childTexts(dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << "message not shown";
    HWND splash = findProcessWindow(launcher.dwProcessId, "TForm1");
    EXPECT_FALSE(splash && IsWindowVisible(splash)) << "the splash shows behind the message";
    HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_NE(ok, nullptr);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(ok, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 3000, &ignored);
    EXPECT_TRUE(launcherEnded(3000)) << "the launcher did not end after the message";
    EXPECT_EQ(launcherExitCode(), 0u);
    EXPECT_FALSE(anyGameStarted());
    EXPECT_EQ(exists(modFolder + "spl_scr"), c.plainNameAfter);
    EXPECT_EQ(exists(modFolder + "spl_scr.bmp"), c.shownNameAfter);
    cleanUp();
  }
}

// Libraries named like the system libraries the launcher loads (directly,
// or through the shell and Wine's own user32), planted in the mod's folder
// beside it: Wine's per-program setting makes it look there first, as
// Windows does for libraries that are not on its known list. None is
// loaded, and the game starts as usual.
TEST_F(LauncherWindow, LibrariesPlantedBesideTheLauncherAreNeverLoaded) {
  makeInstallation("Mod", "f--", true, false);
  const char program[] = "planted_launcher_test.exe";
  ASSERT_TRUE(CopyFileA((modFolder + "launcher.exe").c_str(), (modFolder + program).c_str(), FALSE))
      << "error " << GetLastError();
  planted_libraries::PlantedLibraries planted(
      modFolder + program, {"user32", "gdi32", "shell32", "version", "ole32", "shlwapi", "advapi32", "imm32",
                            "uxtheme", "shcore", "combase", "rpcrt4", "sechost", "win32u", "ucrtbase", "zlib1"});
  ASSERT_TRUE(planted.planted()) << planted.problem;
  startLauncher("800x600", program);
  GameLog log;
  EXPECT_TRUE(waitForGame(0, log)) << "the game was not started";
  EXPECT_TRUE(launcherEnded(5000)) << "the launcher did not end";
  EXPECT_EQ(launcherExitCode(), 0u);
  EXPECT_TRUE(planted.undo());
  EXPECT_EQ(planted_libraries::listed(planted.loaded()), "none") << "planted libraries were loaded";
}
