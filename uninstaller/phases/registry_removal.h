// Removal of the registry values and keys that the record's Registry section
// lists, and the probe that checks beforehand whether the user may do it.
//
// The section holds four key blocks back to back, one for each root in the
// order HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS.
// No block length is stored, so one cursor reads them all in turn. A block:
//   valueCount (4 bytes, big-endian), then valueCount times
//     valueName (NUL-terminated), valueFlag (4 bytes; 1 = delete the value)
//   subkeyCount (4 bytes), then subkeyCount times
//     keyFlag (4 bytes; non-zero = delete the key once it has no subkeys),
//     keyName (NUL-terminated), the subkey's own block.
//
// Every registry call goes through `registryAccess`. The walker never reads
// outside the section and makes no call from bytes outside it: a section that
// ends inside a block, or whose counts promise more than its bytes hold, ends
// the walk at the first read past its end. Keys nest at most
// deepestRegistryKey levels below a root (the registry's own limit, and the
// record tool's); an entry deeper than that ends the walk the same way, so
// that a crafted nesting cannot exhaust the stack of the recursive walk.
#ifndef UNINSTALLER_PHASES_REGISTRY_REMOVAL_H
#define UNINSTALLER_PHASES_REGISTRY_REMOVAL_H

#include "core/byte_buffer.h"
#include "core/pointer_list.h"

#include <windows.h>
#include <stdint.h>

// Levels of keys below a root that the walk and the skip read.
const uint32_t deepestRegistryKey = 512;

enum RegistryPass {
  RegistryRealPass,   // deletes what is marked, records what stays
  RegistryProbePass,  // opens as the real pass would, changes nothing
};

enum RegistryWalkResult {
  RegistryWalkDone = 1,
  RegistryWalkDenied = -1,    // a listed key refused the access the pass needs
  RegistryWalkCutShort = -2,  // the section ended inside a block, or nests too deep
};

// Masks of the open calls: the normal open, and the read-only open tried
// when the normal one is refused.
const REGSAM registryOpenMask = 0x2001F;      // KEY_READ | KEY_WRITE
const REGSAM registryReadOnlyMask = 0x20019;  // KEY_READ

// The two marks of the section, apart from the calls that act on them.
inline bool valueIsMarked(uint32_t valueFlag) { return valueFlag == 1; }
inline bool keyIsMarked(uint32_t keyFlag) { return keyFlag != 0; }

// The real pass over the whole section; does nothing when it is empty. Keys
// that stay although marked end up in failedRegistryKeys.
void removeRegistryEntries(const ByteBuffer& registrySection);

// 1 when every listed key that can be reached can be opened as the real pass
// needs it, -1 at the first that cannot (later roots are not read). Missing
// keys pass; so does a section that ends early, since the real pass stops at
// the same place.
int probeRegistryAccess(const ByteBuffer& registrySection);

// Walks one block whose values and subkeys belong to `parent` (a root: the
// block's subkeys are the first level) and leaves the cursor at the block's
// end (at the section's end when it is cut short).
// keyPath (the names from the root down to parent) lets the real pass record
// the keys that stay; the probe passes null.
// In the real pass a denied entry ends only this block: the rest of it is
// read over untouched and the result is RegistryWalkDenied.
int walkKeyBlock(HKEY parent, const ByteBuffer& section, uint32_t& cursor, RegistryPass pass,
                 PointerList* keyPath);

// Reads over one root block, nested blocks included, without any registry
// call. RegistryWalkDone, or RegistryWalkCutShort with the cursor at the end.
int skipKeyBlock(const ByteBuffer& section, uint32_t& cursor);

// Appends the joined key path ("HKEY_CURRENT_USER\Software\Demo") to
// failedRegistryKeys unless it is listed already, ignoring case.
void recordFailedKey(const PointerList& keyPath);

#endif
