// Finding a script's payload: wildcards, recursion, the order of entries,
// what each entry keeps of its file, and every problem named by its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder_fixture.h"
#include "payload_expansion.h"
#include "setup_script.h"

using namespace setup_builder;

namespace {

const char kHead[] = "product = P\nversion = 1\ntarget = {windows}\\P\n";

setup::SetupScript scriptOf(const std::string& body) {
  setup::SetupScript script;
  std::vector<std::string> errors;
  EXPECT_EQ(setup::readSetupScript(kHead + body, "s.txt", &script, &errors), setup::ScriptOk);
  for (const std::string& error : errors) ADD_FAILURE() << error;
  return script;
}

}  // namespace

TEST(PayloadExpansion, PatternsMatchAsTheSystemMatchesNames) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"a.pak", "*.pak", true},     {"A.PAK", "*.pak", true},     {"a.pake", "*.pak", false},
      {".pak", "*.pak", true},      {"a.pak", "*", true},         {"a", "*.*", false},
      {"a.b.c", "*.c", true},       {"ab", "a?", true},           {"a", "a?", false},
      {"abc", "a*c", true},         {"abcbc", "a*bc", true},      {"abcb", "a*bc", false},
      {"map01.map", "map??.map", true}, {"map1.map", "map??.map", false}, {"x", "", false},
      {"\xe5.txt", "\xe5*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches);
  }
}

class PayloadExpansionTest : public BuilderTest {};

TEST_F(PayloadExpansionTest, EveryLineGivesItsFilesInOrderWithTheirPlaces) {
  write("payload\\launcher.exe", "MZ");
  write("payload\\maps\\b.map", "b");
  write("payload\\maps\\A.map", "a");
  write("payload\\maps\\notes.txt", "n");
  write("payload\\maps\\desert\\c.map", "c");
  write("payload\\docs\\readme.txt", "r");
  write("payload\\sys\\audio.dll", "dll");
  makeFolder("payload\\maps\\empty");
  ASSERT_TRUE(SetFileAttributesA(path("payload\\launcher.exe").c_str(), FILE_ATTRIBUTE_READONLY));
  const setup::SetupScript script = scriptOf(
      "Files:\n"
      "launcher.exe\n"
      "maps\\*.map\n"
      "recursive maps\\*.map -> levels\n"
      "docs\\readme.txt -> .\n"
      "folder saves\\slot 1\n"
      "Shared:\n"
      "register sys\\audio.dll\n"
      "Replace:\n"
      "sys\\audio.dll -> {windows}\\old\n");
  std::vector<PlannedEntry> entries;
  std::vector<std::string> errors;
  ASSERT_TRUE(expandPayload(script, "s.txt", dir + "\\payload", &entries, &errors));
  struct Expected {
    int kind;
    int root;
    const char* path;
    const char* source;  // below the test folder; "" for none
    int line;
  };
  const Expected expected[] = {
      {setup::EntryFile, setup::FolderTarget, "launcher.exe", "payload\\launcher.exe", 5},
      {setup::EntryFile, setup::FolderTarget, "maps\\A.map", "payload\\maps\\A.map", 6},
      {setup::EntryFile, setup::FolderTarget, "maps\\b.map", "payload\\maps\\b.map", 6},
      {setup::EntryFile, setup::FolderTarget, "levels\\A.map", "payload\\maps\\A.map", 7},
      {setup::EntryFile, setup::FolderTarget, "levels\\b.map", "payload\\maps\\b.map", 7},
      {setup::EntryFile, setup::FolderTarget, "levels\\desert\\c.map", "payload\\maps\\desert\\c.map", 7},
      {setup::EntryFile, setup::FolderTarget, "readme.txt", "payload\\docs\\readme.txt", 8},
      {setup::EntryFolder, setup::FolderTarget, "saves\\slot 1", "", 9},
      {setup::EntryShared, setup::FolderSystem, "audio.dll", "payload\\sys\\audio.dll", 11},
      {setup::EntrySystemFile, setup::FolderWindows, "old\\audio.dll", "payload\\sys\\audio.dll", 13},
  };
  ASSERT_EQ(entries.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(entries[i].entry.kind, expected[i].kind);
    EXPECT_EQ(entries[i].entry.root, expected[i].root);
    EXPECT_EQ(entries[i].entry.path, expected[i].path);
    EXPECT_EQ(entries[i].sourcePath, *expected[i].source ? path(expected[i].source) : std::string());
    EXPECT_EQ(entries[i].line, expected[i].line);
  }
  EXPECT_EQ(entries[8].entry.flags, static_cast<unsigned>(setup::EntryRegister));
  EXPECT_EQ(entries[9].entry.flags, 0u);

  // The file's attributes and last-write time travel with it.
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(path("payload\\launcher.exe").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(entries[0].entry.lastWriteTime,
            static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime);
  EXPECT_NE(entries[0].entry.attributes & setup::kAttributeReadOnly, 0u);
  EXPECT_EQ(entries[1].entry.attributes & setup::kAttributeReadOnly, 0u);
}

TEST_F(PayloadExpansionTest, ProblemsAreNamedByTheirLine) {
  write("payload\\a.txt", "a");
  write("payload\\maps\\m.map", "m");
  struct Case {
    const char* name;
    const char* body;  // lines from 4 on
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"missing file", "Files:\nb.txt\n", {"s.txt:5: \"b.txt\" is not in the payload folder"}},
      {"no match", "Files:\n*.exe\n", {"s.txt:5: \"*.exe\" matches no file of the payload folder"}},
      {"no match below either", "Files:\nrecursive *.dll\n",
       {"s.txt:5: \"*.dll\" matches no file of the payload folder"}},
      {"missing folder", "Files:\ndata\\*.pak\n", {"s.txt:5: the payload folder has no folder \"data\""}},
      {"folder named as a file", "Files:\nmaps\n",
       {"s.txt:5: \"maps\" is a folder; name its files (recursive maps\\* takes all of them)"}},
      {"missing shared file", "Shared:\nx.dll\n", {"s.txt:5: \"x.dll\" is not in the payload folder"}},
      {"missing replacement", "Replace:\nmaps\\x.dll\n", {"s.txt:5: \"maps\\x.dll\" is not in the payload folder"}},
      {"two lines, one place", "Files:\na.txt\n*.txt\nmaps\\m.map\nrecursive *.map\n",
       {"s.txt:6: \"{target}\\a.txt\" is installed by line 5 already",
        "s.txt:8: \"{target}\\maps\\m.map\" is installed by line 7 already"}},
      {"the uninstaller's place", "Files:\na.txt -> .\nfolder Uninstall.exe\n",
       {"s.txt:6: \"{target}\\Uninstall.exe\" is where the setup writes its uninstaller"}},
      {"the backup folder", "Files:\na.txt -> backup\nmaps\\m.map -> backups\nfolder BACKUP\nReplace:\na.txt\n",
       {"s.txt:5: \"{target}\\backup\\a.txt\" lies in the backup folder (backup-folder = backup), which holds "
        "the copies of replaced system files",
        "s.txt:7: \"{target}\\BACKUP\" lies in the backup folder (backup-folder = backup), which holds the "
        "copies of replaced system files"}},
      {"every problem", "Files:\nb.txt\na.txt\nc.txt\n",
       {"s.txt:5: \"b.txt\" is not in the payload folder", "s.txt:7: \"c.txt\" is not in the payload folder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PlannedEntry> entries;
    std::vector<std::string> errors;
    EXPECT_FALSE(expandPayload(scriptOf(c.body), "s.txt", dir + "\\payload", &entries, &errors));
    EXPECT_EQ(errors, c.errors);
  }

  std::vector<PlannedEntry> entries;
  std::vector<std::string> errors;
  EXPECT_FALSE(expandPayload(scriptOf("Files:\na.txt -> Data\nfolder DATA\\A.TXT\n"), "s.txt", dir + "\\payload",
                             &entries, &errors));
  EXPECT_EQ(errors, std::vector<std::string>{"s.txt:6: \"{target}\\DATA\\A.TXT\" is installed by line 5 already"});
  EXPECT_FALSE(expandPayload(scriptOf("Files:\na.txt\n"), "s.txt", dir + "\\nothing", &entries, &errors));
  EXPECT_EQ(errors, std::vector<std::string>{dir + "\\nothing: the payload folder cannot be read"});
}
