// The command-line conventions every console tool follows:
//   --help, -h, /?   the usage on standard output, exit code 0
//   --version        "<tool> <project version>" on standard output, exit code 0
//   anything wrong   "<tool>: <problem>" and the usage on standard error,
//                    exit code 2
// A tool's main asks answerStandardOption first and calls usageError for
// every command line it cannot take.
#ifndef TOOLS_COMMAND_LINE_STANDARD_OPTIONS_H
#define TOOLS_COMMAND_LINE_STANDARD_OPTIONS_H

namespace tool_command_line {

const int kUsageExitCode = 2;

struct ToolUsage {
  const char* name;   // the program's name without ".exe", as people type it
  const char* usage;  // the tool's own lines, starting "usage:", ending with a line feed
};

// When one of the arguments after the program's name is --help, -h, /? or
// --version, answers the first of them on standard output and returns true:
// the tool then ends with exit code 0. Returns false, printing nothing,
// otherwise.
bool answerStandardOption(const ToolUsage& tool, int argc, char** argv);

// Prints "<name>: <problem>" (no such line when problem is null) and the
// usage on standard error; returns kUsageExitCode.
int usageError(const ToolUsage& tool, const char* problem);

}  // namespace tool_command_line

#endif
