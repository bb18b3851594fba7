#include "planted_libraries.h"

#include "test_files.h"

namespace planted_libraries {

namespace {

const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\";
const char kPreferTheFolder[] = "native,builtin";

std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The program's key holds only DllOverrides, which holds only values.
bool removeSettings(const std::string& settings) {
  LONG overrides = RegDeleteKeyA(HKEY_CURRENT_USER, (settings + "\\DllOverrides").c_str());
  LONG program = RegDeleteKeyA(HKEY_CURRENT_USER, settings.c_str());
  return (overrides == ERROR_SUCCESS || overrides == ERROR_FILE_NOT_FOUND) &&
         (program == ERROR_SUCCESS || program == ERROR_FILE_NOT_FOUND);
}

std::string setOverrides(const std::string& settings, const std::vector<std::string>& names) {
  HKEY key;
  LONG status = RegCreateKeyExA(HKEY_CURRENT_USER, (settings + "\\DllOverrides").c_str(), 0, nullptr,
                                0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return settings + ": error " + std::to_string(status);
  std::string problem;
  for (const std::string& name : names) {
    status = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kPreferTheFolder),
                            sizeof kPreferTheFolder);
    if (status != ERROR_SUCCESS && problem.empty()) problem = name + ": error " + std::to_string(status);
  }
  RegCloseKey(key);
  return problem;
}

}  // namespace

PlantedLibraries::PlantedLibraries(const std::string& program, const std::vector<std::string>& libraries)
    : folder(folderOf(program)), settings(kAppDefaults + fileNameOf(program)), names(libraries) {
  if (!removeSettings(settings)) {
    problem = "the settings an earlier run left under " + settings + " cannot be removed";
    return;
  }
  const std::string marker = test_files::testProgramPath("planted_library.dll");
  for (const std::string& name : names) {
    const std::string path = folder + "\\" + name + ".dll";
    DeleteFileA((path + ".loaded").c_str());
    if (!CopyFileA(marker.c_str(), path.c_str(), FALSE)) {
      problem = path + ": error " + std::to_string(GetLastError());
      return;
    }
  }
  problem = setOverrides(settings, names);
}

PlantedLibraries::~PlantedLibraries() { undo(); }

std::vector<std::string> PlantedLibraries::loaded() const {
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (test_files::exists(folder + "\\" + name + ".dll.loaded")) out.push_back(name);
  }
  return out;
}

bool PlantedLibraries::undo() { return removeSettings(settings); }

std::string listed(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace planted_libraries
