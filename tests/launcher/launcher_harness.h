// What the launcher's window tests need around a run: a sample game folder
// with a mod folder, a generated splash picture, copies of the fake game
// under the candidates' names, the launcher's process and its windows.
#ifndef TESTS_LAUNCHER_LAUNCHER_HARNESS_H
#define TESTS_LAUNCHER_LAUNCHER_HARNESS_H

#include "test_files.h"

#include <windows.h>

#include <string>
#include <vector>

// The picture's size and colour as the tests generate it: smaller than the
// splash's client area, so the window's own background shows beside it.
const int pictureWidth = 300;
const int pictureHeight = 200;
const COLORREF pictureColour = RGB(200, 30, 40);

extern const char* const candidateNames[3];

bool writeBitmapFile(const std::string& path, int width, int height, COLORREF colour);
using test_files::exists;
using test_files::removeTree;
using test_files::writeTextFile;

// What a fake game wrote about its start; empty fields when no log came.
struct GameLog {
  std::string module;
  std::string command;
  std::string folder;
  DWORD processId = 0;
  bool switched = false;
};
bool readGameLog(const std::string& path, GameLog& log);

// The screen's size: set temporarily for the test, and back to the
// desktop's own size.
bool setScreenSize(int width, int height);
void restoreScreenSize();

// The first top-level window of `processId` with that class, or NULL.
HWND findProcessWindow(DWORD processId, const char* className);
// The texts of all child windows of `window`.
std::vector<std::string> childTexts(HWND window);
std::string windowText(HWND window);

// Polls `condition` every 20 ms until it holds or `milliseconds` passed.
template <class Condition>
bool waitFor(DWORD milliseconds, Condition condition) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= milliseconds) return false;
    Sleep(20);
  }
}

#endif
