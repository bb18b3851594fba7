// uninstallplan: says what an installed uninstaller would do on this machine,
// without changing anything.
#include "core/system_libraries.h"
#include "plan_output.h"
#include "standard_options.h"
#include "take_plan.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace {

enum ExitCode {
  ExitOk = 0,  // the plan is taken, or --help or --version answered
  ExitBadRecord = 1,  // the run would stop at once: nothing to plan
  ExitUsage = tool_command_line::kUsageExitCode,
};

const char kUsage[] =
    "usage: uninstallplan INSTALLED_UNINSTALLER [--json]\n"
    "\n"
    "Reads and checks the uninstall record of INSTALLED_UNINSTALLER and prints,\n"
    "for this machine, what a silent run of it would do with every line of the\n"
    "record, and the failures its final report would list. Nothing is changed.\n";

const tool_command_line::ToolUsage kTool = {"uninstallplan", kUsage};

}  // namespace

int main(int argc, char** argv) {
  // Before any system library but the start-up ones is loaded.
  restrictLibrarySearch();
  if (tool_command_line::answerStandardOption(kTool, argc, argv)) return ExitOk;
  const char* path = nullptr;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--json") == 0) {
      json = true;
    } else if (!path && argv[i][0] != '-') {
      path = argv[i];
    } else {
      const std::string problem = std::string("unexpected argument ") + argv[i];
      return tool_command_line::usageError(kTool, problem.c_str());
    }
  }
  if (!path) return tool_command_line::usageError(kTool, "no installed uninstaller given");
  // The texts carry their own CR LF; a text-mode stream would double the CR.
  _setmode(_fileno(stdout), _O_BINARY);
  uninstall_plan::UninstallPlan plan;
  int result = uninstall_plan::takeUninstallPlan(path, plan);
  std::string text = json ? uninstall_plan::planJson(plan) : uninstall_plan::planText(plan);
  fwrite(text.data(), 1, text.size(), stdout);
  return result == 1 ? ExitOk : ExitBadRecord;
}
