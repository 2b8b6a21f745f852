// Comma-separated fields of a feature text, split from a private copy. One
// splitter serves the lookup's feature patterns and the writer's %f and %F.
#pragma once

#include <cstddef>
#include <memory>

namespace Morph {

class FeatureFields {
 public:
  enum { kMaxFields = 64, kBufferSize = 8192 };
  // The one rule on which the two users differ: a comma at the very end of
  // the text adds an empty last field for the lookup's patterns, and ends the
  // split for the writer's field directives.
  enum TrailingComma { kTrailingCommaAddsField, kTrailingCommaEndsSplit };

  FeatureFields() : count_(0) {}

  // Copies at most the first 8191 bytes of `text` and splits them into at
  // most 64 fields: blanks (spaces, tabs) before a field are skipped; a field
  // that starts with a double quote runs to the next lone double quote (two
  // quotes stand for one) and the rest up to the next comma is dropped; any
  // other field runs to the next comma. The 64th field keeps the rest of the
  // text, commas included. Returns the field count. May throw std::bad_alloc.
  size_t split(const char* text, TrailingComma rule);

  size_t size() const { return count_; }
  const char* operator[](size_t i) const { return fields_[i]; }

 private:
  std::unique_ptr<char[]> buffer_;
  const char* fields_[kMaxFields];
  size_t count_;
};

}  // namespace Morph
