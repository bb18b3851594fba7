#include "install/install_journal.h"

#include "core/system_libraries.h"
#include "phases/shared_count.h"

#include <ole2.h>
#include <stdio.h>

namespace setup_install {

namespace {

DWORD makeSavedFolder(Journal& journal) {
  if (!journal.savedFolder.empty()) return 0;
  char temp[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp) return GetLastError() ? GetLastError() : ERROR_BUFFER_OVERFLOW;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    snprintf(name, sizeof name, "setup-%lu-%lu-%u", GetCurrentProcessId(), GetTickCount(), attempt);
    std::string folder = std::string(temp) + name;
    if (CreateDirectoryA(folder.c_str(), nullptr)) {
      journal.savedFolder = folder;
      return 0;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return GetLastError();
  }
  return ERROR_ALREADY_EXISTS;
}

bool undoReplacedFile(const JournalEntry& entry) {
  DWORD attributes = GetFileAttributesA(entry.path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(entry.path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return CopyFileA(entry.savedPath.c_str(), entry.path.c_str(), FALSE) != 0;
}

bool undoCreatedFile(const JournalEntry& entry) {
  DWORD attributes = GetFileAttributesA(entry.path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesA(entry.path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return DeleteFileA(entry.path.c_str()) != 0;
}

// Gives root\keyPath's value `name` the old type and data, or deletes it
// when there was none (a value already gone counts as deleted).
bool restoreValue(HKEY root, const std::string& keyPath, const std::string& name, bool hadValue,
                  DWORD type, const std::string& data) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  LONG status;
  if (hadValue) {
    status = RegSetValueExA(key, name.c_str(), 0, type,
                            reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size()));
  } else {
    status = RegDeleteValueA(key, name.c_str());
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool undoEntry(const JournalEntry& entry) {
  switch (entry.kind) {
    case UndoCreatedFolder:
      return RemoveDirectoryA(entry.path.c_str()) != 0;
    case UndoCreatedFile:
      return undoCreatedFile(entry);
    case UndoReplacedFile:
      return undoReplacedFile(entry);
    case UndoSharedCount:
      return restoreValue(HKEY_LOCAL_MACHINE, kSharedDllsKey, entry.valueName, entry.hadValue,
                          entry.valueType, entry.valueData);
    case UndoRegistration:
      callServerRegistration(entry.path, "DllUnregisterServer");
      return true;
    case UndoCreatedKey:
      return RegDeleteKeyA(entry.root, entry.path.c_str()) == ERROR_SUCCESS;
    case UndoCreatedValue:
    case UndoOverwrittenValue:
      return restoreValue(entry.root, entry.path, entry.valueName,
                          entry.kind == UndoOverwrittenValue, entry.valueType, entry.valueData);
  }
  return false;
}

}  // namespace

DWORD saveCopy(Journal& journal, const std::string& path, std::string& savedPath) {
  DWORD error = makeSavedFolder(journal);
  if (error) return error;
  char name[32];
  snprintf(name, sizeof name, "\\%lu", static_cast<unsigned long>(journal.savedCopies.size()));
  std::string copy = journal.savedFolder + name;
  if (!CopyFileA(path.c_str(), copy.c_str(), TRUE)) return GetLastError();
  journal.savedCopies.push_back(copy);
  savedPath = copy;
  return 0;
}

int undoJournal(Journal& journal) {
  int failed = 0;
  for (size_t i = journal.entries.size(); i-- > 0;)
    if (!undoEntry(journal.entries[i])) ++failed;
  journal.entries.clear();
  return failed;
}

void dropSavedCopies(Journal& journal) {
  for (const std::string& copy : journal.savedCopies) {
    SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(copy.c_str());
  }
  journal.savedCopies.clear();
  if (!journal.savedFolder.empty()) RemoveDirectoryA(journal.savedFolder.c_str());
  journal.savedFolder.clear();
}

DWORD callServerRegistration(const std::string& path, const char* exportName) {
  OleInitialize(nullptr);
  // No system message box for a file that is no library or lacks a part.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  // Its own dependencies come from its folder, not from the setup's.
  HMODULE library = loadLibraryAt(path.c_str());
  DWORD error = library ? 0 : GetLastError();
  SetErrorMode(oldMode);
  if (library) {
    typedef HRESULT(STDAPICALLTYPE * ServerRegistration)();
    ServerRegistration call =
        reinterpret_cast<ServerRegistration>(GetProcAddress(library, exportName));
    if (!call) {
      error = ERROR_PROC_NOT_FOUND;
    } else {
      HRESULT result = call();
      if (FAILED(result)) error = static_cast<DWORD>(result);
    }
    FreeLibrary(library);
  }
  OleUninitialize();
  return error;
}

}  // namespace setup_install
