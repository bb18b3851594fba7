#include "setup_build.h"

#include <stdio.h>

#include "payload_files.h"
#include "setup_script.h"

namespace setup_builder {

using namespace setup;

namespace {

int fail(BuildReport* report, int result, const std::string& error) {
  report->errors.push_back(error);
  return result;
}

// The stub must be a Windows program that carries no package yet.
int checkStub(const std::string& path, const std::string& stub, BuildReport* report) {
  if (stub.size() < 2 || stub[0] != 'M' || stub[1] != 'Z')
    return fail(report, BuildBadInput, path + ": is not a Windows program");
  MemoryBytes memory;
  memory.bytes = reinterpret_cast<const unsigned char*>(stub.data());
  memory.size = reaches4GiB(stub.size()) ? 0xFFFFFFFFu : static_cast<uint32_t>(stub.size());
  Package package;
  if (openPackage(memoryPackageSource(&memory), &package) != PackageNotFound)
    return fail(report, BuildBadInput, path + ": already carries a package; give the setup program as built");
  return BuildOk;
}

int packEntries(const BuildRequest& request, const std::string& scriptText, BuildReport* report,
                std::string* appended) {
  PackageWriter writer;
  beginPackage(&writer, scriptText);
  std::string bytes;
  for (const PlannedEntry& planned : report->entries) {
    bytes.clear();
    if (!planned.sourcePath.empty() && !readWholeFile(planned.sourcePath, &bytes))
      return fail(report, BuildCannotRead, planned.sourcePath + ": cannot be read");
    if (reaches4GiB(bytes.size()))
      return fail(report, BuildBadInput, planned.sourcePath + ": is 4 GiB or larger");
    const int added = addPackageEntry(&writer, planned.entry, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (added != PackageOk)
      return fail(report, BuildBadInput,
                  request.scriptPath + ":" + std::to_string(planned.line) + ": " + planned.entry.path + ": " +
                      describePackageResult(added));
  }
  if (finishPackage(writer, appended) != PackageOk)
    return fail(report, BuildBadInput, request.outputPath + ": " + describePackageResult(PackageTooLarge));
  return BuildOk;
}

// Reads the package back as the setup program will, before it is written.
int checkWritten(const BuildRequest& request, const std::string& appended, BuildReport* report) {
  MemoryBytes memory;
  memory.bytes = reinterpret_cast<const unsigned char*>(appended.data());
  memory.size = static_cast<uint32_t>(appended.size());
  Package package;
  int result = openPackage(memoryPackageSource(&memory), &package);
  if (result == PackageOk) result = verifyPackage(&package, nullptr);
  if (result != PackageOk)
    return fail(report, BuildBadInput, request.outputPath + ": the package made does not read back: " +
                                           describePackageResult(result));
  return BuildOk;
}

}  // namespace

int buildSetup(const BuildRequest& request, BuildReport* report) {
  report->errors.clear();
  report->entries.clear();
  std::string scriptText;
  if (!readWholeFile(request.scriptPath, &scriptText))
    return fail(report, BuildCannotRead, request.scriptPath + ": cannot be read");
  SetupScript script;
  if (readSetupScript(scriptText, request.scriptPath, &script, &report->errors) != ScriptOk)
    return BuildBadInput;
  if (!expandPayload(script, request.scriptPath, request.payloadFolder, &report->entries, &report->errors))
    return BuildBadInput;
  if (request.stubPath.empty()) return BuildOk;

  std::string stub;
  if (!readWholeFile(request.stubPath, &stub))
    return fail(report, BuildCannotRead, request.stubPath + ": cannot be read");
  int result = checkStub(request.stubPath, stub, report);
  if (result != BuildOk) return result;
  std::string appended;
  result = packEntries(request, scriptText, report, &appended);
  if (result != BuildOk) return result;
  if (reaches4GiB(static_cast<uint64_t>(stub.size()) + appended.size()))
    return fail(report, BuildBadInput, request.outputPath + ": the setup would reach 4 GiB");
  result = checkWritten(request, appended, report);
  if (result != BuildOk) return result;

  const std::string temporary = request.outputPath + ".partial";
  if (!writeWholeFile(temporary, stub, appended))
    return fail(report, BuildCannotWrite, temporary + ": cannot be written");
  if (!replaceFile(temporary, request.outputPath)) {
    removeFile(temporary);
    return fail(report, BuildCannotWrite, request.outputPath + ": cannot be written");
  }
  report->packageSize = static_cast<uint32_t>(appended.size());
  return BuildOk;
}

namespace {

const char* kindWord(int kind) {
  switch (kind) {
    case EntryFile: return "file";
    case EntryFolder: return "folder";
    case EntryShared: return "shared";
    default: return "replace";
  }
}

std::string entryLine(const PackageEntry& entry) {
  std::string line = std::string(kindWord(entry.kind)) + " " + kFolderPlaceholders[entry.root] + "\\" + entry.path;
  if (entry.kind == EntryFolder) return line + "\n";
  char numbers[96];
  snprintf(numbers, sizeof numbers, " | %lu bytes | %s %lu | crc %08lx", static_cast<unsigned long>(entry.size),
           entry.method == MethodZlib ? "zlib" : "stored", static_cast<unsigned long>(entry.storedSize),
           static_cast<unsigned long>(entry.crc));
  line += numbers;
  if (entry.attributes & kAttributeReadOnly) line += " | read-only";
  if (entry.attributes & kAttributeHidden) line += " | hidden";
  if (entry.attributes & kAttributeSystem) line += " | system";
  if (entry.flags & EntryRegister) line += " | register";
  return line + "\n";
}

}  // namespace

std::string describePackage(const Package& package, bool withScript) {
  std::string text;
  if (withScript) {
    // Lines end in LF here whatever the script used; standard output in
    // text mode makes them CR LF again.
    text += "Script:\n";
    for (size_t i = 0; i < package.scriptText.size(); ++i) {
      const char c = package.scriptText[i];
      if (c == '\r' && i + 1 < package.scriptText.size() && package.scriptText[i + 1] == '\n') continue;
      text.push_back(c);
    }
    if (!text.empty() && text[text.size() - 1] != '\n') text += "\n";
  }
  text += "Entries: " + std::to_string(package.entries.size()) + "\n";
  for (const PackageEntry& entry : package.entries) text += entryLine(entry);
  return text;
}

}  // namespace setup_builder
