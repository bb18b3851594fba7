#include "phases/shared_files.h"

#include "core/system_libraries.h"
#include "phases/read_only.h"

#include <ole2.h>

namespace {

// Larger than any count the phase can read, as a number or as decimal text.
const DWORD kCountDataSize = 64;

void writeCount(HKEY key, const char* path, uint32_t count) {
  DWORD value = count;
  RegSetValueExA(key, path, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void removeSharedFile(HKEY key, const char* path) {
  RegDeleteValueA(key, path);
  clearReadOnly(path);
  unregisterLibrary(path);
  DeleteFileA(path);
}

}  // namespace

int readSharedCount(HKEY key, const char* path, uint32_t* count) {
  BYTE data[kCountDataSize];
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  LONG status = RegQueryValueExA(key, path, nullptr, &type, data, &size);
  if (status == ERROR_FILE_NOT_FOUND) return CountMissing;
  if (status != ERROR_SUCCESS || size > sizeof data) return CountUnreadable;
  return readCountData(type, data, size, count);
}

void unregisterLibrary(const char* path) {
  OleInitialize(nullptr);
  // No system message box for a file that is no library or lacks a part.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  // Its own dependencies come from its folder, not from the uninstaller's.
  HMODULE library = loadLibraryAt(path);
  SetErrorMode(0);
  if (library) {
    typedef HRESULT(STDAPICALLTYPE * UnregisterServer)();
    UnregisterServer unregister =
        reinterpret_cast<UnregisterServer>(GetProcAddress(library, "DllUnregisterServer"));
    if (unregister) unregister();
    FreeLibrary(library);
  }
  OleUninitialize();
}

void releaseSharedFiles(const ByteBuffer& sharedSection, const PhaseQuestions& questions) {
  if (sharedSection.length == 0) return;
  SharedAnswers answers = {false, false};
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, kSharedCountAccess, &key) != ERROR_SUCCESS) {
    return;
  }

  ByteBuffer line;
  int32_t cursor = 0;
  while (sharedSection.isValidIndex(cursor)) {
    sharedSection.readLine(&cursor, line, false);
    const char* path = line.asText();
    // Neither count nor file of such a line is the installation's.
    if (!isFullSharedPath(path)) continue;
    uint32_t count = 0;
    int reading = readSharedCount(key, path, &count);
    int fate = decideSharedFile(reading, count, answers);
    if (fate == SharedAsk) {
      fate = applySharedAnswer(questions.askSharedFile(questions.context, path), answers);
    }
    if (fate == SharedLowerCount) {
      writeCount(key, path, count - 1);
    } else if (fate == SharedKeep) {
      writeCount(key, path, 0);
    } else if (fate == SharedRemove) {
      removeSharedFile(key, path);
    }
  }
  RegCloseKey(key);
}
