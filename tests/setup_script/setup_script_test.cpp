// The setup script reader: what each kind of line gives, and the
// FILE:LINE: message of every bad line.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "setup_script.h"

using namespace setup;

namespace {

const char kHead[] =
    "product = Veltra Mod\n"
    "version = 1.0\n"
    "target = {program files}\\Veltra\n";

SetupScript readGood(const std::string& text) {
  SetupScript script;
  std::vector<std::string> errors;
  EXPECT_EQ(readSetupScript(text, "setup.txt", &script, &errors), ScriptOk);
  for (const std::string& error : errors) ADD_FAILURE() << error;
  return script;
}

std::vector<std::string> errorsOf(const std::string& text) {
  SetupScript script;
  std::vector<std::string> errors;
  EXPECT_EQ(readSetupScript(text, "setup.txt", &script, &errors), ScriptBad);
  return errors;
}

}  // namespace

TEST(SetupScript, SettingsGiveProductTargetAndUninstallEntry) {
  const SetupScript script = readGood(
      "# Veltra\r\n"
      "product = Veltra Mod\r\n"
      "version = 1.2 beta\r\n"
      "  publisher =   Veltra Team  \r\n"
      "target-registry = HKLM\\Software\\Vormag\\Vormag Fulk | Install Path\r\n"
      "target-subfolder = Mods/Veltra\r\n"
      "target = C:\\Games\\Vormag\\Mods\\Veltra\r\n"
      "backup-folder = saved\\system\r\n"
      "pre-uninstall-mode = 102\r\n"
      "pre-uninstall-program = {target}\\cleanup.exe\r\n"
      "display-icon = {target}\\launcher.exe\r\n"
      "no-repair = no\r\n");
  EXPECT_EQ(script.productName, "Veltra Mod");
  EXPECT_EQ(script.productVersion, "1.2 beta");
  EXPECT_EQ(script.publisher, "Veltra Team");
  EXPECT_TRUE(script.target.fromRegistry);
  EXPECT_EQ(script.target.registryRoot, RootLocalMachine);
  EXPECT_EQ(script.target.registryKey, "Software\\Vormag\\Vormag Fulk");
  EXPECT_EQ(script.target.registryValue, "Install Path");
  EXPECT_EQ(script.target.subfolder, "Mods\\Veltra");
  EXPECT_EQ(script.target.fixedPath, "C:\\Games\\Vormag\\Mods\\Veltra");
  EXPECT_EQ(script.backupFolder, "saved\\system");
  EXPECT_EQ(script.preUninstallMode, "102");
  EXPECT_EQ(script.preUninstallProgram, "{target}\\cleanup.exe");
  EXPECT_TRUE(script.uninstall.enabled);
  EXPECT_EQ(script.uninstall.keyName, "Veltra Mod");
  EXPECT_EQ(script.uninstall.displayName, "Veltra Mod");
  EXPECT_EQ(script.uninstall.displayIcon, "{target}\\launcher.exe");
  EXPECT_TRUE(script.uninstall.noModify);
  EXPECT_FALSE(script.uninstall.noRepair);

  const SetupScript other = readGood(std::string(kHead) +
                                     "uninstall-key = VeltraMod\n"
                                     "display-name = The Veltra Mod\n"
                                     "uninstall-entry = no\n"
                                     "target-registry = HKCU\\Software\\Vormag |\n");
  EXPECT_EQ(other.target.registryValue, "");  // the key's default value
  EXPECT_EQ(other.target.registryRoot, RootCurrentUser);
  EXPECT_EQ(other.uninstall.keyName, "VeltraMod");
  EXPECT_EQ(other.uninstall.displayName, "The Veltra Mod");
  EXPECT_FALSE(other.uninstall.enabled);
  EXPECT_EQ(other.backupFolder, "backup");
}

TEST(SetupScript, FileLinesKeepTheirKindSourceAndDestination) {
  const SetupScript script = readGood(std::string(kHead) +
                                      "Files:\n"
                                      "launcher.exe\n"
                                      "data/*.pak\n"
                                      "docs\\read?e.txt -> .\n"
                                      "recursive maps\\* -> levels\\maps\n"
                                      "recursive *.ini\n"
                                      "\"vormag fulk.cfg\" -> config\n"
                                      "folder saves\\slot 1\n"
                                      "folder {target}\\logs\n"
                                      "a.ini -> {target}\\\n"
                                      "Shared:\n"
                                      "veltra_audio.dll\n"
                                      "register codecs\\vcodec.dll -> {program files}\\Common Files\\Veltra\n"
                                      "Replace:\n"
                                      "d3dx.dll\n"
                                      "system\\wing.dll -> {windows}\\\n");
  struct Expected {
    int kind;
    const char* source;
    const char* destination;
  };
  const Expected files[] = {
      {FileRuleMatch, "launcher.exe", ""},
      {FileRuleMatch, "data\\*.pak", "data"},
      {FileRuleMatch, "docs\\read?e.txt", ""},
      {FileRuleRecursive, "maps\\*", "levels\\maps"},
      {FileRuleRecursive, "*.ini", ""},
      {FileRuleMatch, "vormag fulk.cfg", "config"},
      {FileRuleFolder, "", "saves\\slot 1"},
      {FileRuleFolder, "", "logs"},
      {FileRuleMatch, "a.ini", ""},
  };
  ASSERT_EQ(script.files.size(), sizeof files / sizeof files[0]);
  for (size_t i = 0; i < script.files.size(); ++i) {
    SCOPED_TRACE(files[i].source);
    EXPECT_EQ(script.files[i].kind, files[i].kind);
    EXPECT_EQ(script.files[i].source, files[i].source);
    EXPECT_EQ(script.files[i].destination.root, FolderTarget);
    EXPECT_EQ(script.files[i].destination.relative, files[i].destination);
    EXPECT_EQ(script.files[i].line, 5 + static_cast<int>(i));
  }
  ASSERT_EQ(script.shared.size(), 2u);
  EXPECT_EQ(script.shared[0].source, "veltra_audio.dll");
  EXPECT_EQ(script.shared[0].destination.root, FolderSystem);
  EXPECT_EQ(script.shared[0].destination.relative, "");
  EXPECT_FALSE(script.shared[0].registerServer);
  EXPECT_EQ(script.shared[1].source, "codecs\\vcodec.dll");
  EXPECT_EQ(script.shared[1].destination.root, FolderProgramFiles);
  EXPECT_EQ(script.shared[1].destination.relative, "Common Files\\Veltra");
  EXPECT_TRUE(script.shared[1].registerServer);
  ASSERT_EQ(script.systemFiles.size(), 2u);
  EXPECT_EQ(script.systemFiles[0].destination.root, FolderSystem);
  EXPECT_EQ(script.systemFiles[1].source, "system\\wing.dll");
  EXPECT_EQ(script.systemFiles[1].destination.root, FolderWindows);
}

TEST(SetupScript, RegistryKeysAndValuesOfEveryType) {
  const SetupScript script = readGood(std::string(kHead) +
                                      "Registry:\n"
                                      "key HKCU\\Software\\Veltra\n"
                                      "  value Path = string {target}\n"
                                      "  value Search = expand %PATH%;{system}\\{{x}\n"
                                      "  value Edge = string \"  two  \"\n"
                                      "  value Empty = string\n"
                                      "  overwrite value Launches = dword 0xFFFFFFFF\n"
                                      "  value Volume = dword 80\n"
                                      "  value Blob = binary 01 ff 3A\n"
                                      "  value Nothing = binary\n"
                                      "  value \"a = b \" = string x\n"
                                      "  overwrite default = string Veltra Mod\n"
                                      "key HKEY_LOCAL_MACHINE\\Software\\Veltra Mod\n");
  ASSERT_EQ(script.registry.size(), 2u);
  const RegistryKeySpec& key = script.registry[0];
  EXPECT_EQ(key.root, RootCurrentUser);
  EXPECT_EQ(key.path, "Software\\Veltra");
  EXPECT_EQ(key.line, 5);
  struct Expected {
    const char* name;
    int type;
    std::string data;
    uint32_t dword;
    bool overwrite;
  };
  const Expected values[] = {
      {"Path", ValueString, "{target}", 0, false},
      {"Search", ValueExpand, "%PATH%;{system}\\{{x}", 0, false},
      {"Edge", ValueString, "  two  ", 0, false},
      {"Empty", ValueString, "", 0, false},
      {"Launches", ValueDword, "", 0xFFFFFFFFu, true},
      {"Volume", ValueDword, "", 80, false},
      {"Blob", ValueBinary, std::string("\x01\xff\x3a", 3), 0, false},
      {"Nothing", ValueBinary, "", 0, false},
      {"a = b ", ValueString, "x", 0, false},
      {"", ValueString, "Veltra Mod", 0, true},
  };
  ASSERT_EQ(key.values.size(), sizeof values / sizeof values[0]);
  for (size_t i = 0; i < key.values.size(); ++i) {
    SCOPED_TRACE(values[i].name);
    EXPECT_EQ(key.values[i].name, values[i].name);
    EXPECT_EQ(key.values[i].type, values[i].type);
    EXPECT_EQ(key.values[i].data, values[i].data);
    EXPECT_EQ(key.values[i].dword, values[i].dword);
    EXPECT_EQ(key.values[i].overwrite, values[i].overwrite);
  }
  EXPECT_EQ(script.registry[1].root, RootLocalMachine);
  EXPECT_EQ(script.registry[1].path, "Software\\Veltra Mod");
  EXPECT_TRUE(script.registry[1].values.empty());
}

std::string readSource(const char* relative) {
  std::string text;
  FILE* file = fopen((std::string(SOURCE_DIR "/") + relative).c_str(), "rb");
  EXPECT_TRUE(file != nullptr) << relative;
  if (!file) return text;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  fclose(file);
  return text;
}

// The README shows the example as it is, indented by four spaces.
TEST(SetupScript, TheExampleReadsAndIsTheOneTheReadmeShows) {
  const std::string text = readSource("tools/setup_builder/example/setup_script.txt");
  std::string indented;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t end = text.find('\n', begin);
    const std::string line = text.substr(begin, end - begin);
    indented += (line.empty() ? "" : "    " + line) + "\n";
    begin = end + 1;
  }
  EXPECT_NE(readSource("README.md").find(indented), std::string::npos);
  const SetupScript script = readGood(text);
  EXPECT_EQ(script.productName, "Veltra Mod");
  EXPECT_FALSE(script.files.empty());
  EXPECT_FALSE(script.shared.empty());
  EXPECT_FALSE(script.systemFiles.empty());
  EXPECT_FALSE(script.registry.empty());
}

TEST(SetupScript, BadLinesAreNamedWithFileAndLine) {
  struct Case {
    const char* name;
    std::string body;  // after kHead, whose lines are 1..3
    const char* error;
  };
  const Case cases[] = {
      {"unknown setting", "colour = red\n", "setup.txt:4: unknown setting \"colour\""},
      {"setting twice", "version = 2\n", "setup.txt:4: version is given twice"},
      {"no equals", "just words\n", "setup.txt:4: expected a setting"},
      {"subfolder above its folder", "target-registry = HKLM\\Software\\V | Path\ntarget-subfolder = ..\\up\n",
       "setup.txt:5: \"..\\up\" leaves its folder"},
      {"registry target without bar", "target-registry = HKLM\\Software\\V\n",
       "setup.txt:4: target-registry takes a key and a value name"},
      {"registry target on no root", "target-registry = HKXX\\Software | V\n",
       "setup.txt:4: a registry path starts with HKCR"},
      {"bad yes/no", "no-modify = true\n", "setup.txt:4: no-modify is yes or no"},
      {"icon not a full path", "display-icon = launcher.exe\n", "setup.txt:4: \"launcher.exe\" is no full path"},
      {"brace in a full path", "display-icon = {target}\\{game}.exe\n",
       "setup.txt:4: unknown placeholder {game}"},
      {"tab in a value", "publisher = a\tb\n", "setup.txt:4: the line holds a control character"},
      {"section twice", "Files:\nFiles:\n", "setup.txt:5: Files: is given twice"},
      {"unknown section", "Directories:\n", "setup.txt:4: unknown section Directories:"},
      {"file above the payload", "Files:\n..\\secret.txt\n", "setup.txt:5: \"..\\secret.txt\" is no file"},
      {"file with a drive", "Files:\nC:\\autoexec.bat\n", "setup.txt:5: \"C:\\autoexec.bat\" is no file"},
      {"absolute file", "Files:\n\\windows\\win.ini\n", "setup.txt:5: \"\\windows\\win.ini\" is no file"},
      {"wildcard in a folder", "Files:\nd*\\a.txt\n", "setup.txt:5: \"d*\\a.txt\" is no file"},
      {"destination above the target", "Files:\na.txt -> ..\\..\\Windows\n",
       "setup.txt:5: \"..\\..\\Windows\" leaves its folder"},
      {"destination with a drive", "Files:\na.txt -> C:\\Windows\n", "setup.txt:5: \"C:\\Windows\" leaves"},
      {"folder of the target itself", "Files:\nfolder .\n", "setup.txt:5: folder needs a folder"},
      {"files into the system folder", "Files:\na.txt -> {system}\n", "setup.txt:5: files go below the target"},
      {"shared wildcard", "Shared:\n*.dll\n", "setup.txt:5: \"*.dll\" is no file of the payload folder"},
      {"shared into a plain path", "Shared:\na.dll -> C:\\Windows\n",
       "setup.txt:5: \"C:\\Windows\" must start with a placeholder"},
      {"replace above its folder", "Replace:\na.dll -> {system}\\..\\..\n", "setup.txt:5: \"..\\..\" leaves"},
      {"value before a key", "Registry:\nvalue A = string x\n", "setup.txt:5: a value belongs to a key"},
      {"key on a root alone", "Registry:\nkey HKCU\n", "setup.txt:5: a key below the root is needed"},
      {"key twice", "Registry:\nkey HKCU\\Software\\V\nkey hkey_current_user\\software\\v\n",
       "setup.txt:6: the key hkey_current_user\\software\\v is given twice (first on line 5)"},
      {"value twice", "Registry:\nkey HKCU\\S\nvalue A = dword 1\nvalue a = dword 2\n",
       "setup.txt:7: the value a is given twice in this key (first on line 6)"},
      {"unknown type", "Registry:\nkey HKCU\\S\nvalue A = qword 1\n", "setup.txt:6: a value's type is string"},
      {"dword too big", "Registry:\nkey HKCU\\S\nvalue A = dword 4294967296\n", "setup.txt:6: a dword is a number"},
      {"odd binary", "Registry:\nkey HKCU\\S\nvalue A = binary 0 1\n", "setup.txt:6: binary data is hex"},
      {"unknown placeholder", "Registry:\nkey HKCU\\S\nvalue A = string {game}\\x\n",
       "setup.txt:6: unknown placeholder {game}"},
      {"open brace", "Registry:\nkey HKCU\\S\nvalue A = string {target\n", "setup.txt:6: a { without its }"},
      {"nameless value", "Registry:\nkey HKCU\\S\nvalue = string x\n", "setup.txt:6: a value needs a name"},
      {"not a registry line", "Registry:\nkey HKCU\\S\nremove A\n", "setup.txt:6: expected key PATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> errors = errorsOf(kHead + c.body);
    std::string all;
    for (const std::string& error : errors) all += error + "\n";
    ASSERT_EQ(errors.size(), 1u) << all;
    EXPECT_EQ(errors[0].compare(0, strlen(c.error), c.error), 0) << errors[0];
  }
}

TEST(SetupScript, WhatTheWholeScriptNeedsIsReportedAtItsEnd) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"empty", "",
       {"setup.txt:1: the script names no product (product = NAME)",
        "setup.txt:1: the script names no version (version = TEXT)",
        "setup.txt:1: the script names no target folder (target = PATH, or target-registry = KEY | VALUE)"}},
      {"subfolder without its registry value",
       "product = P\nversion = 1\ntarget = {windows}\\P\ntarget-subfolder = P\n",
       {"setup.txt:4: target-subfolder belongs to target-registry, which is not given"}},
      {"relative fixed target", "product = P\nversion = 1\ntarget = Games\\Veltra\n",
       {"setup.txt:3: \"Games\\Veltra\" is no full path: start it with {program files}, {windows}, "
        "{system} or a drive",
        "setup.txt:3: the script names no target folder (target = PATH, or target-registry = KEY | VALUE)"}},
      {"backslash in the product",
       "product = A\\B\nversion = 1\ntarget = {windows}\\P\n",
       {"setup.txt:1: the product name may not hold a backslash (it names a registry key and the "
        "uninstaller's single-instance mutex)",
        "setup.txt:3: the script names no product (product = NAME)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorsOf(c.text), c.errors);
  }
}

TEST(SetupScript, EveryBadLineIsReportedInOrder) {
  const std::vector<std::string> errors = errorsOf(std::string(kHead) +
                                                   "Files:\n"
                                                   "..\\a\n"
                                                   "good.txt\n"
                                                   "Registry:\n"
                                                   "key HKCU\\S\n"
                                                   "value A = dword x\n"
                                                   "value B = string ok\n"
                                                   "value C = nothing\n");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].substr(0, 12), "setup.txt:5:");
  EXPECT_EQ(errors[1].substr(0, 12), "setup.txt:9:");
  EXPECT_EQ(errors[2].substr(0, 13), "setup.txt:11:");
}
