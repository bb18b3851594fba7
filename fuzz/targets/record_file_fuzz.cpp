// The record reader on a whole file: trailer, both layers, the headers, then
// the header line and the split of whatever passes. unwrapLayer is also
// compared with the record tool's independent reading of a layer.
#include "fuzz_check.h"
#include "record/uninstall_record.h"
#include "record_layer.h"
#include "record_properties.h"

#include <string>

namespace {

void checkLayer(const uint8_t* bytes, size_t size) {
  const std::string layer(reinterpret_cast<const char*>(bytes), size);
  ByteBuffer buffer;
  buffer.assignBytes(bytes, static_cast<uint32_t>(size));
  const bool passed = unwrapLayer(buffer);

  std::string content;
  record_tool::LayerMasks masks = {0, 0};
  unsigned badChecks = 0;
  const int peeled = record_tool::peelLayer(layer, content, masks, badChecks);
  FUZZ_CHECK(passed == (peeled == record_tool::PeelOk), "unwrapLayer %d, the tool %d", passed, peeled);
  if (peeled == record_tool::PeelTooShort) return;
  FUZZ_CHECK(bytesOf(buffer) == content, "the unscrambled content differs from the tool's");
  // A layer that passes is exactly the wrap of its content.
  if (passed) FUZZ_CHECK(record_tool::wrapLayer(content, masks) == layer, "a passed layer does not rewrap");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* file, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  ByteBuffer recordText("stale");
  const int result = readRecordFromBytes(file, static_cast<uint32_t>(size), recordText);
  FUZZ_CHECK(result == RecordRead || result == RecordCorrupt || result == RecordNoMemory, "result %d", result);
  if (result != RecordRead) {
    FUZZ_CHECK(recordText.length == 0, "a failed read leaves %u bytes", recordText.length);
  } else {
    const uint32_t recordOffset = readTrailerOffset(file + size - 4);
    FUZZ_CHECK(recordText.length == size - 4 - recordOffset - minimumBodyLength, "text of %u bytes",
               recordText.length);
    std::string sections[5];
    checkPlainRecord(recordText, sections);
  }

  // The body as a layer of its own, wherever the trailer points.
  if (size >= 4) {
    uint32_t bodyLength = 0;
    const uint32_t recordOffset = readTrailerOffset(file + size - 4);
    if (locateRecordBody(static_cast<uint32_t>(size), recordOffset, &bodyLength) == RecordRead) {
      checkLayer(file + recordOffset, bodyLength);
    } else {
      checkLayer(file, size);
    }
  }
  return 0;
}
