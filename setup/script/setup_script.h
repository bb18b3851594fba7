// The setup script: what a setup installs, as read from its text. Portable
// code with no system calls (it also builds natively for fuzzing); nothing
// throws.
//
// The builder reads the script to find the payload's files and checks it;
// the setup program reads the same text again from its package for
// everything but the files (the package lists those, already expanded:
// wildcards and recursion never reach the setup program).
//
// Paths of the script hold placeholders for the folders the setup program
// finds on the machine: {target} (the folder the mod is installed into),
// {program files}, {windows} and {system}. "{{" stands for one "{".
#ifndef SETUP_SCRIPT_SETUP_SCRIPT_H
#define SETUP_SCRIPT_SETUP_SCRIPT_H

#include <stdint.h>
#include <string>
#include <vector>

namespace setup {

// The folders a destination is placed in. The numbers are stored in
// packages; they keep their meaning.
enum FolderRoot {
  FolderTarget = 0,
  FolderSystem = 1,
  FolderWindows = 2,
  FolderProgramFiles = 3,
};
const int kFolderRootCount = 4;

// The placeholder of each FolderRoot, in that order: "{target}", ...
extern const char* const kFolderPlaceholders[kFolderRootCount];

// A path below one of the folders: `relative` uses backslashes, has no
// leading or trailing backslash, no "." or ".." part and no drive; empty
// means the folder itself.
struct PlacedPath {
  int root = FolderTarget;
  std::string relative;
};

// The four registry roots, in the order of the uninstall record.
enum RegistryRoot {
  RootClassesRoot = 0,  // HKEY_CLASSES_ROOT, HKCR
  RootCurrentUser = 1,  // HKEY_CURRENT_USER, HKCU
  RootLocalMachine = 2, // HKEY_LOCAL_MACHINE, HKLM
  RootUsers = 3,        // HKEY_USERS, HKU
};
const int kRegistryRootCount = 4;
extern const char* const kRegistryRootNames[kRegistryRootCount];

// Where the mod goes. Either a fixed path, or a folder read from a
// registry value (the game's install path) with a subfolder below it; when
// both are given, the fixed path is used where the value is missing. A
// /DIR= on the setup's command line overrides both.
struct TargetRule {
  std::string fixedPath;       // with placeholders; empty when none
  bool fromRegistry = false;
  int registryRoot = RootLocalMachine;
  std::string registryKey;     // below the root, backslashes
  std::string registryValue;   // empty: the key's default value
  std::string subfolder;       // relative, below the value's folder; may be empty
};

// A line of the Files section.
enum FileRuleKind {
  FileRuleMatch = 1,      // the files matching `source` (wildcards * ? in its last part)
  FileRuleRecursive = 2,  // the same, in the source folder and every folder below it,
                          // subfolders kept below the destination
  FileRuleFolder = 3,     // an empty folder made below the target (`source` unused)
};

struct FileRule {
  int line = 0;
  int kind = FileRuleMatch;
  std::string source;      // relative to the payload folder, backslashes
  PlacedPath destination;  // the folder the files go into; always FolderTarget
};

// A line of the Shared section: one payload file copied into a shared
// folder (the system folder unless the line says otherwise) only when it is
// missing there or older by file version; its SharedDLLs count is raised.
struct SharedFileRule {
  int line = 0;
  std::string source;      // one payload file
  PlacedPath destination;  // the folder it goes into
  bool registerServer = false;  // call DllRegisterServer after copying
};

// A line of the Replace section: a system file replaced by a payload file;
// the file that is there is first copied into the mod's backup folder.
struct SystemFileRule {
  int line = 0;
  std::string source;      // one payload file
  PlacedPath destination;  // the folder it goes into (the system folder by default)
};

// Registry value types; the numbers are the system's REG_* codes.
enum ValueType {
  ValueString = 1,  // REG_SZ
  ValueExpand = 2,  // REG_EXPAND_SZ
  ValueBinary = 3,  // REG_BINARY
  ValueDword = 4,   // REG_DWORD
};

struct RegistryValueSpec {
  int line = 0;
  std::string name;        // empty: the key's default value
  int type = ValueString;
  // String and Expand: the text, with placeholders (expand them with
  // expandPlaceholders); Binary: the bytes; Dword: unused (see `dword`).
  std::string data;
  uint32_t dword = 0;
  bool overwrite = false;  // an existing value is replaced only when set
};

// A key the setup creates when missing, with the values it writes.
struct RegistryKeySpec {
  int line = 0;
  int root = RootCurrentUser;
  std::string path;        // below the root, backslashes, no empty part
  std::vector<RegistryValueSpec> values;
};

// The entry under ...\CurrentVersion\Uninstall\<keyName> that shows the mod
// in the list of installed programs. InstallLocation, UninstallString,
// QuietUninstallString and EstimatedSize come from the install itself.
struct UninstallEntry {
  bool enabled = true;
  std::string keyName;      // the product name unless the script names one
  std::string displayName;  // the product name unless the script names one
  std::string displayIcon;  // with placeholders; empty: none
  bool noModify = true;
  bool noRepair = true;
};

struct SetupScript {
  std::string productName;     // required
  std::string productVersion;  // required
  std::string publisher;
  TargetRule target;           // required: fixed path, registry value, or both
  std::string backupFolder = "backup";  // below the target, for replaced system files
  std::string preUninstallMode;         // as the uninstall record takes it
  std::string preUninstallProgram;      // with placeholders; empty: none
  std::vector<FileRule> files;
  std::vector<SharedFileRule> shared;
  std::vector<SystemFileRule> systemFiles;
  std::vector<RegistryKeySpec> registry;
  UninstallEntry uninstall;
};

enum ScriptResult {
  ScriptOk = 1,
  ScriptBad = -1,
};

// Reads a script. On ScriptBad, `errors` holds one "FILE:LINE: message" per
// bad line (FILE is `fileName`), in line order, and `script` must not be
// used. On ScriptOk, `errors` is left empty.
int readSetupScript(const std::string& text, const std::string& fileName, SetupScript* script,
                    std::vector<std::string>* errors);

// The folders the placeholders stand for, indexed by FolderRoot; full paths
// without a trailing backslash.
struct Folders {
  std::string paths[kFolderRootCount];
};

// Replaces every placeholder of `text` by its folder and "{{" by "{".
// Returns false (and leaves `out` unchanged) for an unknown placeholder or
// an unclosed "{"; readSetupScript refuses such texts already.
bool expandPlaceholders(const std::string& text, const Folders& folders, std::string* out);

// A relative path that stays below its folder: parts separated by single
// backslashes, none empty, "." or "..", none ending in a dot or a space
// (the system would drop those), no drive, no character the system refuses
// in a name (< > : " / | ? * and control characters), no device name
// (CON, NUL, COM1, ...). The empty path is not one.
bool isSafeRelativePath(const std::string& path);

// The full path of a placed path: its root's folder, a backslash and the
// relative part (the folder alone when the relative part is empty).
std::string placedPathText(const PlacedPath& path, const Folders& folders);

}  // namespace setup

#endif
