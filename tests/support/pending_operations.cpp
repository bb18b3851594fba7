#include "pending_operations.h"

#include <windows.h>

#include <ctype.h>

namespace pending_operations {

namespace {

const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPending[] = "PendingFileRenameOperations";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

bool inFolder(const std::string& listed, const std::string& folder) {
  return upper(listed).find(upper(folder)) != std::string::npos;
}

}  // namespace

std::vector<std::string> pendingOperations() {
  std::vector<std::string> out;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return out;
  }
  DWORD size = 0, type = 0;
  std::string data;
  if (RegQueryValueExA(key, kPending, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    data.resize(size);
    if (size == 0 || RegQueryValueExA(key, kPending, nullptr, &type,
                                      reinterpret_cast<BYTE*>(&data[0]), &size) != ERROR_SUCCESS) {
      data.clear();
    }
    data.resize(size);
  }
  RegCloseKey(key);
  for (size_t at = 0; at < data.size();) {
    size_t end = data.find('\0', at);
    if (end == std::string::npos) end = data.size();
    out.push_back(data.substr(at, end - at));
    at = end + 1;
  }
  // The list ends in an empty string of its own.
  while (!out.empty() && out.back().empty() && out.size() % 2 == 1) out.pop_back();
  return out;
}

bool namesPath(const std::string& listed, const std::string& path) {
  return upper(listed) == upper(path) || upper(listed) == upper("\\??\\" + path);
}

std::vector<std::string> pendingNamesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& listed : pendingOperations()) {
    if (inFolder(listed, folder)) found.push_back(listed);
  }
  return found;
}

void forgetPendingIn(const std::string& folder) {
  std::vector<std::string> ops = pendingOperations();
  std::string kept;
  bool changed = false;
  for (size_t i = 0; i + 1 < ops.size(); i += 2) {
    if (inFolder(ops[i], folder)) {
      changed = true;
      continue;
    }
    kept += ops[i] + '\0' + ops[i + 1] + '\0';
  }
  if (!changed) return;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  if (kept.empty()) {
    RegDeleteValueA(key, kPending);
  } else {
    kept += '\0';
    RegSetValueExA(key, kPending, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kept.data()),
                   static_cast<DWORD>(kept.size()));
  }
  RegCloseKey(key);
}

}  // namespace pending_operations
