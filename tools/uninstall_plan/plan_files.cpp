// The Files and Directories lines: what is there, and what the phase's
// delete or remove would end with once the earlier steps have run.
#include "plan_steps.h"

#include "phases/failure_lists.h"
#include "phases/file_removal.h"

namespace uninstall_plan {

namespace {

// How many leftovers of a folder the plan names.
const size_t kNamedLeftovers = 5;

}  // namespace

void planFiles(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan) {
  ByteBuffer line;
  int32_t cursor = 0;
  while (section.isValidIndex(cursor)) {
    section.readLine(&cursor, line, false);
    if (!namesAnItem(line)) continue;
    FilePlanItem item = {};
    item.line = lineText(line);
    PathLook now = lookAt(PlannedFiles(), item.line);
    item.exists = now.exists;
    item.isDirectory = now.isDirectory;
    item.readOnly = now.readOnly;
    item.goneByThen = now.exists && files.isRemoved(item.line);
    item.removeError = predictFileDelete(item.line, lookAt(files, item.line), true);
    item.outcome = removalOutcome(item.removeError);
    if (item.outcome == ItemRemoved) files.markRemoved(item.line);
    if (item.outcome == ItemNotRemoved) appendFailure(failedFiles, line);
    plan.files.push_back(item);
  }
}

void planDirectories(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan) {
  ByteBuffer line;
  int32_t cursor = 0;
  while (section.isValidIndex(cursor)) {
    section.readLine(&cursor, line, false);
    if (!namesAnItem(line)) continue;
    DirectoryPlanItem item = {};
    item.line = lineText(line);
    PathLook now = lookAt(PlannedFiles(), item.line);
    item.exists = now.exists;
    item.goneByThen = now.exists && files.isRemoved(item.line);
    PathLook then = lookAt(files, item.line);
    item.emptyByThen = then.exists && then.isDirectory &&
                       remainingEntries(files, item.line, kNamedLeftovers, item.leftovers) == 0;
    item.removeError = predictDirectoryRemove(item.line, then, item.emptyByThen);
    item.outcome = removalOutcome(item.removeError);
    if (item.outcome == ItemRemoved) files.markRemoved(item.line);
    if (item.outcome == ItemNotRemoved) appendFailure(failedDirectories, line);
    plan.directories.push_back(item);
  }
}

}  // namespace uninstall_plan
