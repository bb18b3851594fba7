// Libraries planted beside a program under system libraries' names, and
// Wine's per-program setting that makes the program look for them there.
//
// Windows looks for a library that is not on its known-libraries list in
// the program's folder first. Wine prefers its own builtin libraries unless
// told otherwise; HKCU\Software\Wine\AppDefaults\<program file name>
// \DllOverrides with "<name>" = "native,builtin" makes it take a library of
// that name from the program's folder, as Windows would. (WINEDLLOVERRIDES
// set here with SetEnvironmentVariableA would not do: Wine reads it from the
// Unix environment, which a program started from a test does not change.)
//
// The setting is per file name, for every program of that name: give each
// test's copy a file name of its own, so that tests running side by side do
// not share it.
#ifndef TESTS_SUPPORT_PLANTED_LIBRARIES_H
#define TESTS_SUPPORT_PLANTED_LIBRARIES_H

#include <windows.h>

#include <string>
#include <vector>

namespace planted_libraries {

struct PlantedLibraries {
  std::string folder;             // the program's folder, no trailing backslash
  std::string settings;           // the program's key under HKCU
  std::vector<std::string> names;  // "version", ...
  std::string problem;            // why planting failed; empty when it worked

  // Copies the marker library (tests/support/planted_library.c) beside
  // `program` (a full path) as <name>.dll for each name, and sets the
  // program's overrides for them, after removing what an earlier run left.
  PlantedLibraries(const std::string& program, const std::vector<std::string>& libraries);
  PlantedLibraries(const PlantedLibraries&) = delete;
  PlantedLibraries& operator=(const PlantedLibraries&) = delete;
  // Removes the program's settings (the libraries go with the folder).
  ~PlantedLibraries();

  bool planted() const { return problem.empty(); }
  // The names whose library something loaded (it left "<name>.dll.loaded").
  std::vector<std::string> loaded() const;
  // Removes the program's settings; true when none is left. Can be called
  // more than once.
  bool undo();
};

// "a, b" for a failure message; "none" when empty.
std::string listed(const std::vector<std::string>& names);

}  // namespace planted_libraries

#endif
