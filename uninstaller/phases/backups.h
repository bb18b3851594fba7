// Backup restoration: after the user's answer, backed-up system files go
// back where the installed file is missing or unchanged, and every backup
// copy is then deleted.
#ifndef UNINSTALLER_PHASES_BACKUPS_H
#define UNINSTALLER_PHASES_BACKUPS_H

#include "core/byte_buffer.h"
#include "core/failure_lists.h"
#include "phases/backup_lines.h"
#include "phases/phase_questions.h"

#include <windows.h>
#include <stdint.h>

// Results of readFileVersion. On any failure high and low are untouched.
enum FileVersionResult {
  VersionRead = 1,
  VersionMissing = -1,      // no version information, or its size is unknown
  VersionNoMemory = -2,     // no block for the version information
  VersionUnreadable = -3,   // GetFileVersionInfoA failed
  VersionNoFixedInfo = -4,  // the block holds no fixed version information
};

int readFileVersion(const char* path, uint32_t* high, uint32_t* low);

// Looks at a backup's target: whether it opens for reading, its last-write
// time and its version.
void observeTarget(const char* path, TargetState& state);

// Asks questions.askRestoreBackups (only for a section longer than 2 bytes)
// whether to restore, then runs the restore pass on Yes and the discard
// pass otherwise.
void restoreBackups(const ByteBuffer& backupsSection, const PhaseQuestions& questions,
                    FailureLists& failures);

// The restore pass: each backup goes back when shouldRestore says so, then
// its copy is deleted. A copy that could not be put back is kept and listed
// in failures.files, since it may be the only copy of the original file.
void restoreBackupCopies(const ByteBuffer& backupsSection, FailureLists& failures);

// The discard pass: every backup copy is deleted, none restored.
void discardBackupCopies(const ByteBuffer& backupsSection);

#endif
