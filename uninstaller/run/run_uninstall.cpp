#include "run/run_uninstall.h"

#include "core/byte_buffer.h"
#include "phases/backups.h"
#include "phases/file_removal.h"
#include "phases/own_folder.h"
#include "phases/registry_removal.h"
#include "phases/self_deletion.h"
#include "phases/shared_files.h"
#include "record/uninstall_record.h"
#include "run/message_pump.h"
#include "run/platform_check.h"
#include "run/progress_window.h"
#include "run/run_messages.h"
#include "run/run_texts.h"
#include "ui/resource_ids.h"

#include <stdint.h>

const char* uninstallerCaption = nullptr;

namespace {

// What the run knows once the record is read; released on every way out.
struct RunValues {
  HINSTANCE instance;
  uint8_t silent;
  uint8_t noRemove;
  ByteBuffer ownPath;
  ByteBuffer recordText;  // after the split: the Registry section
  HeaderFields header;
  RecordSections sections;
  ByteBuffer heldBackFolders;  // go at the next start, after the own file
};

void tellStop(const RunValues& run, const char* text, UINT flags, HWND owner) {
  if (!run.silent) MessageBoxA(owner, text, uninstallerCaption, flags);
}

void readOwnPath(ByteBuffer& ownPath) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length >= sizeof path) length = 0;  // cut short: no usable path
  ownPath.assignBytes(reinterpret_cast<const uint8_t*>(path), length);
}

// False, after telling the user unless silent, when the record cannot be used.
bool readRecord(RunValues& run) {
  int result = readUninstallRecord(run.ownPath.asText(), run.recordText);
  if (result == RecordRead) return true;
  const char* text = kRecordCorrupt;
  if (result == RecordCannotOpen) text = kCannotReadRecord;
  if (result == RecordNoMemory) text = kOutOfMemory;
  tellStop(run, text, MB_ICONERROR, nullptr);
  return false;
}

// False when another run for the same product holds the name. The handle is
// left open on purpose: the name stays taken until the process ends.
bool takeSingleInstanceName(const ByteBuffer& productName) {
  ByteBuffer name;
  buildMutexName(productName, name);
  CreateMutexA(nullptr, TRUE, name.asText());
  DWORD error = GetLastError();
  name.release();
  return error != ERROR_ALREADY_EXISTS;
}

// False when the user answered No. Any other answer, a failed box included,
// goes on.
bool confirm(const RunValues& run) {
  if (run.silent) return true;
  ByteBuffer text;
  buildConfirmation(run.header.productName, text);
  int answer = MessageBoxA(nullptr, text.asText(), uninstallerCaption, MB_YESNO | MB_ICONQUESTION);
  text.release();
  return answer != IDNO;
}

// False when the pre-uninstall program vetoed the uninstallation. A program
// that cannot be started lets it go on.
bool preUninstallProgramAllows(RunValues& run) {
  if (!wantsPreUninstallProgram(run.header.preUninstallMode, run.header.preUninstallProgram)) {
    return true;
  }
  return runProgramAndWait(run.header.preUninstallProgram.asText()) != 0;
}

void showProgress(RunValues& run) {
  if (run.silent) return;
  ByteBuffer status;
  buildStatusLine(run.header.productName, status);
  openProgressWindow(run.instance, status);
  status.release();
}

void markPhase(const RunValues& run, int markerId) {
  if (!run.silent) showPhaseMarker(markerId);
}

// The removal phases in their fixed order. Each marker is shown even when
// its section is empty; a phase never stops the others.
void runPhases(RunValues& run) {
  markPhase(run, IDC_MARKER_SHARED);
  releaseSharedFiles(run.sections.sharedSection, run.silent != 0, progressWindow, run.instance);
  markPhase(run, IDC_MARKER_BACKUPS);
  restoreBackups(run.sections.backupsSection, run.silent != 0, progressWindow);
  markPhase(run, IDC_MARKER_FILES);
  removeFiles(run.sections.filesSection);
  markPhase(run, IDC_MARKER_DIRECTORIES);
  // With /NOREMOVE the own file stays, and so does its folder: listed.
  removeDirectories(run.sections.directoriesSection, run.noRemove ? nullptr : run.ownPath.asText(),
                    &run.heldBackFolders);
  markPhase(run, IDC_MARKER_REGISTRY);
  if (run.recordText.length != 0) removeRegistryEntries(run.recordText);
}

int runSteps(RunValues& run) {
  RunSwitches switches = readSwitches(GetCommandLineA());
  run.silent = switches.silent;
  run.noRemove = switches.noRemove;
  readOwnPath(run.ownPath);

  if (!readRecord(run)) return 0;
  readHeaderLine(run.recordText, run.header);
  if (!takeSingleInstanceName(run.header.productName)) return 0;
  if (!confirm(run)) return 0;
  if (!preUninstallProgramAllows(run)) return 0;
  showProgress(run);

  splitRecordSections(run.recordText, run.sections);
  // run.recordText is the Registry section from here on. Only the NT family
  // has rights to check; finding out now leaves nothing half removed.
  if (registryProbeNeeded(platformIdQuery(), run.recordText) &&
      probeRegistryAccess(run.recordText) != 1) {
    tellStop(run, kNoPrivileges, MB_OK, progressWindow);
    return 0;
  }

  runPhases(run);
  if (!run.noRemove) {
    bool ownFileScheduled = scheduleSelfDeletion(run.ownPath.asText());
    scheduleHeldBackFolders(run.heldBackFolders, ownFileScheduled);
  }

  if (run.silent) return 1;
  // A close request during the phases has ended the dialog already; the
  // uninstallation is complete, so end as a close of the report would.
  if (quitMessageTaken()) return 1;
  return showFinalReport();
}

}  // namespace

int runUninstall(HINSTANCE instance) {
  uninstallerCaption = kUninstallerCaption;
  RunValues run;
  run.instance = instance;
  run.silent = 0;
  run.noRemove = 0;
  return runSteps(run);
}
