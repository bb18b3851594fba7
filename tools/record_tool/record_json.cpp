#include "record_json.h"

#include <stdio.h>

#include "registry_block.h"

namespace record_tool {

namespace {

std::string jsonString(const std::string& bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\u%04X", u);
      out += hex;
    } else if (u < 0x80) {
      out += c;
    } else {  // U+0080..U+00FF in UTF-8
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out + "\"";
}

std::string number(unsigned long value) {
  char text[24];
  snprintf(text, sizeof text, "%lu", value);
  return text;
}

// The pieces of `bytes` between separators; a text section's last piece is
// dropped when the section ends with its separator.
std::string jsonList(const std::string& bytes, const std::string& separator) {
  std::string out = "[";
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find(separator, from);
    if (out.size() > 1) out += ", ";
    out += jsonString(bytes.substr(from, end == std::string::npos ? end : end - from));
    if (end == std::string::npos) break;
    from = end + separator.size();
  }
  return out + "]";
}

std::string jsonBackups(const std::string& bytes) {
  std::string out = "[";
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find("\r\n", from);
    if (out.size() > 1) out += ", ";
    std::string line = bytes.substr(from, end == std::string::npos ? end : end - from);
    out += line.empty() ? std::string("[\"\"]") : jsonList(line, "\t");
    if (end == std::string::npos) break;
    from = end + 2;
  }
  return out + "]";
}

std::string jsonKey(const RegistryKey& key, bool isRoot, const char* rootName) {
  std::string out = "{\"name\": " + jsonString(isRoot ? rootName : key.name);
  if (!isRoot) out += ", \"flag\": " + number(key.flag);
  out += ", \"values\": [";
  for (size_t i = 0; i < key.values.size(); ++i) {
    if (i) out += ", ";
    out += "{\"name\": " + jsonString(key.values[i].name) +
           ", \"flag\": " + number(key.values[i].flag) + "}";
  }
  out += "], \"subkeys\": [";
  for (size_t i = 0; i < key.subkeys.size(); ++i) {
    if (i) out += ", ";
    out += jsonKey(key.subkeys[i], false, nullptr);
  }
  return out + "]}";
}

std::string jsonRegistry(const RegistryTree& tree) {
  if (tree.raw) {
    RegistryTree unused;
    std::string problem;
    decodeRegistry(tree.rawBytes, unused, problem);
    return "{\"raw\": " + jsonString(tree.rawBytes) + ", \"problem\": " + jsonString(problem) + "}";
  }
  std::string out = "{\"roots\": [";
  for (int r = 0; r < kRootCount; ++r) {
    if (r) out += ", ";
    out += jsonKey(tree.roots[r], true, kRootNames[r]);
  }
  return out + "]}";
}

std::string jsonMasks(const RecordMasks& masks) {
  return "{\"inner\": {\"step\": " + number(masks.inner.step) + ", \"start\": " +
         number(masks.inner.start) + "}, \"outer\": {\"step\": " + number(masks.outer.step) +
         ", \"start\": " + number(masks.outer.start) + "}}";
}

}  // namespace

std::string checkToJson(const RecordCheck& check, const Manifest& manifest) {
  std::string out = std::string("{\"ok\": ") + (check.result == CheckOk ? "true" : "false");
  if (check.result != CheckOk) {
    out += ", \"result\": " + std::to_string(check.result) +
           ", \"error\": " + jsonString(describeCheck(check));
    if (check.badSection >= 0)
      out += ", \"section\": " + jsonString(kSectionNames[check.badSection]);
  }
  out += ", \"fileSize\": " + number(check.fileSize);
  if (check.result == CheckFileTooShort) return out + "}\n";
  out += ", \"recordOffset\": " + number(check.recordOffset);
  if (check.result == CheckBadTrailer) return out + "}\n";
  out += ", \"bodyLength\": " + number(check.bodyLength);
  if (check.result == CheckBodyTooShort) return out + "}\n";
  out += ", \"masks\": " + jsonMasks(check.masks);
  if (check.result == CheckOuterFailed || check.result == CheckInnerFailed) {
    std::string list;
    for (unsigned k = 0; k < 8; ++k)
      if (check.badChecks & (1u << k)) list += (list.empty() ? "" : ", ") + number(k);
    return out + ", \"badCheckBytes\": [" + list + "]}\n";
  }
  if (check.result == CheckOk) {
    if (manifest.rawHeader) {
      out += ", \"header\": " + jsonString(manifest.headerBytes);
    } else {
      out += ", \"productName\": " + jsonString(manifest.productName) +
             ", \"preUninstallMode\": " + jsonString(manifest.preUninstallMode) +
             ", \"preUninstallProgram\": " + jsonString(manifest.preUninstallProgram);
    }
    out += ", \"shared\": " + jsonList(manifest.shared, "\r\n") +
           ", \"backups\": " + jsonBackups(manifest.backups) +
           ", \"files\": " + jsonList(manifest.files, "\r\n") +
           ", \"directories\": " + jsonList(manifest.directories, "\r\n") +
           ", \"registry\": " + jsonRegistry(manifest.registry);
  }
  return out + ", \"recordText\": " + jsonString(check.recordText) + "}\n";
}

}  // namespace record_tool
