#include "run/run_uninstall.h"

#include "core/byte_buffer.h"
#include "core/failure_lists.h"
#include "core/system_libraries.h"
#include "core/uninstaller_texts.h"
#include "phases/backups.h"
#include "phases/file_removal.h"
#include "phases/own_folder.h"
#include "phases/registry_removal.h"
#include "phases/self_deletion.h"
#include "phases/shared_files.h"
#include "record/uninstall_record.h"
#include "run/message_pump.h"
#include "run/phase_dialogs.h"
#include "run/platform_check.h"
#include "run/progress_window.h"
#include "run/run_texts.h"
#include "ui/resource_ids.h"

#include <stdint.h>

namespace {

// What the run knows once the record is read; released on every way out.
struct RunValues {
  HINSTANCE instance;
  uint8_t silent;
  uint8_t noRemove;
  ByteBuffer ownPath;
  ByteBuffer recordText;
  HeaderFields header;
  RecordSections sections;
  ByteBuffer heldBackFolders;  // go at the next start, after the own file
  FailureLists failures;       // read by the final report and the details dialog
  ProgressDialogState dialogState;
  HWND progressWindow;         // null in a silent run
  QuestionOwner questionOwner;
};

void tellStop(const RunValues& run, const char* text, UINT flags, HWND owner) {
  if (!run.silent) MessageBoxA(owner, text, kUninstallerCaption, flags);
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
  int answer = MessageBoxA(nullptr, text.asText(), kUninstallerCaption, MB_YESNO | MB_ICONQUESTION);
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
  run.progressWindow = openProgressWindow(run.instance, status, run.dialogState);
  status.release();
}

void markPhase(const RunValues& run, int markerId) {
  if (!run.silent) showPhaseMarker(run.progressWindow, markerId);
}

// The removal phases in their fixed order. Each marker is shown even when
// its section is empty; a phase never stops the others.
void runPhases(RunValues& run) {
  run.questionOwner.instance = run.instance;
  run.questionOwner.window = run.progressWindow;
  PhaseQuestions questions = run.silent ? unattendedQuestions : dialogQuestions(run.questionOwner);
  markPhase(run, IDC_MARKER_SHARED);
  releaseSharedFiles(run.sections.sharedSection, questions);
  markPhase(run, IDC_MARKER_BACKUPS);
  restoreBackups(run.sections.backupsSection, questions, run.failures);
  markPhase(run, IDC_MARKER_FILES);
  removeFiles(run.sections.filesSection, run.failures);
  markPhase(run, IDC_MARKER_DIRECTORIES);
  // With /NOREMOVE the own file stays, and so does its folder: listed.
  removeDirectories(run.sections.directoriesSection, run.failures,
                    run.noRemove ? nullptr : run.ownPath.asText(), &run.heldBackFolders);
  markPhase(run, IDC_MARKER_REGISTRY);
  if (run.sections.registrySection.length != 0) {
    removeRegistryEntries(run.sections.registrySection, run.failures);
  }
}

int runSteps(RunValues& run) {
  RunSwitches switches = readSwitches(GetCommandLineA());
  run.silent = switches.silent;
  run.noRemove = switches.noRemove;
  readOwnPath(run.ownPath);
  if (!run.silent) loadWindowLibraries();

  if (!readRecord(run)) return 0;
  readHeaderLine(run.recordText, run.header);
  if (!takeSingleInstanceName(run.header.productName)) return 0;
  if (!confirm(run)) return 0;
  if (!preUninstallProgramAllows(run)) return 0;
  showProgress(run);

  splitRecordSections(run.recordText, run.sections);
  run.recordText.release();  // the sections hold all of it from here on
  // Only the NT family has rights to check; finding out now leaves nothing
  // half removed.
  const ByteBuffer& registrySection = run.sections.registrySection;
  if (registryProbeNeeded(systemPlatformId(), registrySection) &&
      probeRegistryAccess(registrySection) != 1) {
    tellStop(run, kNoPrivileges, MB_OK, run.progressWindow);
    return 0;
  }

  runPhases(run);
  if (!run.noRemove) {
    bool ownFileScheduled = scheduleSelfDeletion(run.ownPath.asText());
    scheduleHeldBackFolders(run.heldBackFolders, ownFileScheduled, run.failures);
  }

  if (run.silent) return 1;
  // A close request during the phases has ended the dialog already; the
  // uninstallation is complete, so end as a close of the report would.
  if (quitMessageTaken()) return 1;
  return showFinalReport(run.progressWindow, run.failures);
}

}  // namespace

int runUninstall(HINSTANCE instance) {
  RunValues run;
  run.instance = instance;
  run.silent = 0;
  run.noRemove = 0;
  run.dialogState.failures = &run.failures;
  run.dialogState.boldFont = nullptr;
  run.progressWindow = nullptr;
  run.questionOwner.instance = instance;
  run.questionOwner.window = nullptr;
  return runSteps(run);
}
