#include "installed_uninstaller.h"

#include "installed_copy.h"
#include "record_text.h"

#include <windows.h>

namespace installed_uninstaller {

std::string builtUninstallerPath() {
  return test_files::programPath("uninstaller.exe");
}

record_tool::Manifest emptyManifest(const std::string& product) {
  record_tool::Manifest manifest;
  manifest.productName = product;
  manifest.registry.raw = true;
  return manifest;
}

bool write(const std::string& path, const record_tool::Manifest& manifest,
           const std::string& base) {
  std::string exe;
  if (record_tool::readFileBytes(base.empty() ? builtUninstallerPath() : base, exe) !=
      record_tool::FileOk) {
    return false;
  }
  std::string copy = record_tool::makeInstalledCopy(
      exe, record_tool::buildRecordText(manifest), record_tool::randomMasks());
  return record_tool::writeFileBytes(path, copy) == record_tool::FileOk;
}

}  // namespace installed_uninstaller
