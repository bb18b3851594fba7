#include "manifest_writer.h"

#include <stdio.h>

#include "record_text.h"
#include "registry_block.h"

namespace record_tool {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Whether `text` reads back as itself when written bare. `extra` lists
// further bytes that must not appear.
bool isPlain(const std::string& text, const char* extra) {
  if (text.empty()) return false;
  if (text[0] == ' ' || text.back() == ' ' || text[0] == '"' || text[0] == '#') return false;
  for (char c : text) {
    if (isControl(static_cast<unsigned char>(c))) return false;
    for (const char* e = extra; *e; ++e)
      if (c == *e) return false;
  }
  return true;
}

bool looksLikeSectionOrRaw(const std::string& text) {
  for (int s = 0; s < kSectionCount; ++s)
    if (text == std::string(kSectionNames[s]) + ":") return true;
  return text.compare(0, 4, "raw ") == 0 || text.compare(0, 4, "raw\t") == 0 ||
         text == "raw";
}

std::string valueText(const std::string& text) {
  return isPlain(text, "") ? text : quoteText(text);
}

std::string textLine(const std::string& line, bool backups) {
  if (backups && line.find('\t') != std::string::npos) {
    std::string joined;
    bool plain = true;
    size_t from = 0;
    for (;;) {
      size_t tab = line.find('\t', from);
      std::string field = line.substr(from, tab == std::string::npos ? tab : tab - from);
      if (!field.empty() && !isPlain(field, "|")) plain = false;
      if (from == 0 && (field.empty() || field[0] == '"' || field[0] == '#')) plain = false;
      joined += field;
      if (tab == std::string::npos) break;
      joined += " | ";
      from = tab + 1;
    }
    if (plain && !looksLikeSectionOrRaw(joined)) return joined;
    return quoteText(line);
  }
  if (isPlain(line, backups ? "|" : "") && !looksLikeSectionOrRaw(line)) return line;
  return quoteText(line);
}

void writeTextSection(std::string& out, int s, const std::string& bytes) {
  out += kSectionNames[s];
  out += ":\n";
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find("\r\n", from);
    if (end == std::string::npos) {
      out += "raw " + quoteText(bytes.substr(from)) + "\n";
      break;
    }
    out += textLine(bytes.substr(from, end - from), s == 1) + "\n";
    from = end + 2;
  }
  out += "\n";
}

std::string mark(uint32_t flag) {
  if (flag == kFlagDelete) return "delete";
  if (flag == kFlagKeep) return "keep";
  char text[24];
  snprintf(text, sizeof text, "flag=%lu", static_cast<unsigned long>(flag));
  return text;
}

std::string keyName(const std::string& name) {
  return isPlain(name, "\\") ? name : quoteText(name);
}

void writeValues(std::string& out, const RegistryKey& key) {
  for (const RegistryValue& value : key.values) {
    if (value.name.empty())
      out += "  default " + mark(value.flag) + "\n";
    else
      out += "  value " + valueText(value.name) + " " + mark(value.flag) + "\n";
  }
}

void writeKey(std::string& out, const std::string& parentPath, const RegistryKey& key) {
  std::string path = parentPath + "\\" + keyName(key.name);
  out += "key " + path + " " + mark(key.flag) + "\n";
  writeValues(out, key);
  for (const RegistryKey& subkey : key.subkeys) writeKey(out, path, subkey);
}

void writeRegistry(std::string& out, const RegistryTree& tree) {
  out += "Registry:\n";
  if (tree.raw) {
    RegistryTree unused;
    std::string problem;
    decodeRegistry(tree.rawBytes, unused, problem);
    out += "# not four key blocks (" + problem + "): the bytes as they are\n";
    if (tree.rawBytes.empty()) out += "raw \"\"\n";
    for (size_t from = 0; from < tree.rawBytes.size(); from += 32)
      out += "raw " + quoteText(tree.rawBytes.substr(from, 32)) + "\n";
    return;
  }
  for (int r = 0; r < kRootCount; ++r) {
    const RegistryKey& root = tree.roots[r];
    if (!root.values.empty()) {
      out += std::string("key ") + kRootNames[r] + "\n";
      writeValues(out, root);
    }
    for (const RegistryKey& subkey : root.subkeys) writeKey(out, kRootNames[r], subkey);
  }
}

}  // namespace

std::string quoteText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      default:
        if (isControl(u)) {
          char hex[8];
          snprintf(hex, sizeof hex, "\\x%02X", u);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += "\"";
  return out;
}

std::string writeManifest(const Manifest& manifest) {
  std::string out;
  if (manifest.rawHeader) {
    out += "header = " + quoteText(manifest.headerBytes) + "\n";
  } else {
    out += "product = " + valueText(manifest.productName) + "\n";
    out += "pre-uninstall-mode = " + valueText(manifest.preUninstallMode) + "\n";
    out += "pre-uninstall-program = " + valueText(manifest.preUninstallProgram) + "\n";
  }
  out += "\n";
  writeTextSection(out, 0, manifest.shared);
  writeTextSection(out, 1, manifest.backups);
  writeTextSection(out, 2, manifest.files);
  writeTextSection(out, 3, manifest.directories);
  writeRegistry(out, manifest.registry);
  return out;
}

}  // namespace record_tool
