// The system calls of the install engine that a test must be able to make
// fail where Wine cannot: a registry key that may not be created (Wine
// grants every access) and a write that finds the disk full. Each entry has
// the signature of the Win32 call it stands for and fails the same way.
#ifndef SETUP_INSTALL_INSTALL_ACCESS_H
#define SETUP_INSTALL_INSTALL_ACCESS_H

#include <windows.h>

namespace setup_install {

struct InstallAccess {
  LONG(WINAPI* createKey)(HKEY parent, LPCSTR name, DWORD reserved, LPSTR className,
                          DWORD options, REGSAM mask, LPSECURITY_ATTRIBUTES security,
                          PHKEY result, LPDWORD disposition);
  LONG(WINAPI* setValue)(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                         DWORD size);
  BOOL(WINAPI* writeFile)(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                          LPOVERLAPPED overlapped);
};

// The table the engine uses. It starts filled with the Win32 calls; whoever
// replaces it puts the old table back when done.
extern InstallAccess installAccess;

// The Win32 calls themselves.
extern const InstallAccess win32InstallAccess;

}  // namespace setup_install

#endif
