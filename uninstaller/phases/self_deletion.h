// Self-deletion: the uninstaller's own executable is deleted at the next
// start of the system, through the deferred-delete call or, when the system
// refuses that, through wininit.ini.
#ifndef UNINSTALLER_PHASES_SELF_DELETION_H
#define UNINSTALLER_PHASES_SELF_DELETION_H

#include <windows.h>

// The two system calls whose outcome decides the way taken. The program
// uses the real ones; tests make the deferred delete fail and point the
// Windows folder at a folder of their own.
struct SelfDeletionSeam {
  BOOL(WINAPI* moveFileEx)(LPCSTR existing, LPCSTR newName, DWORD flags);
  UINT(WINAPI* getWindowsDirectory)(LPSTR buffer, UINT size);
};

extern const SelfDeletionSeam systemSelfDeletion;

// Shows nothing and reports nothing: a failed request leaves the file in
// place after the next start, which no one can act on now.
void scheduleSelfDeletion(const char* ownPath, const SelfDeletionSeam& seam = systemSelfDeletion);

#endif
