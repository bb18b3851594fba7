// Every text the setup program shows, in one place. Portable: the system's
// own words for an error code are handed in.
#ifndef SETUP_PROGRAM_SETUP_TEXTS_H
#define SETUP_PROGRAM_SETUP_TEXTS_H

#include <string>

#include "install/install_engine.h"

namespace setup_program {

extern const char kSetupCaption[];  // of every window and message box

std::string usageText(const std::string& badArgument);
std::string damagedText();
std::string targetText(int targetResult);  // TargetNotFound or TargetBadPath
std::string progressText(const std::string& productName, const std::string& folder);
std::string cancelledText(int undoFailures);
// systemMessage: the system's words for failure.error (may be empty).
std::string failureText(const setup_install::InstallFailure& failure,
                        const std::string& systemMessage);

}  // namespace setup_program

#endif
