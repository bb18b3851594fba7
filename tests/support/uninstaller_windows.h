// The windows of a running installed copy of the uninstaller, found the
// way a person would see them: by caption and by the control that tells
// one dialog from another (ids from the uninstaller's resource header).
#ifndef TESTS_SUPPORT_UNINSTALLER_WINDOWS_H
#define TESTS_SUPPORT_UNINSTALLER_WINDOWS_H

#include "child_process.h"
#include "ui/resource_ids.h"
#include "ui_driver.h"

#include <windows.h>

#include <string>

namespace uninstaller_windows {

// The caption of the uninstaller's messages, questions and progress dialog.
const char kCaption[] = "Veltra Uninstaller";
const char kSharedFileCaption[] = "Remove shared file";
const char kDetailsCaption[] = "Details";

// The progress dialog's marks beside its phases.
const int kPhaseMarkers[] = {IDC_MARKER_REGISTRY, IDC_MARKER_DIRECTORIES, IDC_MARKER_FILES,
                             IDC_MARKER_BACKUPS, IDC_MARKER_SHARED};

// A visible window of this run with the caption and a child of this id.
ui_driver::WindowQuery windowOf(const child_process::Child& run, int withControl,
                                const std::string& caption = kCaption);

// A message box of the run: with only OK (a message), or with No too (a
// question: the confirmation, the backup question).
ui_driver::WindowQuery messageBoxOf(const child_process::Child& run);
ui_driver::WindowQuery questionOf(const child_process::Child& run);
ui_driver::WindowQuery progressOf(const child_process::Child& run);
ui_driver::WindowQuery sharedFileQuestionOf(const child_process::Child& run);
ui_driver::WindowQuery detailsOf(const child_process::Child& run);

// Waits for the confirmation and presses `answer` (IDYES or IDNO) in it;
// false when none came within timeoutMs.
bool answerConfirmation(const child_process::Child& run, int answer, DWORD timeoutMs);

// The question of the run whose message holds `words`, or null once
// timeoutMs has passed.
HWND waitForQuestionSaying(const child_process::Child& run, const std::string& words,
                           DWORD timeoutMs);
// The backup question ("... backup copies ..."), or null.
HWND waitForBackupQuestion(const child_process::Child& run, DWORD timeoutMs);

// The progress dialog once its Close button is enabled (the final report is
// up), or null when it did not come or finish within timeoutMs each.
HWND waitForFinishedProgress(const child_process::Child& run, DWORD timeoutMs);

}  // namespace uninstaller_windows

#endif
