// The registry walker over an in-memory registry behind its call table. The
// section comes from the input after one byte that shapes the registry
// (which keys exist, refuse access, keep subkeys or refuse deletion).
// Checked on every call: names lie inside the section with their NUL, the
// handles used are roots or open keys, the probe changes nothing, no root is
// deleted and no key is deleted while open. Checked after the walks: every
// opened key was closed once, the number of calls stays below the section's
// length, the walk and the skip of a block end at the same place, and the
// failure list names each key once.
#include "fuzz_check.h"
#include "phases/failure_lists.h"
#include "phases/registry_access.h"
#include "phases/registry_removal.h"

#include <string.h>

#include <map>
#include <set>
#include <string>

namespace {

// Registry links let keys open at any depth, so the in-memory registry
// opens them all; the walker itself must go no deeper than
// deepestRegistryKey entries below a root. A name holding backslashes opens
// several levels at once; past the registry's own limit of 512 such a
// path is missing.
const int deepestPath = 512;

struct OpenKey {
  std::string path;  // upper case, from the root's name
  int depth;         // levels of the path
  int entries;       // the walker's entries from the root down to the key
  bool readOnly;
};

struct Registry {
  const ByteBuffer* section = nullptr;
  uint8_t shape = 0;
  bool probing = false;
  std::map<uintptr_t, OpenKey> open;
  uintptr_t nextHandle = 0x1000;
  std::set<std::string> deleted;
  uint64_t calls = 0;
} registry;

uint32_t hashOf(const std::string& path) {
  uint32_t h = 2166136261u ^ registry.shape;
  for (char c : path) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h ^ (h >> 15);
}

const char* rootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

// The key a handle stands for; aborts on a handle that is neither.
OpenKey keyOf(HKEY key, const char* call) {
  if (const char* root = rootName(key)) return OpenKey{root, 0, 0, false};
  auto found = registry.open.find(reinterpret_cast<uintptr_t>(key));
  FUZZ_CHECK(found != registry.open.end(), "%s on a handle that is not open (%p)", call, static_cast<void*>(key));
  return found->second;
}

void checkName(LPCSTR name, const char* call) {
  const ByteBuffer& s = *registry.section;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(name);
  FUZZ_CHECK(s.length > 0 && p >= s.data && p < s.data + s.length, "%s with a name outside the section", call);
  FUZZ_CHECK(memchr(p, 0, s.data + s.length - p) != nullptr, "%s with a name whose NUL is outside the section", call);
}

std::string childPath(const OpenKey& parent, LPCSTR name) {
  std::string path = parent.path + "\\";
  for (const char* c = name; *c; ++c) path.push_back(static_cast<char>(foldUpper(static_cast<uint8_t>(*c))));
  return path;
}

bool isDeleted(const std::string& path) {
  for (const std::string& gone : registry.deleted) {
    if (path.compare(0, gone.size(), gone) == 0 && (path.size() == gone.size() || path[gone.size()] == '\\')) {
      return true;
    }
  }
  return false;
}

LONG WINAPI memoryOpenKey(HKEY parent, LPCSTR name, DWORD options, REGSAM mask, PHKEY result) {
  ++registry.calls;
  OpenKey from = keyOf(parent, "openKey");
  checkName(name, "openKey");
  FUZZ_CHECK(name[0] != 0, "openKey with an empty name opens the parent itself");
  FUZZ_CHECK(options == 0, "openKey options %u", options);
  FUZZ_CHECK(mask == registryOpenMask || mask == registryReadOnlyMask, "openKey mask 0x%x", mask);
  FUZZ_CHECK(result != nullptr, "openKey without a result");

  const std::string path = childPath(from, name);
  int depth = from.depth + 1;
  for (const char* c = name; *c; ++c) depth += *c == '\\';
  const int entries = from.entries + 1;
  FUZZ_CHECK(entries <= static_cast<int>(deepestRegistryKey), "openKey %d entries below a root", entries);
  const uint32_t h = hashOf(path);
  if (depth > deepestPath || strlen(name) > 255 || isDeleted(path) || (h & 7) == 0) return ERROR_FILE_NOT_FOUND;
  if ((h >> 3) % 16 == 0) return ERROR_BADKEY;
  const bool writeDenied = (h >> 7) % 4 == 0;
  const bool readDenied = writeDenied && (h >> 9) % 2 == 0;
  if (mask == registryOpenMask && writeDenied) return ERROR_ACCESS_DENIED;
  if (mask == registryReadOnlyMask && readDenied) return ERROR_ACCESS_DENIED;
  if (mask == registryReadOnlyMask && (h >> 10) % 8 == 0) return ERROR_INVALID_PARAMETER;

  const uintptr_t handle = registry.nextHandle++;
  registry.open[handle] = OpenKey{path, depth, entries, mask == registryReadOnlyMask};
  *result = reinterpret_cast<HKEY>(handle);
  return ERROR_SUCCESS;
}

LONG WINAPI memoryCloseKey(HKEY key) {
  ++registry.calls;
  FUZZ_CHECK(rootName(key) == nullptr, "closeKey on a root");
  FUZZ_CHECK(registry.open.erase(reinterpret_cast<uintptr_t>(key)) == 1, "closeKey on a key that is not open");
  return ERROR_SUCCESS;
}

LONG WINAPI memoryDeleteValue(HKEY key, LPCSTR name) {
  ++registry.calls;
  FUZZ_CHECK(!registry.probing, "the probe deletes a value");
  OpenKey at = keyOf(key, "deleteValue");
  checkName(name, "deleteValue");
  if (at.readOnly) return ERROR_ACCESS_DENIED;
  return (hashOf(childPath(at, name)) & 1) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG WINAPI memoryDeleteKey(HKEY parent, LPCSTR name) {
  ++registry.calls;
  FUZZ_CHECK(!registry.probing, "the probe deletes a key");
  OpenKey from = keyOf(parent, "deleteKey");
  checkName(name, "deleteKey");
  FUZZ_CHECK(name[0] != 0, "deleteKey with an empty name deletes the parent");
  const std::string path = childPath(from, name);
  for (const auto& entry : registry.open) {
    FUZZ_CHECK(entry.second.path != path, "deleteKey on a key that is still open");
  }
  if ((hashOf(path) >> 12) % 8 == 0) return ERROR_ACCESS_DENIED;
  registry.deleted.insert(path);
  return ERROR_SUCCESS;
}

LONG WINAPI memoryEnumerateKey(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                               LPSTR className, LPDWORD classLength, PFILETIME lastWriteTime) {
  ++registry.calls;
  OpenKey at = keyOf(key, "enumerateKey");
  FUZZ_CHECK(name && nameLength && *nameLength > 0, "enumerateKey without a name buffer");
  (void)index;
  (void)reserved;
  (void)className;
  (void)classLength;
  (void)lastWriteTime;
  const uint32_t h = hashOf(at.path) >> 14;
  if (h % 3 == 0) return ERROR_NO_MORE_ITEMS;
  if (h % 3 == 1 || *nameLength < 8) {
    // Fill the whole buffer the caller claims, as a long name would.
    memset(name, 'k', *nameLength);
    return ERROR_MORE_DATA;
  }
  memcpy(name, "Unlisted", 8);
  name[8 < *nameLength ? 8 : *nameLength - 1] = 0;
  *nameLength = 8;
  return ERROR_SUCCESS;
}

const RegistryAccess memoryRegistry = {memoryOpenKey, memoryCloseKey, memoryDeleteValue, memoryDeleteKey,
                                       memoryEnumerateKey};

void startPass(bool probing) {
  registry.probing = probing;
  FUZZ_CHECK(registry.open.empty(), "%zu keys left open", registry.open.size());
}

}  // namespace

// The walker's table, filled here instead of with the system's calls.
RegistryAccess registryAccess = memoryRegistry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1) return 0;
  registry = Registry();
  registry.shape = input[0];
  ByteBuffer section;
  section.assignBytes(input + 1, static_cast<uint32_t>(size - 1));
  registry.section = &section;
  failedRegistryKeys.assignBytes(nullptr, 0);

  // Block by block, the walk in each pass and the skip end at the same place.
  static const HKEY roots[4] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
  uint32_t cursor = 0;
  for (HKEY root : roots) {
    uint32_t skipped = cursor, probed = cursor, walked = cursor;
    int skip = skipKeyBlock(section, skipped);
    startPass(true);
    int probe = walkKeyBlock(root, section, probed, RegistryProbePass, nullptr);
    startPass(false);
    PointerList keyPath;
    keyPath.add(const_cast<char*>(rootName(root)), -1);
    int real = walkKeyBlock(root, section, walked, RegistryRealPass, &keyPath);
    FUZZ_CHECK(keyPath.count == 1, "the key path holds %d items after a root", keyPath.count);
    FUZZ_CHECK(skipped == probed && probed == walked, "block ends: skip %u, probe %u, real %u", skipped, probed,
               walked);
    FUZZ_CHECK(skipped <= section.length && skipped >= cursor, "cursor %u of %u", skipped, section.length);
    FUZZ_CHECK((skip == RegistryWalkCutShort) == (probe == RegistryWalkCutShort) &&
                   (probe == RegistryWalkCutShort) == (real == RegistryWalkCutShort),
               "cut short: skip %d, probe %d, real %d", skip, probe, real);
    cursor = skipped;
    if (skip == RegistryWalkCutShort) break;
  }
  startPass(false);

  // The two entry points over the whole section, on a fresh registry.
  const uint64_t blockCalls = registry.calls;
  registry.deleted.clear();
  registry.calls = 0;
  failedRegistryKeys.assignBytes(nullptr, 0);
  registry.probing = true;
  const int probe = probeRegistryAccess(section);
  FUZZ_CHECK(probe == 1 || probe == -1, "probe result %d", probe);
  startPass(false);
  removeRegistryEntries(section);
  startPass(false);
  FUZZ_CHECK(registry.calls <= uint64_t(section.length) + 1 && blockCalls <= 2 * uint64_t(section.length) + 1,
             "%llu calls over %u bytes", static_cast<unsigned long long>(registry.calls), section.length);

  // Each failed key once, ignoring case, under one of the four roots. A key
  // name may hold CR LF, and its path then spans two lines of the list.
  const bool namesMayBreakLines = section.findText("\r\n", 0, true) >= 0;
  std::set<std::string> listed;
  ByteBuffer line;
  int32_t at = 0;
  while (failedRegistryKeys.isValidIndex(at)) {
    failedRegistryKeys.readLine(&at, line, false);
    std::string text(reinterpret_cast<const char*>(line.data), line.length);
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(foldUpper(static_cast<uint8_t>(c)));
    FUZZ_CHECK(listed.insert(upper).second || namesMayBreakLines, "a key is listed twice");
    bool underRoot = false;
    for (HKEY root : roots) {
      std::string prefix = std::string(rootName(root)) + "\\";
      underRoot = underRoot || text.compare(0, prefix.size(), prefix) == 0;
    }
    FUZZ_CHECK(underRoot || namesMayBreakLines, "a failed key outside the roots");
  }
  registry.section = nullptr;
  return 0;
}
