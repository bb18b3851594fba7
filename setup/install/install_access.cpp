#include "install/install_access.h"

namespace setup_install {

const InstallAccess win32InstallAccess = {RegCreateKeyExA, RegSetValueExA, WriteFile};

InstallAccess installAccess = win32InstallAccess;

}  // namespace setup_install
