// Registry keys of the tests. The functions that take a path alone work
// below HKEY_CURRENT_USER, where every test keeps its own key.
#ifndef TESTS_SUPPORT_TEST_KEYS_H
#define TESTS_SUPPORT_TEST_KEYS_H

#include <windows.h>

#include <string>

namespace test_keys {

// The roots an uninstall record lists, in the order of its Registry section.
const HKEY kRecordRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

inline bool isRecordRoot(HKEY key) {
  for (HKEY root : kRecordRoots) {
    if (key == root) return true;
  }
  return false;
}

// Deletes the key and everything below it; ERROR_SUCCESS when it is gone.
inline LONG deleteTree(HKEY parent, const char* name) {
  HKEY key;
  LONG status = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  char child[260];
  DWORD length = sizeof child;
  while (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    if (deleteTree(key, child) != ERROR_SUCCESS) break;
    length = sizeof child;
  }
  RegCloseKey(key);
  return RegDeleteKeyA(parent, name);
}

inline bool createKey(const std::string& path) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// Creates the key when needed and gives it the string value "x".
inline bool setValue(const std::string& path, const std::string& name) {
  if (!createKey(path)) return false;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  LONG status = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

inline bool keyExists(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

inline bool keyExists(const std::string& path) { return keyExists(HKEY_CURRENT_USER, path); }

inline bool valueExists(const std::string& path, const std::string& name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  LONG status = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace test_keys

#endif
