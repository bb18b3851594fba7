// The setup script reader's lines, one function per kind of line. Each
// returns true when the line is good, or false with `problem` set; the
// reader makes "FILE:LINE: problem" of it.
#ifndef SETUP_SCRIPT_SCRIPT_LINES_H
#define SETUP_SCRIPT_SCRIPT_LINES_H

#include <string>

#include "setup_script.h"

namespace setup {

// `name = value` before the first section. `seen` records the settings
// given so far (each may be given once).
bool readSettingLine(const std::string& line, SetupScript* script,
                     std::string* seen, std::string* problem);

bool readFilesLine(const std::string& line, int lineNumber, SetupScript* script, std::string* problem);
bool readSharedLine(const std::string& line, int lineNumber, SetupScript* script, std::string* problem);
bool readReplaceLine(const std::string& line, int lineNumber, SetupScript* script, std::string* problem);

// `key PATH`, or `[overwrite] value NAME = TYPE DATA` / `[overwrite]
// default = TYPE DATA` for the key above.
bool readRegistryLine(const std::string& line, int lineNumber, SetupScript* script, std::string* problem);

}  // namespace setup

#endif
