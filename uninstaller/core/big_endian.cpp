/*
 * Builds the word byte by byte with shifts, so neither alignment nor the host's byte order
 * matters.
 */
#include "core/big_endian.h"

uint32_t readBigEndian32(const ByteBuffer& buffer, uint32_t offset) {
  if (buffer.length < 4 || offset > buffer.length - 4) return 0xFFFFFFFFu;
  const uint8_t* b = buffer.data + offset;
  return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
         (static_cast<uint32_t>(b[2]) << 8) | b[3];
}
