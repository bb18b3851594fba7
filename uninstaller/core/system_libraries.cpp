#include "core/system_libraries.h"

#include <delayimp.h>
#include <string.h>

namespace {

typedef BOOL(WINAPI* SetDefaultDllDirectoriesCall)(DWORD flags);
typedef BOOL(WINAPI* SetDllDirectoryCall)(LPCSTR path);

// Not in the headers of older systems' SDKs.
const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

bool holdsPath(const char* name) {
  for (const char* c = name; *c; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') return true;
  }
  return false;
}

// The delay-load helper asks before it loads a library by the bare name of
// the import; a module handed back is taken instead. When the system folder
// has no such library the helper's own load by name follows, which the
// restricted search keeps in the system folder where the system allows it.
FARPROC WINAPI loadDelayedFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
  return reinterpret_cast<FARPROC>(loadSystemLibrary(info->szDll));
}

}  // namespace

// The delay-load helper's notification hook (delayimp.h). Defined here, in
// the file whose functions the entry calls, so that linking the unit sets it.
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = loadDelayedFromSystemFolder;
}

unsigned restrictLibrarySearch() {
  unsigned set = 0;
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return set;
  SetDefaultDllDirectoriesCall setDefault = reinterpret_cast<SetDefaultDllDirectoriesCall>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault && setDefault(kSearchSystem32)) set |= SearchSystemFolderOnly;
  SetDllDirectoryCall setDirectory = reinterpret_cast<SetDllDirectoryCall>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA")));
  if (setDirectory && setDirectory("")) set |= SearchWithoutCurrentFolder;
  return set;
}

HMODULE loadSystemLibrary(const char* name) {
  if (!name || !*name || holdsPath(name)) return nullptr;
  char path[MAX_PATH];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  if (path[length - 1] != '\\') path[length++] = '\\';
  size_t nameLength = strlen(name);
  if (length + nameLength >= MAX_PATH) return nullptr;
  memcpy(path + length, name, nameLength + 1);
  return loadLibraryAt(path);
}

bool loadWindowLibraries() {
  static const char* const kLibraries[] = {"ole32.dll"};
  bool all = true;
  for (const char* name : kLibraries) {
    if (!loadSystemLibrary(name)) all = false;
  }
  return all;
}

HMODULE loadLibraryAt(const char* path) {
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
