// Every text the uninstaller shows, in one place: the message boxes, the
// progress dialog's lines, the questions and the details dialog's headings.
// The dialog templates keep their own fixed texts (uninstaller.rc).
#ifndef UNINSTALLER_CORE_UNINSTALLER_TEXTS_H
#define UNINSTALLER_CORE_UNINSTALLER_TEXTS_H

// Caption of every message box, and the progress dialog's title.
const char kUninstallerCaption[] = "Veltra Uninstaller";

// Failures that stop the run.
const char kCannotReadRecord[] = "Couldn't read uninstallation information. Aborting.";
const char kOutOfMemory[] = "Out of memory. Aborting.";
const char kRecordCorrupt[] = "Uninstallation information corrupt. Aborting.";
const char kNoPrivileges[] =
    "You don't have required privileges to uninstall this software. Please have your "
    "system administrator (or other user with higher privileges) uninstall this software.";

// "This will remove " + product name + " from your system, do you want to continue?"
const char kConfirmStart[] = "This will remove ";
const char kConfirmEnd[] = " from your system, do you want to continue?";

// "Removing " + product name + " from your system..."
const char kStatusStart[] = "Removing ";
const char kStatusEnd[] = " from your system...";

const char kReportComplete[] = "Uninstallation complete.";
// Follows the first sentence after a line feed when a failure list is not empty.
const char kReportSomeFailed[] = "Some elements couldn't be removed.";

// "Shared file " + path + " doesn't seem to be used by any programs. ..."
const char kSharedQuestionStart[] = "Shared file ";
const char kSharedQuestionEnd[] =
    " doesn't seem to be used by any programs. Do you want to remove this file?";

const char kBackupsQuestion[] =
    "Veltra Installer has taken backup copies of DLL, VxD, drv and other system files during "
    "installation. Do you want to restore these backups? (This is recommended if the program "
    "has caused malicious functionality.)";

// The headings of the details dialog's three groups.
const char kDetailsFilesHeading[] = "Couldn't delete following files:\r\n";
const char kDetailsDirectoriesHeading[] = "Couldn't remove following directories:\r\n";
const char kDetailsRegistryKeysHeading[] = "Couldn't delete following registry keys:\r\n";

#endif
