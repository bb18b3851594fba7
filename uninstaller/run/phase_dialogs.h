// The phases' questions, asked through the uninstaller's dialogs.
#ifndef UNINSTALLER_RUN_PHASE_DIALOGS_H
#define UNINSTALLER_RUN_PHASE_DIALOGS_H

#include "phases/phase_questions.h"

#include <windows.h>

// Where the questions come from: the module that holds the templates and
// the window that owns them (the progress dialog; null for none).
struct QuestionOwner {
  HINSTANCE instance;
  HWND window;
};

// The shared-file question is dialog IDD_SHARED_FILE, the backup question a
// Yes/No message box. The record points at owner, which must outlive it.
PhaseQuestions dialogQuestions(QuestionOwner& owner);

#endif
