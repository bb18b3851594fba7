// Writing one file of the installation, journalled, for the file steps.
#ifndef SETUP_INSTALL_FILE_WRITING_H
#define SETUP_INSTALL_FILE_WRITING_H

#include "install/install_run.h"

namespace setup_install {

void journalFile(InstallRun& run, int kind, const std::string& path, const std::string& saved);

bool exists(const std::string& path);

// Windows refuses to overwrite a read-only file; Wine, run by root, does
// not, since it keeps the attribute as a missing write permission.
bool isReadOnly(const std::string& path);

// A new file at path, or, when mayReplace is set, the existing one emptied
// after a copy of it was saved for the undo. `created` tells which. On
// failure (INVALID_HANDLE_VALUE) run.fail has been called.
HANDLE openForWriting(InstallRun& run, const std::string& path, bool mayReplace, int action,
                      bool& created);

// The step's entry written into the open file at path, which is closed,
// with the step's last-write time and attributes.
bool writeInto(InstallRun& run, HANDLE file, const InstallStep& step, const std::string& path);

// The step's entry written to path (openForWriting, then writeInto).
bool writeEntry(InstallRun& run, const InstallStep& step, const std::string& path,
                bool mayReplace, bool& created);

}  // namespace setup_install

#endif
