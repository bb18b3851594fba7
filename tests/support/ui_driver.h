// Drives the windows of another program the way a person would: finds a
// top-level window by caption and class, reads its controls, presses
// buttons and keys, closes it. Used by the end-to-end tests and, through
// uidriver.exe, by scripts.
#ifndef TESTS_SUPPORT_UI_DRIVER_H
#define TESTS_SUPPORT_UI_DRIVER_H

#include <windows.h>

#include <string>
#include <vector>

namespace ui_driver {

// The class of dialogs and message boxes.
const char kDialogClass[] = "#32770";

struct WindowQuery {
  std::string caption;                 // exact window text
  std::string className = kDialogClass;  // empty: any class
  int withControl = 0;   // non-zero: only windows that have a child with this id
  DWORD processId = 0;   // non-zero: only windows of this process
  bool visibleOnly = true;
};

// The first matching top-level window, or null.
HWND findWindow(const WindowQuery& query);
// Polls every 20 ms until a window matches or timeoutMs has passed.
HWND waitForWindow(const WindowQuery& query, DWORD timeoutMs);
// True once no window matches, false if one still does after timeoutMs.
bool waitForNoWindow(const WindowQuery& query, DWORD timeoutMs);

struct Control {
  HWND handle;
  int id;
  std::string className;
  std::string text;
  DWORD style;
  bool visible;  // IsWindowVisible: the control and its parents are shown
  bool enabled;
};

// Direct children of window, in their order (z-order, which for a dialog is
// template order).
std::vector<Control> listControls(HWND window);
// The control with this id; an all-empty record with a null handle if none.
Control controlById(HWND window, int id);
// WM_GETTEXT through SendMessageTimeout, so a hung program cannot hang us.
std::string windowText(HWND window);
// The texts of all static controls of window joined by LF: the message of a
// message box, whatever id its system gives that control.
std::string staticTexts(HWND window);

// Presses the button with this id (BM_CLICK, posted so that a modal dialog
// the click opens does not block the caller). False if there is no such
// control.
bool pressButton(HWND window, int id);

enum Key { KeyEscape, KeyEnter, KeyAltF4 };
// Posts the key's real key-down and key-up messages to the window's focused
// control (or to window itself when the focus lies elsewhere), where the
// program's message loop meets them as a typed key.
bool pressKey(HWND window, Key key);

// Alt and a letter, as for an underlined letter of a dialog's control:
// the real system-key messages, posted like pressKey's.
bool pressAltLetter(HWND window, char letter);

// Moves the window by dx, dy pixels, keeping its size, z-order and
// activation, as a drag of its caption would.
bool moveWindowBy(HWND window, int dx, int dy);

// The close box: WM_SYSCOMMAND SC_CLOSE, which the system turns into WM_CLOSE.
bool pressCloseBox(HWND window);
// WM_CLOSE straight to the window.
bool sendClose(HWND window);

}  // namespace ui_driver

#endif
