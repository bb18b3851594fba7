/*
 * Fills an UninstallPlan by going through the run's steps in order. The record is read first and
 * split into sections; the header supplies the checks made before removal, and each section goes
 * to its own planning function. Those for files and folders share one PlannedFiles, so later steps
 * see what earlier ones take away. Failures gather in one FailureLists, from which the details
 * text is built at the end.
 */
#include "take_plan.h"

#include "core/failure_lists.h"
#include "phases/registry_removal.h"
#include "plan_steps.h"
#include "record/uninstall_record.h"
#include "run/platform_check.h"
#include "run/run_texts.h"
#include "ui/dialog_texts.h"

namespace uninstall_plan {

namespace {

// The run holds this mutex while it works; a second run stops at once.
bool mutexExists(const ByteBuffer& productName) {
  ByteBuffer name;
  buildMutexName(productName, name);
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.asText());
  // Read at once, because later calls such as CloseHandle may change the last error.
  DWORD error = GetLastError();
  if (mutex) {
    CloseHandle(mutex);
    return true;
  }
  // Access denied means that the mutex exists but this user may not open it, so another run is
  // active all the same.
  return error == ERROR_ACCESS_DENIED;
}

// The deferred delete is kept in this value's key; writing it takes an
// administrator on Windows. Opening the key for writing changes nothing.
bool pendingListWritable() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0,
                    KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

}  // namespace

int takeUninstallPlan(const char* uninstallerPath, UninstallPlan& plan) {
  // Clears whatever an earlier call left, so that after an early return only the path and the
  // result are set.
  plan = UninstallPlan();
  plan.uninstallerPath = uninstallerPath;
  ByteBuffer recordText;
  plan.recordResult = readUninstallRecord(uninstallerPath, recordText);
  if (plan.recordResult != RecordRead) return plan.recordResult;

  HeaderFields header;
  readHeaderLine(recordText, header);
  plan.productName = lineText(header.productName);
  plan.preUninstallMode = lineText(header.preUninstallMode);
  plan.preUninstallProgram = lineText(header.preUninstallProgram);
  plan.runsPreUninstallProgram =
      wantsPreUninstallProgram(header.preUninstallMode, header.preUninstallProgram);
  plan.anotherRunActive = mutexExists(header.productName);

  RecordSections sections;
  splitRecordSections(recordText, sections);
  const ByteBuffer& registrySection = sections.registrySection;

  plan.platformId = systemPlatformId();
  plan.probeRuns = registryProbeNeeded(plan.platformId, registrySection);
  // The probe is made only where the run would make it; any result but 1 counts as a stop.
  plan.probeStopsRun = plan.probeRuns && probeRegistryAccess(registrySection) != 1;
  plan.deferredDeleteAccepted = plan.platformId == VER_PLATFORM_WIN32_NT && pendingListWritable();

  FailureLists failures;
  // Starts empty and fills as steps are planned. Directories come after files because a folder
  // counts as empty only once its files are marked.
  PlannedFiles files;
  planSharedFiles(sections.sharedSection, files, plan);
  planBackups(sections.backupsSection, files, plan);
  planFiles(sections.filesSection, files, plan, failures);
  planDirectories(sections.directoriesSection, files, plan, failures);
  planRegistry(registrySection, plan, failures);

  plan.failedFiles = lineText(failures.files);
  plan.failedDirectories = lineText(failures.directories);
  plan.failedRegistryKeys = lineText(failures.registryKeys);
  ByteBuffer details;
  // Must follow all the planning calls, since each of the last three may add to the lists.
  buildDetailsText(failures.files, failures.directories, failures.registryKeys, details);
  plan.detailsText = lineText(details);
  return RecordRead;
}

}  // namespace uninstall_plan
