// bench_registry_floor MODE COUNT KEY
// Registry work for the benchmark, on COUNT keys KEY\key0000, KEY\key0001,
// ... under HKEY_CURRENT_USER, each with one value "v", and KEY itself.
// MODE:
//   make  creates them (KEY first);
//   bare  deletes them with one RegDeleteKeyA per key, then KEY;
//   walk  per key the calls that the probe and the real pass need: the
//         probe's open and close, then the real pass's open, value delete,
//         subkey enumeration, close and key delete; KEY opened and handled
//         the same way around them.
// Prints how many keys could not be made or removed; exit code 0 when none.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const REGSAM openMask = 0x2001F;  // KEY_READ | KEY_WRITE

void keyName(int index, char* name) { sprintf(name, "key%04d", index); }

int makeKeys(const char* base, int count) {
  HKEY parent;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, base, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &parent,
                      nullptr) != ERROR_SUCCESS) {
    return count + 1;
  }
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    char name[16];
    keyName(i, name);
    HKEY key;
    if (RegCreateKeyExA(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      ++failures;
      continue;
    }
    if (RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2) != ERROR_SUCCESS) {
      ++failures;
    }
    RegCloseKey(key);
  }
  RegCloseKey(parent);
  return failures;
}

int deleteBare(const char* base, int count) {
  HKEY parent;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, base, 0, openMask, &parent) != ERROR_SUCCESS) return count + 1;
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    char name[16];
    keyName(i, name);
    if (RegDeleteKeyA(parent, name) != ERROR_SUCCESS) ++failures;
  }
  RegCloseKey(parent);
  if (RegDeleteKeyA(HKEY_CURRENT_USER, base) != ERROR_SUCCESS) ++failures;
  return failures;
}

// Opens and closes every key, as the probe does.
void probe(const char* base, int count) {
  HKEY parent;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, base, 0, openMask, &parent) != ERROR_SUCCESS) return;
  for (int i = 0; i < count; ++i) {
    char name[16];
    keyName(i, name);
    HKEY key;
    if (RegOpenKeyExA(parent, name, 0, openMask, &key) == ERROR_SUCCESS) RegCloseKey(key);
  }
  RegCloseKey(parent);
}

// The real pass's calls for one marked key under an open parent.
bool deleteMarkedKey(HKEY parent, const char* name, const char* value) {
  HKEY key;
  if (RegOpenKeyExA(parent, name, 0, openMask, &key) != ERROR_SUCCESS) return false;
  if (value) RegDeleteValueA(key, value);
  char subkey[260];
  DWORD length = sizeof subkey;
  LONG enumerated = RegEnumKeyExA(key, 0, subkey, &length, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return enumerated != ERROR_SUCCESS && RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

int deleteWalked(const char* base, int count) {
  probe(base, count);
  HKEY parent;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, base, 0, openMask, &parent) != ERROR_SUCCESS) return count + 1;
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    char name[16];
    keyName(i, name);
    if (!deleteMarkedKey(parent, name, "v")) ++failures;
  }
  char subkey[260];
  DWORD length = sizeof subkey;
  LONG enumerated = RegEnumKeyExA(parent, 0, subkey, &length, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(parent);
  if (enumerated == ERROR_SUCCESS || RegDeleteKeyA(HKEY_CURRENT_USER, base) != ERROR_SUCCESS) ++failures;
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc == 4 ? atoi(argv[2]) : -1;
  if (count < 0 || count > 9999) {
    fputs("usage: bench_registry_floor make|bare|walk COUNT KEY\n", stderr);
    return 2;
  }
  const char* mode = argv[1];
  const char* base = argv[3];
  int failures;
  if (strcmp(mode, "make") == 0) {
    failures = makeKeys(base, count);
  } else if (strcmp(mode, "bare") == 0) {
    failures = deleteBare(base, count);
  } else if (strcmp(mode, "walk") == 0) {
    failures = deleteWalked(base, count);
  } else {
    fputs("usage: bench_registry_floor make|bare|walk COUNT KEY\n", stderr);
    return 2;
  }
  printf("not done: %d\n", failures);
  return failures == 0 ? 0 : 3;
}
