/*
 * Splits a feature text in place inside a reused buffer, so the fields returned by one split are
 * overwritten by the next.
 */
#include "analyzer/feature_fields.h"

#include <cstring>

namespace Morph {

size_t FeatureFields::split(const char* text, TrailingComma rule) {
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  const size_t length = strnlen(text, kBufferSize - 1);
  std::memcpy(buffer_.get(), text, length);
  buffer_[length] = '\0';

  char* p = buffer_.get();
  count_ = 0;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (count_ + 1 == kMaxFields) {
      fields_[count_++] = p;
      return count_;
    }
    char* comma;
    if (*p == '"') {
      char* start = ++p;
      // The write position trails the read position as doubled quotes shrink, so "a""b" becomes
      // a"b without a second buffer.
      char* w = p;
      while (*p != '\0') {
        if (*p == '"') {
          if (p[1] != '"') {
            ++p;
            break;
          }
          ++p;  // a doubled quote stands for one
        }
        *w++ = *p++;
      }
      comma = std::strchr(p, ',');
      *w = '\0';
      fields_[count_++] = start;
    } else {
      fields_[count_++] = p;
      comma = std::strchr(p, ',');
      if (comma != nullptr) *comma = '\0';
    }
    if (comma == nullptr) return count_;
    p = comma + 1;
    // For the text "a,b," this returns two fields; under the other rule the loop runs once more
    // and adds an empty third.
    if (*p == '\0' && rule == kTrailingCommaEndsSplit) return count_;
  }
}

}  // namespace Morph
