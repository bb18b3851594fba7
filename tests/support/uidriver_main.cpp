// uidriver: the UI driver as a console program, for scripts.
//   uidriver COMMAND CAPTION [ARG] [--class NAME] [--control ID] [--timeout MS]
//   uidriver id NAME
// A control ID is a number or a name: IDOK, IDCANCEL, IDYES, IDNO or one of
// the IDC_ names of the uninstaller's resource header.
// Every command first waits (default 5000 ms) for a visible top-level
// window with exactly this caption, of class NAME (default the dialog class
// "#32770"; "" for any) and, with --control, having a child with that id.
// Commands:
//   wait                 only wait for the window
//   wait-gone            wait until no such window is left
//   controls             one line per control: id, class, visible, enabled,
//                        style (hex), text (CR, LF, TAB and \ escaped), TAB-separated
//   wait-enabled ID      wait (within the same timeout) until control ID is enabled
//   text ID              the text of control ID
//   message              the texts of all static controls (a message box's message)
//   click ID             press button ID
//   key esc|enter|alt-f4 type a key into the window's focused control
//   move DX,DY           move the window by DX, DY pixels, as a drag of its caption
//   closebox             the close box (WM_SYSCOMMAND SC_CLOSE)
//   close                WM_CLOSE
//   id NAME              (no caption) the number of a control name
// Exit code: 0 done, 1 no such window (or control), 2 usage.
#include "ui_driver.h"

#include "ui/resource_ids.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

using namespace ui_driver;

namespace {

int usage() {
  fprintf(stderr,
          "usage: uidriver wait|wait-gone|wait-enabled ID|controls|text ID|message|click ID|key KEY|move DX,DY|closebox|close "
          "CAPTION [--class NAME] [--control ID] [--timeout MS]\n"
          "       uidriver id NAME\n");
  return 2;
}

struct NamedControl {
  const char* name;
  int id;
};

// The dialog box ids, then every IDC_ define of resource_ids.h (the build
// writes that list from the header).
const NamedControl kControlNames[] = {
    {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDYES", IDYES}, {"IDNO", IDNO},
#include "control_names.inc"
};

// A control id given as a decimal number or a name; false for neither.
bool parseControl(const char* text, int* id) {
  char* end = nullptr;
  long number = strtol(text, &end, 10);
  if (end != text && *end == '\0') {
    *id = static_cast<int>(number);
    return true;
  }
  for (const NamedControl& named : kControlNames) {
    if (strcmp(named.name, text) == 0) {
      *id = named.id;
      return true;
    }
  }
  return false;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  if (command == "id") {
    int id = 0;
    if (argc != 3 || !parseControl(argv[2], &id)) return usage();
    printf("%d\n", id);
    return 0;
  }
  WindowQuery query;
  query.caption = argv[2];
  DWORD timeout = 5000;
  std::string argument;
  for (int i = 3; i < argc; ++i) {
    std::string option = argv[i];
    bool hasValue = i + 1 < argc;
    if (option == "--class" && hasValue) {
      query.className = argv[++i];
    } else if (option == "--control" && hasValue) {
      if (!parseControl(argv[++i], &query.withControl)) return usage();
    } else if (option == "--timeout" && hasValue) {
      timeout = static_cast<DWORD>(atol(argv[++i]));
    } else if (argument.empty() && option.compare(0, 2, "--") != 0) {
      argument = option;
    } else {
      return usage();
    }
  }
  bool needsArgument = command == "text" || command == "click" || command == "key" || command == "move" ||
                       command == "wait-enabled";
  if (needsArgument == argument.empty()) return usage();
  bool takesControl = command == "text" || command == "click" || command == "wait-enabled";
  int control = 0;
  if (takesControl && !parseControl(argument.c_str(), &control)) return usage();

  if (command == "wait-gone") return waitForNoWindow(query, timeout) ? 0 : 1;
  HWND window = waitForWindow(query, timeout);
  if (!window) {
    fprintf(stderr, "uidriver: no window \"%s\"\n", query.caption.c_str());
    return 1;
  }
  if (command == "wait") return 0;
  if (command == "wait-enabled") {
    HWND handle = GetDlgItem(window, control);
    DWORD start = GetTickCount();
    while (handle && !IsWindowEnabled(handle) && GetTickCount() - start < timeout) Sleep(20);
    return handle && IsWindowEnabled(handle) ? 0 : 1;
  }
  if (command == "controls") {
    for (const Control& c : listControls(window)) {
      printf("%d\t%s\t%d\t%d\t%08lX\t%s\n", c.id, c.className.c_str(), c.visible ? 1 : 0,
             c.enabled ? 1 : 0, static_cast<unsigned long>(c.style), escaped(c.text).c_str());
    }
    return 0;
  }
  if (command == "text") {
    Control c = controlById(window, control);
    if (!c.handle) return 1;
    printf("%s\n", c.text.c_str());
    return 0;
  }
  if (command == "message") {
    printf("%s\n", staticTexts(window).c_str());
    return 0;
  }
  if (command == "click") return pressButton(window, control) ? 0 : 1;
  if (command == "key") {
    Key key;
    if (argument == "esc") key = KeyEscape;
    else if (argument == "enter") key = KeyEnter;
    else if (argument == "alt-f4") key = KeyAltF4;
    else return usage();
    return pressKey(window, key) ? 0 : 1;
  }
  if (command == "move") {
    int dx = 0, dy = 0;
    if (sscanf(argument.c_str(), "%d,%d", &dx, &dy) != 2) return usage();
    return moveWindowBy(window, dx, dy) ? 0 : 1;
  }
  if (command == "closebox") return pressCloseBox(window) ? 0 : 1;
  if (command == "close") return sendClose(window) ? 0 : 1;
  return usage();
}
