#include "wizard/wizard_system.h"

#include <windows.h>

namespace setup_wizard {

namespace {

bool win32FreeSpace(const char* folder, uint64_t* freeBytes) {
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) return false;
  *freeBytes = available.QuadPart;
  return true;
}

}  // namespace

const WizardSystem win32WizardSystem = {win32FreeSpace};

WizardSystem wizardSystem = win32WizardSystem;

}  // namespace setup_wizard
