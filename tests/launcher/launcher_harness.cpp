#include "launcher_harness.h"

#include <stdio.h>
#include <string.h>

const char* const candidateNames[3] = {"vormag fulk.exe", "vfulk.exe", "vormag~1.exe"};

bool writeBitmapFile(const std::string& path, int width, int height, COLORREF colour) {
  int rowBytes = (width * 3 + 3) & ~3;
  std::vector<unsigned char> pixels(size_t(rowBytes) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = &pixels[size_t(y) * rowBytes + x * 3];
      pixel[0] = GetBValue(colour);
      pixel[1] = GetGValue(colour);
      pixel[2] = GetRValue(colour);
    }
  }
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + DWORD(pixels.size());
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = DWORD(pixels.size());
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
            fwrite(pixels.data(), pixels.size(), 1, out) == 1;
  return fclose(out) == 0 && ok;
}

bool readGameLog(const std::string& path, GameLog& log) {
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return false;
  char line[1024];
  while (fgets(line, sizeof line, in)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::string::size_type equals = text.find('=');
    if (equals == std::string::npos) continue;
    std::string key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    if (key == "module") log.module = value;
    if (key == "command") log.command = value;
    if (key == "folder") log.folder = value;
    if (key == "pid") log.processId = strtoul(value.c_str(), nullptr, 10);
    if (key == "switched") log.switched = value == "1";
  }
  fclose(in);
  return true;
}

bool setScreenSize(int width, int height) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void restoreScreenSize() { ChangeDisplaySettingsA(NULL, 0); }

namespace {

struct WindowSearch {
  DWORD processId;
  const char* className;
  HWND found;
};

BOOL CALLBACK checkWindow(HWND window, LPARAM context) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[64];
  if (owner == search->processId && GetClassNameA(window, name, sizeof name) &&
      !strcmp(name, search->className)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collectText(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<std::string>*>(context)->push_back(windowText(window));
  return TRUE;
}

}  // namespace

HWND findProcessWindow(DWORD processId, const char* className) {
  WindowSearch search = {processId, className, NULL};
  EnumWindows(checkWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::string> childTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, collectText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::string windowText(HWND window) {
  char text[512] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return std::string();
  }
  return std::string(text);
}
