// Shared setup of the acoustic tests: a CPU compute context, a parameter
// tree read from a generated acoustic section, the synthesis state and the
// network built from it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acoustic/forward.h"
#include "acoustic/network.h"
#include "acoustic/params.h"
#include "acoustic/synthesis_state.h"
#include "base/error.h"
#include "dru/dru.h"
#include "modelwriter/acoustic.h"
#include "support/files.h"

namespace sx_acoustic_test {

// Model ids of the tiny test models.
constexpr int32_t kModelIds = 12;

// A different seed gives another description of the same size and id range. Callers may change the
// returned description before building a Section or Model from it.
inline sx_model::AcousticDesc tiny(uint64_t seed = 3) {
  return sx_model::acoustic_preset(sx_model::ModelSize::tiny, kModelIds, seed);
}

// Owns one compute context. Copying is deleted because two owners would release the same context
// twice. A context has to outlive the Section, Model and buffers made from it, so tests declare it
// first.
class Context {
 public:
  explicit Context(const char* device = "cpu:1") {
    // EXPECT rather than ASSERT, because ASSERT returns from the function and gtest does not allow
    // that in a constructor.
    EXPECT_EQ(sx_dru_context_open(device, "cpu", &context_), SX_STATUS_SUCCESS);
  }
  ~Context() { sx_dru_context_release(context_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  sx_dru_context_t* get() const { return context_; }

 private:
  sx_dru_context_t* context_ = nullptr;
};

// Reads an acoustic section; the tree and header are freed with the object.
class Section {
 public:
  Section(sx_dru_context_t* context, const std::vector<uint8_t>& bytes) : context_(context) {
    sx_test::MemoryFile file(bytes);
    sx_error_stack_begin_call();  // as the engine's exported call would
    // The status is kept and not checked here, so a test decides for itself whether the read had
    // to succeed.
    status_ = sx_record_read(&sx_vesk_acoustic_params_descriptor, context, 0, file.get(), &section_);
    // Taken now because the memory file ends with the constructor.
    position_ = file.position();
  }
  ~Section() {
    // The tree goes back through the context it was read with, while the header is released with
    // plain free.
    sx_vesk_acoustic_params_free(context_, section_.params);
    free(section_.header);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  sx_status_t status() const { return status_; }
  long position() const { return position_; }
  sx_vesk_acoustic_params_t* params() const { return section_.params; }
  const sx_vesk_model_header_t* header() const { return section_.header; }
  const sx_vesk_acoustic_section_t& section() const { return section_; }

 private:
  sx_dru_context_t* context_;
  sx_vesk_acoustic_section_t section_ = {nullptr, nullptr};
  sx_status_t status_;
  long position_ = 0;
};

// A whole model: tree, synthesis state and network.
class Model {
 public:
  Model(sx_dru_context_t* context, const sx_model::AcousticDesc& desc)
      : context_(context), section_(context, sx_model::acoustic_section(desc).data()) {
    EXPECT_EQ(section_.status(), SX_STATUS_SUCCESS);
    // Without a tree there is nothing to build from. Both pointers then stay null, and the failed
    // status has already been reported.
    if (section_.params() == nullptr) return;
    // Both marks are sentence ends and the first alone is also the phrase mark, which gives the
    // counts 2 and 1 that the window test expects. The -1 is the extra symbol id.
    const int32_t marks[2] = {1, 2};
    EXPECT_EQ(sx_vesk_synthesis_state_create(context, section_.params(), marks, 2, marks, 1, -1, &state_),
              SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_vesk_synthesis_state_clear_contexts(context, state_), SX_STATUS_SUCCESS);
    EXPECT_EQ(sx_vesk_network_create(context, section_.params(), state_, &network_), SX_STATUS_SUCCESS);
  }
  ~Model() {
    // Teardown runs against the order of creation: the network was built from the state, and both
    // from the tree. The tree goes last, since members are destroyed after this body.
    sx_vesk_network_delete(context_, network_);
    sx_vesk_synthesis_state_free(context_, state_);
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  sx_vesk_network_t* network() const { return network_; }
  sx_vesk_synthesis_state_t* state() const { return state_; }
  const sx_vesk_acoustic_params_t* params() const { return section_.params(); }

 private:
  sx_dru_context_t* context_;
  Section section_;
  sx_vesk_synthesis_state_t* state_ = nullptr;
  sx_vesk_network_t* network_ = nullptr;
};

// One forward pass: status, durations and samples.
struct Result {
  sx_status_t status = SX_STATUS_SUCCESS;
  std::vector<int32_t> durations;
  std::vector<int16_t> pcm;
};

// A negative seed leaves the random state unset, which the clock seed test relies on. The
// expected_durations argument is needed for stream chunks, which return fewer durations than ids:
// a first chunk of 20 ids gives 18.
inline Result synthesize(sx_dru_context_t* context, const Model& model, const std::vector<int32_t>& ids,
                         float rate = 1.0f, int64_t seed = 42, size_t expected_durations = SIZE_MAX) {
  Result result;
  sx_vesk_synthesize_params_t* params = nullptr;
  EXPECT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_vesk_synthesize_params_set_speech_rate(params, rate), SX_STATUS_SUCCESS);
  if (seed >= 0) {
    EXPECT_EQ(sx_vesk_synthesize_params_set_random_state(params, seed), SX_STATUS_SUCCESS);
  }
  int32_t* durations = nullptr;
  int32_t count = 0;
  int16_t* pcm = nullptr;
  // The status is handed on unchecked so that tests can also provoke refusals. The returned count
  // is that of the samples; nothing reports the length of the durations.
  result.status = sx_vesk_network_synthesize(context, model.network(), params, static_cast<int32_t>(ids.size()),
                                             ids.data(), &durations, &count, &pcm);
  const size_t duration_count = expected_durations == SIZE_MAX ? ids.size() : expected_durations;
  // The length comes from the caller, so a value larger than the real one would read past the
  // array.
  if (durations != nullptr) result.durations.assign(durations, durations + duration_count);
  if (pcm != nullptr) result.pcm.assign(pcm, pcm + count);
  // The two outputs have different allocators: durations belong to the context's device, samples
  // to the C heap. Both are released whatever the status was.
  sx_dru_free(context->kind, context->device, durations);
  free(pcm);
  sx_vesk_synthesize_params_delete(params);
  return result;
}

}  // namespace sx_acoustic_test
