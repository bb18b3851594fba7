/*
 * Builds window queries tied to one run's process id, so that copies running side by side are not
 * mixed up, and waits on them through ui_driver. Several dialogs share a caption, so a child
 * control's id tells them apart.
 */
#include "uninstaller_windows.h"

namespace uninstaller_windows {

ui_driver::WindowQuery windowOf(const child_process::Child& run, int withControl,
                                const std::string& caption) {
  ui_driver::WindowQuery query;
  query.caption = caption;
  query.processId = run.id;
  query.withControl = withControl;
  return query;
}

ui_driver::WindowQuery messageBoxOf(const child_process::Child& run) {
  return windowOf(run, IDOK);
}

// A box with only OK has no IDNO child and does not match.
ui_driver::WindowQuery questionOf(const child_process::Child& run) {
  return windowOf(run, IDNO);
}

ui_driver::WindowQuery progressOf(const child_process::Child& run) {
  return windowOf(run, IDC_STATUS_LINE);
}

ui_driver::WindowQuery sharedFileQuestionOf(const child_process::Child& run) {
  return windowOf(run, IDC_ANSWER_YES_TO_ALL, kSharedFileCaption);
}

ui_driver::WindowQuery detailsOf(const child_process::Child& run) {
  return windowOf(run, IDC_DETAILS_TEXT, kDetailsCaption);
}

// Also false when the box has no button with that id. True means the click was posted; the box may
// still be open for a moment.
bool answerConfirmation(const child_process::Child& run, int answer, DWORD timeoutMs) {
  HWND box = ui_driver::waitForWindow(questionOf(run), timeoutMs);
  return box && ui_driver::pressButton(box, answer);
}

HWND waitForQuestionSaying(const child_process::Child& run, const std::string& words,
                           DWORD timeoutMs) {
  DWORD start = GetTickCount();
  do {
    // Searched anew each round, since an earlier question may still be closing when the awaited
    // one is due.
    HWND box = ui_driver::findWindow(questionOf(run));
    if (box && ui_driver::staticTexts(box).find(words) != std::string::npos) return box;
    Sleep(20);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

HWND waitForBackupQuestion(const child_process::Child& run, DWORD timeoutMs) {
  // Relies on the program's wording, case included.
  return waitForQuestionSaying(run, "backup copies", timeoutMs);
}

HWND waitForFinishedProgress(const child_process::Child& run, DWORD timeoutMs) {
  HWND dialog = ui_driver::waitForWindow(progressOf(run), timeoutMs);
  if (!dialog) return nullptr;
  DWORD start = GetTickCount();
  // If the dialog goes away meanwhile, GetDlgItem gives null, which counts as not enabled, and the
  // wait runs out. The clock started afresh above, so a timeoutMs of 5000 can take about 10
  // seconds in all.
  while (!IsWindowEnabled(GetDlgItem(dialog, IDC_CLOSE_BUTTON))) {
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(20);
  }
  return dialog;
}

}  // namespace uninstaller_windows
