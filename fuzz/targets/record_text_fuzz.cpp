// The record reader behind the checks: the input (after four mask bytes) is
// a recordText, packed the way the record tool packs it. The reader must give
// it back exactly when the tool's own split finds the five headers, and then
// cut the same sections as the tool.
#include "fuzz_check.h"
#include "installed_copy.h"
#include "record/uninstall_record.h"
#include "record_properties.h"
#include "record_text.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 4) return 0;
  const record_tool::RecordMasks masks = {{input[0], input[1]}, {input[2], input[3]}};
  const std::string text(reinterpret_cast<const char*>(input + 4), size - 4);
  const std::string file = record_tool::makeInstalledCopy("MZ", text, masks);

  ByteBuffer recordText;
  const int result =
      readRecordFromBytes(reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()), recordText);
  record_tool::RecordParts parts;
  int badSection = -1;
  const bool toolSplits = record_tool::splitRecordText(text, parts, badSection) == record_tool::SplitOk;
  FUZZ_CHECK((result == RecordRead) == toolSplits, "reader %d, tool split %d", result, toolSplits);
  if (result != RecordRead) {
    FUZZ_CHECK(result == RecordCorrupt && recordText.length == 0, "result %d", result);
    return 0;
  }
  FUZZ_CHECK(bytesOf(recordText) == text, "the text did not come back");

  std::string sections[5];
  checkPlainRecord(recordText, sections);
  for (int k = 0; k < 5; ++k) {
    FUZZ_CHECK(sections[k] == parts.sections[k], "section %d differs from the tool's", k);
  }
  return 0;
}
