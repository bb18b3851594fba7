// Every text the wizard builds, in one place: the page texts, the sizes,
// the refusals of a folder and the questions. The fixed words of each page
// stay in its template. Portable: no system calls.
#ifndef SETUP_WIZARD_WIZARD_TEXTS_H
#define SETUP_WIZARD_WIZARD_TEXTS_H

#include <stdint.h>

#include <string>

#include "wizard/folder_check.h"

namespace setup_wizard {

// "0 bytes", "1 byte", "999 bytes", "1.0 KB", "12.3 MB", "1.5 GB": whole
// bytes below 1 KB, otherwise one decimal of the largest unit that fits.
std::string sizeText(uint64_t bytes);

// What a setup installs, counted from its package and script.
struct InstallSummary {
  std::string productName;
  std::string productVersion;
  std::string publisher;
  uint32_t files = 0;  // into the mod's folder
  uint64_t fileBytes = 0;
  uint32_t sharedFiles = 0;
  uint32_t systemFiles = 0;   // replaced
  uint32_t registryKeys = 0;  // of the script, the Uninstall entry not counted
  bool hasLauncher = false;
};

std::string welcomeText(const InstallSummary& summary);
// folder: where the mod went.
std::string finishText(const InstallSummary& summary, const std::string& folder);

// The folder page's line under the folder: where the mod's folder must lie
// (gameFolder, when the script demands it) or nothing.
std::string folderHintText(const std::string& gameFolder);
// The free space: "12.3 MB on C:" or, when it could not be found, "unknown".
std::string freeSpaceText(const FolderFacts& facts);
// Why Next is refused for a FolderVerdict other than FolderOk.
std::string folderRefusalText(int verdict, const FolderFacts& facts);

// The questions.
std::string quitQuestionText();    // before anything was installed
std::string cancelQuestionText();  // while installing
std::string undoingText();         // once the cancel is confirmed
std::string inUseText(const std::string& path);
std::string launcherFailedText(const std::string& path);
std::string browseTitleText();  // above the folder picker's tree

}  // namespace setup_wizard

#endif
