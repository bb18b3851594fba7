#include "run/run_texts.h"

#include "core/uninstaller_texts.h"

namespace {

const char kSilentSwitch[] = "/SILENT";
const char kNoRemoveSwitch[] = "/NOREMOVE";

// "vuin_" + product name + "_mutex"
const char kMutexPrefix[] = "vuin_";
const char kMutexSuffix[] = "_mutex";

// The pre-uninstall modes under which no program runs.
const char* const kModesWithoutProgram[] = {"101", "100"};

}  // namespace

RunSwitches readSwitches(const char* commandLine) {
  RunSwitches switches = {0, 0};
  ByteBuffer folded(commandLine);
  folded.makeUpper();
  // The copy is upper case already, so an exact search finds every spelling.
  if (folded.findText(kSilentSwitch, 0, true) >= 0) switches.silent = 1;
  if (folded.findText(kNoRemoveSwitch, 0, true) >= 0) switches.noRemove = 1;
  folded.release();
  return switches;
}

void buildMutexName(const ByteBuffer& productName, ByteBuffer& name) {
  name.assignText(kMutexPrefix).appendBuffer(productName).appendText(kMutexSuffix);
}

void buildConfirmation(const ByteBuffer& productName, ByteBuffer& text) {
  text.assignText(kConfirmStart).appendBuffer(productName).appendText(kConfirmEnd);
}

void buildStatusLine(const ByteBuffer& productName, ByteBuffer& text) {
  text.assignText(kStatusStart).appendBuffer(productName).appendText(kStatusEnd);
}

bool wantsPreUninstallProgram(const ByteBuffer& mode, const ByteBuffer& program) {
  if (mode.length == 0) return false;
  for (const char* withoutProgram : kModesWithoutProgram) {
    if (mode.equalsText(withoutProgram, true)) return false;
  }
  return program.length != 0;
}

void buildFinalReport(bool anyFailures, ByteBuffer& text) {
  text.assignText(kReportComplete);
  if (anyFailures) text.appendByte(10).appendText(kReportSomeFailed);
}
