// Which system family the run is on: only the NT family needs the registry
// privilege probe before anything is removed.
#ifndef UNINSTALLER_RUN_PLATFORM_CHECK_H
#define UNINSTALLER_RUN_PLATFORM_CHECK_H

#include "core/byte_buffer.h"

#include <windows.h>

// The one place the run reads the platform id from. It points at
// systemPlatformId; a test points it at its own function to play another
// system family.
extern DWORD (*platformIdQuery)();

// dwPlatformId as GetVersionExA reports it; 0 (not NT) when the query fails.
DWORD systemPlatformId();

// True on the NT family (VER_PLATFORM_WIN32_NT) when the Registry section
// has anything in it.
bool registryProbeNeeded(DWORD platformId, const ByteBuffer& registrySection);

#endif
