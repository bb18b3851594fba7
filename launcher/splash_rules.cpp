/*
 * Integer arithmetic only: an 800-pixel screen and a 509-pixel window give edge 400 - 254 = 146.
 */
#include "splash_rules.h"

int centredEdge(int screenSize, int windowSize) { return screenSize / 2 - windowSize / 2; }

bool waitIsOver(int width, int height, int savedWidth, int savedHeight, int tickCount) {
  bool sameSize = width == savedWidth || height == savedHeight;
  return !sameSize || tickCount > lastWaitingTick;
}
