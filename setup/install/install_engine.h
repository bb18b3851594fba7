// The install engine: carries out a plan's steps in order, journals every
// change, and when a step fails or the run is cancelled undoes everything
// it did, last first. Last it writes the uninstaller with the record of
// exactly what it did.
#ifndef SETUP_INSTALL_INSTALL_ENGINE_H
#define SETUP_INSTALL_INSTALL_ENGINE_H

#include <windows.h>
#include <stdint.h>

#include <string>

#include "install/install_plan.h"

namespace setup_install {

// Where an entry's bytes go: 1 to go on, anything else stops the entry.
typedef int (*EntrySink)(void* sinkContext, const void* bytes, uint32_t count);

// Where the entries' bytes come from: extract passes entry's bytes to sink
// in order and returns 1, or a negative code when they cannot be had (or
// the sink stopped).
struct EntrySource {
  void* context;
  int (*extract)(void* context, uint32_t entry, EntrySink sink, void* sinkContext);
};

// Asked before every step and once after the last (done == total): false
// cancels the installation.
struct InstallProgress {
  void* context;
  bool (*keepGoing)(void* context, uint32_t done, uint32_t total);
  // Asked when a shared or replaced system file cannot be written because
  // another program has it open (the step's own changes are undone by
  // then): true tries the step again, false lets it fail. None: it fails.
  bool (*retryInUse)(void* context, const std::string& path) = nullptr;
};

enum InstallResult {
  InstallOk = 1,
  InstallFailed = -1,
  InstallCancelled = -2,
};

// What failed.
enum InstallAction {
  ActionNone = 0,
  ActionCreateFolder = 1,
  ActionWriteFile = 2,      // includes reading the entry's bytes
  ActionReadEntry = 3,      // the package gave no sound bytes for the entry
  ActionBackUpFile = 4,
  ActionReplaceFile = 5,
  ActionUseCount = 6,
  ActionRegisterLibrary = 7,
  ActionCreateKey = 8,
  ActionWriteValue = 9,
  ActionWriteUninstaller = 10,
};

struct InstallFailure {
  int stepIndex = -1;      // the plan's step; steps.size() for the uninstaller
  int action = ActionNone;
  DWORD error = 0;         // the system's code where there is one
  std::string subject;     // the path or key path concerned
  int undoFailures = 0;    // changes that could not be undone
};

// Runs the plan. uninstallerBytes is the uninstaller as built; the record
// is appended to it at plan.uninstallerPath. On InstallOk the machine holds
// the installation; otherwise it is as before (but for undoFailures), and
// failure says what went wrong.
int runInstall(const InstallPlan& plan, const EntrySource& source,
               const std::string& uninstallerBytes, const InstallProgress& progress,
               InstallFailure& failure);

}  // namespace setup_install

#endif
