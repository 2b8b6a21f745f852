/*
 * Derives how much neighbouring input the encoder, duration predictor and vocoder need, then
 * builds the state record that keeps those sizes with copied id lists and context buffers.
 * sx_vesk_synthesis_marks hands out mark strings, while sx_vesk_synthesis_state_create takes ids
 * already looked up. Creation fills the window before the buffers, because the vocoder context
 * sets the size of one of them. The caller gets a pointer only to a complete state; a partial one
 * goes through sx_vesk_synthesis_state_free, the same routine that ends a normal lifetime.
 */
#include "acoustic/synthesis_state.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "base/memory.h"
#include "base/numeric.h"
#include "text/language_profile.h"

namespace {

int32_t saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v)); }

// (kernel - 1) / 2 of a convolution, 0 when it is missing.
int64_t half_width(const sx_vesk_acoustic_conv_params_t* conv) { return conv ? (conv->kernel - 1) / 2 : 0; }

// Returns null both for an empty list and for a failed allocation, so callers must test the count
// as well to tell the two apart.
int32_t* copy_ids(sx_dru_context_t* context, const int32_t* ids, int32_t count) {
  if (count <= 0) return nullptr;
  auto* copy = static_cast<int32_t*>(sx_dru_memory_alloc(context, count * 4));
  if (copy != nullptr) memcpy(copy, ids, static_cast<size_t>(count) * 4);
  return copy;
}

}  // namespace

extern "C" {

// Sums over the blocks because each stacked block widens the reach of the one before. A block with
// lookahead 4 and two kernels of 3 adds 4 + 1 + 1 = 6 tokens, so six such blocks need 36.
int32_t sx_vesk_synthesis_token_lookahead(const sx_vesk_acoustic_params_t* params) {
  int64_t total = 0;
  const sx_vesk_acoustic_encoder_params_t* encoder = params->encoder;
  for (int32_t i = 0; i < encoder->block_count; ++i) {
    const sx_vesk_acoustic_encoder_block_params_t* block = encoder->blocks[i];
    total += block->attention->lookahead + half_width(block->feed_forward->first) +
             half_width(block->feed_forward->second);
    if (total > INT32_MAX) return INT32_MAX;
  }
  return saturate(total);
}

int32_t sx_vesk_synthesis_duration_context(const sx_vesk_acoustic_params_t* params) {
  return saturate(half_width(params->duration->conv1) + half_width(params->duration->conv2));
}

int32_t sx_vesk_synthesis_vocoder_context(const sx_vesk_acoustic_params_t* params) {
  const sx_vesk_vocoder_params_t* v = params->vocoder;
  const sx_vesk_acoustic_dwconv_params_t* t1 = v->upsample1->transposed;
  const int64_t k1 = t1->kernel;
  // Both strides are divisors below, so the floor of 1 also prevents a division by zero.
  const int64_t s1 = t1->stride >= 1 ? t1->stride : 1;
  const int64_t s2 = v->upsample2->transposed->stride >= 1 ? v->upsample2->transposed->stride : 1;
  const float s = static_cast<float>(s1) * static_cast<float>(s2);
  const int64_t r1 = v->stack1->block_count;
  const int64_t r2 = v->stack2->block_count;
  const int64_t kr1 = v->stack1->blocks[0]->depthwise->kernel;
  const int64_t kr2 = v->stack2->blocks[0]->depthwise->kernel;
  const int64_t up_half = (k1 - s1) / 2;
  // Reach inside the upsampled stages is divided by the upsampling so far, giving input frames.
  // With all other kernels 7, k1 = 16, both strides 8 and three blocks per stack, this is 4/8 +
  // 9/8 + 9/64 + 3/64 + 3/64 = 1.86, rounded up to 2; the result is 3 + 4 + 2 = 9 frames.
  const float inner = static_cast<float>(up_half) / static_cast<float>(s1) +
                      static_cast<float>((kr1 - 1) / 2 * r1) / static_cast<float>(s1) +
                      static_cast<float>((kr2 - 1) / 2 * r2) / s + static_cast<float>(half_width(v->post)) / s +
                      3.0f / s;
  return saturate(half_width(v->pre) + up_half + sx_f32_to_i32_sat(ceilf(inner)));
}

sx_status_t sx_vesk_synthesis_marks(int32_t language, const char* const** sentence_end, int32_t* sentence_end_count,
                                    const char* const** phrase_marks, int32_t* phrase_mark_count) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  // An unknown language leaves all four outputs untouched.
  if (profile == nullptr) return SX_STATUS_INVALID_ARGUMENT;
  *sentence_end = profile->sentence_end_marks.entries;
  *sentence_end_count = profile->sentence_end_marks.count;
  *phrase_marks = profile->phrase_marks.entries;
  *phrase_mark_count = profile->phrase_marks.count;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_synthesis_state_create(sx_dru_context_t* context, const sx_vesk_acoustic_params_t* params,
                                           const int32_t* sentence_end_ids, int32_t sentence_end_count,
                                           const int32_t* phrase_mark_ids, int32_t phrase_mark_count,
                                           int32_t extra_symbol_id, sx_vesk_synthesis_state_t** out) {
  *out = nullptr;
  // Out of memory is the default outcome of every jump to fail; only the size check replaces it.
  sx_status_t status = SX_STATUS_OUT_OF_MEMORY;
  auto* state = static_cast<sx_vesk_synthesis_state_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_synthesis_state_t)));
  if (state == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  // Zeroing makes every member not yet built null, which is what lets the free routine take a
  // state abandoned at any step.
  memset(state, 0, sizeof *state);
  // Declared ahead of the first goto, since C++ does not allow a jump past an initialised variable
  // into its scope.
  sx_vesk_synthesis_window_t* window = nullptr;
  int64_t prior_bytes = 0, flow_bytes = 0;

  window = static_cast<sx_vesk_synthesis_window_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_synthesis_window_t)));
  if (window == nullptr) goto fail;
  memset(window, 0, sizeof *window);
  // Attached before the id lists are copied, so that a failure from here on frees the window
  // through the state.
  state->window = window;

  window->sentence_end_ids = copy_ids(context, sentence_end_ids, sentence_end_count);
  if (sentence_end_count > 0 && window->sentence_end_ids == nullptr) goto fail;
  // A negative count is stored as 0, matching the null list that copy_ids returns for it.
  window->sentence_end_count = sentence_end_count > 0 ? sentence_end_count : 0;
  window->phrase_mark_ids = copy_ids(context, phrase_mark_ids, phrase_mark_count);
  if (phrase_mark_count > 0 && window->phrase_mark_ids == nullptr) goto fail;
  window->phrase_mark_count = phrase_mark_count > 0 ? phrase_mark_count : 0;
  window->extra_symbol_id = extra_symbol_id;
  window->token_lookahead = sx_vesk_synthesis_token_lookahead(params);
  window->duration_context = sx_vesk_synthesis_duration_context(params);
  window->prior_overlap = SX_VESK_PRIOR_OVERLAP;
  window->vocoder_context = sx_vesk_synthesis_vocoder_context(params);
  window->first_chunk_min_ids = 30;
  window->keep_min_ids = 200;
  window->keep_max_ids = 400;
  window->keep_phrase_ids = 200;

  // Half of the projection's channels form one frame's width: 384 channels give 192.
  state->prior_width = params->encoder->projection->out_channels / 2;
  prior_bytes = static_cast<int64_t>(2 * SX_VESK_PRIOR_OVERLAP) * 4 * state->prior_width;
  // Two spans of vocoder_context frames at 4 bytes per float make the factor 8. With 9 frames and
  // a width of 192 that is 13824 bytes.
  flow_bytes = static_cast<int64_t>(8) * window->vocoder_context * state->prior_width;
  // Checked in 64 bits before the casts below narrow both sizes to int32_t.
  if (prior_bytes > INT32_MAX || flow_bytes > INT32_MAX || flow_bytes < 0) {
    status = SX_STATUS_INVALID_ARGUMENT;
    goto fail;
  }
  state->prior_context = sx_dru_buffer_create(context, static_cast<int32_t>(prior_bytes), 0);
  if (state->prior_context == nullptr) goto fail;
  state->flow_context = sx_dru_buffer_create(context, static_cast<int32_t>(flow_bytes), 0);
  if (state->flow_context == nullptr) goto fail;

  // Comes from the C heap rather than the context, so it must be released with free. It starts
  // with no rows and null data.
  state->pending_ids = static_cast<sx_vesk_int_buffer_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_int_buffer_t)));
  if (state->pending_ids == nullptr) goto fail;
  state->pending_ids->row_length = SX_VESK_PENDING_ROW_LENGTH;

  state->one_shot = 1;
  state->first_chunk = 1;
  state->last_chunk = 0;
  *out = state;
  return SX_STATUS_SUCCESS;

fail:
  sx_vesk_synthesis_state_free(context, state);
  return status;
}

void sx_vesk_synthesis_state_free(sx_dru_context_t* context, sx_vesk_synthesis_state_t* state) {
  if (state == nullptr) return;
  sx_dru_buffer_release(context, state->flow_context);
  sx_dru_buffer_release(context, state->prior_context);
  // The record has to be tested before its data is reached, as creation may have failed before
  // allocating it.
  if (state->pending_ids != nullptr) {
    free(state->pending_ids->data);
    free(state->pending_ids);
  }
  if (state->window != nullptr) {
    sx_dru_memory_free(context, state->window->sentence_end_ids);
    sx_dru_memory_free(context, state->window->phrase_mark_ids);
    sx_dru_memory_free(context, state->window);
  }
  sx_dru_memory_free(context, state);
}

}  // extern "C"
