// A windowed setup as a wizard: Welcome, Folder, Progress and Finish.
#ifndef SETUP_WIZARD_WIZARD_RUN_H
#define SETUP_WIZARD_WIZARD_RUN_H

#include <windows.h>

#include "run_setup.h"
#include "wizard/wizard_pages.h"

namespace setup_wizard {

// What the pages show of a checked setup: the summary of its package and
// script, the folder found for it, where the script demands the mod's
// folder to lie, and the space it needs.
void prepareWizard(const setup_program::SetupRun& run, WizardState& state);

// The pages in turn, the installation and its outcome: the setup
// program's exit code. Leaving before the progress page changes nothing.
int runWizard(HINSTANCE instance, setup_program::SetupRun& run);

}  // namespace setup_wizard

#endif
