// The state of one run of the install engine, shared by its steps.
#ifndef SETUP_INSTALL_INSTALL_RUN_H
#define SETUP_INSTALL_INSTALL_RUN_H

#include "install/install_engine.h"
#include "install/install_journal.h"

namespace setup_install {

struct InstallRun {
  const InstallPlan& plan;
  const EntrySource& source;
  Journal journal;
  int uninstallRoot = -1;  // where the Uninstall entry went, once made
  InstallFailure failure;

  InstallRun(const InstallPlan& p, const EntrySource& s) : plan(p), source(s) {}

  // Records what failed; always false, so that a step can end with it.
  bool fail(int action, DWORD error, const std::string& subject) {
    failure.action = action;
    failure.error = error;
    failure.subject = subject;
    return false;
  }
};

// The steps; each returns false after fail().
bool createFolder(InstallRun& run, const std::string& path);
bool writeFileStep(InstallRun& run, const InstallStep& step);
bool sharedFileStep(InstallRun& run, const InstallStep& step);
bool replaceSystemFileStep(InstallRun& run, const InstallStep& step);
bool createKeyStep(InstallRun& run, const InstallStep& step);
bool writeValueStep(InstallRun& run, const InstallStep& step);
bool uninstallEntryStep(InstallRun& run, const InstallStep& step);

// Writes bytes to a new file at path (an existing one is saved first and
// overwritten), journalled like a file step; `created` tells which it was.
bool writeBytesFile(InstallRun& run, const std::string& path, const std::string& bytes,
                    int action, bool& created);

}  // namespace setup_install

#endif
