// setupbuilder: makes a setup program from a setup script, its payload
// folder and the setup program as built, and shows what a setup carries.
#include <stdio.h>

#include <string>

#include "package.h"
#include "payload_files.h"
#include "setup_build.h"
#include "standard_options.h"

using namespace setup_builder;

namespace {

enum ExitCode {
  ExitOk = 0,
  ExitBadInput = 1,  // a bad script or payload, a damaged package
  ExitUsage = tool_command_line::kUsageExitCode,
  ExitFileError = 3,
};

const char kName[] = "setupbuilder";

const char kUsage[] =
    "usage:\n"
    "  setupbuilder build SCRIPT PAYLOAD_FOLDER SETUP_PROGRAM OUTPUT\n"
    "  setupbuilder check SCRIPT PAYLOAD_FOLDER\n"
    "  setupbuilder show SETUP\n"
    "  setupbuilder list SETUP\n"
    "\n"
    "build checks SCRIPT and the files it names in PAYLOAD_FOLDER and writes\n"
    "OUTPUT: SETUP_PROGRAM's bytes with the script and the files appended,\n"
    "compressed and checked. On any error it says FILE:LINE: what is wrong\n"
    "and writes nothing. check does the same without writing. show checks\n"
    "the package of SETUP and prints its script and its entries; list prints\n"
    "the entries only.\n";

const tool_command_line::ToolUsage kTool = {kName, kUsage};

int usage(const char* problem) { return tool_command_line::usageError(kTool, problem); }

int exitCodeOf(int result) {
  switch (result) {
    case BuildOk: return ExitOk;
    case BuildBadInput: return ExitBadInput;
    default: return ExitFileError;
  }
}

int build(int argc, char** argv, bool write) {
  if (argc != (write ? 6 : 4))
    return usage(write ? "build takes a script, a payload folder, a setup program and an output file"
                       : "check takes a script and a payload folder");
  BuildRequest request;
  request.scriptPath = argv[2];
  request.payloadFolder = argv[3];
  if (write) {
    request.stubPath = argv[4];
    request.outputPath = argv[5];
  }
  BuildReport report;
  const int result = buildSetup(request, &report);
  for (const std::string& error : report.errors) fprintf(stderr, "%s\n", error.c_str());
  if (result != BuildOk) return exitCodeOf(result);
  if (write)
    printf("%s: %lu entries, %lu bytes of package\n", request.outputPath.c_str(),
           static_cast<unsigned long>(report.entries.size()), static_cast<unsigned long>(report.packageSize));
  else
    printf("%s: good, %lu entries\n", request.scriptPath.c_str(), static_cast<unsigned long>(report.entries.size()));
  return ExitOk;
}

int show(int argc, char** argv, bool withScript) {
  if (argc != 3) return usage(withScript ? "show takes one setup program" : "list takes one setup program");
  const std::string path = argv[2];
  std::string bytes;
  if (!readWholeFile(path, &bytes)) {
    fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return ExitFileError;
  }
  if (reaches4GiB(bytes.size())) {
    fprintf(stderr, "%s: is 4 GiB or larger, which no setup is\n", path.c_str());
    return ExitBadInput;
  }
  setup::MemoryBytes memory;
  memory.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
  memory.size = static_cast<uint32_t>(bytes.size());
  setup::Package package;
  int result = setup::openPackage(setup::memoryPackageSource(&memory), &package);
  size_t bad = 0;
  if (result == setup::PackageOk) result = setup::verifyPackage(&package, &bad);
  if (result == setup::PackageEntryDamaged) {
    fprintf(stderr, "%s: entry %lu (%s) does not check: the package is damaged\n", path.c_str(),
            static_cast<unsigned long>(bad), package.entries[bad].path.c_str());
    return ExitBadInput;
  }
  if (result != setup::PackageOk) {
    fprintf(stderr, "%s: %s\n", path.c_str(), setup::describePackageResult(result));
    return ExitBadInput;
  }
  const std::string text = describePackage(package, withScript);
  fwrite(text.data(), 1, text.size(), stdout);
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (tool_command_line::answerStandardOption(kTool, argc, argv)) return ExitOk;
  if (argc < 2) return usage(nullptr);
  const std::string verb = argv[1];
  if (verb == "build") return build(argc, argv, true);
  if (verb == "check") return build(argc, argv, false);
  if (verb == "show") return show(argc, argv, true);
  if (verb == "list") return show(argc, argv, false);
  return usage(("unknown command " + verb).c_str());
}
