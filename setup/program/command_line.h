// The setup program's command line: setup.exe [/SILENT] [/DIR=folder].
// Portable: no system calls.
#ifndef SETUP_PROGRAM_COMMAND_LINE_H
#define SETUP_PROGRAM_COMMAND_LINE_H

#include <string>

namespace setup_program {

struct SetupOptions {
  bool silent = false;
  bool hasFolder = false;
  std::string folder;  // as given, quotes removed
};

enum CommandLineResult {
  CommandLineOk = 1,
  CommandLineBad = -1,
};

// Reads the whole command line as GetCommandLineA gives it, the program's
// own path first. Arguments are split at blanks outside double quotes; the
// quotes are removed. Switches are matched ignoring letter case. Anything
// else (an unknown argument, /DIR= without a folder, a switch given twice)
// is CommandLineBad, with `problem` naming the first such argument; then
// only `options.silent` may be used: whether /SILENT was given anywhere, so
// that a silent run stays silent about its own bad command line.
int readCommandLine(const std::string& commandLine, SetupOptions& options, std::string& problem);

}  // namespace setup_program

#endif
