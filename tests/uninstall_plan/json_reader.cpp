/*
 * Parses JSON by recursive descent over a string, with one Reader holding the position and the
 * first problem met. Its methods each consume one piece of syntax and return false on failure,
 * which every caller passes straight up. parseJson starts the descent at depth 0 and then insists
 * that only white space is left.
 */
#include "json_reader.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct Reader {
  const std::string& text;
  size_t pos;
  std::string problem;

  // Keeps the first problem only, as that one is nearest the cause. It returns false so that
  // callers can report and leave in one statement.
  bool fail(const char* what) {
    if (problem.empty()) problem = "at " + std::to_string(pos) + ": " + what;
    return false;
  }
  void space() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' ||
                                 text[pos] == '\n')) {
      ++pos;
    }
  }
  bool literal(const char* word) {
    size_t length = strlen(word);
    // Near the end of the text compare sees fewer characters and reports a difference, so no
    // length check is needed. What follows the word is left to the caller: "nullx" fails there as
    // text after the value.
    if (text.compare(pos, length, word) != 0) return fail("unknown word");
    pos += length;
    return true;
  }
  bool hex4(unsigned& value) {
    if (pos + 4 > text.size()) return fail("short \\u escape");
    value = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text[pos++];
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return fail("bad \\u escape");
      // For "00e4" the value goes 0, 0, 14, 14 * 16 + 4 = 228.
      value = value * 16 + digit;
    }
    return true;
  }
  bool string(std::string& out) {
    ++pos;  // the opening quote
    std::wstring wide;
    while (true) {
      if (pos >= text.size()) return fail("unterminated string");
      unsigned char c = text[pos++];
      if (c == '"') break;
      if (c < 0x20) return fail("control character in string");
      if (c != '\\') {
        if (c >= 0x80) return fail("non-ASCII byte in string");
        wide += static_cast<wchar_t>(c);
        continue;
      }
      if (pos >= text.size()) return fail("unterminated escape");
      char e = text[pos++];
      const char* simple = "\"\\/bfnrt";
      // Runs parallel to simple: 'n' is at index 5 there, and index 5 here is the line feed.
      const wchar_t meaning[] = L"\"\\/\b\f\n\r\t";
      const char* found = strchr(simple, e);
      // strchr also finds the terminating NUL, so a zero byte after the backslash has to be
      // excluded separately.
      if (e != 0 && found) {
        wide += meaning[found - simple];
      } else if (e == 'u') {
        unsigned value = 0;
        if (!hex4(value)) return false;
        wide += static_cast<wchar_t>(value);
      } else {
        return fail("unknown escape");
      }
    }
    out.clear();
    // An empty string is skipped because the conversion refuses a length of zero. Otherwise the
    // first call measures and the second converts; with the length given, no terminator is added
    // and embedded NULs survive.
    if (!wide.empty()) {
      int count = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
      out.resize(count);
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], count,
                          nullptr, nullptr);
    }
    return true;
  }
  bool number(double& out) {
    size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    // A digit must come first after the optional minus, so "-", "+1" and ".5" are refused.
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return fail("bad number");
    while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.' ||
                                 text[pos] == 'e' || text[pos] == 'E' || text[pos] == '+' ||
                                 text[pos] == '-')) {
      ++pos;
    }
    out = strtod(text.substr(start, pos - start).c_str(), nullptr);
    return true;
  }
  bool value(JsonValue& out, int depth) {
    // Each array or object adds one level and the outermost value is level 0, so the limit keeps
    // hostile or broken nesting from exhausting the stack.
    if (depth > 64) return fail("nested too deep");
    space();
    if (pos >= text.size()) return fail("value expected");
    char c = text[pos];
    if (c == '{') {
      out.kind = JsonValue::Object;
      ++pos;
      space();
      // The empty object is settled before the loop, because inside it a name is required. That is
      // also why a comma before the closing brace fails.
      if (pos < text.size() && text[pos] == '}') return ++pos, true;
      while (true) {
        space();
        if (pos >= text.size() || text[pos] != '"') return fail("member name expected");
        std::string name;
        if (!string(name)) return false;
        space();
        if (pos >= text.size() || text[pos] != ':') return fail("':' expected");
        ++pos;
        // Must precede the use of members[name], which creates the entry.
        if (out.members.count(name)) return fail("member given twice");
        if (!value(out.members[name], depth + 1)) return false;
        space();
        if (pos < text.size() && text[pos] == ',') {
          ++pos;
          continue;
        }
        if (pos < text.size() && text[pos] == '}') return ++pos, true;
        return fail("',' or '}' expected");
      }
    }
    if (c == '[') {
      out.kind = JsonValue::Array;
      ++pos;
      space();
      if (pos < text.size() && text[pos] == ']') return ++pos, true;
      while (true) {
        // The item is added first and then filled in place; the nested call grows only the item's
        // own containers, so the reference stays valid.
        out.items.emplace_back();
        if (!value(out.items.back(), depth + 1)) return false;
        space();
        if (pos < text.size() && text[pos] == ',') {
          ++pos;
          continue;
        }
        if (pos < text.size() && text[pos] == ']') return ++pos, true;
        return fail("',' or ']' expected");
      }
    }
    if (c == '"') {
      out.kind = JsonValue::String;
      return string(out.text);
    }
    if (c == 't' || c == 'f') {
      out.kind = JsonValue::Bool;
      out.boolean = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    // The kind needs no setting, since every value handed in is freshly made and starts as Null.
    if (c == 'n') return literal("null");
    out.kind = JsonValue::Number;
    return number(out.number);
  }
};

}  // namespace

const JsonValue& JsonValue::operator[](const char* name) const {
  // Static, so the returned reference stays valid and lookups can be chained through members that
  // don't exist.
  static const JsonValue none;
  auto found = members.find(name);
  return found == members.end() ? none : found->second;
}

bool parseJson(const std::string& text, JsonValue& value, std::string& problem) {
  Reader reader{text, 0, std::string()};
  // Clears what an earlier parse left. After a failure the value may hold the part read so far.
  value = JsonValue();
  bool ok = reader.value(value, 0);
  if (ok) {
    reader.space();
    if (reader.pos != text.size()) ok = reader.fail("text after the value");
  }
  problem = reader.problem;
  return ok;
}
