// One layer of the record body: scrambled content, the two mask bytes and
// eight column sums that cover everything before them as stored.
#include "record/uninstall_record.h"

namespace {

const uint32_t layerOverhead = 10;  // maskStep, maskStart, eight check bytes
const uint32_t checkBytes = 8;

}  // namespace

bool unwrapLayer(ByteBuffer& buffer) {
  const uint32_t total = buffer.length;
  if (total < layerOverhead) return false;
  uint8_t* bytes = buffer.data;
  const uint32_t contentLength = total - layerOverhead;

  // The sums take the bytes as stored, so each byte is added before it is
  // unscrambled; the two mask bytes are summed after the content.
  uint8_t sums[checkBytes] = {0, 0, 0, 0, 0, 0, 0, 0};
  const uint8_t step = bytes[contentLength];
  uint8_t mask = static_cast<uint8_t>(bytes[contentLength + 1] + step);
  for (uint32_t i = 0; i < contentLength; ++i) {
    sums[i % checkBytes] = static_cast<uint8_t>(sums[i % checkBytes] + bytes[i]);
    bytes[i] = static_cast<uint8_t>(bytes[i] - mask);
    mask = static_cast<uint8_t>(mask + step);
  }
  for (uint32_t i = contentLength; i < total - checkBytes; ++i) {
    sums[i % checkBytes] = static_cast<uint8_t>(sums[i % checkBytes] + bytes[i]);
  }

  bool matches = true;
  for (uint32_t k = 0; k < checkBytes; ++k) {
    if (sums[k] != bytes[total - checkBytes + k]) matches = false;
  }
  buffer.removeRange(contentLength, layerOverhead);
  return matches;
}
