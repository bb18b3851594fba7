// Taking the messages that wait in the thread's queue between steps.
#ifndef UNINSTALLER_RUN_MESSAGE_PUMP_H
#define UNINSTALLER_RUN_MESSAGE_PUMP_H

#include <windows.h>

// Takes and dispatches every waiting message of the thread, any window.
// Returns once the queue is empty, or at once when it took the quit message.
void drainMessages();

// Set once a quit message has been taken out of the queue by drainMessages
// or runProgramAndWait; the run then must not wait for the window again.
bool quitMessageTaken();

// Starts the program at path with no command line and an empty environment
// and waits for it, handling messages meanwhile. Returns 0 when the program
// ended with exit code 0 or a quit message arrived (the uninstallation must
// stop), 1 when it ended otherwise, -1 when it could not be started: a
// path of MAX_PATH (260) bytes or more is not even tried.
int runProgramAndWait(const char* path);

#endif
