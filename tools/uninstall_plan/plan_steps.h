// The steps of a plan, one per phase of the run, in the run's order. Each
// reads its section as the phase does, asks the phase's own decision
// functions, and notes in `files` what it would remove, so that later steps
// see the machine as the run would leave it. The failure lists the run would
// fill are filled, in `failures`, through the phases' own list code.
#ifndef TOOLS_UNINSTALL_PLAN_PLAN_STEPS_H
#define TOOLS_UNINSTALL_PLAN_PLAN_STEPS_H

#include "core/byte_buffer.h"
#include "core/failure_lists.h"
#include "plan_model.h"
#include "planned_files.h"

namespace uninstall_plan {

// The plan follows a silent run: unused shared files are removed and backup
// copies discarded. What a Yes to the backup question would do instead is
// given per Backups line and in failedFilesOnRestore.
void planSharedFiles(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan);
void planBackups(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan);
void planFiles(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan,
               FailureLists& failures);
void planDirectories(const ByteBuffer& section, PlannedFiles& files, UninstallPlan& plan,
                     FailureLists& failures);
// Runs the registry walker's real pass against a registry that deletes
// nothing, and the privilege probe against the registry as it is.
void planRegistry(const ByteBuffer& section, UninstallPlan& plan, FailureLists& failures);

// The bytes of a buffer (a section line, a list) as a string.
inline std::string lineText(const ByteBuffer& line) {
  if (line.length == 0) return std::string();
  return std::string(reinterpret_cast<const char*>(line.data), line.length);
}

}  // namespace uninstall_plan

#endif
