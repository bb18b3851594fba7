// The file steps: folders, files from package entries, shared files and
// replaced system files, each change journalled as it is made.
#include "install/install_access.h"
#include "install/install_run.h"
#include "phases/backup_lines.h"
#include "phases/backups.h"
#include "phases/shared_count.h"

#include <algorithm>

namespace setup_install {

namespace {

struct FileSink {
  HANDLE file;
  DWORD error;
};

int writeToFile(void* context, const void* bytes, uint32_t count) {
  FileSink* sink = static_cast<FileSink*>(context);
  DWORD written = 0;
  if (!installAccess.writeFile(sink->file, bytes, count, &written, nullptr)) {
    sink->error = GetLastError();
    return 0;
  }
  if (written != count) {
    sink->error = ERROR_DISK_FULL;
    return 0;
  }
  return 1;
}

void journalFile(InstallRun& run, int kind, const std::string& path, const std::string& saved) {
  JournalEntry entry;
  entry.kind = kind;
  entry.path = path;
  entry.savedPath = saved;
  run.journal.entries.push_back(entry);
}

// Windows refuses to overwrite a read-only file; Wine, run by root, does
// not, since it keeps the attribute as a missing write permission.
bool isReadOnly(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A new file at path, or, when mayReplace is set, the existing one emptied
// after a copy of it was saved for the undo. `created` tells which.
HANDLE openForWriting(InstallRun& run, const std::string& path, bool mayReplace, int action,
                      bool& created) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    created = true;
    journalFile(run, UndoCreatedFile, path, std::string());
    return file;
  }
  DWORD error = GetLastError();
  if (!mayReplace || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) {
    run.fail(action, error, path);
    return INVALID_HANDLE_VALUE;
  }
  if (isReadOnly(path)) {
    run.fail(action, ERROR_ACCESS_DENIED, path);
    return INVALID_HANDLE_VALUE;
  }
  std::string saved;
  error = saveCopy(run.journal, path, saved);
  if (error) {
    run.fail(ActionBackUpFile, error, path);
    return INVALID_HANDLE_VALUE;
  }
  journalFile(run, UndoReplacedFile, path, saved);
  created = false;
  file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) run.fail(action, GetLastError(), path);
  return file;
}

// Ends a written file: its last-write time, the close, its attributes.
bool finishFile(InstallRun& run, HANDLE file, const InstallStep& step, const std::string& path) {
  if (step.lastWriteTime) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(step.lastWriteTime);
    time.dwHighDateTime = static_cast<DWORD>(step.lastWriteTime >> 32);
    SetFileTime(file, nullptr, nullptr, &time);
  }
  if (!CloseHandle(file)) return run.fail(ActionWriteFile, GetLastError(), path);
  // A new file carries the archive bit already; only other bits cost a call.
  const DWORD extra = FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE;
  if ((step.attributes & ~extra) != 0 && !SetFileAttributesA(path.c_str(), step.attributes))
    return run.fail(ActionWriteFile, GetLastError(), path);
  return true;
}

// The step's entry written into the open file at path, which is closed.
bool writeInto(InstallRun& run, HANDLE file, const InstallStep& step, const std::string& path) {
  FileSink sink = {file, 0};
  int extracted = run.source.extract(run.source.context, step.entry, writeToFile, &sink);
  if (extracted != 1) {
    CloseHandle(file);
    if (sink.error) return run.fail(ActionWriteFile, sink.error, path);
    return run.fail(ActionReadEntry, 0, path);
  }
  return finishFile(run, file, step, path);
}

// The step's entry written to path.
bool writeEntry(InstallRun& run, const InstallStep& step, const std::string& path,
                bool mayReplace, bool& created) {
  HANDLE file = openForWriting(run, path, mayReplace, ActionWriteFile, created);
  if (file == INVALID_HANDLE_VALUE) return false;
  return writeInto(run, file, step, path);
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The part of path before its last backslash, or empty at a drive or share root.
std::string parentFolder(const std::string& path) {
  size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos || cut < 3) return std::string();
  std::string parent = path.substr(0, cut);
  if (parent.size() > 1 && parent[0] == '\\' && parent[1] == '\\' &&
      std::count(parent.begin(), parent.end(), '\\') < 4)
    return std::string();
  return parent;
}

// A file's version, 0.0.0.0 when it has none.
void versionOf(const std::string& path, uint32_t& high, uint32_t& low) {
  high = low = 0;
  readFileVersion(path.c_str(), &high, &low);
}

}  // namespace

bool createFolder(InstallRun& run, const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    return run.fail(ActionCreateFolder, ERROR_FILE_EXISTS, path);
  }
  std::string parent = parentFolder(path);
  if (!parent.empty() && !createFolder(run, parent)) return false;
  if (!CreateDirectoryA(path.c_str(), nullptr))
    return run.fail(ActionCreateFolder, GetLastError(), path);
  journalFile(run, UndoCreatedFolder, path, std::string());
  run.journal.record.folders.push_back(path);
  return true;
}

bool writeFileStep(InstallRun& run, const InstallStep& step) {
  bool created = false;
  if (!writeEntry(run, step, step.path, true, created)) return false;
  if (created) run.journal.record.files.push_back(step.path);
  return true;
}

bool writeBytesFile(InstallRun& run, const std::string& path, const std::string& bytes,
                    int action, bool& created) {
  HANDLE file = openForWriting(run, path, true, action, created);
  if (file == INVALID_HANDLE_VALUE) return false;
  FileSink sink = {file, 0};
  int written = writeToFile(&sink, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!CloseHandle(file) && written == 1) sink.error = GetLastError(), written = 0;
  if (written != 1) return run.fail(action, sink.error, path);
  return true;
}

namespace {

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
  if (!MoveFileExA(fresh.c_str(), step.path.c_str(), MOVEFILE_REPLACE_EXISTING))
    return run.fail(ActionReplaceFile, GetLastError(), step.path);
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
