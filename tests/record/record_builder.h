// Records for the reader's tests, written with the record tool's library.
#ifndef TESTS_RECORD_RECORD_BUILDER_H
#define TESTS_RECORD_RECORD_BUILDER_H

#include "buffer_bytes.h"
#include "core/byte_buffer.h"
#include "installed_copy.h"
#include "record_layer.h"

#include <stdint.h>

#include <string>

using Masks = record_tool::LayerMasks;

// Layers as the record tool writes them.
inline std::string wrapLayer(const std::string& content, Masks masks) {
  return record_tool::wrapLayer(content, masks);
}

inline std::string wrapBody(const std::string& text, Masks inner, Masks outer) {
  return record_tool::makeRecordBody(text, {inner, outer});
}

inline std::string littleEndian32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

// An installed uninstaller: the executable's bytes, the body, the trailer.
inline std::string installedFile(const std::string& executable, const std::string& body) {
  return executable + body + littleEndian32(static_cast<uint32_t>(executable.size()));
}

// A plain record with every header in its place.
inline std::string sampleRecordText() {
  return std::string("Demo Mod") + '\0' + "102" + '\0' + "C:\\Games\\pre.exe\r\n" +
         "Shared:\r\nC:\\WINDOWS\\SYSTEM\\demo.dll\r\n"
         "Backups:\r\nC:\\a.bak\tC:\\a.dll\r\n"
         "Files:\r\nC:\\Games\\Demo\\a.txt\r\nC:\\Games\\Demo\\b.txt\r\n"
         "Directories:\r\nC:\\Games\\Demo\r\n"
         "Registry:\r\n" + std::string("\0\0\0\x01\0\r\n\xff", 8);
}

#endif
