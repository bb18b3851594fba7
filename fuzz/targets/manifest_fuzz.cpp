// The record tool's manifest reader: a manifest is either refused with the
// number of one of its lines, or it packs into a record that both the tool's
// show and the uninstaller's reader accept, and that shows back as a
// manifest packing into the same record.
#include "fuzz_check.h"
#include "installed_copy.h"
#include "manifest_reader.h"
#include "manifest_writer.h"
#include "record/uninstall_record.h"
#include "record_properties.h"
#include "record_text.h"

#include <algorithm>
#include <string>

using namespace record_tool;

namespace {

const RecordMasks fixedMasks = {{0x3B, 0x91}, {0xC7, 0x25}};

std::string packedText(const Manifest& manifest, std::string* file) {
  std::string text = buildRecordText(manifest);
  *file = makeInstalledCopy("MZ", text, fixedMasks);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(input), size);
  Manifest manifest;
  ManifestError error;
  if (parseManifest(text, manifest, error) != ManifestOk) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(error.line >= 1 && error.line <= lines, "refused at line %d of %d", error.line, lines);
    FUZZ_CHECK(!error.message.empty(), "refused without a message");
    return 0;
  }

  std::string file;
  const std::string recordText = packedText(manifest, &file);
  RecordCheck check;
  FUZZ_CHECK(checkInstalledCopy(file, check) == CheckOk, "the tool refuses its own record: %s",
             describeCheck(check).c_str());
  FUZZ_CHECK(check.recordText == recordText, "show gives another text");

  ByteBuffer read;
  FUZZ_CHECK(readRecordFromBytes(reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()),
                                 read) == RecordRead,
             "the uninstaller refuses a packed manifest");
  FUZZ_CHECK(bytesOf(read) == recordText, "the uninstaller reads another text");
  std::string sections[5];
  checkPlainRecord(read, sections);

  // Show, then pack the shown manifest: the same record.
  Manifest shown;
  describeRecordText(check.parts, shown);
  const std::string shownText = writeManifest(shown);
  Manifest again;
  ManifestError againError;
  FUZZ_CHECK(parseManifest(shownText, again, againError) == ManifestOk, "the shown manifest is refused at line %d: %s",
             againError.line, againError.message.c_str());
  std::string againFile;
  FUZZ_CHECK(packedText(again, &againFile) == recordText, "the shown manifest packs another record");
  FUZZ_CHECK(writeManifest(again) == shownText, "showing is not stable");
  return 0;
}
