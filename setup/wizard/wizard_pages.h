// The wizard's pages that wait for the player: Welcome, Folder and Finish,
// each a modal dialog over a WizardState. The procedures only dispatch; the
// checks and texts are free functions (folder_check.h, wizard_texts.h).
#ifndef SETUP_WIZARD_WIZARD_PAGES_H
#define SETUP_WIZARD_WIZARD_PAGES_H

#include <windows.h>
#include <stdint.h>

#include <string>

#include "wizard/folder_check.h"
#include "wizard/wizard_texts.h"

namespace setup_wizard {

// What the pages show, and what the player chose on them.
struct WizardState {
  InstallSummary summary;
  std::string folder;      // the mod's folder; the folder page changes it
  std::string gameFolder;  // where the mod's folder must lie; empty: anywhere
  uint64_t neededBytes = 0;
  size_t longestPathBelow = 0;  // of the paths written below the mod's folder
  bool startLauncher = false;   // the finish page's choice
};

enum PageResult {
  PageNext = 1,  // Next, or Finish
  PageBack = 2,
  PageCancel = 3,  // Cancel, Esc or the close box, confirmed where asked
};

// Each shows its page until the player leaves it, and returns a PageResult
// (-1 when the dialog cannot be made).
int showWelcomePage(HINSTANCE instance, WizardState& state);
int showFolderPage(HINSTANCE instance, WizardState& state);
int showFinishPage(HINSTANCE instance, WizardState& state);

// The facts for checkFolder about `folder` on this machine: the free space
// of the drive (through wizardSystem, at the nearest folder that exists).
FolderFacts folderFactsOf(const WizardState& state, const std::string& folder);

// The look shared by every page: a bold title and the page on white.
// lookOfPage returns the title's font, which the caller releases with
// DeleteObject once the page is gone (null when it could not be made).
HFONT lookOfPage(HWND page);
INT_PTR whiteBackground(WPARAM deviceContext);

}  // namespace setup_wizard

#endif
