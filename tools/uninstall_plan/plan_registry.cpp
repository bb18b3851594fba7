// The Registry section: the walker's real pass run against a registry that
// deletes nothing, then each key and value of the record matched with what
// the walk did to it.
#include "plan_steps.h"

#include "phases/registry_removal.h"
#include "registry_block.h"
#include "registry_what_if.h"

namespace uninstall_plan {

namespace {

// Runs the removal walk under a RegistryWhatIf, then decodes the same section into a tree and
// pairs its keys with the recorded visits through one forward-moving cursor. Keys without a visit
// are looked up in the registry by path. If the section cannot be decoded, the visits alone are
// listed. The order of these roots matters: planRegistry uses one index for this array, the
// decoded roots and the first visits.
const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

bool samePath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldUpper(static_cast<uint8_t>(a[i])) != foldUpper(static_cast<uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Opens a key by its full path for reading; null when that fails.
HKEY openByPath(const std::string& path, LONG* status) {
  // With no backslash, npos makes the whole path the root name, and the empty rest below opens the
  // root itself.
  size_t slash = path.find('\\');
  std::string root = path.substr(0, slash);
  for (HKEY candidate : kRoots) {
    if (root != rootName(candidate)) continue;
    HKEY key = nullptr;
    const char* rest = slash == std::string::npos ? "" : path.c_str() + slash + 1;
    *status = RegOpenKeyExA(candidate, rest, 0, KEY_READ, &key);
    return *status == ERROR_SUCCESS ? key : nullptr;
  }
  *status = ERROR_FILE_NOT_FOUND;
  return nullptr;
}

bool keyExists(const std::string& path) {
  LONG status;
  HKEY key = openByPath(path, &status);
  if (key) RegCloseKey(key);
  // A refused open still proves that the key is there.
  return key != nullptr || status == ERROR_ACCESS_DENIED;
}

bool valueExists(const std::string& keyPath, const std::string& name) {
  LONG status;
  HKEY key = openByPath(keyPath, &status);
  if (!key) return false;
  // With no buffers the query only tests for presence. An empty name asks for the default value,
  // which is found only if it has been set.
  bool found = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

// Matches the record's tree, in its order, with the walk's visits, which
// come in the same order for every key the walk reached.
struct TreeMatcher {
  const std::vector<KeyVisit>& visits;
  size_t nextVisit;
  UninstallPlan& plan;

  // Classifies the values of one key. A null visit means the walk never got into the key, and all
  // its values become ValueNotReached.
  void values(const record_tool::RegistryKey& key, const std::string& path, const KeyVisit* visit,
              bool keyDeleted, int depth) {
    size_t deleted = 0, missing = 0;
    for (const record_tool::RegistryValue& value : key.values) {
      RegistryPlanItem item = {};
      item.isValue = true;
      item.depth = depth;
      item.keyPath = path;
      item.valueName = value.name;
      item.flag = value.flag;
      bool reached = visit && visit->finalOpen == ERROR_SUCCESS;
      if (!reached) {
        item.verdict = ValueNotReached;
      } else if (!valueIsMarked(value.flag)) {
        // An unmarked value is not deleted by itself, but it disappears when its key does.
        item.verdict = keyDeleted ? ValueGoesWithKey : ValueKeptByFlag;
      } else if (deleted < visit->deletedValues.size() &&
                 visit->deletedValues[deleted] == value.name) {
        // deletedValues is consumed in record order. If A, B and C are marked and the walk deleted
        // A and C, A matches the first entry, B fails against C and is missing, then C matches the
        // second entry.
        ++deleted;
        item.verdict = ValueDeleted;
      } else {
        if (missing < visit->missingValues.size()) ++missing;
        item.verdict = ValueMissing;
      }
      // A deleted value was there by definition and a missing one was not; the other verdicts say
      // nothing about presence, so the registry is asked.
      item.exists = item.verdict == ValueDeleted ||
                    (item.verdict != ValueMissing && valueExists(path, value.name));
      plan.registry.push_back(item);
    }
  }

  // Lists the key, then its values, then its subkeys recursively, which keeps the cursor in step
  // with the walk.
  void key(const record_tool::RegistryKey& entry, const std::string& parentPath,
           bool parentReached, int depth) {
    RegistryPlanItem item = {};
    item.depth = depth;
    item.keyPath = parentPath + "\\" + entry.name;
    item.flag = entry.flag;
    const KeyVisit* visit = nullptr;
    // A key below an unreached parent has no visit. It must not advance the cursor, or the later
    // keys would be paired with the wrong visits.
    if (parentReached && nextVisit < visits.size() &&
        samePath(visits[nextVisit].path, item.keyPath)) {
      visit = &visits[nextVisit++];
    }
    if (!visit) {
      item.verdict = KeyNotReached;
      item.exists = keyExists(item.keyPath);
    } else if (visit->finalOpen == ERROR_ACCESS_DENIED) {
      item.verdict = KeyDenied;
      item.exists = true;
    } else if (visit->finalOpen != ERROR_SUCCESS) {
      // exists stays false from the zero initialisation.
      item.verdict = KeyMissing;
    } else {
      item.exists = true;
      item.readOnlyOpen = visit->readOnly;
      if (visit->deleted) {
        item.verdict = KeyDeleted;
      } else if (!visit->keptBySubkey.empty()) {
        item.verdict = KeyKeptBySubkeys;
        item.subkey = visit->keptBySubkey;
      } else if (visit->deleteRefused) {
        item.verdict = KeyDeleteFails;
      } else {
        // The remaining case: opened, not deleted, no subkey holding it and no refused delete.
        item.verdict = KeyKeptByFlag;
      }
    }
    plan.registry.push_back(item);
    bool reached = visit && visit->finalOpen == ERROR_SUCCESS;
    // Values sit one level below their key, at the same depth as its subkeys.
    values(entry, item.keyPath, reached ? visit : nullptr, item.verdict == KeyDeleted, depth + 1);
    for (const record_tool::RegistryKey& subkey : entry.subkeys) {
      key(subkey, item.keyPath, reached, depth + 1);
    }
  }
};

// A section the tree reader cannot take whole: the keys the walk reached.
void listVisits(const std::vector<KeyVisit>& visits, UninstallPlan& plan) {
  // Skips the visits of the four roots, which are not items themselves. Flags, depths and values
  // come from the tree, so they are not filled in here.
  for (size_t i = 4; i < visits.size(); ++i) {
    const KeyVisit& visit = visits[i];
    RegistryPlanItem item = {};
    item.keyPath = visit.path;
    item.exists = visit.finalOpen == ERROR_SUCCESS || visit.finalOpen == ERROR_ACCESS_DENIED;
    item.readOnlyOpen = visit.readOnly;
    item.subkey = visit.keptBySubkey;
    item.verdict = visit.finalOpen == ERROR_ACCESS_DENIED ? KeyDenied
                   : visit.finalOpen != ERROR_SUCCESS     ? KeyMissing
                   : visit.deleted                        ? KeyDeleted
                   : !visit.keptBySubkey.empty()          ? KeyKeptBySubkeys
                   : visit.deleteRefused                  ? KeyDeleteFails
                                                          : KeyKeptByFlag;
    plan.registry.push_back(item);
  }
}

}  // namespace

void planRegistry(const ByteBuffer& section, UninstallPlan& plan, FailureLists& failures) {
  plan.registryEmpty = section.length == 0;
  if (plan.registryEmpty) return;
  std::vector<KeyVisit> visits;
  {
    // whatIf must exist before the walk starts, since it is what keeps the walk from deleting. The
    // visits are copied out before the block ends it, and the existence checks of the matching
    // come after that.
    RegistryWhatIf whatIf;
    removeRegistryEntries(section, failures);
    visits = whatIf.visits();
  }

  record_tool::RegistryTree tree;
  std::string bytes(reinterpret_cast<const char*>(section.data), section.length);
  if (record_tool::decodeRegistry(bytes, tree, plan.registryProblem) != record_tool::DecodeOk) {
    plan.registryMalformed = true;
    listVisits(visits, plan);
    return;
  }
  // The cursor starts after the four root visits, which the loop below takes by index.
  TreeMatcher matcher = {visits, 4, plan};
  for (int i = 0; i < record_tool::kRootCount; ++i) {
    const record_tool::RegistryKey& root = tree.roots[i];
    std::string path = rootName(kRoots[i]);
    // A root is never deleted, so its unmarked values count as kept by their flag. They get depth
    // 0, like the first-level keys.
    matcher.values(root, path, &visits[i], false, 0);
    for (const record_tool::RegistryKey& subkey : root.subkeys) matcher.key(subkey, path, true, 0);
  }
}

}  // namespace uninstall_plan
