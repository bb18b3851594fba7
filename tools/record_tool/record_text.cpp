#include "record_text.h"

#include "registry_block.h"

namespace record_tool {

const char* const kSectionHeaders[kSectionCount] = {
    "Shared:\r\n", "Backups:\r\n", "Files:\r\n", "Directories:\r\n", "Registry:\r\n"};
const char* const kSectionNames[kSectionCount] = {
    "Shared", "Backups", "Files", "Directories", "Registry"};

void appendLine(std::string& section, const std::string& line) {
  section.append(line);
  section.append("\r\n");
}

int splitRecordText(const std::string& recordText, RecordParts& parts, int& badSection) {
  size_t starts[kSectionCount];  // first byte after each header
  size_t headerAt[kSectionCount];
  size_t from = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const std::string header = kSectionHeaders[s];
    size_t at = recordText.find(header, from);
    if (at == std::string::npos) {
      badSection = s;
      return recordText.find(header) == std::string::npos ? SplitHeaderMissing
                                                          : SplitHeaderOutOfOrder;
    }
    headerAt[s] = at;
    starts[s] = at + header.size();
    from = starts[s];
  }
  parts.header.assign(recordText, 0, headerAt[0]);
  for (int s = 0; s < kSectionCount; ++s) {
    size_t end = s + 1 < kSectionCount ? headerAt[s + 1] : recordText.size();
    parts.sections[s].assign(recordText, starts[s], end - starts[s]);
  }
  return SplitOk;
}

std::string makeHeaderLine(const std::string& productName,
                           const std::string& preUninstallMode,
                           const std::string& preUninstallProgram) {
  std::string line = productName;
  line.push_back('\0');
  line.append(preUninstallMode);
  line.push_back('\0');
  line.append(preUninstallProgram);
  line.append("\r\n");
  return line;
}

std::string buildRecordText(const Manifest& manifest) {
  std::string text = manifest.rawHeader
                         ? manifest.headerBytes
                         : makeHeaderLine(manifest.productName, manifest.preUninstallMode,
                                          manifest.preUninstallProgram);
  const std::string* sections[] = {&manifest.shared, &manifest.backups, &manifest.files,
                                   &manifest.directories};
  for (int s = 0; s < kSectionCount - 1; ++s) {
    text.append(kSectionHeaders[s]);
    text.append(*sections[s]);
  }
  text.append(kSectionHeaders[kSectionCount - 1]);
  text.append(encodeRegistry(manifest.registry));
  return text;
}

namespace {

// The three fields of a header region that is exactly one header line of
// the usual form; false for anything else.
bool readPlainHeader(const std::string& header, Manifest& manifest) {
  if (header.size() < 4 || header.compare(header.size() - 2, 2, "\r\n") != 0) return false;
  const std::string line = header.substr(0, header.size() - 2);
  if (line.find("\r\n") != std::string::npos) return false;
  size_t first = line.find('\0');
  if (first == std::string::npos) return false;
  size_t second = line.find('\0', first + 1);
  if (second == std::string::npos || line.find('\0', second + 1) != std::string::npos)
    return false;
  manifest.productName = line.substr(0, first);
  manifest.preUninstallMode = line.substr(first + 1, second - first - 1);
  manifest.preUninstallProgram = line.substr(second + 1);
  return true;
}

}  // namespace

void describeRecordText(const RecordParts& parts, Manifest& manifest) {
  manifest = Manifest();
  if (!readPlainHeader(parts.header, manifest)) {
    manifest.rawHeader = true;
    manifest.headerBytes = parts.header;
  }
  manifest.shared = parts.sections[0];
  manifest.backups = parts.sections[1];
  manifest.files = parts.sections[2];
  manifest.directories = parts.sections[3];
  std::string problem;
  decodeRegistry(parts.sections[4], manifest.registry, problem);
}

}  // namespace record_tool
