#include "text.h"

#include <stdlib.h>
#include <string.h>

Text::Text() : bytes(nullptr), size(0) {}

Text::Text(const char* text) : bytes(nullptr), size(0) {
  if (text) assign(text, strlen(text));
}

Text::Text(const char* text, size_t length) : bytes(nullptr), size(0) { assign(text, length); }

Text::Text(const Text& other) : bytes(nullptr), size(0) { assign(other.bytes, other.size); }

Text& Text::operator=(const Text& other) {
  if (this != &other) assign(other.bytes, other.size);
  return *this;
}

Text::~Text() { free(bytes); }

void Text::assign(const char* text, size_t length) {
  char* copy = nullptr;
  if (length > 0) {
    copy = static_cast<char*>(malloc(length + 1));
    if (copy) {
      memcpy(copy, text, length);
      copy[length] = 0;
    } else {
      length = 0;
    }
  }
  free(bytes);
  bytes = copy;
  size = length;
}

Text& Text::operator+=(const Text& tail) {
  if (tail.size == 0) return *this;
  size_t total = size + tail.size;
  char* joined = static_cast<char*>(malloc(total + 1));
  if (!joined) {
    assign(nullptr, 0);
    return *this;
  }
  if (size) memcpy(joined, bytes, size);
  memcpy(joined + size, tail.bytes, tail.size);
  joined[total] = 0;
  free(bytes);
  bytes = joined;
  size = total;
  return *this;
}

Text Text::substr(size_t start, size_t count) const {
  if (start >= size) return Text();
  if (count > size - start) count = size - start;
  return Text(bytes + start, count);
}

size_t Text::findLastOf(const char* set, size_t last) const {
  if (size == 0) return npos;
  size_t position = last < size ? last : size - 1;
  for (;;) {
    if (bytes[position] && strchr(set, bytes[position])) return position;
    if (position == 0) return npos;
    --position;
  }
}

Text operator+(const Text& head, const Text& tail) {
  Text joined(head);
  joined += tail;
  return joined;
}

bool operator==(const Text& a, const Text& b) {
  return a.length() == b.length() && memcmp(a.c_str(), b.c_str(), a.length()) == 0;
}
