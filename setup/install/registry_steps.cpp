// The registry steps: keys made level by level, so that the record can tell
// the keys this installation made from those that were there, and values
// written with their old data journalled.
#include "install/install_access.h"
#include "install/install_run.h"

namespace setup_install {

namespace {

const HKEY kRootKeys[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
const REGSAM kValueAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Opens root\path for `access`, making every missing key on the way. On
// failure `failedAt` is the path down to the key that could not be had.
LONG openOrCreateKey(InstallRun& run, int root, const std::string& path, REGSAM access,
                     HKEY& result, std::string& failedAt) {
  if (path.empty()) {
    failedAt = path;
    return ERROR_INVALID_NAME;
  }
  HKEY parent = kRootKeys[root];
  size_t from = 0;
  for (;;) {
    size_t end = path.find('\\', from);
    bool last = end == std::string::npos;
    if (last) end = path.size();
    const std::string name = path.substr(from, end - from);
    const std::string sofar = path.substr(0, end);
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG status = installAccess.createKey(parent, name.c_str(), 0, nullptr, 0,
                                          last ? access : KEY_CREATE_SUB_KEY, nullptr, &key,
                                          &disposition);
    if (parent != kRootKeys[root]) RegCloseKey(parent);
    if (status != ERROR_SUCCESS) {
      failedAt = sofar;
      return status;
    }
    bool created = disposition == REG_CREATED_NEW_KEY;
    if (created) {
      JournalEntry entry;
      entry.kind = UndoCreatedKey;
      entry.root = kRootKeys[root];
      entry.path = sofar;
      run.journal.entries.push_back(entry);
    }
    run.journal.record.addKey(root, sofar, created);
    if (last) {
      result = key;
      return ERROR_SUCCESS;
    }
    parent = key;
    from = end + 1;
  }
}

bool resolveRoot(InstallRun& run, const InstallStep& step, int& root) {
  root = step.root == RootUninstallEntry ? run.uninstallRoot : step.root;
  if (root >= RootClassesRoot && root <= RootUsers) return true;
  return run.fail(ActionCreateKey, ERROR_INVALID_PARAMETER, step.path);
}

// The value's present type and data; ERROR_FILE_NOT_FOUND when it has none.
LONG readValue(HKEY key, const std::string& name, DWORD& type, std::string& data) {
  DWORD size = 0;
  LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  data.assign(size, '\0');
  if (size == 0) return ERROR_SUCCESS;
  status = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                            reinterpret_cast<BYTE*>(&data[0]), &size);
  data.resize(size);
  return status;
}

// Writes the value unless it exists and the step does not allow overwriting.
LONG writeValue(InstallRun& run, HKEY key, int root, const InstallStep& step) {
  DWORD oldType = REG_NONE;
  std::string oldData;
  LONG status = readValue(key, step.valueName, oldType, oldData);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
  bool existed = status == ERROR_SUCCESS;
  if (existed && !step.overwrite) return ERROR_SUCCESS;
  status = installAccess.setValue(key, step.valueName.c_str(), 0, step.valueType,
                                  reinterpret_cast<const BYTE*>(step.valueData.data()),
                                  static_cast<DWORD>(step.valueData.size()));
  if (status != ERROR_SUCCESS) return status;
  JournalEntry entry;
  entry.kind = existed ? UndoOverwrittenValue : UndoCreatedValue;
  entry.root = kRootKeys[root];
  entry.path = step.path;
  entry.valueName = step.valueName;
  entry.valueType = oldType;
  entry.valueData = oldData;
  run.journal.entries.push_back(entry);
  run.journal.record.addValue(root, step.path, step.valueName, !existed);
  return ERROR_SUCCESS;
}

}  // namespace

bool createKeyStep(InstallRun& run, const InstallStep& step) {
  int root;
  if (!resolveRoot(run, step, root)) return false;
  HKEY key = nullptr;
  std::string failedAt;
  LONG status = openOrCreateKey(run, root, step.path, KEY_CREATE_SUB_KEY, key, failedAt);
  if (status != ERROR_SUCCESS) return run.fail(ActionCreateKey, status, failedAt);
  RegCloseKey(key);
  return true;
}

bool writeValueStep(InstallRun& run, const InstallStep& step) {
  int root;
  if (!resolveRoot(run, step, root)) return false;
  HKEY key = nullptr;
  std::string failedAt;
  LONG status = openOrCreateKey(run, root, step.path, kValueAccess, key, failedAt);
  if (status != ERROR_SUCCESS) return run.fail(ActionCreateKey, status, failedAt);
  status = writeValue(run, key, root, step);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return run.fail(ActionWriteValue, status, step.path + "\\" + step.valueName);
  return true;
}

bool uninstallEntryStep(InstallRun& run, const InstallStep& step) {
  HKEY key = nullptr;
  std::string failedAt;
  // A user who may not write HKLM gets the entry in HKCU, where the list of
  // installed programs shows it for that user.
  LONG status = openOrCreateKey(run, RootLocalMachine, step.path, kValueAccess, key, failedAt);
  int root = RootLocalMachine;
  if (status == ERROR_ACCESS_DENIED) {
    root = RootCurrentUser;
    status = openOrCreateKey(run, root, step.path, kValueAccess, key, failedAt);
  }
  if (status != ERROR_SUCCESS) return run.fail(ActionCreateKey, status, failedAt);
  RegCloseKey(key);
  run.uninstallRoot = root;
  return true;
}

}  // namespace setup_install
