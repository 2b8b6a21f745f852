// Shared pieces of the grapheme-to-phoneme tests: a compute context, a clean
// error stack, small sub-models and reading them from bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "dru/dru.h"
#include "modelwriter/g2p.h"
#include "phonemizer/g2p.h"
#include "support/error_stack.h"
#include "support/files.h"

namespace g2p_test {

// A compute context opened from a device string, released at scope end.
class Context {
 public:
  explicit Context(const char* device = "cpu:1") {
    EXPECT_EQ(sx_dru_context_open(device, "cpu:2", &context_), SX_STATUS_SUCCESS) << device;
  }
  ~Context() { sx_dru_context_release(context_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  sx_dru_context_t* get() const { return context_; }

 private:
  sx_dru_context_t* context_ = nullptr;
};

// Starts a fresh error stack on this thread, as an exported call does.
inline void fresh_error_stack() {
  sx_error_stack_begin_call();
  sx_test::take_error_messages();
  sx_error_stack_begin_call();
}

// A small sub-model reading two letters (width 3) with 3 classes, one
// bidirectional layer per entry of `hidden`, reserved bytes 1 2 3 4 and a
// pair of two values.
inline sx_model::G2pModel small_model(uint64_t seed = 7, const std::vector<int32_t>& hidden = {2},
                                      int32_t width = 3, int32_t classes = 3) {
  sx_model::G2pModel model;
  model.language = "en";
  model.reserved = {1, 2, 3, 4};
  model.pair = sx_model::G2pPair{{-32768, 5}, {32767, -1}};
  for (auto* direction : {&model.forward, &model.backward}) {
    int32_t in = width;
    for (int32_t h : hidden) {
      sx_model::G2pLayer layer;
      layer.input = sx_model::random_g2p_tensor(in, 3 * h, 100, ++seed);
      layer.recurrent = sx_model::random_g2p_tensor(h, 3 * h, 100, ++seed);
      direction->push_back(layer);
      in = h;
    }
  }
  model.output = sx_model::random_g2p_tensor(hidden.back(), classes, 100, ++seed);
  return model;
}

struct ReadResult {
  sx_status_t status = SX_STATUS_RUNTIME_ERROR;
  sx_zelto_model_t* model = nullptr;
  long position = -1;  // file position after the read
};

// Reads a section from `bytes` through the record machinery. The caller frees
// the model with sx_zelto_model_free.
inline ReadResult read_section(sx_dru_context_t* context, const std::vector<uint8_t>& bytes) {
  sx_test::MemoryFile file(bytes);
  sx_zelto_reader_context_t reader = {context, SX_ZELTO_NAME, SX_ZELTO_VERSION};
  ReadResult result;
  result.status = sx_record_read(&sx_zelto_model_descriptor, &reader, 0, file.get(), &result.model);
  result.position = file.position();
  return result;
}

}  // namespace g2p_test
