// The 79-byte Registry section that wants HKEY_CURRENT_USER\Software\Demo
// deleted with its value Path and Software kept, spelt out field by field.
#ifndef TESTS_RECORD_TOOL_WORKED_EXAMPLE_H
#define TESTS_RECORD_TOOL_WORKED_EXAMPLE_H

#include <stdint.h>
#include <string>

inline std::string bigEndianWord(uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string workedRegistryExample() {
  const std::string emptyBlock(8, '\0');
  return emptyBlock +                                            // root 1
         bigEndianWord(0) + bigEndianWord(1) +                   // root 2: 0 values, 1 subkey
         bigEndianWord(0) + std::string("Software", 9) +         // keep Software
         bigEndianWord(0) + bigEndianWord(1) +                   //   0 values, 1 subkey
         bigEndianWord(1) + std::string("Demo", 5) +             //   delete Demo
         bigEndianWord(1) + std::string("Path", 5) + bigEndianWord(1) +  // 1 value, delete
         bigEndianWord(0) +                                      //   no subkeys
         emptyBlock + emptyBlock;                                // roots 3 and 4
}

const char kWorkedExampleManifest[] =
    "product = Demo\n"
    "Registry:\n"
    "key HKEY_CURRENT_USER\\Software\\Demo delete\n"
    "  value Path delete\n";

#endif
