// Reading the big-endian words of the record's binary parts.
#ifndef UNINSTALLER_CORE_BIG_ENDIAN_H
#define UNINSTALLER_CORE_BIG_ENDIAN_H

#include "core/byte_buffer.h"

#include <stdint.h>

// The big-endian 32-bit word at offset, or 0xFFFFFFFF when its four bytes do
// not all lie inside the buffer.
uint32_t readBigEndian32(const ByteBuffer& buffer, uint32_t offset);

#endif
