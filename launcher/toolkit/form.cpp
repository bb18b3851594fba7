/*
 * Wraps one window in a form object and turns its messages into calls on components and events.
 * The constructor passes the form to the new window, and windowProcedure keeps that pointer to
 * route later messages. Closing runs the close handlers once, guarded by `closed`, and then
 * destroys the window; WM_DESTROY clears `window`, after which the position and show methods do
 * nothing.
 */
#include "form.h"

namespace {

bool registerFormClass(const char* className, WNDPROC procedure) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  WNDCLASSA existing;
  // Registering the same name twice would fail, so a class that exists already counts as success.
  if (GetClassInfoA(instance, className, &existing)) return true;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  // Windows takes a system colour index plus one as a brush; the one keeps index 0 from looking
  // like no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  return RegisterClassA(&windowClass) != 0;
}

}  // namespace

TForm::TForm(const FormSettings& settings)
    : onShow(), onClose(), isMainForm(false), window(NULL), closed(false), components(),
      componentCount(0) {
  if (!registerFormClass(settings.className, windowProcedure)) return;
  // The final styles are given at creation; the window is never restyled.
  DWORD style = settings.borderless ? WS_POPUP : WS_OVERLAPPEDWINDOW;
  DWORD exStyle = settings.stayOnTop ? WS_EX_TOPMOST : 0;
  // Grows the client size by the frame the styles bring. The left and top may turn negative, hence
  // the subtractions below.
  RECT outer = {0, 0, settings.clientWidth, settings.clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  // Messages reach windowProcedure before this call returns, while `window` is still NULL.
  window = CreateWindowExA(exStyle, settings.className, settings.caption, style,
                           settings.left, settings.top, outer.right - outer.left,
                           outer.bottom - outer.top, NULL, NULL, GetModuleHandleA(NULL), this);
}

TForm::~TForm() {
  if (window) DestroyWindow(window);
}

RECT TForm::outerRect() const {
  RECT rect = {0, 0, 0, 0};
  if (window) GetWindowRect(window, &rect);
  return rect;
}

int TForm::left() const { return outerRect().left; }

int TForm::top() const { return outerRect().top; }

int TForm::width() const {
  RECT rect = outerRect();
  return rect.right - rect.left;
}

int TForm::height() const {
  RECT rect = outerRect();
  return rect.bottom - rect.top;
}

void TForm::setLeft(int value) {
  // SetWindowPos sets both coordinates, so the other one is read back to keep it.
  if (window) SetWindowPos(window, NULL, value, top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::setTop(int value) {
  if (window) SetWindowPos(window, NULL, left(), value, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::show() {
  if (!window || closed) return;
  raiseEvent(onShow);
  // The show handler may have closed the form and destroyed the window, so both are tested again.
  if (closed || !window) return;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
}

void TForm::close() {
  // The handlers run first, while the window still exists. DestroyWindow then delivers WM_DESTROY
  // before it returns, so a second close finds `window` NULL.
  raiseCloseOnce();
  if (window) DestroyWindow(window);
}

bool TForm::addComponent(const FormComponent& component) {
  if (componentCount == maxComponents) return false;
  components[componentCount++] = component;
  return true;
}

void TForm::raiseCloseOnce() {
  if (closed) return;
  // Set before the handlers run, so that one which calls close() does not start them again.
  closed = true;
  for (int i = 0; i < componentCount; ++i) {
    if (components[i].closing) components[i].closing(components[i].component);
  }
  raiseEvent(onClose);
}

void TForm::paint() {
  PAINTSTRUCT paintInfo;
  // Needed even with nothing to draw: it validates the window, which would otherwise keep getting
  // WM_PAINT. Components paint in the order they were added, later ones on top.
  HDC dc = BeginPaint(window, &paintInfo);
  for (int i = 0; dc && i < componentCount; ++i) {
    if (components[i].paint) components[i].paint(components[i].component, dc);
  }
  EndPaint(window, &paintInfo);
}

void TForm::timerFired(UINT_PTR id) {
  for (int i = 0; i < componentCount; ++i) {
    if (components[i].timer) components[i].timer(components[i].component, id);
  }
}

LRESULT CALLBACK TForm::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    CREATESTRUCTA* creation = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // The message still goes on to DefWindowProcA below, because returning 0 here would cancel the
    // creation.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Some messages arrive before WM_NCCREATE or after WM_DESTROY, when no form is attached.
  if (!form) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      form->paint();
      return 0;
    case WM_TIMER:
      form->timerFired(wParam);
      return 0;
    case WM_CLOSE:
      form->close();
      return 0;
    case WM_ENDSESSION:
      // The system ends the process once this returns: no WM_CLOSE and no
      // WM_DESTROY follow, so this is the last chance to tidy up.
      if (wParam) form->raiseCloseOnce();
      return 0;
    case WM_DESTROY:
      form->window = NULL;
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      // Only the main form's end stops the message loop.
      if (form->isMainForm) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
