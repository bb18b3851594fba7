// Self-deletion: the uninstaller's own executable is deleted at the next
// start of the system, through the deferred-delete call or, when the system
// refuses that, through wininit.ini.
#ifndef UNINSTALLER_PHASES_SELF_DELETION_H
#define UNINSTALLER_PHASES_SELF_DELETION_H

#include <windows.h>

// The system calls whose outcome decides the way taken, reached through
// one table: tests make the deferred delete fail, point the Windows folder
// at a folder of their own, and make the folder or the short path come
// back empty. Each entry has the signature of the Win32 call it stands for.
struct SelfDeletionCalls {
  BOOL(WINAPI* moveFileEx)(LPCSTR existing, LPCSTR newName, DWORD flags);
  UINT(WINAPI* getWindowsDirectory)(LPSTR buffer, UINT size);
  DWORD(WINAPI* getShortPathName)(LPCSTR longPath, LPSTR shortPath, DWORD size);
};

// The table the step uses (and the held-back folders, phases/own_folder.h).
// It starts filled with the Win32 calls; whoever replaces it puts the old
// table back when done.
extern SelfDeletionCalls selfDeletionCalls;

// The Win32 calls themselves.
extern const SelfDeletionCalls win32SelfDeletionCalls;

// Shows nothing and reports nothing: a failed request leaves the file in
// place after the next start, which no one can act on now. Without a
// Windows folder (or with one too long for the file's name) no wininit.ini
// is written, and without a short path no entry, which would name nothing.
// True when the system took the deferred delete.
bool scheduleSelfDeletion(const char* ownPath);

#endif
