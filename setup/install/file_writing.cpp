// Writing files and making folders, each change journalled as it is made.
#include "install/file_writing.h"

#include "install/install_access.h"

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

}  // namespace

void journalFile(InstallRun& run, int kind, const std::string& path, const std::string& saved) {
  JournalEntry entry;
  entry.kind = kind;
  entry.path = path;
  entry.savedPath = saved;
  run.journal.entries.push_back(entry);
}

bool isReadOnly(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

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

bool writeEntry(InstallRun& run, const InstallStep& step, const std::string& path,
                bool mayReplace, bool& created) {
  HANDLE file = openForWriting(run, path, mayReplace, ActionWriteFile, created);
  if (file == INVALID_HANDLE_VALUE) return false;
  return writeInto(run, file, step, path);
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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
  bool written = writeToFile(&sink, bytes.data(), static_cast<uint32_t>(bytes.size())) == 1;
  if (!CloseHandle(file) && written) {
    sink.error = GetLastError();
    written = false;
  }
  if (!written) return run.fail(action, sink.error, path);
  return true;
}

}  // namespace setup_install
