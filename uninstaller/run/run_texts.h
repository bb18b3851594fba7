// The texts and decisions of the run that need no window, so that tests can
// check them directly.
#ifndef UNINSTALLER_RUN_RUN_TEXTS_H
#define UNINSTALLER_RUN_RUN_TEXTS_H

#include "core/byte_buffer.h"

#include <stdint.h>

struct RunSwitches {
  uint8_t silent;    // "/SILENT" anywhere, in any letter case
  uint8_t noRemove;  // "/NOREMOVE" anywhere, in any letter case
};

// Searches the whole command line, program path included, as plain text:
// the switches also count inside longer words.
RunSwitches readSwitches(const char* commandLine);

void buildMutexName(const ByteBuffer& productName, ByteBuffer& name);
void buildConfirmation(const ByteBuffer& productName, ByteBuffer& text);
void buildStatusLine(const ByteBuffer& productName, ByteBuffer& text);

// True when the header names a program to run before anything is removed:
// a mode other than empty, "100" and "101", and a non-empty path.
bool wantsPreUninstallProgram(const ByteBuffer& mode, const ByteBuffer& program);

// The final message: the first sentence, and the failure sentence after a
// line feed when anyFailures.
void buildFinalReport(bool anyFailures, ByteBuffer& text);

#endif
