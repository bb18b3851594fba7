// The Backups lines: whether a Yes to the backup question would put each
// copy back, and why, and what becomes of the copy.
#include "plan_steps.h"

#include "phases/backup_lines.h"
#include "phases/backups.h"

namespace uninstall_plan {

// Records two outcomes for each Backups line: what a Yes would copy back, with failures gathered
// in plan.failedFilesOnRestore, and what discarding the copy would give. Only the discard is noted
// in files, so later steps see the copies gone and the targets as they were. The shared step has
// to run first, because its removals decide what counts as a present target.
void planBackups(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan) {
  plan.backupsActedOn = backupsSectionActsAtAll(section);
  if (!plan.backupsActedOn) return;
  forEachBackup(section, [&files, &plan](const ByteBuffer& line, BackupEntry& entry) {
    BackupPlanItem item = {};
    item.line = lineText(line);
    item.backupPath = lineText(entry.backupPath);
    item.targetPath = lineText(entry.targetPath);

    TargetState target = {};
    target.versionResult = VersionMissing;
    // A target already marked removed keeps VersionMissing, even if it is still on disk now.
    if (!files.isRemoved(item.targetPath)) observeTarget(item.targetPath.c_str(), target);
    item.why = restoreReason(target, entry);
    item.restoreOnYes = shouldRestore(target, entry);
    if (item.restoreOnYes) {
      item.copyError = predictCopy(files, item.backupPath, item.targetPath);
      if (item.copyError != 0) plan.failedFilesOnRestore += item.backupPath + "\r\n";
    }

    PathLook backup = lookAt(files, item.backupPath);
    item.backupExists = backup.exists;
    item.discardError = predictFileDelete(item.backupPath, backup, false);
    if (item.discardError == 0) files.markRemoved(item.backupPath);
    plan.backups.push_back(item);
  });
}

}  // namespace uninstall_plan
