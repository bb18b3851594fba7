// The primary display's size in pixels, read afresh at every call, so a
// change of resolution by another program shows at the next call.
#ifndef LAUNCHER_TOOLKIT_SCREEN_H
#define LAUNCHER_TOOLKIT_SCREEN_H

int screenWidth();
int screenHeight();

#endif
