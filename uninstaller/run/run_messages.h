// Every text the run shows or builds, in one place.
#ifndef UNINSTALLER_RUN_RUN_MESSAGES_H
#define UNINSTALLER_RUN_RUN_MESSAGES_H

// Caption of every message box of the run, and the progress dialog's title.
const char kUninstallerCaption[] = "Veltra Uninstaller";

const char kSilentSwitch[] = "/SILENT";
const char kNoRemoveSwitch[] = "/NOREMOVE";

const char kCannotReadRecord[] = "Couldn't read uninstallation information. Aborting.";
const char kOutOfMemory[] = "Out of memory. Aborting.";
const char kRecordCorrupt[] = "Uninstallation information corrupt. Aborting.";
const char kNoPrivileges[] =
    "You don't have required privileges to uninstall this software. Please have your "
    "system administrator (or other user with higher privileges) uninstall this software.";

// "vuin_" + product name + "_mutex"
const char kMutexPrefix[] = "vuin_";
const char kMutexSuffix[] = "_mutex";

// "This will remove " + product name + " from your system, do you want to continue?"
const char kConfirmStart[] = "This will remove ";
const char kConfirmEnd[] = " from your system, do you want to continue?";

// "Removing " + product name + " from your system..."
const char kStatusStart[] = "Removing ";
const char kStatusEnd[] = " from your system...";

// Pre-uninstall modes under which no program runs.
const char kModeNoProgram1[] = "101";
const char kModeNoProgram2[] = "100";

const char kReportComplete[] = "Uninstallation complete.";
// Follows the first sentence after a line feed when a failure list is not empty.
const char kReportSomeFailed[] = "Some elements couldn't be removed.";

#endif
