#include "standard_options.h"

#include <stdio.h>
#include <string.h>

#include "project_version.h"

namespace tool_command_line {

namespace {

const char kStandardOptionsLine[] =
    "\n"
    "--help, -h or /? prints this text, --version the tool's version.\n";

void printUsage(const ToolUsage& tool, FILE* stream) {
  fputs(tool.usage, stream);
  fputs(kStandardOptionsLine, stream);
}

bool isHelp(const char* argument) {
  return strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0 ||
         strcmp(argument, "/?") == 0;
}

}  // namespace

bool answerStandardOption(const ToolUsage& tool, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (isHelp(argv[i])) {
      printUsage(tool, stdout);
      return true;
    }
    if (strcmp(argv[i], "--version") == 0) {
      printf("%s %s\n", tool.name, PROJECT_VERSION_TEXT);
      return true;
    }
  }
  return false;
}

int usageError(const ToolUsage& tool, const char* problem) {
  if (problem) fprintf(stderr, "%s: %s\n", tool.name, problem);
  printUsage(tool, stderr);
  return kUsageExitCode;
}

}  // namespace tool_command_line
