#include "registry_block.h"

#include <stdio.h>

namespace record_tool {

const char* const kRootNames[kRootCount] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

namespace {

void putWord(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void putName(std::string& out, const std::string& name) {
  out.append(name);
  out.push_back('\0');
}

void encodeBlock(std::string& out, const RegistryKey& key) {
  putWord(out, static_cast<uint32_t>(key.values.size()));
  for (const RegistryValue& value : key.values) {
    putName(out, value.name);
    putWord(out, value.flag);
  }
  putWord(out, static_cast<uint32_t>(key.subkeys.size()));
  for (const RegistryKey& subkey : key.subkeys) {
    putWord(out, subkey.flag);
    putName(out, subkey.name);
    encodeBlock(out, subkey);
  }
}

struct Reader {
  const std::string& bytes;
  size_t cursor;
  std::string problem;

  bool fail(const char* what) {
    char text[96];
    snprintf(text, sizeof text, "%s at byte %lu", what, static_cast<unsigned long>(cursor));
    problem = text;
    return false;
  }
  bool word(uint32_t& value, const char* what) {
    if (bytes.size() - cursor < 4) return fail(what);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + cursor;
    value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    cursor += 4;
    return true;
  }
  bool name(std::string& value, const char* what) {
    size_t end = bytes.find('\0', cursor);
    if (end == std::string::npos) return fail(what);
    value.assign(bytes, cursor, end - cursor);
    cursor = end + 1;
    return true;
  }
  // Entries are added one by one as their bytes are read, so a huge count
  // in a short section ends at the section's end, not in a huge allocation.
  bool block(RegistryKey& key, int depth) {
    if (depth > kMaxKeyDepth) return fail("keys nested too deep");
    uint32_t count;
    if (!word(count, "value count runs past the end")) return false;
    for (uint32_t i = 0; i < count; ++i) {
      RegistryValue value;
      if (!name(value.name, "value name runs past the end")) return false;
      if (!word(value.flag, "value flag runs past the end")) return false;
      key.values.push_back(value);
    }
    if (!word(count, "subkey count runs past the end")) return false;
    for (uint32_t i = 0; i < count; ++i) {
      key.subkeys.push_back(RegistryKey());
      RegistryKey& subkey = key.subkeys.back();
      if (!word(subkey.flag, "key flag runs past the end")) return false;
      if (!name(subkey.name, "key name runs past the end")) return false;
      if (!block(subkey, depth + 1)) return false;
    }
    return true;
  }
};

}  // namespace

std::string encodeRegistry(const RegistryTree& tree) {
  if (tree.raw) return tree.rawBytes;
  std::string out;
  for (const RegistryKey& root : tree.roots) encodeBlock(out, root);
  return out;
}

int decodeRegistry(const std::string& section, RegistryTree& tree, std::string& problem) {
  tree = RegistryTree();
  Reader reader{section, 0, std::string()};
  bool ok = true;
  if (section.empty()) {
    ok = false;
    reader.problem = "the section is empty";
  }
  for (int r = 0; ok && r < kRootCount; ++r) ok = reader.block(tree.roots[r], 0);
  if (ok && reader.cursor != section.size()) ok = reader.fail("bytes after the fourth root block");
  if (ok) return DecodeOk;
  problem = reader.problem;
  tree = RegistryTree();
  tree.raw = true;
  tree.rawBytes = section;
  return DecodeMalformed;
}

}  // namespace record_tool
