#include "run/platform_check.h"

const VersionCalls win32VersionCalls = {GetVersionExA};

VersionCalls versionCalls = win32VersionCalls;

DWORD systemPlatformId() {
  OSVERSIONINFOA version;
  ZeroMemory(&version, sizeof version);
  version.dwOSVersionInfoSize = sizeof version;  // 148
  // A failed query leaves the zeros: counted as not NT.
  versionCalls.getVersionEx(&version);
  return version.dwPlatformId;
}

bool registryProbeNeeded(DWORD platformId, const ByteBuffer& registrySection) {
  return platformId == VER_PLATFORM_WIN32_NT && registrySection.length != 0;
}
