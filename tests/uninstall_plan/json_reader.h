// A small strict JSON reader for the tests: the plan's --json output must
// parse as JSON, and the tests then read its items. Strings come back in the
// ANSI code page, as the plan's texts started.
#ifndef TESTS_UNINSTALL_PLAN_JSON_READER_H
#define TESTS_UNINSTALL_PLAN_JSON_READER_H

#include <map>
#include <string>
#include <vector>

struct JsonValue {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member of an object, or a Null value when there is none.
  const JsonValue& operator[](const char* name) const;
};

// False with `problem` set (position and what) unless `text` is exactly one
// JSON value, surrounded by white space at most.
bool parseJson(const std::string& text, JsonValue& value, std::string& problem);

#endif
