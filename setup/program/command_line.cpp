#include "command_line.h"

#include <vector>

namespace setup_program {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= text.size() || upper(text[i]) != prefix[i]) return false;
  return true;
}

// Splits at blanks outside quotes. A quote anywhere opens or closes a quoted
// run, so both "/DIR=C:\a b" and /DIR="C:\a b" give /DIR=C:\a b.
std::vector<std::string> splitArguments(const std::string& line) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string argument;
    bool quoted = false;
    for (; i < line.size() && (quoted || !isBlank(line[i])); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        argument.push_back(line[i]);
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace

int readCommandLine(const std::string& commandLine, SetupOptions& options, std::string& problem) {
  options = SetupOptions();
  std::vector<std::string> arguments = splitArguments(commandLine);
  int result = CommandLineOk;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool isSilent = startsWithIgnoringCase(argument, "/SILENT") && argument.size() == 7;
    if (isSilent && !options.silent) {
      options.silent = true;
    } else if (result == CommandLineOk && startsWithIgnoringCase(argument, "/DIR=") &&
               argument.size() > 5 && !options.hasFolder) {
      options.hasFolder = true;
      options.folder = argument.substr(5);
    } else if (result == CommandLineOk) {
      problem = argument;
      result = CommandLineBad;
    }
  }
  return result;
}

}  // namespace setup_program
