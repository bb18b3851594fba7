// The package appended to the setup program's own executable, read
// through the file, and its entries as the install engine takes them.
#ifndef SETUP_PROGRAM_OWN_PACKAGE_H
#define SETUP_PROGRAM_OWN_PACKAGE_H

#include <windows.h>

#include "install/install_engine.h"
#include "package.h"

namespace setup_program {

// An open file as a package source. Not copyable; the file is closed when
// the object goes.
struct PackageFile {
  HANDLE file = INVALID_HANDLE_VALUE;
  uint32_t position = 0;  // of the file pointer
  setup::PackageSource source;

  PackageFile() = default;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile();

  // False when the file cannot be opened or is 4 GiB or more.
  bool open(const char* path);
};

// The engine's entry source over an open package.
setup_install::EntrySource entrySourceOf(setup::Package* package);

}  // namespace setup_program

#endif
