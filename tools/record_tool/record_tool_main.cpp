// recordtool: writes uninstall records into copies of the uninstaller and
// reads them back.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "installed_copy.h"
#include "manifest_reader.h"
#include "manifest_writer.h"
#include "record_json.h"
#include "record_text.h"
#include "standard_options.h"

using namespace record_tool;

namespace {

enum ExitCode {
  ExitOk = 0,
  ExitBadInput = 1,  // a bad manifest, or a record that does not check
  ExitUsage = tool_command_line::kUsageExitCode,
  ExitFileError = 3,
};

const char kUsage[] =
    "usage:\n"
    "  recordtool pack MANIFEST UNINSTALLER OUTPUT [--masks S1,M1,S2,M2]\n"
    "  recordtool pack MANIFEST --record-only OUTPUT [--masks S1,M1,S2,M2]\n"
    "  recordtool pack-text RECORDTEXT BASE OUTPUT [--masks S1,M1,S2,M2]\n"
    "  recordtool show INSTALLED [--json] [--record-text OUTPUT]\n"
    "\n"
    "pack writes OUTPUT: UNINSTALLER's bytes, the record described by\n"
    "MANIFEST (\"-\" reads standard input) and the trailer. --record-only\n"
    "writes the record and trailer alone. pack-text takes the record text\n"
    "from a file as it is, unchecked. --masks fixes the inner layer's step\n"
    "and start, then the outer layer's (0..255 each); without it they are\n"
    "random. show checks INSTALLED's record and prints it as a manifest, or\n"
    "says what is wrong and exits with 1.\n";

const tool_command_line::ToolUsage kTool = {"recordtool", kUsage};

int usage(const char* problem) { return tool_command_line::usageError(kTool, problem); }

// Four numbers 0..255, decimal or 0x hex, separated by commas.
bool parseMasks(const char* text, RecordMasks& masks) {
  unsigned long values[4];
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (hex) p += 2;
    if (!isxdigit(static_cast<unsigned char>(*p))) return false;
    char* end = nullptr;
    values[i] = strtoul(p, &end, hex ? 16 : 10);
    if (values[i] > 255) return false;
    if (*end != (i < 3 ? ',' : '\0')) return false;
    p = end + 1;
  }
  masks.inner.step = static_cast<unsigned char>(values[0]);
  masks.inner.start = static_cast<unsigned char>(values[1]);
  masks.outer.step = static_cast<unsigned char>(values[2]);
  masks.outer.start = static_cast<unsigned char>(values[3]);
  return true;
}

int readInput(const std::string& path, std::string& bytes) {
  if (path != "-") {
    int result = readFileBytes(path, bytes);
    if (result != FileOk) fprintf(stderr, "recordtool: cannot read %s\n", path.c_str());
    return result;
  }
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, got);
  return FileOk;
}

int writeOutput(const std::string& path, const std::string& bytes) {
  if (writeFileBytes(path, bytes) == FileOk) return ExitOk;
  fprintf(stderr, "recordtool: cannot write %s\n", path.c_str());
  return ExitFileError;
}

struct Options {
  std::vector<std::string> positional;
  bool json = false;
  bool recordOnly = false;
  bool fixedMasks = false;
  RecordMasks masks = {{0, 0}, {0, 0}};
  std::string recordTextOutput;
};

// Returns ExitOk or the usage exit code.
int parseOptions(int argc, char** argv, Options& options) {
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--json") == 0) {
      options.json = true;
    } else if (strcmp(argv[i], "--record-only") == 0) {
      options.recordOnly = true;
    } else if (strcmp(argv[i], "--masks") == 0) {
      if (i + 1 == argc || !parseMasks(argv[i + 1], options.masks))
        return usage("--masks takes four numbers 0..255 separated by commas");
      options.fixedMasks = true;
      ++i;
    } else if (strcmp(argv[i], "--record-text") == 0) {
      if (i + 1 == argc) return usage("--record-text takes a file name");
      options.recordTextOutput = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      return usage((std::string("unknown option ") + argv[i]).c_str());
    } else {
      options.positional.push_back(argv[i]);
    }
  }
  return ExitOk;
}

int pack(const Options& options, bool fromText) {
  const size_t wanted = options.recordOnly ? 2 : 3;
  if (options.positional.size() != wanted || (fromText && options.recordOnly))
    return usage("pack takes a manifest, an uninstaller and an output file");
  const std::string& input = options.positional[0];
  const std::string& output = options.positional.back();
  std::string inputBytes, exeBytes;
  if (readInput(input, inputBytes) != FileOk) return ExitFileError;
  if (!options.recordOnly && readInput(options.positional[1], exeBytes) != FileOk)
    return ExitFileError;
  std::string recordText;
  if (fromText) {
    recordText = inputBytes;
  } else {
    Manifest manifest;
    ManifestError error;
    if (parseManifest(inputBytes, manifest, error) != ManifestOk) {
      fprintf(stderr, "%s:%d: %s\n", input == "-" ? "(stdin)" : input.c_str(), error.line,
              error.message.c_str());
      return ExitBadInput;
    }
    recordText = buildRecordText(manifest);
  }
  if (exeBytes.size() > 0xFFFFFFFFu - 4 - 20 - recordText.size()) {
    fprintf(stderr, "recordtool: the installed copy would reach 4 GiB\n");
    return ExitBadInput;
  }
  RecordMasks masks = options.fixedMasks ? options.masks : randomMasks();
  return writeOutput(output, makeInstalledCopy(exeBytes, recordText, masks));
}

int show(const Options& options) {
  if (options.positional.size() != 1) return usage("show takes one installed uninstaller");
  std::string bytes;
  if (readInput(options.positional[0], bytes) != FileOk) return ExitFileError;
  RecordCheck check;
  checkInstalledCopy(bytes, check);
  Manifest manifest;
  if (check.result == CheckOk) describeRecordText(check.parts, manifest);
  if (options.json) {
    fputs(checkToJson(check, manifest).c_str(), stdout);
  } else if (check.result == CheckOk) {
    printf("# record of %s: %lu bytes at offset %lu\n", options.positional[0].c_str(),
           static_cast<unsigned long>(check.bodyLength),
           static_cast<unsigned long>(check.recordOffset));
    printf("# packed with --masks %u,%u,%u,%u\n", check.masks.inner.step,
           check.masks.inner.start, check.masks.outer.step, check.masks.outer.start);
    const std::string text = writeManifest(manifest);
    fwrite(text.data(), 1, text.size(), stdout);
  }
  if (check.result != CheckOk) {
    fprintf(stderr, "%s: %s\n", options.positional[0].c_str(), describeCheck(check).c_str());
    return ExitBadInput;
  }
  if (!options.recordTextOutput.empty()) return writeOutput(options.recordTextOutput, check.recordText);
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (tool_command_line::answerStandardOption(kTool, argc, argv)) return ExitOk;
  if (argc < 2) return usage(nullptr);
  Options options;
  int parsed = parseOptions(argc, argv, options);
  if (parsed != ExitOk) return parsed;
  std::string verb = argv[1];
  if (verb == "pack") return pack(options, false);
  if (verb == "pack-text") return pack(options, true);
  if (verb == "show") return show(options);
  return usage(("unknown command " + verb).c_str());
}
