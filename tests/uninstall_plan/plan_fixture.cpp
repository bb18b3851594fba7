/*
 * Turns folder trees and registry keys into flat lists of text lines that compare with ==, and
 * runs programs and writes files for the tests. The two recursive walkers append to one shared
 * vector, and the public wrappers sort it once at the end. Registry data passes through valueOf
 * and file data through contentOf, and both spell bytes with hexBytes, so a snapshot line and a
 * single lookup show the same data alike. Nothing is kept between calls.
 */
#include "plan_fixture.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>

ProgramRun runProgram(const std::string& commandLine, DWORD timeoutMs) {
  ProgramRun run;
  run.finished = child_process::runWithInput(commandLine, std::string(), timeoutMs, &run.out,
                                             nullptr, &run.exitCode);
  return run;
}

void writeFile(const std::string& path, const std::string& bytes) {
  EXPECT_TRUE(test_files::writeTextFile(path, bytes)) << path << ", error " << GetLastError();
}

namespace {

std::string hexBytes(const BYTE* data, DWORD size) {
  std::string text;
  char two[4];
  for (DWORD i = 0; i < size; ++i) {
    snprintf(two, sizeof two, "%02x", data[i]);
    text += two;
  }
  return text;
}

// Asks for the size first, then for the data. A REG_DWORD of 1 gives "4:01000000"; an existing
// value without data still gives its type and colon, so it differs from the "" of a missing one.
std::string valueOf(HKEY key, const char* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return "";
  // The extra byte keeps the buffer non-empty for a value of size 0.
  std::vector<BYTE> data(size + 1);
  if (RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return "";
  return std::to_string(type) + ":" + hexBytes(data.data(), size);
}

void snapshotKeyInto(HKEY root, const std::string& path, std::vector<std::string>& lines) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  lines.push_back(path);
  char name[16384];
  std::vector<std::string> children;
  for (DWORD i = 0;; ++i) {
    // The call overwrites length with the length of the name found, so it must be reset each
    // round.
    DWORD length = sizeof name;
    if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    lines.push_back(path + " value " + name + " = " + valueOf(key, name));
  }
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    children.push_back(name);
  }
  RegCloseKey(key);
  // Children are visited after the key is closed, so the recursion holds one key handle at a time.
  for (const std::string& child : children) snapshotKeyInto(root, path + "\\" + child, lines);
}

std::string contentOf(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Hex digits contain no parentheses, so neither word can be mistaken for content; an empty
    // file gives "".
    return GetLastError() == ERROR_SHARING_VIOLATION ? "(held open)" : "(missing)";
  }
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return hexBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

void snapshotFolderInto(const std::string& folder, std::vector<std::string>& lines) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName;
    // Following these two entries would recurse without end.
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    char facts[96];
    // Last access time is left out, since reading the content below may change it.
    snprintf(facts, sizeof facts, " attributes %lx size %lu written %lx:%lx",
             found.dwFileAttributes, found.nFileSizeLow, found.ftLastWriteTime.dwHighDateTime,
             found.ftLastWriteTime.dwLowDateTime);
    std::string line = path + facts;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      snapshotFolderInto(path, lines);
    } else {
      line += " content " + contentOf(path);
    }
    lines.push_back(line);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

std::string fileContent(const std::string& path) { return contentOf(path); }

std::string valueState(HKEY root, const std::string& keyPath, const std::string& name) {
  HKEY key;
  // A missing key and a missing value both give "".
  if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  std::string state = valueOf(key, name.c_str());
  RegCloseKey(key);
  return state;
}

std::vector<std::string> snapshotFolder(const std::string& folder) {
  std::vector<std::string> lines;
  snapshotFolderInto(folder, lines);
  // Enumeration order depends on the file system.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> snapshotKey(HKEY root, const std::string& path) {
  std::vector<std::string> lines;
  snapshotKeyInto(root, path, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}
