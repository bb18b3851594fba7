#include "wizard/wizard_texts.h"

#include <stdio.h>

namespace setup_wizard {

namespace {

std::string counted(uint32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The lines of what a setup installs, each ending in CR LF.
std::string contentLines(const InstallSummary& summary) {
  std::string lines = "- " + counted(summary.files, "file", "files") + " (" +
                      sizeText(summary.fileBytes) + ") in the mod's folder\r\n";
  if (summary.sharedFiles)
    lines += "- " + counted(summary.sharedFiles, "shared file", "shared files") +
             " in the system's folders\r\n";
  if (summary.systemFiles)
    lines += "- " + counted(summary.systemFiles, "system file", "system files") + " replaced (" +
             (summary.systemFiles == 1 ? "the old one is" : "the old ones are") +
             " kept to put back)\r\n";
  if (summary.registryKeys)
    lines += "- the settings of " + counted(summary.registryKeys, "registry key", "registry keys") +
             "\r\n";
  lines += "- an uninstaller, also in the list of installed programs\r\n";
  return lines;
}

}  // namespace

std::string sizeText(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  double amount = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  // 1023.95 and more would show as 1024.0 of the unit: the next unit then.
  while (amount >= 1023.95 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
    amount /= 1024.0;
    ++unit;
  }
  char text[32];
  snprintf(text, sizeof text, "%.1f %s", amount, kUnits[unit]);
  return text;
}

std::string welcomeText(const InstallSummary& summary) {
  std::string text = "This setup installs " + summary.productName + " " + summary.productVersion;
  if (!summary.publisher.empty()) text += " by " + summary.publisher;
  return text + " on this computer:\r\n\r\n" + contentLines(summary);
}

std::string finishText(const InstallSummary& summary, const std::string& folder) {
  std::string text = summary.productName + " " + summary.productVersion +
                     " has been installed into " + folder + ":\r\n\r\n" + contentLines(summary);
  text +=
      "\r\nTo remove it, use uninstall.exe in that folder or the list of installed "
      "programs.";
  return text;
}

std::string folderHintText(const std::string& gameFolder) {
  if (gameFolder.empty()) return std::string();
  return "The mod's folder must lie directly inside the game's folder, " + gameFolder + ".";
}

std::string freeSpaceText(const FolderFacts& facts) {
  if (!facts.freeKnown) return "unknown";
  const std::string drive = driveOf(cleanFolder(facts.folder) + "\\");
  return sizeText(facts.freeBytes) + (drive.empty() ? std::string() : " on " + drive);
}

std::string folderRefusalText(int verdict, const FolderFacts& facts) {
  const std::string folder = cleanFolder(facts.folder);
  switch (verdict) {
    case FolderNotFullPath:
      if (folder.empty())
        return "Type the folder to install the mod into, or press Browse to pick one.";
      return "\"" + facts.folder +
             "\" is not a folder the mod can be installed into. "
             "Type a full path such as C:\\Games\\Mod, with a drive and a folder of its own, "
             "without . or .. and without the characters < > : \" / | ? *.";
    case FolderTooLong:
      return "The path " + folder +
             " is too long: the files of the mod would not fit the "
             "system's limit of 259 characters. Choose a shorter one.";
    case FolderOutsideGame:
      return folder + " does not lie directly inside the game's folder, " +
             cleanFolder(facts.gameFolder) + ". The mod works only there.";
    case FolderNoRoom:
      return "There is not enough space on " + driveOf(folder + "\\") + ": the mod needs " +
             sizeText(facts.neededBytes) + ", but only " + sizeText(facts.freeBytes) +
             " are free. Make room, or choose a folder on another drive.";
  }
  return std::string();
}

std::string quitQuestionText() {
  return "Do you want to leave the setup? Nothing has been installed.";
}

std::string cancelQuestionText() {
  return "Do you want to cancel the setup? Everything it has installed so far will be "
         "undone.";
}

std::string undoingText() { return "Cancelled: undoing everything the setup has done..."; }

std::string inUseText(const std::string& path) {
  return "The file " + path +
         " is in use by another program, so the setup cannot replace "
         "it.\r\n\r\nClose that program and press Retry, or press Cancel to stop the setup and "
         "undo everything it has done.";
}

std::string launcherFailedText(const std::string& path) {
  return "The mod is installed, but " + path + " could not be started.";
}

std::string browseTitleText() {
  return "Choose the folder to install the mod into. The mod's own folder is added below the "
         "folder you choose.";
}

}  // namespace setup_wizard
