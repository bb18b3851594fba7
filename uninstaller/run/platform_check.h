// Which system family the run is on: only the NT family needs the registry
// privilege probe before anything is removed.
#ifndef UNINSTALLER_RUN_PLATFORM_CHECK_H
#define UNINSTALLER_RUN_PLATFORM_CHECK_H

#include "core/byte_buffer.h"

#include <windows.h>

// The system call the family is read from, reached through one table so
// that a test can play another family. The entry has the signature of the
// Win32 call it stands for.
struct VersionCalls {
  BOOL(WINAPI* getVersionEx)(LPOSVERSIONINFOA version);
};

// The table systemPlatformId uses. It starts filled with the Win32 call;
// whoever replaces it puts the old table back when done.
extern VersionCalls versionCalls;

// The Win32 call itself.
extern const VersionCalls win32VersionCalls;

// dwPlatformId as GetVersionExA reports it; 0 (not NT) when the query fails.
DWORD systemPlatformId();

// True on the NT family (VER_PLATFORM_WIN32_NT) when the Registry section
// has anything in it.
bool registryProbeNeeded(DWORD platformId, const ByteBuffer& registrySection);

#endif
