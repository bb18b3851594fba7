// NotifyEvent: a handler slot of a toolkit object. The handler is a plain
// function that gets back the object it was registered with, so a form can
// route the event to its own member function without any class hierarchy.
#ifndef LAUNCHER_TOOLKIT_NOTIFY_EVENT_H
#define LAUNCHER_TOOLKIT_NOTIFY_EVENT_H

struct NotifyEvent {
  void (*handler)(void* target);
  void* target;
};

// Calls the handler when one is set.
inline void raiseEvent(const NotifyEvent& event) {
  if (event.handler) event.handler(event.target);
}

#endif
