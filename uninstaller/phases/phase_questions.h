// What the phases ask the user. The phases open no window of their own:
// the run hands them these questions, answered through its dialogs, or, in
// a silent run, by unattendedQuestions.
#ifndef UNINSTALLER_PHASES_PHASE_QUESTIONS_H
#define UNINSTALLER_PHASES_PHASE_QUESTIONS_H

struct PhaseQuestions {
  // Whether to remove the shared file at path, which no program uses any
  // more: a SharedFileAnswer (phases/shared_count.h). Any other result (the
  // question could not be shown) removes the file, as "Yes" does.
  int (*askSharedFile)(void* context, const char* path);
  // True to restore the backup copies, false to discard them.
  bool (*askRestoreBackups)(void* context);
  void* context;  // handed to both
};

// The answers of a run without a user: "Yes to all" at the first unused
// shared file, and the backups discarded.
extern const PhaseQuestions unattendedQuestions;

#endif
