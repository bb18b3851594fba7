#include "phases/backups.h"

#include "core/failure_batch.h"

int readFileVersion(const char* path, uint32_t* high, uint32_t* low) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return VersionMissing;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
  if (!block) return VersionNoMemory;

  int result = VersionRead;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  if (!GetFileVersionInfoA(path, 0, size, block)) {
    result = VersionUnreadable;
  } else if (!VerQueryValueA(block, "\\", reinterpret_cast<void**>(&fixed), &fixedSize) ||
             !fixed || fixedSize < sizeof(VS_FIXEDFILEINFO)) {
    result = VersionNoFixedInfo;
  } else {
    *high = fixed->dwFileVersionMS;
    *low = fixed->dwFileVersionLS;
  }
  GlobalFree(block);
  return result;
}

void observeTarget(const char* path, TargetState& state) {
  state = TargetState{};
  state.versionResult = VersionMissing;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILETIME written = {};
  GetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
  state.opened = true;
  state.writeTimeHigh = written.dwHighDateTime;
  state.writeTimeLow = written.dwLowDateTime;
  state.versionResult = readFileVersion(path, &state.versionHigh, &state.versionLow);
}

void restoreBackupCopies(const ByteBuffer& backupsSection, FailureLists& failureLists) {
  FailureBatch failures(failureLists.files);
  forEachBackup(backupsSection, [&failures](const ByteBuffer&, BackupEntry& entry) {
    const char* backup = entry.backupPath.asText();
    const char* target = entry.targetPath.asText();
    TargetState state;
    observeTarget(target, state);
    if (shouldRestore(state, entry) && !CopyFileA(backup, target, FALSE)) {
      failures.add(entry.backupPath);
      return;
    }
    DeleteFileA(backup);
  });
}

void discardBackupCopies(const ByteBuffer& backupsSection) {
  forEachBackup(backupsSection, [](const ByteBuffer&, BackupEntry& entry) { DeleteFileA(entry.backupPath.asText()); });
}

void restoreBackups(const ByteBuffer& backupsSection, const PhaseQuestions& questions,
                    FailureLists& failures) {
  if (!backupsSectionActsAtAll(backupsSection)) return;
  if (questions.askRestoreBackups(questions.context)) {
    restoreBackupCopies(backupsSection, failures);
  } else {
    discardBackupCopies(backupsSection);
  }
}
