// The progress page: a bar over the bytes to install, the file being
// written and Cancel, which asks and then lets the engine undo everything.
// The page follows the engine through its progress record and through the
// entry source, whose bytes it counts on their way into the files.
#ifndef SETUP_WIZARD_WIZARD_PROGRESS_H
#define SETUP_WIZARD_WIZARD_PROGRESS_H

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "install/install_engine.h"
#include "package.h"

namespace setup_wizard {

// The bar's position in 0..kProgressRange for done of total bytes.
const int kProgressRange = 1000;
int progressPosition(uint64_t done, uint64_t total);

struct ProgressPage {
  HWND window = nullptr;
  HFONT titleFont = nullptr;
  bool cancelled = false;  // the player confirmed Cancel
  DWORD lastDrawn = 0;
  uint64_t bytesDone = 0;
  uint64_t bytesTotal = 0;
  std::string currentFile;
  std::vector<std::string> pathOfEntry;  // where each package entry is written
  std::vector<uint32_t> sizeOfEntry;
  std::vector<bool> entryCounted;  // its bytes are in bytesDone
  setup_install::EntrySource inner = {nullptr, nullptr};
  // During one extraction: the engine's sink, wrapped.
  setup_install::EntrySink innerSink = nullptr;
  void* innerSinkContext = nullptr;
};

// Learns from the plan where each entry goes and how many bytes the files
// make, so that the bar can go over them. `inner` gives the bytes.
void prepareProgress(const setup_install::InstallPlan& plan,
                     const std::vector<setup::PackageEntry>& entries,
                     const setup_install::EntrySource& inner, ProgressPage& page);

// Shows the page with its status line. False when it cannot be made.
bool openProgressPage(HINSTANCE instance, const std::string& status, ProgressPage& page);
void closeProgressPage(ProgressPage& page);

// The engine's records over the page: the entries' bytes counted on their
// way, the bar and file name drawn and the waiting messages taken at most
// every 50 ms; false from keepGoing once Cancel was confirmed; a file in
// use asks to try again.
setup_install::EntrySource countingSourceOf(ProgressPage& page);
setup_install::InstallProgress progressOf(ProgressPage& page);

}  // namespace setup_wizard

#endif
