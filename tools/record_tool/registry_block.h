// The binary Registry section: four key blocks, counts and flags as 4-byte
// big-endian words, names ended by a NUL.
#ifndef TOOLS_RECORD_TOOL_REGISTRY_BLOCK_H
#define TOOLS_RECORD_TOOL_REGISTRY_BLOCK_H

#include <string>

#include "manifest.h"

namespace record_tool {

// Deepest nesting of keys the tool reads or writes; the registry itself
// allows no more.
const int kMaxKeyDepth = 512;

// The section bytes of a tree: rawBytes when `raw` is set.
std::string encodeRegistry(const RegistryTree& tree);

enum DecodeResult {
  DecodeOk = 1,
  DecodeMalformed = -1,
};

// Reads a section into a tree. Anything that is not exactly four blocks
// (a word or name running past the end, bytes after the fourth block,
// nesting deeper than kMaxKeyDepth) gives DecodeMalformed with `problem`
// saying what and where; an empty section is malformed too. `tree` is then
// left as a raw tree holding the bytes, so it still encodes to them.
int decodeRegistry(const std::string& section, RegistryTree& tree, std::string& problem);

}  // namespace record_tool

#endif
