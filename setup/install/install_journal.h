// The journal of an installation: one entry per change, written before or
// right after the change is made, so that a failure at any point can be
// undone in reverse order; and the record of what the uninstaller must undo.
#ifndef SETUP_INSTALL_INSTALL_JOURNAL_H
#define SETUP_INSTALL_INSTALL_JOURNAL_H

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "install/install_record.h"

namespace setup_install {

enum UndoKind {
  UndoCreatedFolder = 1,   // remove the folder
  UndoCreatedFile = 2,     // delete the file
  UndoReplacedFile = 3,    // copy savedPath back over path
  UndoSharedCount = 4,     // give the count value at path its old data, or delete it
  UndoRegistration = 5,    // call the library's DllUnregisterServer
  UndoCreatedKey = 6,      // delete root\path
  UndoCreatedValue = 7,    // delete valueName of root\path
  UndoOverwrittenValue = 8,  // give valueName of root\path its old type and data
};

struct JournalEntry {
  int kind = 0;
  std::string path;        // file, folder, or key path below root
  std::string savedPath;   // UndoReplacedFile
  HKEY root = nullptr;     // registry entries
  std::string valueName;   // UndoSharedCount: the shared file's path
  bool hadValue = false;   // UndoSharedCount: false deletes the value
  DWORD valueType = 0;     // old type and data
  std::string valueData;
};

struct Journal {
  std::vector<JournalEntry> entries;
  InstallRecord record;
  // Copies of files that the installation overwrote, made on first need in
  // the temporary folder and removed when the run ends either way.
  std::string savedFolder;
  std::vector<std::string> savedCopies;
};

// Copies `path` into the journal's folder of saved copies; the copy's name
// comes back in savedPath. Returns 0 or the system's error code.
DWORD saveCopy(Journal& journal, const std::string& path, std::string& savedPath);

// Undoes every entry, last first. Each undo is tried whatever became of
// the others; the number of those that failed comes back.
int undoJournal(Journal& journal);

// Removes the saved copies and their folder.
void dropSavedCopies(Journal& journal);

// DllRegisterServer (or DllUnregisterServer) of the library at path: 0, or a
// non-zero code when the library cannot be loaded, lacks the export or
// reports a failure.
DWORD callServerRegistration(const std::string& path, const char* exportName);

}  // namespace setup_install

#endif
