#include "phases/registry_access.h"

const RegistryAccess win32RegistryAccess = {
    RegOpenKeyExA, RegCloseKey, RegDeleteValueA, RegDeleteKeyA, RegEnumKeyExA,
};

RegistryAccess registryAccess = win32RegistryAccess;
