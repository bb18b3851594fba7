// An installation as a list of concrete steps: every path is full, every
// value's bytes are ready and every file names the package entry that holds
// its bytes. The engine (install_engine.h) carries the steps out in order.
#ifndef SETUP_INSTALL_INSTALL_PLAN_H
#define SETUP_INSTALL_INSTALL_PLAN_H

#include <stdint.h>

#include <string>
#include <vector>

namespace setup_install {

enum StepKind {
  StepCreateFolder = 1,       // path, and every missing folder above it
  StepWriteFile = 2,          // entry -> path
  StepSharedFile = 3,         // entry -> path when missing or older; use count + 1
  StepReplaceSystemFile = 4,  // the file at path goes to backupPath, entry -> path
  StepCreateKey = 5,          // root\path, and every missing key above it
  StepWriteValue = 6,         // root\path, valueName = valueData
  StepUninstallEntry = 7,     // root\path made in HKLM, or in HKCU when HKLM refuses
};

// Registry roots in the order of the uninstall record's blocks. The last one
// stands for wherever the Uninstall entry step put its key.
enum RegistryRoot {
  RootClassesRoot = 0,
  RootCurrentUser = 1,
  RootLocalMachine = 2,
  RootUsers = 3,
  RootUninstallEntry = 4,
};

struct InstallStep {
  int kind = 0;
  std::string path;         // file or folder, or key path below root
  std::string backupPath;   // StepReplaceSystemFile: where the old file goes
  uint32_t entry = 0;       // the package entry with the file's bytes
  uint32_t attributes = 0;  // FILE_ATTRIBUTE_* of a written file; 0: normal
  uint64_t lastWriteTime = 0;  // FILETIME of a written file; 0: the time of writing
  bool registerServer = false;  // StepSharedFile: call its DllRegisterServer
  int root = RootCurrentUser;
  std::string valueName;    // empty: the key's default value
  uint32_t valueType = 0;   // REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY
  std::string valueData;    // the value's bytes as stored (text with its NUL)
  bool overwrite = false;   // an existing value is replaced only when set
};

struct InstallPlan {
  std::string productName;
  std::string preUninstallMode;
  std::string preUninstallProgram;
  std::string targetFolder;     // full path, no trailing backslash
  std::string uninstallerPath;  // written last: targetFolder\uninstall.exe
  std::vector<InstallStep> steps;
};

// A step's text value: the text and its NUL.
std::string textValueData(const std::string& text);
// A DWORD value's four bytes, least significant first.
std::string dwordValueData(uint32_t value);

}  // namespace setup_install

#endif
