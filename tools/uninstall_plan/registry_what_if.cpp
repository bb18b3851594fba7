/*
 * Lets the registry walker run against the real registry while its deletes are only noted. The
 * constructor swaps the table; opens, closes and enumeration pass through to the old one, and
 * noted keys are hidden from later answers. whatIfOpen ties each handle to a visit, and the other
 * functions find the visit again through the handle or the path and record there what happened.
 * All of this state is global to the file, so only one RegistryWhatIf may exist at a time, and it
 * must outlive the walk.
 */
#include "registry_what_if.h"

#include "core/byte_buffer.h"
#include "phases/registry_removal.h"

#include <set>

namespace uninstall_plan {

namespace {

// Handles and names correspond by index, and the same index is the root's place in visitList, so
// the order and kRootCount must change together.
const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                  "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
const size_t kRootCount = 4;
const size_t kNoVisit = static_cast<size_t>(-1);

// Long enough for any key name the registry allows (255 characters).
const DWORD kKeyNameSize = 512;

// Holds an index rather than a pointer, because visitList may move its elements when it grows.
struct OpenKey {
  HKEY key;
  size_t visit;
};

// The walker's table has no room for a context, and one plan runs at a time.
RegistryAccess base;
std::vector<KeyVisit> visitList;
std::vector<OpenKey> openKeys;
size_t refusedVisit = kNoVisit;      // last visit whose normal open was refused
size_t closedVisit = kNoVisit;       // visit of the key closed last
std::set<std::string> deletedKeys;   // folded full paths
std::set<std::string> deletedValues; // folded key path, LF, folded name

std::string folded(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = static_cast<char>(foldUpper(static_cast<uint8_t>(c)));
  return result;
}

size_t visitOf(HKEY key) {
  for (size_t i = 0; i < kRootCount; ++i) {
    if (key == kRoots[i]) return i;
  }
  // Testing i before lowering it lets an unsigned index count down to 0 and skips an empty list.
  for (size_t i = openKeys.size(); i-- > 0;) {
    if (openKeys[i].key == key) return openKeys[i].visit;
  }
  return kNoVisit;
}

std::string childPath(HKEY parent, const char* name) {
  size_t visit = visitOf(parent);
  std::string path = visit == kNoVisit ? std::string("?") : visitList[visit].path;
  return path + "\\" + name;
}

// The walker closes a marked key right before it deletes it by name, so the
// key closed last is nearly always the one asked for.
size_t latestVisit(const std::string& path) {
  std::string key = folded(path);
  if (closedVisit != kNoVisit && folded(visitList[closedVisit].path) == key) return closedVisit;
  // The search runs backwards so that a key opened more than once yields its newest visit.
  for (size_t i = visitList.size(); i-- > 0;) {
    if (folded(visitList[i].path) == key) return i;
  }
  return kNoVisit;
}

// The index-th subkey of key that no noted delete has removed.
LONG remainingSubkey(HKEY key, const std::string& keyPath, DWORD index, std::string& name) {
  // Counts only the subkeys that are left. With A, B and C present and A noted as deleted, index 1
  // skips A, passes B and returns C.
  DWORD seen = 0;
  for (DWORD i = 0;; ++i) {
    char buffer[kKeyNameSize];
    // The call overwrites length with the name's length, so it is set again on every pass.
    DWORD length = kKeyNameSize;
    LONG status = base.enumerateKey(key, i, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return status;
    std::string candidate(buffer, length);
    if (deletedKeys.count(folded(keyPath + "\\" + candidate))) continue;
    if (seen++ == index) {
      name = candidate;
      return ERROR_SUCCESS;
    }
  }
}

LONG WINAPI whatIfOpen(HKEY parent, LPCSTR name, DWORD options, REGSAM mask, PHKEY result) {
  std::string path = childPath(parent, name);
  LONG status = base.openKey(parent, name, options, mask, result);
  // A key that was only noted still opens for real; the handle is closed at once and the walker is
  // told the key is gone.
  if (status == ERROR_SUCCESS && deletedKeys.count(folded(path))) {
    base.closeKey(*result);
    status = ERROR_FILE_NOT_FOUND;
  }
  size_t visit;
  // A reopen of the path just refused continues the same visit: firstOpen keeps the refusal and
  // finalOpen takes the new result.
  if (refusedVisit != kNoVisit && folded(visitList[refusedVisit].path) == folded(path)) {
    visit = refusedVisit;
  } else {
    KeyVisit fresh = {};
    fresh.path = path;
    fresh.firstOpen = status;
    visitList.push_back(fresh);
    visit = visitList.size() - 1;
  }
  // Only an access refusal leaves the visit open for a second try. Any other result ends it, so a
  // later open of the same path starts a fresh visit.
  refusedVisit = status == ERROR_ACCESS_DENIED ? visit : kNoVisit;
  visitList[visit].finalOpen = status;
  if (status == ERROR_SUCCESS) {
    visitList[visit].readOnly = (mask & KEY_SET_VALUE) == 0;
    openKeys.push_back(OpenKey{*result, visit});
  }
  return status;
}

LONG WINAPI whatIfClose(HKEY key) {
  for (size_t i = openKeys.size(); i-- > 0;) {
    // The entry has to go because the system may give the same handle value to a key opened later.
    if (openKeys[i].key == key) {
      closedVisit = openKeys[i].visit;
      openKeys.erase(openKeys.begin() + i);
      break;
    }
  }
  return base.closeKey(key);
}

LONG WINAPI whatIfDeleteValue(HKEY key, LPCSTR name) {
  size_t visit = visitOf(key);
  if (visit == kNoVisit) return ERROR_INVALID_HANDLE;
  std::string noted = folded(visitList[visit].path) + "\n" + folded(name);
  // With null pointers for type, data and size the query only tells whether the value exists.
  bool present = !deletedValues.count(noted) &&
                 RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  // A second delete of the same value lands here too, as it would after a real delete.
  if (!present) {
    visitList[visit].missingValues.push_back(name);
    return ERROR_FILE_NOT_FOUND;
  }
  deletedValues.insert(noted);
  visitList[visit].deletedValues.push_back(name);
  return ERROR_SUCCESS;
}

LONG WINAPI whatIfDeleteKey(HKEY parent, LPCSTR name) {
  std::string path = childPath(parent, name);
  size_t visit = latestVisit(path);
  HKEY key = nullptr;
  // Asking for DELETE shows whether the system would grant it; the enumerate right is needed for
  // the subkey check. Nothing is deleted through this handle.
  LONG status = base.openKey(parent, name, 0, DELETE | KEY_ENUMERATE_SUB_KEYS, &key);
  if (status == ERROR_SUCCESS) {
    std::string subkey;
    // The system refuses to delete a key that still has subkeys.
    if (remainingSubkey(key, path, 0, subkey) == ERROR_SUCCESS) status = ERROR_ACCESS_DENIED;
    base.closeKey(key);
  }
  if (visit != kNoVisit) {
    visitList[visit].deleted = status == ERROR_SUCCESS;
    visitList[visit].deleteRefused = status != ERROR_SUCCESS;
  }
  if (status == ERROR_SUCCESS) deletedKeys.insert(folded(path));
  return status;
}

LONG WINAPI whatIfEnumerate(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength,
                            LPDWORD, LPSTR, LPDWORD, PFILETIME) {
  size_t visit = visitOf(key);
  std::string path = visit == kNoVisit ? std::string("?") : visitList[visit].path;
  std::string found;
  LONG status = remainingSubkey(key, path, index, found);
  if (status != ERROR_SUCCESS) return status;
  // Only the first name found is kept, and it is stored before the size check, so it is recorded
  // even when the caller's buffer is too small.
  if (visit != kNoVisit && visitList[visit].keptBySubkey.empty()) {
    visitList[visit].keptBySubkey = found;
  }
  // The buffer must also hold the terminator: a name of 5 characters needs 6, while the length
  // handed back is 5.
  if (found.size() >= *nameLength) return ERROR_MORE_DATA;
  lstrcpynA(name, found.c_str(), static_cast<int>(found.size() + 1));
  *nameLength = static_cast<DWORD>(found.size());
  return ERROR_SUCCESS;
}

const RegistryAccess whatIfAccess = {whatIfOpen, whatIfClose, whatIfDeleteValue,
                                     whatIfDeleteKey, whatIfEnumerate};

}  // namespace

RegistryWhatIf::RegistryWhatIf() {
  // The old table must be saved before it is replaced; the what-if functions call it and the
  // destructor puts it back.
  base = registryAccess;
  registryAccess = whatIfAccess;
  visitList.clear();
  openKeys.clear();
  deletedKeys.clear();
  deletedValues.clear();
  refusedVisit = kNoVisit;
  closedVisit = kNoVisit;
  // The roots must be the first entries, since visitOf returns a root's index in kRoots as its
  // visit.
  for (size_t i = 0; i < kRootCount; ++i) {
    KeyVisit root = {};
    root.path = kRootNames[i];
    visitList.push_back(root);
  }
}

RegistryWhatIf::~RegistryWhatIf() { registryAccess = base; }

// The reference is to the shared list, which the next RegistryWhatIf clears; copy what is needed
// beyond that.
const std::vector<KeyVisit>& RegistryWhatIf::visits() const { return visitList; }

const char* rootName(HKEY root) {
  for (size_t i = 0; i < kRootCount; ++i) {
    if (root == kRoots[i]) return kRootNames[i];
  }
  return nullptr;
}

}  // namespace uninstall_plan
