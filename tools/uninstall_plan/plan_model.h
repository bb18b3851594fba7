// What an uninstall run would do on this machine, item by item, as the plan
// finds it without changing anything. The verdicts come from the phases' own
// decision functions applied to what was observed; this file only holds them.
#ifndef TOOLS_UNINSTALL_PLAN_PLAN_MODEL_H
#define TOOLS_UNINSTALL_PLAN_PLAN_MODEL_H

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace uninstall_plan {

// One Shared line.
struct SharedPlanItem {
  std::string path;
  int countReading;     // CountRead, CountMissing or CountUnreadable
  uint32_t useCount;    // as the phase reads it; 0 when missing
  int fate;             // decideSharedFile with no answer given yet
  int silentFate;       // the same with "Yes to all", as in a silent run
  bool fileExists;
  DWORD deleteError;    // what deleting the file would give (0: it goes)
};

struct BackupPlanItem {
  std::string line;
  std::string backupPath;
  std::string targetPath;
  bool backupExists;
  bool restoreOnYes;
  int why;              // restoreReason's result
  DWORD copyError;      // restore decided: what the copy back would give
  DWORD discardError;   // what deleting the backup copy would give
};

struct FilePlanItem {
  std::string line;
  bool exists;          // now, before the run
  bool goneByThen;      // an earlier step of the run removes it first
  bool isDirectory;
  bool readOnly;
  DWORD removeError;    // what the phase's delete would give (0: it goes)
  int outcome;          // removalOutcome(removeError)
};

struct DirectoryPlanItem {
  std::string line;
  bool exists;
  bool goneByThen;
  bool emptyByThen;
  std::vector<std::string> leftovers;  // entries still there, first few
  DWORD removeError;
  int outcome;
};

enum KeyVerdict {
  KeyDeleted = 1,
  KeyKeptByFlag = 2,
  KeyKeptBySubkeys = 3,  // it still has a subkey the record does not list
  KeyDeleteFails = 4,    // no subkey left, but the delete is refused
  KeyMissing = 5,
  KeyDenied = 6,         // refused the access the walk needs
  KeyNotReached = 7,     // a key above it is missing or denied
};

enum ValueVerdict {
  ValueDeleted = 1,
  ValueKeptByFlag = 2,
  ValueMissing = 3,      // marked, but not there to delete
  ValueNotReached = 4,
  ValueGoesWithKey = 5,  // kept by its flag, but its key is deleted
};

struct RegistryPlanItem {
  bool isValue;
  int depth;             // 0 for a root's own values
  std::string keyPath;   // full path of the key (of the value's key)
  std::string valueName; // values only; empty is the default value
  uint32_t flag;
  bool exists;
  bool readOnlyOpen;     // keys: opened with the read-only mask
  int verdict;           // KeyVerdict or ValueVerdict
  std::string subkey;    // KeyKeptBySubkeys: the subkey that keeps it
};

struct UninstallPlan {
  std::string uninstallerPath;
  int recordResult;      // readUninstallRecord's result
  std::string productName;
  std::string preUninstallMode;
  std::string preUninstallProgram;
  bool runsPreUninstallProgram;
  bool anotherRunActive; // the product's mutex exists now

  bool sharedKeyOpens;   // SharedDLLs opens for reading and writing
  LONG sharedKeyError;   // why it does not
  std::vector<SharedPlanItem> shared;
  bool backupsActedOn;   // the Backups section is longer than 2 bytes
  std::vector<BackupPlanItem> backups;
  std::vector<FilePlanItem> files;
  std::vector<DirectoryPlanItem> directories;

  bool registryEmpty;
  bool registryMalformed;
  std::string registryProblem;
  std::vector<RegistryPlanItem> registry;

  DWORD platformId;
  bool probeRuns;
  bool probeStopsRun;

  // Self-deletion: whether the system's deferred delete would be taken
  // (an NT-family system that lets this user write its pending list);
  // otherwise the entry goes into wininit.ini.
  bool deferredDeleteAccepted;

  // The failure lists a silent run would end with, and what a Yes to the
  // backup question would add to failedFiles.
  std::string failedFiles;
  std::string failedDirectories;
  std::string failedRegistryKeys;
  std::string failedFilesOnRestore;
  std::string detailsText;  // the details dialog's text for the lists
};

// True when a run now would stop before its first phase: another run for the
// product holds its mutex, or the registry privilege check fails.
inline bool stopsBeforeRemoval(const UninstallPlan& plan) {
  return plan.anotherRunActive || plan.probeStopsRun;
}

}  // namespace uninstall_plan

#endif
