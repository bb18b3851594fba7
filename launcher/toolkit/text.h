// Text: a growable single-byte string on the C heap, for paths and the
// game's parameters. It needs nothing from the C++ library, which keeps the
// launcher small. When memory cannot be had, the text becomes empty; every
// routine that takes a path then fails on the empty name.
#ifndef LAUNCHER_TOOLKIT_TEXT_H
#define LAUNCHER_TOOLKIT_TEXT_H

#include <stddef.h>

struct Text {
  static constexpr size_t npos = static_cast<size_t>(-1);

  Text();
  Text(const char* text);  // not explicit: C strings convert, as in a + "x"
  Text(const char* text, size_t length);
  Text(const Text& other);
  Text& operator=(const Text& other);
  ~Text();

  const char* c_str() const { return bytes ? bytes : ""; }
  size_t length() const { return size; }
  bool empty() const { return size == 0; }
  char operator[](size_t index) const { return bytes[index]; }
  // Writable bytes for in-place changes of the same length; NULL when empty.
  char* data() { return bytes; }

  Text& operator+=(const Text& tail);
  // Up to `count` bytes from `start`; empty when start lies past the end.
  Text substr(size_t start, size_t count = npos) const;
  // The last position at or before `last` that holds one of `set`, or npos.
  size_t findLastOf(const char* set, size_t last = npos) const;

 private:
  char* bytes;
  size_t size;

  void assign(const char* text, size_t length);
};

Text operator+(const Text& head, const Text& tail);
bool operator==(const Text& a, const Text& b);

#endif
