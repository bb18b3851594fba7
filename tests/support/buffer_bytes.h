// ByteBuffer contents to and from std::string, for tests that compare bytes.
#ifndef TESTS_SUPPORT_BUFFER_BYTES_H
#define TESTS_SUPPORT_BUFFER_BYTES_H

#include "core/byte_buffer.h"

#include <stdint.h>

#include <string>

// The buffer's bytes from index `from` on (NULs included); empty when the
// buffer is not longer than `from`.
inline std::string bytesOf(const ByteBuffer& buffer, uint32_t from = 0) {
  if (buffer.length <= from) return std::string();
  return std::string(reinterpret_cast<const char*>(buffer.data) + from, buffer.length - from);
}

// Makes the buffer hold exactly these bytes.
inline ByteBuffer& fill(ByteBuffer& buffer, const std::string& bytes) {
  buffer.assignBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<uint32_t>(bytes.size()));
  return buffer;
}

#endif
