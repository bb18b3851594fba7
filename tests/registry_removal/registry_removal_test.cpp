#include "phases/registry_removal.h"

#include "phases/failure_lists.h"
#include "phases/registry_access.h"
#include "test_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// ---- Building sections --------------------------------------------------

struct Value {
  std::string name;
  uint32_t flag;
};

struct Key {
  uint32_t flag;
  std::string name;
  std::vector<Value> values;
  std::vector<Key> subkeys;
};

struct Block {
  std::vector<Value> values;
  std::vector<Key> subkeys;
};

void appendWord(std::string& out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(word >> shift));
}

void appendName(std::string& out, const std::string& name) {
  out += name;
  out.push_back('\0');
}

void appendBlock(std::string& out, const std::vector<Value>& values, const std::vector<Key>& subkeys) {
  appendWord(out, static_cast<uint32_t>(values.size()));
  for (const Value& v : values) {
    appendName(out, v.name);
    appendWord(out, v.flag);
  }
  appendWord(out, static_cast<uint32_t>(subkeys.size()));
  for (const Key& k : subkeys) {
    appendWord(out, k.flag);
    appendName(out, k.name);
    appendBlock(out, k.values, k.subkeys);
  }
}

// Root blocks in the order HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE, HKEY_USERS.
std::string sectionOf(const Block& classesRoot, const Block& currentUser,
                      const Block& localMachine = {}, const Block& users = {}) {
  std::string out;
  for (const Block* b : {&classesRoot, &currentUser, &localMachine, &users}) {
    appendBlock(out, b->values, b->subkeys);
  }
  return out;
}

// Named after the running test (the fixture sets them), so that test
// programs running side by side never share a key.
std::string testKeyName;
std::string testKeyPath;
std::string failedPrefix;

// A HKEY_CURRENT_USER block that reaches the test key through kept keys.
Block underTestKey(const std::vector<Key>& children) {
  return {{}, {{0, "Software", {}, {{0, testKeyName, {}, children}}}}};
}

void toBuffer(const std::string& bytes, ByteBuffer& out) {
  out.assignBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

// ---- The real registry under HKEY_CURRENT_USER --------------------------

std::string below(const std::string& sub) { return sub.empty() ? testKeyPath : testKeyPath + "\\" + sub; }

using test_keys::deleteTree;
using test_keys::keyExists;
using test_keys::valueExists;

// Asserting wrappers for the set-up of a case.
void createKey(const std::string& path) { ASSERT_TRUE(test_keys::createKey(path)) << path; }

void setValue(const std::string& path, const std::string& name) {
  ASSERT_TRUE(test_keys::setValue(path, name)) << path << " " << name;
}

std::string failedKeys() {
  return std::string(reinterpret_cast<const char*>(failedRegistryKeys.data), failedRegistryKeys.length);
}

class RegistryRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    testKeyName = std::string("RegistryRemoval.") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
    testKeyPath = "Software\\" + testKeyName;
    failedPrefix = "HKEY_CURRENT_USER\\" + testKeyPath + "\\";
    deleteTree(HKEY_CURRENT_USER, testKeyPath.c_str());
    ASSERT_FALSE(keyExists(testKeyPath)) << "leftover test key could not be removed";
    createKey(testKeyPath);
    failedRegistryKeys.assignText(nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(deleteTree(HKEY_CURRENT_USER, testKeyPath.c_str()), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(testKeyPath));
    failedRegistryKeys.assignText(nullptr);
  }

  void removeAll(const std::string& bytes) {
    ByteBuffer section;
    toBuffer(bytes, section);
    removeRegistryEntries(section);
  }
};

// ---- A registry behind the table: denies chosen keys, checks every call --

struct Refusal {
  const char* name;
  LONG writeOpen;     // result of the open with the normal mask
  LONG readOnlyOpen;  // result of the read-only open; ERROR_SUCCESS opens it
};

struct SeamRegistry {
  bool permissive = false;  // no real registry: every open not refused succeeds
  std::vector<Refusal> refusals;
  const ByteBuffer* section = nullptr;  // when set, every name must lie inside it
  std::vector<std::string> calls;
  std::vector<HKEY> topLevelParents;
  std::multiset<HKEY> openKeys;
  int badCloses = 0;
  int namesOutside = 0;
  uintptr_t nextFakeKey = 0x10000;
};

SeamRegistry* seam = nullptr;

void checkName(const char* name) {
  if (!seam->section) return;
  const char* begin = reinterpret_cast<const char*>(seam->section->data);
  const char* end = begin + seam->section->length;
  if (name < begin || name >= end || !memchr(name, 0, end - name)) ++seam->namesOutside;
}

bool isRoot(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
         key == HKEY_USERS;
}

LONG WINAPI seamOpen(HKEY parent, LPCSTR name, DWORD options, REGSAM mask, PHKEY result) {
  checkName(name);
  char mark[16];
  snprintf(mark, sizeof mark, " %#lx", static_cast<unsigned long>(mask));
  seam->calls.push_back("open " + std::string(name) + mark);
  if (isRoot(parent)) seam->topLevelParents.push_back(parent);
  LONG status = ERROR_SUCCESS;
  for (const Refusal& r : seam->refusals) {
    if (strcmp(r.name, name) == 0) status = mask == registryReadOnlyMask ? r.readOnlyOpen : r.writeOpen;
  }
  if (status != ERROR_SUCCESS) return status;
  if (seam->permissive) {
    *result = reinterpret_cast<HKEY>(seam->nextFakeKey++);
  } else {
    status = win32RegistryAccess.openKey(parent, name, options, mask, result);
    if (status != ERROR_SUCCESS) return status;
  }
  seam->openKeys.insert(*result);
  return ERROR_SUCCESS;
}

LONG WINAPI seamClose(HKEY key) {
  seam->calls.push_back("close");
  auto it = seam->openKeys.find(key);
  if (it == seam->openKeys.end()) {
    ++seam->badCloses;
    return ERROR_INVALID_HANDLE;
  }
  seam->openKeys.erase(it);
  return seam->permissive ? ERROR_SUCCESS : win32RegistryAccess.closeKey(key);
}

LONG WINAPI seamDeleteValue(HKEY key, LPCSTR name) {
  checkName(name);
  seam->calls.push_back("deleteValue " + std::string(name));
  return seam->permissive ? ERROR_SUCCESS : win32RegistryAccess.deleteValue(key, name);
}

LONG WINAPI seamDeleteKey(HKEY parent, LPCSTR name) {
  checkName(name);
  seam->calls.push_back("deleteKey " + std::string(name));
  return seam->permissive ? ERROR_SUCCESS : win32RegistryAccess.deleteKey(parent, name);
}

LONG WINAPI seamEnumerate(HKEY key, DWORD index, LPSTR name, LPDWORD length, LPDWORD reserved,
                          LPSTR className, LPDWORD classLength, PFILETIME lastWrite) {
  seam->calls.push_back("enumerate");
  if (seam->permissive) return ERROR_NO_MORE_ITEMS;
  return win32RegistryAccess.enumerateKey(key, index, name, length, reserved, className, classLength,
                                          lastWrite);
}

// Puts the seam behind the walker's table for the scope of one case.
struct SeamInstalled {
  explicit SeamInstalled(SeamRegistry& registry) {
    seam = &registry;
    registryAccess = {seamOpen, seamClose, seamDeleteValue, seamDeleteKey, seamEnumerate};
  }
  ~SeamInstalled() {
    registryAccess = win32RegistryAccess;
    EXPECT_TRUE(seam->openKeys.empty()) << seam->openKeys.size() << " keys left open";
    EXPECT_EQ(seam->badCloses, 0) << "keys closed that were not open";
    seam = nullptr;
  }
};

bool called(const SeamRegistry& registry, const std::string& call) {
  for (const std::string& c : registry.calls) {
    if (c == call) return true;
  }
  return false;
}

bool anyDeletion(const SeamRegistry& registry) {
  for (const std::string& c : registry.calls) {
    if (c.rfind("delete", 0) == 0) return true;
  }
  return false;
}

// ---- Real registry ------------------------------------------------------

// Maps HKEY_CURRENT_USER of this process onto a key below the test key, so
// that a section naming HKEY_CURRENT_USER\Software\Demo acts there.
struct CurrentUserRedirected {
  HKEY target = nullptr;
  CurrentUserRedirected() {
    RegCreateKeyExA(HKEY_CURRENT_USER, below("Redirected").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &target, nullptr);
    EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, target), ERROR_SUCCESS);
  }
  ~CurrentUserRedirected() {
    EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, nullptr), ERROR_SUCCESS);
    RegCloseKey(target);
  }
};

TEST_F(RegistryRemoval, WorkedExampleDeletesTheValueThenTheEmptiedKey) {
  const char literal[] =
      "\0\0\0\0\0\0\0\0"                  // root 1: no values, no subkeys
      "\0\0\0\0" "\0\0\0\1"               // root 2: no values, one subkey
      "\0\0\0\0" "Software\0"             // kept
      "\0\0\0\0" "\0\0\0\1"               // no values, one subkey
      "\0\0\0\1" "Demo\0"                 // marked
      "\0\0\0\1" "Path\0" "\0\0\0\1"      // one value, marked
      "\0\0\0\0"                          // no subkeys
      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";  // roots 3 and 4
  const std::string example(literal, sizeof literal - 1);
  ASSERT_EQ(example.size(), 79u);
  EXPECT_EQ(sectionOf({}, {{}, {{0, "Software", {}, {{1, "Demo", {{"Path", 1}}, {}}}}}}), example);

  struct Case {
    const char* name;
    bool unlistedSubkey;
    bool demoStays;
    const char* failed;
  };
  const Case cases[] = {
      {"only the listed value", false, false, ""},
      {"an unlisted subkey keeps Demo", true, true, "HKEY_CURRENT_USER\\Software\\Demo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failedRegistryKeys.assignText(nullptr);
    {
      CurrentUserRedirected redirected;
      setValue("Software\\Demo", "Path");
      setValue("Software", "Other");
      if (c.unlistedSubkey) createKey("Software\\Demo\\Extra");
      removeAll(example);
      EXPECT_FALSE(valueExists("Software\\Demo", "Path"));
      EXPECT_EQ(keyExists("Software\\Demo"), c.demoStays);
      EXPECT_EQ(keyExists("Software\\Demo\\Extra"), c.unlistedSubkey);
      EXPECT_TRUE(valueExists("Software", "Other"));
      EXPECT_EQ(failedKeys(), c.failed);
    }
    // Nothing reached the real HKEY_CURRENT_USER\Software\Demo.
    EXPECT_FALSE(keyExists("Software\\Demo"));
    EXPECT_EQ(deleteTree(HKEY_CURRENT_USER, below("Redirected").c_str()), ERROR_SUCCESS);
  }
}

TEST_F(RegistryRemoval, FlagsDecideWhatIsDeleted) {
  struct Case {
    const char* name;
    Key entry;  // a child of the test key named "Case"
    std::vector<std::string> present;
    bool keyStays;
    std::vector<std::string> valuesLeft;
  };
  const Case cases[] = {
      {"value flags 0 and 2 keep, 1 deletes", {0, "Case", {{"A", 0}, {"B", 2}, {"C", 1}}, {}},
       {"A", "B", "C"}, true, {"A", "B"}},
      {"emptied key with keyFlag 0 stays", {0, "Case", {{"A", 1}}, {}}, {"A"}, true, {}},
      {"any non-zero keyFlag deletes", {2, "Case", {{"A", 1}}, {}}, {"A"}, false, {}},
      {"unlisted values do not keep a marked key", {1, "Case", {}, {}}, {"A", "B"}, false, {}},
      {"default value", {0, "Case", {{"", 1}}, {}}, {"", "A"}, true, {"A"}},
      {"marked value that is not there", {1, "Case", {{"Gone", 1}}, {}}, {}, false, {}},
      // An empty name would open Case itself and delete it through its own handle.
      {"empty key name acts on nothing", {0, "Case", {}, {{1, "", {{"A", 1}}, {}}}}, {"A"}, true, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createKey(below("Case"));
    for (const std::string& v : c.present) setValue(below("Case"), v);
    removeAll(sectionOf({}, underTestKey({c.entry})));
    EXPECT_EQ(keyExists(below("Case")), c.keyStays);
    for (const std::string& v : c.present) {
      bool left = std::find(c.valuesLeft.begin(), c.valuesLeft.end(), v) != c.valuesLeft.end();
      EXPECT_EQ(valueExists(below("Case"), v), left) << "value '" << v << "'";
    }
    EXPECT_TRUE(keyExists(testKeyPath));
    EXPECT_EQ(failedKeys(), "");
    deleteTree(HKEY_CURRENT_USER, below("Case").c_str());
  }
}

TEST_F(RegistryRemoval, MissingKeysArePassedOverWithTheirWholeBlock) {
  // Each missing key carries a nested block with values and subkeys that
  // would throw the cursor out of step if it were not read over exactly.
  const Key missing{1, "Missing", {{"P", 1}, {"Q", 1}}, {{1, "Inner", {{"R", 1}}, {{1, "Deeper", {}, {}}}}}};
  Key missingRoot = missing;
  missingRoot.name = "RegistryRemovalTestMissing";
  setValue(below("Present"), "V");
  setValue(below("Kept"), "W");
  removeAll(sectionOf({{}, {missingRoot}},
                      underTestKey({missing, {1, "Present", {{"V", 1}}, {}}, {0, "Kept", {{"W", 1}}, {}}}),
                      {{}, {missingRoot}}, {{}, {missingRoot}}));
  EXPECT_FALSE(keyExists(below("Present")));
  EXPECT_TRUE(keyExists(below("Kept")));
  EXPECT_FALSE(valueExists(below("Kept"), "W"));
  EXPECT_EQ(failedKeys(), "");
}

TEST_F(RegistryRemoval, KeysThatStayAreListedOnceIgnoringCase) {
  createKey(below("Demo\\Extra"));
  createKey(below("Other\\Extra"));
  removeAll(sectionOf({}, underTestKey({{1, "Demo", {}, {}}, {1, "DEMO", {}, {}}, {1, "Other", {}, {}},
                                        {1, "demo", {}, {}}})));
  EXPECT_EQ(failedKeys(), failedPrefix + "Demo\r\n" + failedPrefix + "Other\r\n");
  EXPECT_TRUE(keyExists(below("Demo\\Extra")));
}

TEST_F(RegistryRemoval, ProbeFailsOnlyWhenAListedKeyCannotBeOpenedAsNeeded) {
  // Test key > Locked (value V, subkey Inner) and a sibling After.
  struct Case {
    const char* name;
    std::vector<Refusal> refusals;
    bool lockedListsValue;
    int result;
    std::vector<std::string> expectedCalls;
    std::vector<std::string> absentCalls;
  };
  const Case cases[] = {
      {"write refused, no values listed: read-only open goes on",
       {{"Locked", ERROR_ACCESS_DENIED, ERROR_SUCCESS}}, false, 1,
       {"open Locked 0x20019", "open Inner 0x2001f", "open After 0x2001f"}, {}},
      {"write refused and a value listed",
       {{"Locked", ERROR_ACCESS_DENIED, ERROR_SUCCESS}}, true, -1, {},
       {"open Locked 0x20019", "open After 0x2001f", "open RegistryRemovalTestLater 0x2001f"}},
      {"read-only open refused too",
       {{"Locked", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}}, false, -1, {"open Locked 0x20019"},
       {"open Inner 0x2001f", "open After 0x2001f"}},
      {"read-only open fails otherwise: passed over",
       {{"Locked", ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE}}, false, 1,
       {"open Locked 0x20019", "open After 0x2001f"}, {"open Inner 0x2001f"}},
      {"denied deeper down fails every level and stops the roots",
       {{"Inner", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}}, false, -1, {"open Inner 0x20019"},
       {"open After 0x2001f", "open RegistryRemovalTestLater 0x2001f"}},
      {"missing keys pass", {{"Locked", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND}}, true, 1,
       {"open After 0x2001f", "open RegistryRemovalTestLater 0x2001f"}, {"open Inner 0x2001f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setValue(below("Locked"), "V");
    createKey(below("Locked\\Inner"));
    setValue(below("After"), "V");
    std::vector<Value> lockedValues;
    if (c.lockedListsValue) lockedValues.push_back({"V", 1});
    const Block later{{}, {{1, "RegistryRemovalTestLater", {}, {}}}};
    ByteBuffer section;
    toBuffer(sectionOf({}, underTestKey({{1, "Locked", lockedValues, {{1, "Inner", {}, {}}}},
                                         {1, "After", {{"V", 1}}, {}}}),
                       later),
             section);
    SeamRegistry registry;
    registry.refusals = c.refusals;
    {
      SeamInstalled installed(registry);
      EXPECT_EQ(probeRegistryAccess(section), c.result);
    }
    for (const std::string& call : c.expectedCalls) EXPECT_TRUE(called(registry, call)) << call;
    for (const std::string& call : c.absentCalls) EXPECT_FALSE(called(registry, call)) << call;
    EXPECT_FALSE(anyDeletion(registry));
    EXPECT_TRUE(valueExists(below("Locked"), "V"));
    EXPECT_TRUE(keyExists(below("Locked\\Inner")));
    EXPECT_TRUE(valueExists(below("After"), "V"));
  }
}

TEST_F(RegistryRemoval, DeniedKeyEndsItsBlockAndAMarkedOneIsListed) {
  // Test key > Group (marked) > Locked, Next; then After beside Group.
  struct Case {
    const char* name;
    Refusal refusal;
    uint32_t lockedFlag;
    bool lockedListsValue;
    bool innerStays, nextStays;
    std::string failed;
  };
  const std::string groupLine = failedPrefix + "Group\r\n";
  const std::string lockedLine = failedPrefix + "Group\\Locked\r\n";
  const Case cases[] = {
      {"marked denied key", {"Locked", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}, 1, false, true, true,
       lockedLine + groupLine},
      {"kept denied key", {"Locked", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}, 0, false, true, true,
       groupLine},
      {"write refused with a value listed", {"Locked", ERROR_ACCESS_DENIED, ERROR_SUCCESS}, 1, true,
       true, true, lockedLine + groupLine},
      {"walked through a read-only handle", {"Locked", ERROR_ACCESS_DENIED, ERROR_SUCCESS}, 0, false,
       false, false, groupLine},
      {"read-only open fails otherwise", {"Locked", ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE}, 1, false,
       true, false, groupLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failedRegistryKeys.assignText(nullptr);
    setValue(below("Group\\Locked"), "V");
    createKey(below("Group\\Locked\\Inner"));
    createKey(below("Group\\Next"));
    createKey(below("After"));
    std::vector<Value> lockedValues;
    if (c.lockedListsValue) lockedValues.push_back({"V", 1});
    ByteBuffer section;
    toBuffer(sectionOf({}, underTestKey({{1, "Group", {}, {{c.lockedFlag, "Locked", lockedValues,
                                                            {{1, "Inner", {}, {}}}},
                                                           {1, "Next", {}, {}}}},
                                         {1, "After", {}, {}}})),
             section);
    SeamRegistry registry;
    registry.refusals = {c.refusal};
    {
      SeamInstalled installed(registry);
      removeRegistryEntries(section);
    }
    // Locked is kept, denied or passed over: it stays, and so does Group.
    EXPECT_TRUE(keyExists(below("Group\\Locked")));
    EXPECT_EQ(keyExists(below("Group\\Locked\\Inner")), c.innerStays);
    EXPECT_EQ(keyExists(below("Group\\Next")), c.nextStays);
    EXPECT_TRUE(keyExists(below("Group")));
    EXPECT_FALSE(keyExists(below("After")));
    EXPECT_EQ(failedKeys(), c.failed);
    EXPECT_FALSE(called(registry, "deleteKey Locked"));
    deleteTree(HKEY_CURRENT_USER, below("Group").c_str());
  }
}

// ---- Damaged and crafted sections ---------------------------------------

std::string word(uint32_t w) {
  std::string out;
  appendWord(out, w);
  return out;
}

const std::string zeros(size_t n) { return std::string(n, '\0'); }

TEST(RegistrySection, DamagedSectionsEndAtOnceWithoutStrayCalls) {
  std::string nested;  // 100000 levels under one key, each with one subkey
  for (int i = 0; i < 100000; ++i) nested += word(0) + word(1) + word(1) + "N" + std::string(1, '\0');
  nested += zeros(8);
  struct Case {
    const char* name;
    std::string bytes;
    size_t maxCalls;
  };
  const Case cases[] = {
      {"32 zero bytes", zeros(32), 0},
      {"empty", "", 0},
      {"cut inside a count", zeros(2), 0},
      {"huge value count", word(0xFFFFFFFF) + "a" + zeros(1) + word(1), 1},
      {"huge subkey count", word(0) + word(0xFFFFFFF0) + word(1) + "K" + zeros(1) + zeros(8), 5},
      {"huge counts in a nested block", word(0) + word(1) + word(1) + "K" + zeros(1) + word(0x7FFFFFFF) +
                                            "v" + zeros(1) + word(1) + "w",
       4},
      {"key name runs to the end", word(0) + word(1) + word(1) + "Unterminated", 0},
      {"key name ends at the last byte", word(0) + word(1) + word(1) + "K" + zeros(1), 0},
      {"value name runs to the end", word(2) + "a" + zeros(1) + word(1) + "bcd", 1},
      {"flag cut short", word(1) + "a" + zeros(1) + "\0\0\1", 0},
      {"deep nesting under a missing key", word(0) + word(1) + word(1) + "Missing" + zeros(1) + nested +
                                               zeros(24),
       1},
      // Registry links make any depth open; the walk goes no deeper than
      // the registry's own limit, and what lies below is cut short.
      {"deep nesting where every key opens", nested + zeros(24), deepestRegistryKey},
  };
  for (const Case& c : cases) {
    for (RegistryPass pass : {RegistryRealPass, RegistryProbePass}) {
      SCOPED_TRACE(std::string(c.name) + (pass == RegistryRealPass ? ", real pass" : ", probe"));
      ByteBuffer section;
      toBuffer(c.bytes, section);
      SeamRegistry registry;
      registry.permissive = true;
      registry.section = &section;
      registry.refusals = {{"Missing", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND}};
      {
        SeamInstalled installed(registry);
        failedRegistryKeys.assignText(nullptr);
        if (pass == RegistryRealPass) {
          removeRegistryEntries(section);
        } else {
          EXPECT_EQ(probeRegistryAccess(section), 1);
        }
      }
      EXPECT_EQ(registry.namesOutside, 0);
      size_t registryCalls = 0;
      for (const std::string& call : registry.calls) registryCalls += call != "close";
      EXPECT_LE(registryCalls, c.maxCalls);
      EXPECT_EQ(failedKeys(), "");
    }
  }
  failedRegistryKeys.assignText(nullptr);
}

TEST(RegistrySection, EveryCutOfAFullSectionStaysInsideIt) {
  const Key tree{1, "Tree", {{"", 1}, {"a", 2}}, {{0, "Kept", {{"b", 1}}, {{1, "Leaf", {}, {}}}}, {1, "Z", {}, {}}}};
  const std::string full = sectionOf({{{"r1", 1}}, {tree}}, {{}, {tree, tree}}, {{}, {tree}}, {{{"r4", 1}}, {tree}});
  for (size_t length = 0; length <= full.size(); ++length) {
    for (RegistryPass pass : {RegistryRealPass, RegistryProbePass}) {
      SCOPED_TRACE("length " + std::to_string(length) + (pass == RegistryRealPass ? ", real" : ", probe"));
      ByteBuffer section;
      toBuffer(full.substr(0, length), section);
      SeamRegistry registry;
      registry.permissive = true;
      registry.section = &section;
      {
        SeamInstalled installed(registry);
        if (pass == RegistryRealPass) {
          removeRegistryEntries(section);
        } else {
          EXPECT_EQ(probeRegistryAccess(section), 1);
        }
      }
      EXPECT_EQ(registry.namesOutside, 0);
      if (length == full.size()) {
        const std::vector<HKEY> roots = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_CURRENT_USER,
                                         HKEY_LOCAL_MACHINE, HKEY_USERS};
        EXPECT_EQ(registry.topLevelParents, roots);
        EXPECT_EQ(called(registry, "deleteValue r4"), pass == RegistryRealPass);
      }
    }
  }
  failedRegistryKeys.assignText(nullptr);
}

// A chain of marked keys, one below the other, in the first root block.
std::string chainOf(uint32_t levels) {
  std::string out = word(0) + word(1);
  for (uint32_t i = 0; i < levels; ++i) out += word(1) + "K" + zeros(1) + word(0) + word(i + 1 < levels ? 1 : 0);
  return out + zeros(24);
}

TEST(RegistrySection, KeysNestDownToTheDeepestLevelAndNoFurther) {
  struct Case {
    uint32_t levels;
    int skipResult;
    size_t deletedKeys;
  } cases[] = {{deepestRegistryKey, RegistryWalkDone, deepestRegistryKey},
               {deepestRegistryKey + 1, RegistryWalkCutShort, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels");
    ByteBuffer section;
    toBuffer(chainOf(c.levels), section);
    uint32_t cursor = 0;
    EXPECT_EQ(skipKeyBlock(section, cursor), c.skipResult);
    EXPECT_EQ(cursor, c.skipResult == RegistryWalkDone ? section.length - 24 : section.length);
    SeamRegistry registry;
    registry.permissive = true;
    registry.section = &section;
    {
      SeamInstalled installed(registry);
      failedRegistryKeys.assignText(nullptr);
      EXPECT_EQ(probeRegistryAccess(section), 1);
      removeRegistryEntries(section);
    }
    size_t deleted = 0;
    for (const std::string& call : registry.calls) deleted += call == "deleteKey K";
    EXPECT_EQ(deleted, c.deletedKeys);
    EXPECT_EQ(failedKeys(), "");
  }
  failedRegistryKeys.assignText(nullptr);
}

TEST(RegistrySection, SkipLeavesTheCursorAtTheBlockEnd) {
  const std::string block = sectionOf({{{"v", 1}}, {{1, "K", {{"w", 0}}, {{0, "L", {}, {}}}}}}, {});
  ByteBuffer section;
  toBuffer(block, section);
  uint32_t cursor = 0;
  EXPECT_EQ(skipKeyBlock(section, cursor), RegistryWalkDone);
  EXPECT_EQ(cursor, block.size() - 24);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(skipKeyBlock(section, cursor), RegistryWalkDone);
  EXPECT_EQ(cursor, block.size());
  EXPECT_EQ(skipKeyBlock(section, cursor), RegistryWalkCutShort);
  EXPECT_EQ(cursor, block.size());
}

}  // namespace
