// TForm: a top-level window with its stored settings. It is created hidden
// with its final styles; show() raises the show event and then makes it
// visible. Closing it by any route (close(), Alt+F4 or another WM_CLOSE, the
// end of the user's session) raises the close event exactly once; closing
// the main form ends the application's message loop.
#ifndef LAUNCHER_TOOLKIT_FORM_H
#define LAUNCHER_TOOLKIT_FORM_H

#include <windows.h>

#include "notify_event.h"

// What a component of a form (an image, a timer) does in the form's window.
// The form calls these from its window procedure and knows nothing else
// about the component; an entry it does not need is null.
struct FormComponent {
  void* component;  // handed back to every entry
  // WM_PAINT: draw into the client area's device context.
  void (*paint)(void* component, HDC dc);
  // WM_TIMER with the timer's id, which the component checks.
  void (*timer)(void* component, UINT_PTR id);
  // The form is closing: called before its close event.
  void (*closing)(void* component);
};

struct FormSettings {
  const char* className;  // the window class, registered on first use
  const char* caption;
  int left;
  int top;
  int clientWidth;
  int clientHeight;
  bool borderless;   // no frame and no caption bar
  bool stayOnTop;    // above every window that is not itself on top
};

struct TForm {
  NotifyEvent onShow;
  NotifyEvent onClose;
  bool isMainForm;

  // Creates the window; on failure handle() is NULL and nothing else works.
  explicit TForm(const FormSettings& settings);
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  ~TForm();

  HWND handle() const { return window; }

  // Outer edges and size of the window, in screen pixels.
  int left() const;
  int top() const;
  int width() const;
  int height() const;
  void setLeft(int value);
  void setTop(int value);

  // Raises the show event, then makes the window visible unless the event
  // handler closed the form.
  void show();

  // Raises the close event (once) and destroys the window.
  void close();

  // Adds a component; the first maxComponents are kept, in their order,
  // and each must outlive the form's window. False when it is full.
  bool addComponent(const FormComponent& component);

  static const int maxComponents = 4;

 private:
  HWND window;
  bool closed;
  FormComponent components[maxComponents];
  int componentCount;

  RECT outerRect() const;
  void raiseCloseOnce();
  void paint();
  void timerFired(UINT_PTR id);
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

#endif
