// TTimer: a window timer on its owner form. While enabled, the tick event
// is raised every `interval` milliseconds from the form's message loop, so a
// tick never interrupts another handler.
#ifndef LAUNCHER_TOOLKIT_TIMER_H
#define LAUNCHER_TOOLKIT_TIMER_H

#include <windows.h>

#include "notify_event.h"

struct TForm;

struct TTimer {
  NotifyEvent onTimer;

  TTimer(TForm* owner, unsigned interval, bool enabled);
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  unsigned interval() const { return milliseconds; }
  bool enabled() const { return running; }
  // A new interval takes effect at once on a running timer.
  void setInterval(unsigned value);
  void setEnabled(bool value);

  // Raises the tick event while enabled.
  void tick();

 private:
  static const UINT_PTR timerId = 1;
  TForm* owner;
  unsigned milliseconds;
  bool running;  // what the user asked for
  bool armed;    // whether the window timer exists

  void update();
  static void fired(void* timer, UINT_PTR id);
  static void stop(void* timer);
};

#endif
