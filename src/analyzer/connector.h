// The connection-cost matrix between a left word's right context and a right
// word's left context.
#pragma once

#include <cstdint>
#include <string>

#include "analyzer/data_reader.h"
#include "analyzer/morph.h"

namespace Morph {

class Connector {
 public:
  Connector() = default;
  virtual ~Connector() {}
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;

  // Reads one image and advances the cursor past it. Accepts only
  // L == 2 * left size * right size + 4 with both sizes at least 1.
  // May throw std::bad_alloc.
  bool read(DataCursor* cursor);

  uint16_t left_size() const { return lsize_; }
  uint16_t right_size() const { return rsize_; }
  const char* what() const { return what_.c_str(); }

  // The caller keeps right_context < left size and left_context < right size (token
  // contexts are checked against them when the analyser is built).
  int matrix_cost(uint16_t right_context, uint16_t left_context) const {
    return matrix_[right_context + static_cast<uint32_t>(lsize_) * left_context];
  }
  int connection_cost(const morph_node_t* lNode, const morph_node_t* rNode) const {
    return matrix_cost(lNode->right_context, rNode->left_context) + rNode->word_cost;
  }

 private:
  const int16_t* matrix_ = nullptr;
  uint16_t lsize_ = 0;
  uint16_t rsize_ = 0;
  std::string what_;
  ImageCopy image_;
};

}  // namespace Morph
