// Self-deletion: the uninstaller's own executable is deleted at the next
// start of the system, through the deferred-delete call or, when the system
// refuses that, through wininit.ini.
#ifndef UNINSTALLER_PHASES_SELF_DELETION_H
#define UNINSTALLER_PHASES_SELF_DELETION_H

#include <windows.h>

// The system calls whose outcome decides the way taken. The program uses
// the real ones; tests make the deferred delete fail, point the Windows
// folder at a folder of their own, and make the folder or the short path
// come back empty.
struct SelfDeletionSeam {
  BOOL(WINAPI* moveFileEx)(LPCSTR existing, LPCSTR newName, DWORD flags);
  UINT(WINAPI* getWindowsDirectory)(LPSTR buffer, UINT size);
  DWORD(WINAPI* getShortPathName)(LPCSTR longPath, LPSTR shortPath, DWORD size);
};

extern const SelfDeletionSeam systemSelfDeletion;

// Shows nothing and reports nothing: a failed request leaves the file in
// place after the next start, which no one can act on now. Without a
// Windows folder (or with one too long for the file's name) no wininit.ini
// is written, and without a short path no entry, which would name nothing.
// True when the system took the deferred delete.
bool scheduleSelfDeletion(const char* ownPath, const SelfDeletionSeam& seam = systemSelfDeletion);

#endif
