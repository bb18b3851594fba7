// The steps for shared files and replaced system files, outside the
// mod's own folder: use counts raised, versions compared, old files kept.
#include "install/file_writing.h"

#include "install/install_access.h"
#include "phases/backup_lines.h"
#include "phases/backups.h"
#include "phases/shared_count.h"

namespace setup_install {

namespace {

// A file's version, 0.0.0.0 when it has none.
void versionOf(const std::string& path, uint32_t& high, uint32_t& low) {
  high = low = 0;
  readFileVersion(path.c_str(), &high, &low);
}

// The count value of a shared file, as it was, for the undo.
struct OldCount {
  LONG status;  // of the query: ERROR_FILE_NOT_FOUND when there is no value
  DWORD type;
  std::string data;
};

void readOldCount(HKEY key, const std::string& path, OldCount& old) {
  BYTE data[64];
  DWORD size = sizeof data;
  old.type = REG_NONE;
  old.status = RegQueryValueExA(key, path.c_str(), nullptr, &old.type, data, &size);
  if (old.status == ERROR_SUCCESS) old.data.assign(reinterpret_cast<char*>(data), size);
}

// Raises the count by one; a file that is there without a count counts as
// used once already. A value that holds no count is left alone, as the
// uninstaller leaves it.
bool raiseUseCount(InstallRun& run, const std::string& path, bool fileWasThere) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  LONG status = installAccess.createKey(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, nullptr, 0,
                                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                                        &disposition);
  if (status != ERROR_SUCCESS) return run.fail(ActionUseCount, status, path);
  if (disposition == REG_CREATED_NEW_KEY) {
    JournalEntry entry;
    entry.kind = UndoCreatedKey;
    entry.root = HKEY_LOCAL_MACHINE;
    entry.path = kSharedDllsKey;
    run.journal.entries.push_back(entry);
  }
  OldCount old;
  readOldCount(key, path, old);
  uint32_t count = 0;
  int reading = CountUnreadable;
  if (old.status == ERROR_SUCCESS)
    reading = readCountData(old.type, reinterpret_cast<const uint8_t*>(old.data.data()),
                            static_cast<uint32_t>(old.data.size()), &count);
  else if (old.status == ERROR_FILE_NOT_FOUND)
    reading = CountMissing;
  if (reading == CountMissing) count = fileWasThere ? 1 : 0;
  if (reading != CountUnreadable) {
    DWORD value = count + 1;
    status = installAccess.setValue(key, path.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (status == ERROR_SUCCESS) {
      JournalEntry entry;
      entry.kind = UndoSharedCount;
      entry.valueName = path;
      entry.hadValue = old.status == ERROR_SUCCESS;
      entry.valueType = old.type;
      entry.valueData = old.data;
      run.journal.entries.push_back(entry);
    }
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return run.fail(ActionUseCount, status, path);
  return true;
}

// Puts the entry in place of an existing shared file when it is newer by
// file version; otherwise the file stays as it is.
bool updateSharedFile(InstallRun& run, const InstallStep& step) {
  const std::string fresh = step.path + ".setup-new";
  bool created = false;
  if (!writeEntry(run, step, fresh, false, created)) return false;
  uint32_t oldHigh, oldLow, newHigh, newLow;
  versionOf(step.path, oldHigh, oldLow);
  versionOf(fresh, newHigh, newLow);
  if (compareVersions(oldHigh, oldLow, newHigh, newLow) <= 0) {
    DeleteFileA(fresh.c_str());
    return true;
  }
  std::string saved;
  DWORD error = saveCopy(run.journal, step.path, saved);
  if (error) return run.fail(ActionBackUpFile, error, step.path);
  journalFile(run, UndoReplacedFile, step.path, saved);
  // A copy, not MoveFileEx, which the 9x family does not have.
  if (isReadOnly(step.path)) return run.fail(ActionReplaceFile, ERROR_ACCESS_DENIED, step.path);
  if (!CopyFileA(fresh.c_str(), step.path.c_str(), FALSE))
    return run.fail(ActionReplaceFile, GetLastError(), step.path);
  DeleteFileA(fresh.c_str());
  return true;
}

}  // namespace

bool sharedFileStep(InstallRun& run, const InstallStep& step) {
  bool wasThere = exists(step.path);
  bool created = false;
  if (wasThere ? !updateSharedFile(run, step) : !writeEntry(run, step, step.path, false, created))
    return false;
  if (!raiseUseCount(run, step.path, wasThere)) return false;
  if (step.registerServer) {
    DWORD error = callServerRegistration(step.path, "DllRegisterServer");
    if (error) return run.fail(ActionRegisterLibrary, error, step.path);
    journalFile(run, UndoRegistration, step.path, std::string());
  }
  run.journal.record.shared.push_back(step.path);
  return true;
}

bool replaceSystemFileStep(InstallRun& run, const InstallStep& step) {
  if (!exists(step.path)) return writeFileStep(run, step);
  if (isReadOnly(step.path)) return run.fail(ActionWriteFile, ERROR_ACCESS_DENIED, step.path);
  if (exists(step.backupPath)) {
    // A backup from an earlier install of the mod holds the system's own
    // file; it stays, and the file there now is saved for the undo only.
    std::string saved;
    DWORD error = saveCopy(run.journal, step.path, saved);
    if (error) return run.fail(ActionBackUpFile, error, step.path);
    journalFile(run, UndoReplacedFile, step.path, saved);
  } else {
    if (!CopyFileA(step.path.c_str(), step.backupPath.c_str(), TRUE))
      return run.fail(ActionBackUpFile, GetLastError(), step.path);
    journalFile(run, UndoCreatedFile, step.backupPath, std::string());
    // The backup copy is the undo's saved copy too.
    journalFile(run, UndoReplacedFile, step.path, step.backupPath);
  }
  HANDLE file = CreateFileA(step.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return run.fail(ActionWriteFile, GetLastError(), step.path);
  if (!writeInto(run, file, step, step.path)) return false;

  BackupRecord backup;
  backup.backupPath = step.backupPath;
  backup.targetPath = step.path;
  versionOf(step.path, backup.versionHigh, backup.versionLow);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(step.path.c_str(), GetFileExInfoStandard, &data))
    return run.fail(ActionWriteFile, GetLastError(), step.path);
  backup.writeTimeHigh = data.ftLastWriteTime.dwHighDateTime;
  backup.writeTimeLow = data.ftLastWriteTime.dwLowDateTime;
  run.journal.record.backups.push_back(backup);
  return true;
}

}  // namespace setup_install
