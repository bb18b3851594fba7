#include "install/install_engine.h"

#include "install/install_run.h"
#include "installed_copy.h"
#include "record_text.h"

namespace setup_install {

namespace {

bool runStep(InstallRun& run, const InstallStep& step) {
  switch (step.kind) {
    case StepCreateFolder:
      return createFolder(run, step.path);
    case StepWriteFile:
      return writeFileStep(run, step);
    case StepSharedFile:
      return sharedFileStep(run, step);
    case StepReplaceSystemFile:
      return replaceSystemFileStep(run, step);
    case StepCreateKey:
      return createKeyStep(run, step);
    case StepWriteValue:
      return writeValueStep(run, step);
    case StepUninstallEntry:
      return uninstallEntryStep(run, step);
  }
  return run.fail(ActionNone, ERROR_INVALID_PARAMETER, step.path);
}

// Another program holds the file open.
bool isInUse(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Undoes the journal's entries from `first` on, last first, and drops them.
void undoFrom(Journal& journal, size_t first) {
  Journal tail;
  tail.entries.assign(journal.entries.begin() + first, journal.entries.end());
  journal.entries.resize(first);
  undoJournal(tail);
}

// A step; a shared or system file in use is offered to try again, each try
// starting from where the step began.
bool runStepAsking(InstallRun& run, const InstallStep& step, const InstallProgress& progress) {
  for (;;) {
    const size_t mark = run.journal.entries.size();
    if (runStep(run, step)) return true;
    const bool asks = step.kind == StepSharedFile || step.kind == StepReplaceSystemFile;
    if (!asks || !progress.retryInUse || !isInUse(run.failure.error)) return false;
    undoFrom(run.journal, mark);
    if (!progress.retryInUse(progress.context, run.failure.subject)) return false;
  }
}

bool writeUninstaller(InstallRun& run, const std::string& uninstallerBytes) {
  const InstallPlan& plan = run.plan;
  std::string text = record_tool::buildRecordText(
      makeManifest(plan.productName, plan.preUninstallMode, plan.preUninstallProgram,
                   run.journal.record));
  std::string file =
      record_tool::makeInstalledCopy(uninstallerBytes, text, record_tool::randomMasks());
  bool created = false;
  return writeBytesFile(run, plan.uninstallerPath, file, ActionWriteUninstaller, created);
}

}  // namespace

int runInstall(const InstallPlan& plan, const EntrySource& source,
               const std::string& uninstallerBytes, const InstallProgress& progress,
               InstallFailure& failure) {
  InstallRun run(plan, source);
  const uint32_t total = static_cast<uint32_t>(plan.steps.size()) + 1;
  int result = InstallOk;
  for (uint32_t i = 0; i < total && result == InstallOk; ++i) {
    if (!progress.keepGoing(progress.context, i, total)) {
      result = InstallCancelled;
      break;
    }
    bool done = i + 1 < total ? runStepAsking(run, plan.steps[i], progress)
                              : writeUninstaller(run, uninstallerBytes);
    if (!done) {
      run.failure.stepIndex = static_cast<int>(i);
      result = InstallFailed;
    }
  }
  if (result == InstallOk) {
    progress.keepGoing(progress.context, total, total);
  } else {
    run.failure.undoFailures = undoJournal(run.journal);
  }
  dropSavedCopies(run.journal);
  failure = run.failure;
  return result;
}

}  // namespace setup_install
