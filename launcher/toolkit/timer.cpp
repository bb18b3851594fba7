#include "timer.h"

#include "form.h"

TTimer::TTimer(TForm* owner, unsigned interval, bool enabled)
    : onTimer(), owner(owner), milliseconds(interval), running(enabled), armed(false) {
  FormComponent component = {this, nullptr, fired, stop};
  owner->addComponent(component);
  update();
}

void TTimer::fired(void* timer, UINT_PTR id) {
  if (id == timerId) static_cast<TTimer*>(timer)->tick();
}

// A closing form raises no more ticks.
void TTimer::stop(void* timer) { static_cast<TTimer*>(timer)->setEnabled(false); }

void TTimer::setInterval(unsigned value) {
  milliseconds = value;
  if (armed) {
    KillTimer(owner->handle(), timerId);
    armed = false;
  }
  update();
}

void TTimer::setEnabled(bool value) {
  running = value;
  update();
}

void TTimer::tick() {
  if (running) raiseEvent(onTimer);
}

void TTimer::update() {
  HWND window = owner->handle();
  if (armed && (!running || !window)) {
    if (window) KillTimer(window, timerId);
    armed = false;
  }
  if (running && !armed && window && milliseconds > 0) {
    armed = SetTimer(window, timerId, milliseconds, NULL) != 0;
  }
}
