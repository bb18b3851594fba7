// The manifest writer: whatever record text splits into its five sections
// is written so that reading the manifest back builds the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "manifest_reader.h"
#include "manifest_writer.h"
#include "record_text.h"
#include "registry_block.h"

using namespace record_tool;

namespace {

// Splits, describes, writes, reads and builds; the result must be `text`.
void expectRoundTrip(const std::string& text) {
  RecordParts parts;
  int badSection = -1;
  ASSERT_EQ(splitRecordText(text, parts, badSection), SplitOk);
  Manifest described;
  describeRecordText(parts, described);
  const std::string manifestText = writeManifest(described);
  Manifest read;
  ManifestError error;
  ASSERT_EQ(parseManifest(manifestText, read, error), ManifestOk)
      << "line " << error.line << ": " << error.message << "\n" << manifestText;
  EXPECT_EQ(buildRecordText(read), text) << manifestText;
}

std::string sections(const std::string& shared, const std::string& backups,
                     const std::string& files, const std::string& directories,
                     const std::string& registry) {
  return "Shared:\r\n" + shared + "Backups:\r\n" + backups + "Files:\r\n" + files +
         "Directories:\r\n" + directories + "Registry:\r\n" + registry;
}

const std::string kHeader = std::string("Demo\0\0\r\n", 8);
const std::string kEmptyRoots(32, '\0');

}  // namespace

TEST(ManifestWriter, WorkedExampleReadsNaturally) {
  Manifest manifest;
  ManifestError error;
  ASSERT_EQ(parseManifest("product = Demo\nRegistry:\nkey HKCU\\Software\\Demo delete\n"
                          "value Path delete\n",
                          manifest, error),
            ManifestOk);
  EXPECT_EQ(writeManifest(manifest),
            "product = Demo\n"
            "pre-uninstall-mode = \"\"\n"
            "pre-uninstall-program = \"\"\n"
            "\n"
            "Shared:\n\nBackups:\n\nFiles:\n\nDirectories:\n\n"
            "Registry:\n"
            "key HKEY_CURRENT_USER\\Software keep\n"
            "key HKEY_CURRENT_USER\\Software\\Demo delete\n"
            "  value Path delete\n");
}

TEST(ManifestWriter, OddRecordsComeBackByteForByte) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"plain", kHeader + sections("C:\\s.dll\r\n", "a\tb\t1\t2\t3\t4\r\n", "C:\\f\r\n",
                                   "C:\\d\r\n", kEmptyRoots)},
      {"header without NULs", "Demo\r\n" + sections("", "", "", "", kEmptyRoots)},
      {"three NULs and text before Shared",
       std::string("a\0b\0c\0d\r\nnoise", 15) + sections("", "", "", "", kEmptyRoots)},
      {"empty record text before the registry", sections("", "", "", "", "")},
      {"empty lines, unterminated last lines",
       kHeader + sections("\r\n\r\n", "x", "\r\nC:\\tail", "\r", kEmptyRoots)},
      {"lines that look like manifest syntax",
       kHeader + sections("Files:\r\n# not a comment\r\n\"q\r\nraw \"x\"\r\n  lead\r\ntrail \r\n",
                          "a|b\r\n|\tx\r\n\"\tq\r\nraw\tx\r\n", "key HKCU\r\nRegistry:\r\n",
                          "Shared:\r\n", kEmptyRoots)},
      {"control and high bytes",
       kHeader + sections(std::string("\0\x1A\x7F\r\n\xE5\xE4\xF6\r\n", 9), "a\\b\t\\x\r\n",
                          "\n\r\r\n", "\\\"\r\n", kEmptyRoots)},
      {"registry that is not four blocks", kHeader + sections("", "", "", "", "Registry:\r\nxyz")},
      {"registry with a block cut short", kHeader + sections("", "", "", "", std::string(31, '\0'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRoundTrip(c.text);
  }
}

namespace {

const char* const kPieces[] = {
    "",       "C:\\Games\\Veltra", " ",   "\t",     "|",      "\"",   "#",     "raw \"",
    "raw",    "Files:",   "key",      "a b",   "\\",     "\\\\", "\r",    "\n",
    "delete", "keep",     "flag=3",   "\xE5",  "\x1A",   "=",    "default", "HKCU"};

std::string randomText(std::mt19937& random, int maxPieces) {
  std::string text;
  int count = static_cast<int>(random() % (maxPieces + 1));
  for (int i = 0; i < count; ++i) {
    if (random() % 8 == 0)
      text.push_back('\0');
    else
      text += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
  }
  return text;
}

std::string randomSection(std::mt19937& random) {
  std::string section;
  int lines = static_cast<int>(random() % 4);
  for (int i = 0; i < lines; ++i) section += randomText(random, 3) + "\r\n";
  if (random() % 3 == 0) section += randomText(random, 2);
  return section;
}

void randomKey(std::mt19937& random, RegistryKey& key, int depth) {
  static const uint32_t flags[] = {0, 1, 2, 0xFFFFFFFF};
  int values = static_cast<int>(random() % 3);
  for (int i = 0; i < values; ++i)
    key.values.push_back(RegistryValue{randomText(random, 2), flags[random() % 4]});
  int subkeys = depth < 3 ? static_cast<int>(random() % 3) : 0;
  for (int i = 0; i < subkeys; ++i) {
    RegistryKey subkey;
    subkey.name = random() % 4 == 0 ? "Same" : randomText(random, 2);
    subkey.flag = flags[random() % 4];
    randomKey(random, subkey, depth + 1);
    key.subkeys.push_back(subkey);
  }
}

// Names cannot hold NULs in the binary form; the random texts may.
void dropNuls(RegistryKey& key) {
  for (RegistryValue& value : key.values) value.name.erase(0, value.name.find_last_of('\0') + 1);
  key.name.erase(0, key.name.find_last_of('\0') + 1);
  for (RegistryKey& subkey : key.subkeys) dropNuls(subkey);
}

}  // namespace

TEST(ManifestWriter, RandomRecordsComeBackByteForByte) {
  std::mt19937 random(20261231);
  int tried = 0;
  for (int round = 0; round < 400; ++round) {
    RegistryTree tree;
    for (RegistryKey& root : tree.roots) {
      randomKey(random, root, 0);
      dropNuls(root);
    }
    std::string header = random() % 4 == 0
                             ? randomText(random, 4)
                             : randomText(random, 2) + '\0' + randomText(random, 1) + '\0' +
                                   randomText(random, 2) + "\r\n";
    std::string registry = random() % 8 == 0 ? randomText(random, 4) : encodeRegistry(tree);
    std::string text = header + sections(randomSection(random), randomSection(random),
                                         randomSection(random), randomSection(random), registry);
    RecordParts parts;
    int badSection;
    if (splitRecordText(text, parts, badSection) != SplitOk || parts.header != header) continue;
    ++tried;
    SCOPED_TRACE("round " + std::to_string(round));
    expectRoundTrip(text);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(tried, 300);  // the generator must not make mostly unsplittable text
}
