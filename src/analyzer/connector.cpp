/*
 * Takes one image off the cursor and exposes its 16-bit matrix in place, leaving the pointer null
 * and the sizes zero unless every check passes.
 */
#include "analyzer/connector.h"

namespace Morph {

bool Connector::read(DataCursor* cursor) {
  matrix_ = nullptr;
  lsize_ = rsize_ = 0;
  if (!image_.read(cursor)) return false;
  const uint64_t length = image_.size();
  if (length < 4) return false;
  const uint16_t lsize = load_u16(image_.data());
  const uint16_t rsize = load_u16(image_.data() + 2);
  if (lsize == 0 || rsize == 0) return false;
  // The 64-bit factor keeps the product from overflowing; 3 by 4 cells need 28 bytes.
  if (length != 2ull * lsize * rsize + 4) return false;
  lsize_ = lsize;
  rsize_ = rsize;
  matrix_ = reinterpret_cast<const int16_t*>(image_.data() + 4);
  return true;
}

}  // namespace Morph
