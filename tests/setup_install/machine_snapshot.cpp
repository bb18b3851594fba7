/*
 * Turns the state of chosen folders, files and registry keys into a sorted map of text lines, so
 * that comparing two moments means comparing two maps. The helpers add their lines to the one
 * Snapshot that take() passes down by reference, and folders and keys are walked by recursion. A
 * folder or key that cannot be opened adds nothing below it. deleteKeyTree stands apart: it
 * changes the registry, and shares only the subkey listing with the snapshot code.
 */
#include "machine_snapshot.h"

#include <stdio.h>

#include <set>

namespace machine_snapshot {

namespace {

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// Gives two lowercase digits per byte, so the bytes 0A FF become "0aff". The loop variable is
// unsigned because a negative char would be widened and print as ffffffff.
std::string hex(const std::string& bytes) {
  std::string out;
  char pair[4];
  for (unsigned char c : bytes) {
    snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

std::string fileBytes(const std::string& path) {
  std::string bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  // This text goes through hex() like real contents, so a file that cannot be opened still has its
  // line with attributes and time.
  if (file == INVALID_HANDLE_VALUE) return "(unreadable)";
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

void takeFile(const std::string& path, const WIN32_FIND_DATAA& found, Snapshot& snapshot) {
  char details[96];
  snprintf(details, sizeof details, "attributes %lx time %lx:%lx ", found.dwFileAttributes,
           found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime);
  snapshot["file " + path] = details + hex(fileBytes(path));
}

void takeFolder(const std::string& folder, Snapshot& snapshot) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName;
    // Following these two entries would recurse without end. In a do-while, continue goes to the
    // condition, so the search still moves on.
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Written here because takeFolder records only what lies below its argument; an empty
      // subfolder therefore shows too.
      snapshot["folder " + path] = "";
      takeFolder(path, snapshot);
    } else {
      takeFile(path, found, snapshot);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

void takeValues(HKEY key, const std::string& where, Snapshot& snapshot) {
  for (DWORD i = 0;; ++i) {
    char name[16384];
    // Both sizes are capacity on the way in and length on the way out, so they are set anew for
    // each value; otherwise a short value would leave too little room for the next.
    DWORD nameLength = sizeof name;
    BYTE data[65536];
    DWORD dataSize = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
      break;
    char type_text[16];
    snprintf(type_text, sizeof type_text, "type %lu ", type);
    // A REG_DWORD of 1 becomes "type 4 01000000", its bytes in stored order. A key's default value
    // has an empty name and shows as "[]".
    snapshot["value " + where + " [" + name + "]"] =
        type_text + hex(std::string(reinterpret_cast<char*>(data), dataSize));
  }
}

// The names of the key's direct subkeys.
std::vector<std::string> subkeysOf(HKEY root, const std::string& path) {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.push_back(name);
  }
  RegCloseKey(key);
  return names;
}

std::string rootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKCR\\";
  if (root == HKEY_CURRENT_USER) return "HKCU\\";
  if (root == HKEY_LOCAL_MACHINE) return "HKLM\\";
  return "HKU\\";
}

void takeKey(HKEY root, const std::string& path, Snapshot& snapshot) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  snapshot["key " + rootName(root) + path] = "";
  takeValues(key, rootName(root) + path, snapshot);
  // Closed before the recursion, so a deep tree does not pile up open handles; subkeysOf opens the
  // key again for itself.
  RegCloseKey(key);
  std::vector<std::string> subkeys = subkeysOf(root, path);
  for (const std::string& name : subkeys) takeKey(root, path + "\\" + name, snapshot);
}

// SharedDLLs is shared with every test that runs beside this one, and an
// enumeration by index passes over a value when another process deletes
// one before it meanwhile. The watched names are gathered over several
// passes and each value is then read by its name.
void takeSharedCounts(const std::vector<std::string>& prefixes, Snapshot& snapshot) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::set<std::string> names;
  for (int pass = 0; pass < 3; ++pass) {
    for (DWORD i = 0;; ++i) {
      char name[16384];
      DWORD nameLength = sizeof name;
      if (RegEnumValueA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      for (const std::string& prefix : prefixes) {
        // A name shorter than the prefix compares unequal, as compare() clamps the length. An
        // empty prefix would match every name.
        if (upper(name).compare(0, prefix.size(), upper(prefix)) == 0) names.insert(name);
      }
    }
  }
  for (const std::string& name : names) {
    BYTE data[65536];
    DWORD dataSize = sizeof data, type = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &dataSize) != ERROR_SUCCESS) continue;
    char type_text[16];
    snprintf(type_text, sizeof type_text, "type %lu ", type);
    snapshot["value SharedDLLs [" + name + "]"] =
        type_text + hex(std::string(reinterpret_cast<char*>(data), dataSize));
  }
  RegCloseKey(key);
}

}  // namespace

Snapshot take(const Watched& watched) {
  Snapshot snapshot;
  for (const std::string& folder : watched.folders) {
    if (GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
      snapshot["folder " + folder] = "";
    takeFolder(folder, snapshot);
  }
  for (const std::string& path : watched.files) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    FindClose(search);
    takeFile(path, found, snapshot);
  }
  for (const Watched::Key& key : watched.keys) takeKey(key.root, key.path, snapshot);
  if (!watched.sharedPrefixes.empty()) takeSharedCounts(watched.sharedPrefixes, snapshot);
  return snapshot;
}

std::string differences(const Snapshot& before, const Snapshot& after) {
  std::string out;
  for (const auto& line : before) {
    auto other = after.find(line.first);
    // A changed line appears twice, once with each sign. The comparison uses the whole value but
    // the report only its first 120 characters, so a pair that reads alike differs further on.
    if (other == after.end() || other->second != line.second)
      out += "- " + line.first + " " + line.second.substr(0, 120) + "\n";
  }
  for (const auto& line : after) {
    auto other = before.find(line.first);
    if (other == before.end() || other->second != line.second)
      out += "+ " + line.first + " " + line.second.substr(0, 120) + "\n";
  }
  return out;
}

std::string differencesExcept(Snapshot before, Snapshot after,
                              const std::vector<std::string>& allowed) {
  for (const std::string& line : allowed) {
    // The snapshots are copies, so the caller's own stay whole. Only the exact key is removed:
    // allowing a folder's line does not allow the files in it.
    before.erase(line);
    after.erase(line);
  }
  return differences(before, after);
}

bool deleteKeyTree(HKEY root, const std::string& path) {
  // An empty path would open the root itself, and the loop below would then delete the keys under
  // it.
  if (path.empty()) return false;
  HKEY key;
  LONG status = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  std::vector<std::string> subkeys = subkeysOf(root, path);
  // Children go first because RegDeleteKeyA refuses a key that still has subkeys. For the same
  // reason their results need no check: a child that stays makes the delete below fail.
  for (const std::string& name : subkeys) deleteKeyTree(root, path + "\\" + name);
  return RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS;
}

}  // namespace machine_snapshot
