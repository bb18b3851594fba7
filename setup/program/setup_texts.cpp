#include "setup_texts.h"

#include "machine_folders.h"

namespace setup_program {

const char kSetupCaption[] = "Veltra Setup";

namespace {

const char* actionText(int action) {
  switch (action) {
    case setup_install::ActionCreateFolder: return "Couldn't create the folder";
    case setup_install::ActionWriteFile: return "Couldn't write the file";
    case setup_install::ActionReadEntry: return "The setup's data is damaged for the file";
    case setup_install::ActionBackUpFile: return "Couldn't make a copy of the file";
    case setup_install::ActionReplaceFile: return "Couldn't replace the file";
    case setup_install::ActionUseCount: return "Couldn't change the use count of the shared file";
    case setup_install::ActionRegisterLibrary: return "Couldn't register the library";
    case setup_install::ActionCreateKey: return "Couldn't create the registry key";
    case setup_install::ActionWriteValue: return "Couldn't write the registry value";
    case setup_install::ActionWriteUninstaller: return "Couldn't write the uninstaller";
  }
  return "Couldn't install";
}

std::string undoText(int undoFailures) {
  if (undoFailures == 0) return "Everything the setup had changed has been undone.";
  return "The setup undid what it had changed, but " + std::to_string(undoFailures) +
         (undoFailures == 1 ? " change" : " changes") + " could not be undone.";
}

}  // namespace

std::string usageText(const std::string& badArgument) {
  return "Unknown or repeated argument: " + badArgument +
         "\r\n\r\nUsage: setup.exe [/SILENT] [/DIR=folder]";
}

std::string damagedText() {
  return "This setup is damaged and cannot install anything. Nothing has been changed. "
         "Please get the setup again.";
}

std::string targetText(int targetResult) {
  if (targetResult == TargetBadPath)
    return "The folder to install into is not a full path of its own. Nothing has been "
           "changed. Start the setup with /DIR=folder.";
  return "The game's folder was not found, so the setup does not know where to install. "
         "Nothing has been changed. Start the setup with /DIR=folder.";
}

std::string progressText(const std::string& productName, const std::string& folder) {
  return "Installing " + productName + " into " + folder + "...";
}

std::string cancelledText(int undoFailures) {
  return "The setup was cancelled. " + undoText(undoFailures);
}

std::string failureText(const setup_install::InstallFailure& failure,
                        const std::string& systemMessage) {
  std::string text = std::string(actionText(failure.action)) + " " + failure.subject;
  if (!systemMessage.empty()) {
    text += ": " + systemMessage;
  } else if (failure.error) {
    text += ": error " + std::to_string(failure.error);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.back() != '.') text += ".";
  return text + "\r\n\r\n" + undoText(failure.undoFailures);
}

}  // namespace setup_program
