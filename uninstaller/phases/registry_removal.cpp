// The walker calls no Win32 function other than those of `registryAccess`
// (and the global memory behind ByteBuffer and PointerList), so that it can
// also be built natively with an in-memory registry behind the table.
#include "phases/registry_removal.h"

#include "phases/failure_lists.h"
#include "phases/line_index.h"
#include "phases/registry_access.h"
#include "record/uninstall_record.h"

#include <string.h>

namespace {

struct RegistryRoot {
  HKEY key;
  const char* name;
};

// In the order of the section's four blocks.
const RegistryRoot registryRoots[4] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
};

// The lines of failedRegistryKeys, so that a run with many keys that stay
// does not read the whole list again for each of them.
LineIndex failedKeyIndex;

// Subkey names are at most 255 characters; the buffer holds one with its NUL.
const DWORD subkeyNameSize = 260;

bool peekWord(const ByteBuffer& section, uint32_t cursor, uint32_t& value) {
  if (section.length < 4 || cursor > section.length - 4) return false;
  value = readBigEndian32(section, cursor);
  return true;
}

bool readWord(const ByteBuffer& section, uint32_t& cursor, uint32_t& value) {
  if (!peekWord(section, cursor, value)) return false;
  cursor += 4;
  return true;
}

// A name counts only when its NUL lies inside the section: one that runs to
// the end is the mark of a cut section, and is never handed to a call.
bool readName(const ByteBuffer& section, uint32_t& cursor, const char*& name) {
  if (cursor >= section.length) return false;
  const uint8_t* start = section.data + cursor;
  const void* nul = memchr(start, 0, section.length - cursor);
  if (!nul) return false;
  name = reinterpret_cast<const char*>(start);
  cursor += static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - start) + 1;
  return true;
}

int cutShort(const ByteBuffer& section, uint32_t& cursor) {
  cursor = section.length;
  return RegistryWalkCutShort;
}

// Reads a block's values and its subkeyCount, leaving the cursor at its
// first subkey entry.
bool skipBlockHead(const ByteBuffer& section, uint32_t& cursor, uint32_t& subkeyCount) {
  uint32_t valueCount;
  if (!readWord(section, cursor, valueCount)) return false;
  for (uint32_t i = 0; i < valueCount; ++i) {
    const char* valueName;
    uint32_t valueFlag;
    if (!readName(section, cursor, valueName) || !readWord(section, cursor, valueFlag)) return false;
  }
  return readWord(section, cursor, subkeyCount);
}

// Reads over `pending` subkey entries in a row, each `level` levels below a
// root. Entries of every depth have the same form, so a count of the
// entries still to read per level stands in for recursion; an entry deeper
// than deepestRegistryKey ends the skip as a cut section does, as it ends
// the walk. Every entry takes at least 13 bytes, so the loop ends with the
// section.
bool skipEntries(const ByteBuffer& section, uint32_t& cursor, uint32_t pending, uint32_t level) {
  // remaining[i]: entries still to read at level + i.
  uint32_t remaining[deepestRegistryKey + 1];
  uint32_t top = 0;
  remaining[0] = pending;
  for (;;) {
    if (remaining[top] == 0) {
      if (top == 0) return true;
      --top;
      continue;
    }
    --remaining[top];
    uint32_t keyFlag, subkeyCount;
    const char* keyName;
    if (level + top > deepestRegistryKey || !readWord(section, cursor, keyFlag) ||
        !readName(section, cursor, keyName) || !skipBlockHead(section, cursor, subkeyCount)) {
      return false;
    }
    if (subkeyCount > 0) {
      if (level + top + 1 > deepestRegistryKey) return false;
      remaining[++top] = subkeyCount;
    }
  }
}

// Reads over the block of a key `level` levels below a root (0: the root).
int skipBlockAt(const ByteBuffer& section, uint32_t& cursor, uint32_t level) {
  uint32_t subkeyCount;
  if (!skipBlockHead(section, cursor, subkeyCount) ||
      !skipEntries(section, cursor, subkeyCount, level + 1)) {
    return cutShort(section, cursor);
  }
  return RegistryWalkDone;
}

void dropLastName(PointerList* keyPath, const char* keyName) {
  if (keyPath && keyPath->itemAt(keyPath->count - 1) == keyName) keyPath->remove(keyName);
}

// Only subkeys keep a marked key alive: values not listed go with it. The
// key is closed before it is deleted by name through its parent.
void deleteIfEmpty(HKEY parent, HKEY key, const char* keyName, const PointerList* keyPath) {
  char firstSubkey[subkeyNameSize];
  DWORD nameLength = subkeyNameSize;
  LONG found = registryAccess.enumerateKey(key, 0, firstSubkey, &nameLength, nullptr, nullptr,
                                           nullptr, nullptr);
  registryAccess.closeKey(key);
  // ERROR_MORE_DATA also means that a subkey is there. Deleting anyway would
  // take the subkeys along where RegDeleteKeyA deletes whole trees (9x).
  bool hasSubkey = found == ERROR_SUCCESS || found == ERROR_MORE_DATA;
  if (hasSubkey || registryAccess.deleteKey(parent, keyName) != ERROR_SUCCESS) {
    if (keyPath) recordFailedKey(*keyPath);
  }
}

int walkBlockAt(HKEY parent, const ByteBuffer& section, uint32_t& cursor, RegistryPass pass,
                PointerList* keyPath, uint32_t level);

// One subkey entry, `level` levels below the root: its keyFlag, keyName and
// nested block.
int walkSubkeyEntry(HKEY parent, const ByteBuffer& section, uint32_t& cursor, RegistryPass pass,
                    PointerList* keyPath, uint32_t level) {
  uint32_t keyFlag, nestedValueCount;
  const char* keyName;
  if (level > deepestRegistryKey || !readWord(section, cursor, keyFlag) ||
      !readName(section, cursor, keyName) || !peekWord(section, cursor, nestedValueCount)) {
    return cutShort(section, cursor);
  }
  // An empty name would open the parent itself, and its deletion would
  // delete the parent (a root at the top): such an entry acts on nothing.
  if (keyName[0] == 0) return skipBlockAt(section, cursor, level);

  if (keyPath) keyPath->add(const_cast<char*>(keyName), -1);
  HKEY key = nullptr;
  LONG opened = registryAccess.openKey(parent, keyName, 0, registryOpenMask, &key);
  bool denied = false;
  if (opened == ERROR_ACCESS_DENIED) {
    // Without write access the values listed cannot be deleted; a block with
    // none may still be walked for its subkeys through a read-only handle.
    if (static_cast<int32_t>(nestedValueCount) > 0) {
      denied = true;
    } else {
      opened = registryAccess.openKey(parent, keyName, 0, registryReadOnlyMask, &key);
      denied = opened == ERROR_ACCESS_DENIED;
    }
  }

  int result;
  if (denied) {
    // The marked key stays: say so rather than report a clean uninstall.
    if (pass == RegistryRealPass && keyPath && keyIsMarked(keyFlag)) recordFailedKey(*keyPath);
    result = skipBlockAt(section, cursor, level);
    if (result == RegistryWalkDone) result = RegistryWalkDenied;
  } else if (opened != ERROR_SUCCESS) {
    // Missing, or not usable for another reason: nothing to do below it.
    result = skipBlockAt(section, cursor, level);
  } else {
    int nested = walkBlockAt(key, section, cursor, pass, keyPath, level);
    if (nested != RegistryWalkCutShort && pass == RegistryRealPass && keyIsMarked(keyFlag)) {
      deleteIfEmpty(parent, key, keyName, keyPath);  // closes the key
      result = RegistryWalkDone;
    } else {
      registryAccess.closeKey(key);
      // In the real pass a denial below ends only the nested block.
      result = pass == RegistryProbePass || nested == RegistryWalkCutShort ? nested : RegistryWalkDone;
    }
  }
  dropLastName(keyPath, keyName);
  return result;
}

// The block of a key `level` levels below a root (0: the root's own).
int walkBlockAt(HKEY parent, const ByteBuffer& section, uint32_t& cursor, RegistryPass pass,
                PointerList* keyPath, uint32_t level) {
  uint32_t valueCount;
  if (!readWord(section, cursor, valueCount)) return cutShort(section, cursor);
  for (uint32_t i = 0; i < valueCount; ++i) {
    const char* valueName;
    uint32_t valueFlag;
    if (!readName(section, cursor, valueName) || !readWord(section, cursor, valueFlag)) {
      return cutShort(section, cursor);
    }
    // Whether the value could be deleted, or was there at all, is not asked.
    if (pass == RegistryRealPass && valueIsMarked(valueFlag)) {
      registryAccess.deleteValue(parent, valueName);
    }
  }

  uint32_t subkeyCount;
  if (!readWord(section, cursor, subkeyCount)) return cutShort(section, cursor);
  for (uint32_t i = 0; i < subkeyCount; ++i) {
    int entry = walkSubkeyEntry(parent, section, cursor, pass, keyPath, level + 1);
    if (entry == RegistryWalkDenied) {
      // The rest of the block is left as it is.
      if (!skipEntries(section, cursor, subkeyCount - i - 1, level + 1)) return cutShort(section, cursor);
      return RegistryWalkDenied;
    }
    if (entry != RegistryWalkDone) return entry;
  }
  return RegistryWalkDone;
}

}  // namespace

int skipKeyBlock(const ByteBuffer& section, uint32_t& cursor) { return skipBlockAt(section, cursor, 0); }

int walkKeyBlock(HKEY parent, const ByteBuffer& section, uint32_t& cursor, RegistryPass pass,
                 PointerList* keyPath) {
  return walkBlockAt(parent, section, cursor, pass, keyPath, 0);
}

void recordFailedKey(const PointerList& keyPath) {
  ByteBuffer path;
  for (int32_t i = 0; i < keyPath.count; ++i) {
    if (i > 0) path.appendByte('\\');
    path.appendText(static_cast<const char*>(keyPath.itemAt(i)));
  }
  if (!listHoldsLine(failedKeyIndex, failedRegistryKeys, path)) appendFailure(failedRegistryKeys, path);
}

void removeRegistryEntries(const ByteBuffer& registrySection) {
  if (registrySection.length == 0) return;
  uint32_t cursor = 0;
  for (const RegistryRoot& root : registryRoots) {
    // The predefined root is never opened, closed or deleted; its name only
    // starts the paths of the keys below it.
    PointerList keyPath;
    keyPath.add(const_cast<char*>(root.name), -1);
    int result = walkKeyBlock(root.key, registrySection, cursor, RegistryRealPass, &keyPath);
    keyPath.release();
    // A denied entry ends only its own block; a cut section ends everything.
    if (result == RegistryWalkCutShort) return;
  }
}

int probeRegistryAccess(const ByteBuffer& registrySection) {
  uint32_t cursor = 0;
  for (const RegistryRoot& root : registryRoots) {
    int result = walkKeyBlock(root.key, registrySection, cursor, RegistryProbePass, nullptr);
    if (result == RegistryWalkDenied) return -1;
    if (result == RegistryWalkCutShort) break;
  }
  return 1;
}
