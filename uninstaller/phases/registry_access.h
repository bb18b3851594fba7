// The registry calls of the registry walker, reached through one table so
// that the walker can run against another registry: tests deny chosen keys
// (Wine grants every access), a read-only tool can answer in its own way,
// and a native fuzz build can put an in-memory registry behind it. Each
// entry has the signature of the Win32 call it stands for and returns its
// error code the same way.
#ifndef UNINSTALLER_PHASES_REGISTRY_ACCESS_H
#define UNINSTALLER_PHASES_REGISTRY_ACCESS_H

#include <windows.h>

struct RegistryAccess {
  LONG(WINAPI* openKey)(HKEY parent, LPCSTR name, DWORD options, REGSAM mask, PHKEY result);
  LONG(WINAPI* closeKey)(HKEY key);
  LONG(WINAPI* deleteValue)(HKEY key, LPCSTR name);
  LONG(WINAPI* deleteKey)(HKEY parent, LPCSTR name);
  LONG(WINAPI* enumerateKey)(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength,
                             LPDWORD reserved, LPSTR className, LPDWORD classLength,
                             PFILETIME lastWriteTime);
};

// The table the walker uses. It starts filled with the Win32 calls; whoever
// replaces it puts the old table back when done.
extern RegistryAccess registryAccess;

// The Win32 calls themselves.
extern const RegistryAccess win32RegistryAccess;

#endif
