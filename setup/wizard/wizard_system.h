// The system calls of the wizard that a test must be able to steer where
// Wine cannot: the free space of a drive (Wine cannot make a full disk).
#ifndef SETUP_WIZARD_WIZARD_SYSTEM_H
#define SETUP_WIZARD_WIZARD_SYSTEM_H

#include <stdint.h>

namespace setup_wizard {

struct WizardSystem {
  // The bytes free for this user on the drive of `folder`, an existing
  // folder with a trailing backslash. False when the system cannot say.
  bool (*freeSpace)(const char* folder, uint64_t* freeBytes);
};

// The table the wizard uses. It starts filled with the Win32 calls; whoever
// replaces it puts the old table back when done.
extern WizardSystem wizardSystem;

// The Win32 calls themselves.
extern const WizardSystem win32WizardSystem;

}  // namespace setup_wizard

#endif
