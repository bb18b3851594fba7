/*
 * Looks for the wizard's windows again and again until one matches or the time is up. Pages are
 * told apart by a control of their own, popups by the window that owns them, and a lone message
 * box by its lack of the pages' title control.
 */
#include "page_driver.h"

#include "ui_driver.h"
#include "wizard/wizard_ids.h"

namespace page_driver {

namespace {

const char kCaption[] = "Veltra Setup";

// Looks before it checks the time, so a timeout of 0 still gets one try. The unsigned difference
// stays right when GetTickCount wraps.
template <typename Found>
HWND poll(DWORD timeoutMs, Found found) {
  const DWORD start = GetTickCount();
  for (;;) {
    HWND window = found();
    if (window || GetTickCount() - start >= timeoutMs) return window;
    Sleep(20);
  }
}

}  // namespace

HWND waitForPage(DWORD processId, int control, DWORD timeoutMs) {
  ui_driver::WindowQuery query;
  query.caption = kCaption;
  query.processId = processId;
  query.withControl = control;
  return ui_driver::waitForWindow(query, timeoutMs);
}

HWND waitForPopup(HWND page, DWORD timeoutMs) {
  struct Search {
    HWND owner;
    HWND found;
    static BOOL CALLBACK visit(HWND window, LPARAM context) {
      Search* search = reinterpret_cast<Search*>(context);
      if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window)) return TRUE;
      search->found = window;
      return FALSE;
    }
  };
  // Wine's GetWindow has no GW_ENABLEDPOPUP: the owned windows are looked for.
  return poll(timeoutMs, [page]() -> HWND {
    Search search = {page, nullptr};
    EnumWindows(Search::visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
}

HWND waitForMessageBox(DWORD processId, DWORD timeoutMs) {
  // Every page has a title; a message box has none.
  return poll(timeoutMs, [processId]() -> HWND {
    ui_driver::WindowQuery query;
    query.caption = kCaption;
    query.processId = processId;
    HWND window = ui_driver::findWindow(query);
    return window && !GetDlgItem(window, IDC_WIZARD_TITLE) ? window : nullptr;
  });
}

// poll stops at a non-null handle, so the window's own handle stands for "gone" here. A null
// window therefore gives false, after the full wait.
bool waitUntilGone(HWND window, DWORD timeoutMs) {
  return poll(timeoutMs, [window]() -> HWND {
           return IsWindow(window) && IsWindowVisible(window) ? nullptr : window;
         }) != nullptr;
}

std::string controlText(HWND window, int id) {
  return ui_driver::windowText(GetDlgItem(window, id));
}

}  // namespace page_driver
