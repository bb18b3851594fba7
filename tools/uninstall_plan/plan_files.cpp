// The Files and Directories lines: what is there, and what the phase's
// delete or remove would end with once the earlier steps have run.
#include "plan_steps.h"

#include "phases/failure_lists.h"
#include "phases/file_removal.h"
#include "phases/own_folder.h"

#include <limits>

namespace uninstall_plan {

namespace {

// How many leftovers of a folder the plan names.
const size_t kNamedLeftovers = 5;

std::string inFolder(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

// As the phase decides: a folder that is not empty only because of the
// uninstaller's own file and folders held back before it.
bool heldOnlyByOwnFile(const PlannedFiles& files, const std::string& folder, const std::string& ownPath,
                       const std::vector<std::string>& heldBack) {
  std::vector<std::string> names;
  if (remainingEntries(files, folder, std::numeric_limits<size_t>::max(), names) == 0) return false;
  for (const std::string& name : names) {
    std::string entry = inFolder(folder, name);
    bool goes = sameFile(entry.c_str(), ownPath.c_str());
    for (const std::string& held : heldBack) goes = goes || sameFile(entry.c_str(), held.c_str());
    if (!goes) return false;
  }
  return true;
}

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
  std::vector<std::string> heldBack;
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
    if (item.outcome == ItemNotRemoved && item.removeError == ERROR_DIR_NOT_EMPTY &&
        heldOnlyByOwnFile(files, item.line, plan.uninstallerPath, heldBack)) {
      heldBack.push_back(item.line);
      if (plan.deferredDeleteAccepted) item.outcome = ItemGoesAtNextStart;
    } else if (item.outcome == ItemNotRemoved) {
      appendFailure(failedDirectories, line);
    }
    if (item.outcome == ItemRemoved) files.markRemoved(item.line);
    plan.directories.push_back(item);
  }
  // Without the deferred delete of the uninstaller's file the held folders
  // are listed after the others, as the run lists them after its
  // self-deletion step.
  if (plan.deferredDeleteAccepted) return;
  for (const std::string& folder : heldBack) {
    ByteBuffer text;
    text.assignBytes(reinterpret_cast<const uint8_t*>(folder.data()), static_cast<uint32_t>(folder.size()));
    appendFailure(failedDirectories, text);
  }
}

}  // namespace uninstall_plan
