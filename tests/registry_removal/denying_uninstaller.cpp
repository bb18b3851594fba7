// The uninstaller's run on a registry that refuses every open of a key named
// "Locked", for the tests of the privilege check (Wine grants every access).
// "/AS9X" anywhere in the command line makes the run see a 9x-family system.
#include "phases/registry_access.h"
#include "phases/registry_removal.h"
#include "run/platform_check.h"
#include "run/run_uninstall.h"

#include <windows.h>

#include <string.h>

namespace {

LONG WINAPI openRefusingLocked(HKEY parent, LPCSTR name, DWORD options, REGSAM mask, PHKEY result) {
  if (strcmp(name, "Locked") == 0) return ERROR_ACCESS_DENIED;
  return win32RegistryAccess.openKey(parent, name, options, mask, result);
}

BOOL WINAPI reportWindows9x(LPOSVERSIONINFOA version) {
  BOOL got = win32VersionCalls.getVersionEx(version);
  version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  return got;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  registryAccess.openKey = openRefusingLocked;
  if (strstr(GetCommandLineA(), "/AS9X")) versionCalls.getVersionEx = reportWindows9x;
  return runUninstall(instance);
}
