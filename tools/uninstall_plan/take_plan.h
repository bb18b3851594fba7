// Takes the plan of an installed uninstaller on this machine: reads and
// checks its record with the uninstaller's own reader, then goes through the
// run's steps in order without changing anything.
#ifndef TOOLS_UNINSTALL_PLAN_TAKE_PLAN_H
#define TOOLS_UNINSTALL_PLAN_TAKE_PLAN_H

#include "plan_model.h"

namespace uninstall_plan {

// readUninstallRecord's result: RecordRead when the plan was taken; on any
// other result only uninstallerPath and recordResult are set.
int takeUninstallPlan(const char* uninstallerPath, UninstallPlan& plan);

}  // namespace uninstall_plan

#endif
