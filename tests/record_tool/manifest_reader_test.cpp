// The manifest reader: what each kind of line puts into the record, and the
// line and message it gives for a bad manifest.
#include <gtest/gtest.h>

#include <string>

#include "manifest_reader.h"
#include "record_text.h"
#include "registry_block.h"
#include "worked_example.h"

using namespace record_tool;

namespace {

std::string recordTextOf(const std::string& manifestText) {
  Manifest manifest;
  ManifestError error;
  EXPECT_EQ(parseManifest(manifestText, manifest, error), ManifestOk)
      << "line " << error.line << ": " << error.message;
  return buildRecordText(manifest);
}

std::string registryOf(const std::string& registryLines) {
  Manifest manifest;
  ManifestError error;
  EXPECT_EQ(parseManifest("Registry:\n" + registryLines, manifest, error), ManifestOk)
      << "line " << error.line << ": " << error.message;
  return encodeRegistry(manifest.registry);
}

std::string word(uint32_t value) { return bigEndianWord(value); }

const std::string kEmptyBlock(8, '\0');

}  // namespace

TEST(ManifestReader, WorkedRegistryExampleByteForByte) {
  const std::string expected = workedRegistryExample();
  ASSERT_EQ(expected.size(), 79u);
  EXPECT_EQ(registryOf("key HKEY_CURRENT_USER\\Software\\Demo delete\n  value Path delete\n"),
            expected);
  // The same with Software spelt out and the short root name.
  EXPECT_EQ(registryOf("key HKCU\\Software keep\nkey HKCU\\Software\\Demo delete\n"
                       "value Path delete\n"),
            expected);
}

TEST(ManifestReader, HeaderAndTextSections) {
  const std::string text = recordTextOf(
      "# a comment\r\n"
      "product = Veltra Mod\r\n"
      "pre-uninstall-mode = 102\n"
      "pre-uninstall-program =   C:\\Games\\pre un.exe  \n"
      "\n"
      "Files:\n"
      "  C:\\Games\\Veltra\\a.pak\n"
      "\"\"\n"
      "\"C:\\\\x\\t\\x01 \"\n"
      "raw \"C:\\\\tail\"\n"
      "Backups:\n"
      "C:\\bak\\a.dll | C:\\Win\\a.dll | 65536 |  | 1 | -2\n"
      "just\tone\ttab\n"
      "Shared:\n"
      "C:\\Win\\s.dll | not split\n"
      "Directories:\n"
      "C:\\Games\\Veltra\n");
  EXPECT_EQ(text, std::string("Veltra Mod") + '\0' + "102" + '\0' + "C:\\Games\\pre un.exe\r\n" +
                      "Shared:\r\nC:\\Win\\s.dll | not split\r\n"
                      "Backups:\r\nC:\\bak\\a.dll\tC:\\Win\\a.dll\t65536\t\t1\t-2\r\njust\tone\ttab\r\n"
                      "Files:\r\nC:\\Games\\Veltra\\a.pak\r\n\r\nC:\\x\t\x01 \r\nC:\\tail"
                      "Directories:\r\nC:\\Games\\Veltra\r\n"
                      "Registry:\r\n" + std::string(32, '\0'));
}

TEST(ManifestReader, RawHeaderAndRawRegistry) {
  EXPECT_EQ(recordTextOf("header = \"Name\\r\\njunk\"\nRegistry:\nraw \"\"\n"),
            "Name\r\njunkShared:\r\nBackups:\r\nFiles:\r\nDirectories:\r\nRegistry:\r\n");
  EXPECT_EQ(registryOf("raw \"\\x00\\x01\"\nraw \"ab\"\n"), std::string("\0\x01" "ab", 4));
}

TEST(ManifestReader, RegistryTreeKeepsOrderFlagsAndOddNames) {
  const std::string section = registryOf(
      "key HKEY_USERS\n"
      "  default flag=007\n"  // decimal despite the zeros
      "  value \" x \" keep\n"
      "key HKU\\B\\C flag=0xFFFFFFFF\n"   // adds B as keep
      "key HKU\\A delete\n"
      "key HKU\\B delete\n"               // claims the B added above
      "key HKU\\A flag=2\n"               // a second key named A
      "key HKU\\A\\\"\" keep\n"           // empty name, under the second A
      "key HKU\\\"a\\\\b\" keep\n");      // one key named a\b
  const std::string expected =
      kEmptyBlock + kEmptyBlock + kEmptyBlock +
      word(2) + std::string("\0", 1) + word(7) + std::string(" x \0", 4) + word(0) +
      word(4) +
      word(1) + std::string("B\0", 2) + word(0) + word(1) +
      /**/ word(0xFFFFFFFF) + std::string("C\0", 2) + kEmptyBlock +
      word(1) + std::string("A\0", 2) + kEmptyBlock +
      word(2) + std::string("A\0", 2) + word(0) + word(1) +
      /**/ word(0) + std::string("\0", 1) + kEmptyBlock +
      word(0) + std::string("a\\b\0", 4) + kEmptyBlock;
  EXPECT_EQ(section, expected);
}

TEST(ManifestReader, BadManifestsNameTheirLine) {
  struct Case {
    const char* name;
    const char* text;
    int line;
    const char* message;  // a part of the message
  } cases[] = {
      {"unknown setting", "product = x\nversion = 2\n", 2, "expected product ="},
      {"setting twice", "product = a\n\nproduct = b\n", 3, "product is given twice"},
      {"header with fields", "product = a\nheader = \"x\"\n", 2, "give one or the other"},
      {"NUL in product", "product = \"a\\0b\"\n", 1, "NUL byte or CR LF"},
      {"CR LF in program", "pre-uninstall-program = \"a\\r\\nb\"\n", 1, "NUL byte or CR LF"},
      {"Shared in header", "header = \"x\\r\\nShared:\\r\\n\"\n", 1, "\"Shared:\""},
      {"section twice", "Files:\na\nFiles:\n", 3, "Files: is given twice"},
      {"open quote", "Files:\n\"C:\\\\a\n", 2, "closing quote is missing"},
      {"text after quote", "Files:\n\"a\" b\n", 2, "nothing may follow"},
      {"bad escape", "Files:\n\"C:\\a\"\n", 2, "unknown escape \\a"},
      {"bad hex", "Files:\n\"\\x4\"\n", 2, "two hex digits"},
      {"next header in section", "Files:\na\nDirectories:\n", 0, nullptr},
      {"header text in Files", "Files:\n\"x\\r\\nDirectories:\"\n", 2, "\"Directories:\" followed"},
      {"header across raw lines", "Backups:\nraw \"Fil\"\n\"es:\"\n", 3, "\"Files:\" followed"},
      {"key without mark", "Registry:\nkey HKCU\\Software\\Veltra Mod\n", 2, "expected delete, keep"},
      {"bad mark", "Registry:\nkey HKCU\\A remove\n", 2, "expected delete, keep"},
      {"flag too big", "Registry:\nkey HKCU\\A flag=4294967296\n", 2, "expected delete, keep"},
      {"unknown root", "Registry:\nkey HKEY_CURRENT_CONFIG\\A keep\n", 2, "unknown root"},
      {"root with mark", "Registry:\nkey HKLM delete\n", 2, "roots are never deleted"},
      {"empty key name", "Registry:\nkey HKCU\\A\\\\B keep\n", 2, "empty key name"},
      {"value without key", "Registry:\nvalue Path delete\n", 2, "needs a key line above"},
      {"value without name", "Registry:\nkey HKCU\nvalue delete\n", 3, "expected delete, keep"},
      {"default with name", "Registry:\nkey HKCU\ndefault x delete\n", 3, "only a mark"},
      {"NUL in key name", "Registry:\nkey HKCU\\\"a\\0\" keep\n", 2, "cannot hold a NUL"},
      {"raw after tree", "Registry:\nkey HKCU\\A keep\nraw \"x\"\n", 3, "cannot be mixed"},
      {"tree after raw", "Registry:\nraw \"x\"\nkey HKCU\\A keep\n", 3, "cannot be mixed"},
      {"unknown registry line", "Registry:\nHKCU\\A keep\n", 2, "expected key, value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Manifest manifest;
    ManifestError error;
    int result = parseManifest(c.text, manifest, error);
    if (!c.message) {  // a well-formed counterpart of a neighbouring case
      EXPECT_EQ(result, ManifestOk) << error.message;
      continue;
    }
    ASSERT_EQ(result, ManifestBad);
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(ManifestReader, KeyPathsDeeperThanTheRegistryAllowsAreRefused) {
  std::string path = "HKCU";
  for (int i = 0; i < kMaxKeyDepth; ++i) path += "\\k";
  Manifest manifest;
  ManifestError error;
  EXPECT_EQ(parseManifest("Registry:\nkey " + path + " keep\n", manifest, error), ManifestOk);
  EXPECT_EQ(parseManifest("Registry:\nkey " + path + "\\k keep\n", manifest, error), ManifestBad);
  EXPECT_NE(error.message.find("too deep"), std::string::npos);
}
