/*
 * Finds windows of other processes by polling and works them through window messages. A
 * WindowQuery goes through findWindow, which enumerates the top-level windows and stops at the
 * first that matches; the waiting functions repeat that search until a deadline. Text is read with
 * a sent message that has a time limit, while clicks, keys and closing are posted. A true result
 * from those therefore means the message was queued, not that the program has acted on it, so
 * callers wait for the effect.
 */
#include "ui_driver.h"

namespace ui_driver {

namespace {

struct Search {
  const WindowQuery* query;
  HWND found;
};

std::string classOf(HWND window) {
  char name[256] = {0};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The tests that need no answer from the window come first. windowText sends a message and can
// wait up to 2 seconds on a hung program, so windows of other processes or classes are ruled out
// before it.
bool matches(HWND window, const WindowQuery& query) {
  if (query.visibleOnly && !IsWindowVisible(window)) return false;
  if (query.processId != 0) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != query.processId) return false;
  }
  if (!query.className.empty() && classOf(window) != query.className) return false;
  if (windowText(window) != query.caption) return false;
  if (query.withControl != 0 && !GetDlgItem(window, query.withControl)) return false;
  return true;
}

BOOL CALLBACK visitTopLevel(HWND window, LPARAM context) {
  Search* search = reinterpret_cast<Search*>(context);
  if (!matches(window, *search->query)) return TRUE;
  search->found = window;
  // FALSE ends the enumeration, so the first match is kept.
  return FALSE;
}

BOOL CALLBACK visitChild(HWND child, LPARAM context) {
  std::vector<HWND>* children = reinterpret_cast<std::vector<HWND>*>(context);
  children->push_back(child);
  return TRUE;
}

// GetFocus sees only the calling thread's focus, so the focus is asked of the thread that owns the
// window. That thread may have other windows, hence the check that the focus is in this one.
HWND focusedControlOf(HWND window) {
  GUITHREADINFO info;
  ZeroMemory(&info, sizeof info);
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus &&
      (info.hwndFocus == window || IsChild(window, info.hwndFocus))) {
    return info.hwndFocus;
  }
  return window;
}

}  // namespace

HWND findWindow(const WindowQuery& query) {
  Search search = {&query, nullptr};
  EnumWindows(visitTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitForWindow(const WindowQuery& query, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND found = findWindow(query);
    // The search comes before the clock, so a timeout of 0 still looks once. The unsigned
    // difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (found || GetTickCount() - start >= timeoutMs) return found;
    Sleep(20);
  }
}

bool waitForNoWindow(const WindowQuery& query, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (!findWindow(query)) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(20);
  }
}

// Returns an empty string on failure or timeout, the same as for a window without text. Text
// beyond 4095 characters is cut. GetWindowTextA would not do, as it does not fetch a control's
// text from another process.
std::string windowText(HWND window) {
  char text[4096] = {0};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return std::string();
  }
  return std::string(text, copied < sizeof text ? copied : sizeof text - 1);
}

std::vector<Control> listControls(HWND window) {
  std::vector<HWND> children;
  // EnumChildWindows goes down through all levels, so deeper windows are filtered out below.
  EnumChildWindows(window, visitChild, reinterpret_cast<LPARAM>(&children));
  std::vector<Control> controls;
  for (HWND child : children) {
    if (GetParent(child) != window) continue;  // grandchildren (an edit's scroll bars)
    Control c;
    c.handle = child;
    c.id = GetDlgCtrlID(child);
    c.className = classOf(child);
    c.text = windowText(child);
    c.style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    c.visible = IsWindowVisible(child) != 0;
    c.enabled = IsWindowEnabled(child) != 0;
    controls.push_back(c);
  }
  return controls;
}

Control controlById(HWND window, int id) {
  for (const Control& c : listControls(window)) {
    if (c.id == id) return c;
  }
  return Control{nullptr, 0, std::string(), std::string(), 0, false, false};
}

std::string staticTexts(HWND window) {
  std::string joined;
  for (const Control& c : listControls(window)) {
    // The comparison is case-sensitive, so both spellings of the class name are accepted.
    if (c.className != "Static" && c.className != "STATIC") continue;
    if (c.text.empty()) continue;
    if (!joined.empty()) joined += '\n';
    joined += c.text;
  }
  return joined;
}

bool pressButton(HWND window, int id) {
  HWND button = GetDlgItem(window, id);
  if (!button) return false;
  return PostMessageA(button, BM_CLICK, 0, 0) != 0;
}

bool pressKey(HWND window, Key key) {
  HWND target = focusedControlOf(window);
  if (key == KeyAltF4) {
    // Alt held (context bit 29) turns F4 into a system key.
    const LPARAM down = 1 | (0x3E << 16) | (1 << 29);
    // Bit 30 says the key was down before, bit 31 that it is being released: 0x203E0001 for down
    // becomes 0xE03E0001 for up.
    const LPARAM up = down | (1 << 30) | (1u << 31);
    return PostMessageA(target, WM_SYSKEYDOWN, VK_F4, down) &&
           PostMessageA(target, WM_SYSKEYUP, VK_F4, up);
  }
  WPARAM virtualKey = key == KeyEscape ? VK_ESCAPE : VK_RETURN;
  LPARAM scan = key == KeyEscape ? 0x01 : 0x1C;
  // Repeat count 1 in the low word, scan code from bit 16: Enter gives 0x001C0001 for down and
  // 0xC01C0001 for up.
  const LPARAM down = 1 | (scan << 16);
  const LPARAM up = down | (1 << 30) | (1u << 31);
  // The program's own TranslateMessage makes the WM_CHAR, as for typing.
  return PostMessageA(target, WM_KEYDOWN, virtualKey, down) &&
         PostMessageA(target, WM_KEYUP, virtualKey, up);
}

bool pressAltLetter(HWND window, char letter) {
  HWND target = focusedControlOf(window);
  // Virtual key codes of letters are the capitals' character codes. An unconverted 'a' (0x61)
  // would be VK_NUMPAD1.
  const WPARAM key = letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
  const LPARAM scan = MapVirtualKeyA(static_cast<UINT>(key), 0);
  // Alt held (context bit 29): TranslateMessage makes a WM_SYSCHAR of it.
  const LPARAM down = 1 | (scan << 16) | (1 << 29);
  const LPARAM up = down | (1 << 30) | (1u << 31);
  return PostMessageA(target, WM_SYSKEYDOWN, key, down) &&
         PostMessageA(target, WM_SYSKEYUP, key, up);
}

bool moveWindowBy(HWND window, int dx, int dy) {
  RECT frame;
  if (!GetWindowRect(window, &frame)) return false;
  // GetWindowRect gives screen coordinates, which SetWindowPos expects for a top-level window; for
  // a child they would be relative to its parent. The zero size is ignored because of SWP_NOSIZE.
  return SetWindowPos(window, nullptr, frame.left + dx, frame.top + dy, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool pressCloseBox(HWND window) {
  return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) != 0;
}

bool sendClose(HWND window) { return PostMessageA(window, WM_CLOSE, 0, 0) != 0; }

}  // namespace ui_driver
