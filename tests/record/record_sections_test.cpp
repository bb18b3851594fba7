#include "record/uninstall_record.h"
#include "record_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string nul(1, '\0');

TEST(ReadHeaderLine, CutsTheFirstLineAtItsNuls) {
  struct Case {
    const char* name;
    std::string text;
    std::string line, product, mode, program;
  } cases[] = {
      {"three fields", "Demo" + nul + "102" + nul + "C:\\pre.exe\r\nShared:\r\n",
       "Demo" + nul + "102" + nul + "C:\\pre.exe", "Demo", "102", "C:\\pre.exe"},
      {"two NULs", "Demo" + nul + nul + "\r\nShared:\r\n", "Demo" + nul + nul, "Demo", "", ""},
      {"one NUL", "Demo" + nul + "101\r\nShared:\r\n", "Demo" + nul + "101", "Demo", "101", ""},
      {"no NUL", "Demo\r\nShared:\r\n", "Demo", "Demo", "", ""},
      {"a third NUL ends the program", "D" + nul + "m" + nul + "p.exe" + nul + "junk\r\n",
       "D" + nul + "m" + nul + "p.exe" + nul + "junk", "D", "m", "p.exe"},
      {"empty product name", nul + "m" + nul + "p\r\n", nul + "m" + nul + "p", "", "m", "p"},
      {"line without CR LF", "Demo" + nul + "m" + nul + "p", "Demo" + nul + "m" + nul + "p", "Demo", "m",
       "p"},
      {"empty record", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer text;
    fill(text, c.text);
    HeaderFields fields;
    fields.preUninstallProgram.assignText("stale");
    readHeaderLine(text, fields);
    EXPECT_EQ(bytesOf(fields.headerLine), c.line);
    EXPECT_EQ(bytesOf(fields.productName), c.product);
    EXPECT_EQ(bytesOf(fields.preUninstallMode), c.mode);
    EXPECT_EQ(bytesOf(fields.preUninstallProgram), c.program);
    EXPECT_EQ(bytesOf(text), c.text);
  }
}

TEST(SplitRecordSections, CutsBetweenTheHeaders) {
  const std::string line = "Demo" + nul + nul + "\r\n";
  const std::string registryData = nul + "Shared:\r\nRegistry:\r\n" + nul + "\x01\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::string shared, backups, files, directories, registry;
  } cases[] = {
      {"one line each",
       line + "Shared:\r\nS\r\nBackups:\r\nB\tb\r\nFiles:\r\nF1\r\nF2\r\nDirectories:\r\nD\r\nRegistry:\r\n" +
           registryData,
       "S\r\n", "B\tb\r\n", "F1\r\nF2\r\n", "D\r\n", registryData},
      {"empty sections", line + "Shared:\r\nBackups:\r\nFiles:\r\nDirectories:\r\nRegistry:\r\n", "", "", "",
       "", ""},
      {"last lines without CR LF",
       line + "Shared:\r\nS.dll" "Backups:\r\nFiles:\r\nF.txt" "Directories:\r\nRegistry:\r\nR", "S.dll", "",
       "F.txt", "", "R"},
      {"text before Shared is ignored",
       line + "Files:\r\nBackups:\r\nnoise\r\nShared:\r\nS\r\nBackups:\r\nFiles:\r\nDirectories:\r\nRegistry:\r\n",
       "S\r\n", "", "", "", ""},
      {"registry data that looks like headers",
       line + "Shared:\r\nBackups:\r\nFiles:\r\nDirectories:\r\nRegistry:\r\n"
              "Shared:\r\nBackups:\r\nFiles:\r\nDirectories:\r\nRegistry:\r\n",
       "", "", "", "", "Shared:\r\nBackups:\r\nFiles:\r\nDirectories:\r\nRegistry:\r\n"},
      // Never passed on by the reader; the split still stays inside the text.
      {"missing Directories header", line + "Shared:\r\nBackups:\r\nFiles:\r\nF\r\nRegistry:\r\nR", "", "",
       "F\r\nRegistry:\r\nR", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer text;
    fill(text, c.text);
    RecordSections sections;
    splitRecordSections(text, sections);
    EXPECT_EQ(bytesOf(sections.sharedSection), c.shared);
    EXPECT_EQ(bytesOf(sections.backupsSection), c.backups);
    EXPECT_EQ(bytesOf(sections.filesSection), c.files);
    EXPECT_EQ(bytesOf(sections.directoriesSection), c.directories);
    EXPECT_EQ(bytesOf(sections.registrySection), c.registry);
    EXPECT_EQ(bytesOf(text), c.text) << "the record is left as it was";
  }
}

}  // namespace
