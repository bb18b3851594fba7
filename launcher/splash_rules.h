// The splash window's arithmetic: where it goes and when it may close.
#ifndef LAUNCHER_SPLASH_RULES_H
#define LAUNCHER_SPLASH_RULES_H

// Ticks of the 50 ms timer that the splash waits at most for the game's
// change of resolution (about 27.5 seconds).
const int lastWaitingTick = 550;

// The left (or top) edge that centres a window of `windowSize` on a screen
// of `screenSize`; each half is truncated on its own.
int centredEdge(int screenSize, int windowSize);

// True when the wait is over: both screen dimensions differ from the saved
// ones, or the tick count has passed lastWaitingTick.
bool waitIsOver(int width, int height, int savedWidth, int savedHeight, int tickCount);

#endif
