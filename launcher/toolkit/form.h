// TForm: a top-level window with its stored settings. It is created hidden
// with its final styles; show() raises the show event and then makes it
// visible. Closing it by any route (close(), Alt+F4 or another WM_CLOSE, the
// end of the user's session) raises the close event exactly once; closing
// the main form ends the application's message loop.
#ifndef LAUNCHER_TOOLKIT_FORM_H
#define LAUNCHER_TOOLKIT_FORM_H

#include <windows.h>

#include "notify_event.h"

struct TImage;
struct TTimer;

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

  // The image control and the timer that belong to this form (one of each).
  void attachImage(TImage* control);
  void attachTimer(TTimer* control);

 private:
  HWND window;
  bool closed;
  TImage* image;
  TTimer* timer;

  RECT outerRect() const;
  void raiseCloseOnce();
  void paint();
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

#endif
