/*
 * Runs one synthesis pass, from token ids to 16-bit samples, for a whole text or one chunk of a
 * stream. Pass::run keeps a fixed order: plan_chunk picks the tokens, encode makes mean and log
 * deviation rows per token, predict_durations gives frames per token, sample_prior spreads the
 * rows over the frames and adds noise, then the flow and vocode make the audio. The steps share
 * the Pass members and one OpRunner status. Chunks are joined through two contexts in the
 * synthesis state, which run updates only once the audio is made.
 */
#include "acoustic/forward.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>

#include "acoustic/layers.h"
#include "acoustic/layers_internal.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/numeric.h"
#include "dru/profile.h"

using sx_vesk_acoustic::OpRunner;
using sx_vesk_acoustic::Scratch;

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;
constexpr sx_status_t kNoMemory = SX_STATUS_OUT_OF_MEMORY;

const sx_vesk_acoustic_conv_params_t* conv_params(const sx_vesk_acoustic_conv_t* conv) {
  return static_cast<const sx_vesk_acoustic_conv_params_t*>(conv->params);
}

// Which tokens a pass predicts durations for and which it voices.
struct Plan {
  int32_t token_limit = 0, token_count = 0;  // the state's new values (streams)
  int32_t dur_start = 0;   // first encoder row of the duration predictor
  int32_t dur_count = 0;   // D: tokens whose durations are predicted
  int32_t dur_skip = 0;    // durations skipped before the first voiced token
  int32_t mean_start = 0;  // first voiced token
  int32_t voiced = 0;      // c: tokens voiced
};

// Chunk bookkeeping. False when the chunk has nothing to voice yet.
bool plan_chunk(const sx_vesk_synthesis_state_t* state, int32_t n, Plan* plan) {
  if (state->one_shot) {
    plan->dur_count = n;
    plan->voiced = n;
    return true;
  }
  const sx_vesk_synthesis_window_t* w = state->window;
  const int64_t d = w->duration_context;
  int64_t m = n, e = n;
  // Only an unfinished text holds tokens back: m ends the predicted durations and e the voiced
  // tokens, d earlier, so durations are known for d tokens past the last voiced one. With n = 20,
  // a lookahead of 3 and d = 2, m is 17 and e is 15.
  if (!state->last_chunk) {
    m = std::min<int64_t>(n, static_cast<int64_t>(n) - w->token_lookahead);
    e = m - d;
  }
  int64_t dur_start = 0, mean_start = 0;
  if (!state->first_chunk) {
    // Voicing goes on from the first token not voiced yet; the durations
    // start d tokens earlier for context (never before the first token).
    mean_start = static_cast<int64_t>(state->token_limit) - d;
    dur_start = std::max<int64_t>(0, mean_start - d);
  }
  // Continuing the example with token_limit 17 and n = 30: mean_start is 15, dur_start 13, m 27
  // and e 25. So 14 durations are predicted, the first 2 are skipped and 10 tokens are voiced,
  // from token 15 where the chunk before stopped.
  const int64_t dur_count = m - dur_start;
  const int64_t voiced = e - mean_start;
  if (dur_count <= 0 || voiced <= 0 || mean_start < 0 || mean_start + voiced > n) return false;
  plan->token_limit = static_cast<int32_t>(m);
  plan->token_count = static_cast<int32_t>(e);
  plan->dur_start = static_cast<int32_t>(dur_start);
  plan->dur_count = static_cast<int32_t>(dur_count);
  plan->dur_skip = static_cast<int32_t>(mean_start - dur_start);
  plan->mean_start = static_cast<int32_t>(mean_start);
  plan->voiced = static_cast<int32_t>(voiced);
  return true;
}

// Copies the last `k` frames of a `frames`-frame buffer into a k-frame
// context; with fewer frames they are right-aligned and the rows before them
// keep their contents.
void save_tail(OpRunner& ops, sx_dru_buffer_t context, int64_t k, sx_dru_buffer_t source, int64_t first,
               int64_t frames_available, int64_t row_bytes) {
  // `first` is the first frame of the wanted k frames; frames before 0 do not exist.
  const int64_t skip = first < 0 ? -first : 0;
  // For k = 4 and 3 frames available, first is -1: row 0 of the context is skipped and frames 0 to
  // 2 land in rows 1 to 3.
  const int64_t count = std::min(k - skip, frames_available - (first + skip));
  if (count <= 0) return;
  ops.copy(context, skip * row_bytes, source, (first + skip) * row_bytes, count * row_bytes);
}

// Owns the scratch buffers, the durations and the samples of one pass, so an early return at any
// step releases them. The new contexts are pending copies, kept apart from those in the state so
// that a failure before the commit leaves the state as it was.
class Pass {
 public:
  Pass(sx_dru_context_t* context, sx_vesk_network_t* network, const sx_vesk_synthesize_params_t* params)
      : context_(context), net_(network), params_(params), state_(network->state), ops_(context) {}

  ~Pass() {
    sx_dru_memory_free(context_, dur_);
    free(pcm_);
  }

  sx_status_t run(int32_t n, const int32_t* ids, int32_t** durations, int32_t* sample_count, int16_t** pcm);

 private:
  // Status 1 with entry 200.
  sx_status_t fail_buffer() {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  // The runner's status after a step, with `tag` recorded on failure.
  sx_status_t step(const char* tag) {
    if (ops_.ok()) return kOk;
    SX_PUSH_TAG(tag);
    return ops_.status();
  }

  bool token_buffers_fit(int64_t n) const;
  sx_status_t encode(int32_t n, const int32_t* ids);
  sx_status_t predict_durations();
  sx_status_t sample_prior(int64_t frames);
  sx_status_t vocode(int64_t frames);

  sx_dru_context_t* context_;
  sx_vesk_network_t* net_;
  const sx_vesk_synthesize_params_t* params_;
  sx_vesk_synthesis_state_t* state_;
  OpRunner ops_;
  Plan plan_;
  int64_t width_ = 0, prior_ = 0;  // E and P
  Scratch x_{context_}, mean_{context_}, logstd_{context_};
  // me_ and le_ repeat the rows of mean_ and logstd_ once per frame; z_ is the prior sample and
  // zf_ the flow's output.
  Scratch me_{context_}, le_{context_}, z_{context_}, zf_{context_};
  Scratch prior_context_{context_}, flow_context_{context_};  // pending saved contexts
  int32_t* dur_ = nullptr;
  int16_t* pcm_ = nullptr;
};

// The buffers of the encoder and the duration predictor grow with the token
// count n, the attention scores (heads x n x n values) with its square. A
// text long enough to make one of them exceed the 32-bit sizes of the
// operators is refused before any buffer is taken (divided, not multiplied:
// n, the channel counts and the heads are 32-bit, their products need not
// fit 64 bits).
bool Pass::token_buffers_fit(int64_t n) const {
  const sx_vesk_acoustic_encoder_t* enc = net_->encoder;
  const sx_vesk_acoustic_duration_predictor_t* dp = net_->duration;
  int64_t widest = std::max<int64_t>(width_, 2 * prior_);
  for (const sx_vesk_acoustic_conv_t* conv : {enc->projection, dp->conv1, dp->conv2, dp->projection}) {
    widest = std::max<int64_t>(widest, conv_params(conv)->out_channels);
  }
  int64_t heads = 1;
  for (int32_t bi = 0; bi < enc->params->block_count; ++bi) {
    const sx_vesk_acoustic_encoder_block_t* block = enc->blocks[bi];
    widest = std::max<int64_t>(widest, block->attention->params->channels);
    widest = std::max<int64_t>(widest, conv_params(block->feed_forward->first)->out_channels);
    heads = std::max<int64_t>(heads, block->attention->params->heads);
  }
  // n must be at least 1, which sx_vesk_network_synthesize checks. With 2 heads, n = 16383 passes
  // (131064 <= 131080) and n = 16384 fails (131072 > 131071), as its scores would take exactly
  // 2^31 bytes.
  return widest * 4 <= INT32_MAX / n && heads * 4 * n <= INT32_MAX / n;
}

sx_status_t Pass::encode(int32_t n, const int32_t* ids) {
  const sx_vesk_acoustic_encoder_t* enc = net_->encoder;
  const sx_vesk_acoustic_matrix_t* embedding = enc->embedding->matrix;
  // Copies each token's embedding row to row i of x_. The ids are used as row numbers unchecked,
  // so run has to test them against the matrix first.
  for (int32_t i = 0; i < n; ++i) {
    const sx_status_t s =
        sx_dru_buffer_write(context_, x_, embedding->values + static_cast<int64_t>(ids[i]) * embedding->cols,
                            ops_.n(i * width_ * 4), ops_.n(width_ * 4));
    if (s != kOk) ops_.fail(s);
    if (!ops_.ok()) return step("301ca66");
  }
  for (int32_t bi = 0; ops_.ok() && bi < enc->params->block_count; ++bi) {
    const sx_vesk_acoustic_encoder_block_t* block = enc->blocks[bi];
    const sx_vesk_acoustic_attention_t* att = block->attention;
    const int64_t c = att->params->channels;
    Scratch y(context_), q(context_), k(context_), v(context_), o(context_), s(context_);
    if (!ops_.take(y, n * width_ * 4) || !ops_.take(q, n * c * 4) || !ops_.take(k, n * c * 4) ||
        !ops_.take(v, n * c * 4))
      break;
    conv_forward(ops_, att->query, n, x_, q, 0);
    conv_forward(ops_, att->key, n, x_, k, 0);
    conv_forward(ops_, att->value, n, x_, v, 0);
    if (!ops_.take(o, n * c * 4) || !ops_.take(s, static_cast<int64_t>(att->params->heads) * n * n * 4)) break;
    sx_dru_attention_params_t ap = {};
    ap.out = o;
    ap.query = q;
    ap.key = k;
    ap.value = v;
    ap.rel_key = att->rel_key;
    ap.rel_value = att->rel_value;
    ap.scores = s;
    ap.length = n;
    ap.heads = att->params->heads;
    ap.channels = att->params->channels;
    ap.window = att->params->window;
    ap.mask_limit = att->params->lookahead;
    ops_.run(SX_DRU_OP_ATTENTION_F32, &ap);
    // The scores grow with the square of n, so they go back before the next buffers are taken.
    s.release();
    conv_forward(ops_, att->output, n, o, y, 0);
    o.release();
    v.release();
    k.release();
    q.release();
    ops_.elementwise(SX_DRU_OP_ADD_F32, y, 0, x_, 0, y, 0, n * width_);
    layer_norm(ops_, block->norm1, n, y, y);
    const int64_t hidden = conv_params(block->feed_forward->first)->out_channels;
    Scratch z(context_), f(context_);
    if (!ops_.take(z, n * width_ * 4) || !ops_.take(f, n * hidden * 4)) break;
    conv_forward(ops_, block->feed_forward->first, n, y, f, 0);
    ops_.unary(SX_DRU_OP_RELU_F32, f, n * hidden);
    conv_forward(ops_, block->feed_forward->second, n, f, z, 0);
    f.release();
    ops_.elementwise(SX_DRU_OP_ADD_F32, z, 0, y, 0, z, 0, n * width_);
    layer_norm(ops_, block->norm2, n, z, z);
    ops_.copy(x_, 0, z, 0, n * width_ * 4);
  }
  Scratch pr(context_);
  if (ops_.take(pr, n * 2 * prior_ * 4)) {
    conv_forward(ops_, enc->projection, n, x_, pr, 0);
    // Splits each projected row into mean and log deviation. With prior_ = 192, row 1 starts at
    // byte 1536 with its mean, and its log deviation starts at byte 2304.
    for (int64_t i = 0; ops_.ok() && i < n; ++i) {
      ops_.copy(mean_, i * prior_ * 4, pr, i * 2 * prior_ * 4, prior_ * 4);
      ops_.copy(logstd_, i * prior_ * 4, pr, i * 2 * prior_ * 4 + prior_ * 4, prior_ * 4);
    }
  }
  return step("301ca66");
}

sx_status_t Pass::predict_durations() {
  const int64_t d = plan_.dur_count;
  const int64_t bytes = d * 4;
  // Entry t is the duration of token dur_start + t, so the voiced tokens start at entry dur_skip.
  if (bytes > INT32_MAX || (dur_ = static_cast<int32_t*>(sx_dru_memory_alloc(context_, static_cast<int32_t>(bytes)))) == nullptr) {
    return fail_buffer();
  }
  float rate = 1.0f;
  sx_status_t s = sx_vesk_synthesize_params_get_speech_rate(params_, &rate);
  if (s != kOk) {
    SX_PUSH_TAG("a018f56");
    return s;
  }
  const sx_vesk_acoustic_duration_predictor_t* dp = net_->duration;
  const int64_t c1 = conv_params(dp->conv1)->out_channels, c2 = conv_params(dp->conv2)->out_channels;
  const int64_t k = conv_params(dp->projection)->out_channels;
  Scratch a(context_), b(context_), y(context_), sums(context_);
  if (ops_.take(a, d * c1 * 4)) {
    // The byte offset starts the first convolution at row dur_start of the encoder output; in the
    // buffers that follow, row 0 is that token.
    conv_forward(ops_, dp->conv1, d, x_, a, plan_.dur_start * width_ * 4);
    ops_.unary(SX_DRU_OP_RELU_F32, a, d * c1);
    layer_norm(ops_, dp->norm1, d, a, a);
  }
  if (ops_.take(b, d * c2 * 4)) {
    conv_forward(ops_, dp->conv2, d, a, b, 0);
    a.release();
    ops_.unary(SX_DRU_OP_RELU_F32, b, d * c2);
    layer_norm(ops_, dp->norm2, d, b, b);
    ops_.broadcast(SX_DRU_OP_MUL_ROW_F32, b, b, dp->affine1->scale, d, dp->affine1->params->width);
    ops_.broadcast(SX_DRU_OP_ADD_ROW_F32, b, b, dp->affine1->shift, d, dp->affine1->params->width);
  }
  if (ops_.take(y, d * k * 4)) {
    conv_forward(ops_, dp->projection, d, b, y, 0);
    b.release();
    ops_.broadcast(SX_DRU_OP_MUL_ROW_F32, y, y, dp->affine2->scale, d, dp->affine2->params->width);
    ops_.broadcast(SX_DRU_OP_ADD_ROW_F32, y, y, dp->affine2->shift, d, dp->affine2->params->width);
    // sigmoid(y) = 1 / (exp(0 - y) + 1), elementwise over all rows at once.
    ops_.scalar(SX_DRU_OP_SCALAR_SUB_F32, y, 0, y, 0, 0.0f, d * k);
    ops_.unary(SX_DRU_OP_EXP_F32, y, d * k);
    ops_.scalar(SX_DRU_OP_ADD_SCALAR_F32, y, 0, y, 0, 1.0f, d * k);
    ops_.scalar(SX_DRU_OP_SCALAR_DIV_F32, y, 0, y, 0, 1.0f, d * k);
  }
  float* host_sums = nullptr;
  if (ops_.take(sums, d * 4)) {
    // Each of the k values is now a sigmoid between 0 and 1, and their sum is the token's length
    // before the rate is applied: 50 values of 0.1 give 5 frames.
    ops_.rows(SX_DRU_OP_ROW_SUM_F32, sums, y, 0, d, k);
    host_sums = static_cast<float*>(sx_vesk_malloc(static_cast<size_t>(d) * 4));
    if (host_sums == nullptr) {
      ops_.fail(fail_buffer());
    } else if (ops_.ok()) {
      ops_.fail(sx_dru_buffer_read(context_, sums, host_sums, 0, ops_.n(d * 4)));
    }
  }
  if (ops_.ok()) {
    for (int64_t t = 0; t < d; ++t) dur_[t] = sx_vesk_acoustic_duration_frames(host_sums[t], rate);
  }
  free(host_sums);
  x_.release();
  return step("b133e93");
}

// Draws the prior sample z_, one row of prior_ floats per frame. frames must equal the sum of the
// voiced durations, as run computes it: the copy loop writes that many rows and has no other
// bound.
sx_status_t Pass::sample_prior(int64_t frames) {
  const int64_t p = prior_;
  if (!ops_.take(me_, frames * p * 4) || !ops_.take(le_, frames * p * 4) || !ops_.take(z_, frames * p * 4)) {
    return ops_.status();
  }
  const sx_dru_device_kind_t kind = context_->kind;
  void* device = context_->device;
  {
    auto* mean = static_cast<const float*>(sx_dru_map_read(kind, device, mean_));
    auto* logstd = static_cast<const float*>(sx_dru_map_read(kind, device, logstd_));
    auto* me = static_cast<float*>(sx_dru_map_read(kind, device, me_));
    auto* le = static_cast<float*>(sx_dru_map_read(kind, device, le_));
    if (mean != nullptr && logstd != nullptr && me != nullptr && le != nullptr) {
      int64_t row = 0;
      for (int32_t t = 0; t < plan_.voiced; ++t) {
        const int64_t source = static_cast<int64_t>(plan_.mean_start + t) * p;
        // Repeats a token's row for each of its frames: with durations 2, 3, 1, 4, dur_skip 1 and
        // voiced 2, the first voiced token fills rows 0 to 2 and the second row 3, 4 frames in
        // all.
        for (int32_t r = 0; r < dur_[plan_.dur_skip + t]; ++r, ++row) {
          memcpy(me + row * p, mean + source, static_cast<size_t>(p) * 4);
          memcpy(le + row * p, logstd + source, static_cast<size_t>(p) * 4);
        }
      }
    } else {
      ops_.fail(SX_STATUS_RUNTIME_ERROR);
    }
    if (le != nullptr) sx_dru_unmap_write(kind, device, le_);
    if (me != nullptr) sx_dru_unmap_write(kind, device, me_);
    if (logstd != nullptr) sx_dru_unmap_write(kind, device, logstd_);
    if (mean != nullptr) sx_dru_unmap_write(kind, device, mean_);
  }
  mean_.release();
  logstd_.release();
  if (!ops_.ok()) return ops_.status();
  ops_.zero(z_, frames * p * 4);
  if (!ops_.ok()) return ops_.status();

  int64_t random_state = 0;
  sx_status_t s = sx_vesk_synthesize_params_get_random_state(params_, &random_state);
  if (s != kOk) {
    SX_PUSH_TAG("86a050b");
    SX_PUSH_TAG("86a050b");
    return s;
  }
  // The clock counts whole seconds, so two passes that get here within the same second draw the
  // same noise.
  if (random_state == SX_VESK_RANDOM_STATE_CLOCK) random_state = static_cast<int64_t>(time(nullptr));
  sx_vesk_acoustic_rng_t rng;
  sx_vesk_acoustic_rng_seed(&rng, random_state);
  auto* z = static_cast<float*>(sx_dru_map_read(kind, device, z_));
  auto* me = static_cast<const float*>(sx_dru_map_read(kind, device, me_));
  auto* le = static_cast<const float*>(sx_dru_map_read(kind, device, le_));
  if (z != nullptr && me != nullptr && le != nullptr) {
    // The draws are taken row by row, so another loop order would give other audio for the same
    // seed. A log deviation of 0 makes the factor 1, leaving x times the noise scale plus the
    // mean.
    for (int64_t i = 0; i < frames * p; ++i) {
      const float x = sx_vesk_acoustic_rng_normal(&rng);
      z[i] = (expf(le[i]) * x) * SX_VESK_PRIOR_NOISE_SCALE + me[i];
    }
  } else {
    ops_.fail(SX_STATUS_RUNTIME_ERROR);
  }
  if (le != nullptr) sx_dru_unmap_write(kind, device, le_);
  if (me != nullptr) sx_dru_unmap_write(kind, device, me_);
  if (z != nullptr) sx_dru_unmap_write(kind, device, z_);
  me_.release();
  le_.release();
  return ops_.status();
}

// Turns the rows of zf_ into samples in pcm_, which run must have allocated. b and c2 take turns
// as source and target: each upsampling writes b and each residual stack writes c2, so b has to
// live until the second stack is done.
sx_status_t Pass::vocode(int64_t frames) {
  const sx_vesk_vocoder_t* voc = net_->vocoder;
  const int64_t t1 = sx_vesk_vocoder_upsample_frames(voc->upsample1, frames);
  const int64_t t2 = sx_vesk_vocoder_upsample_frames(voc->upsample2, t1);
  const int64_t v0 = conv_params(voc->pre)->out_channels;
  const int64_t v1 = voc->stack1->params->norm_out->width;
  const int64_t v2 = voc->stack2->params->norm_out->width;
  // B and C2 hold first T1 frames of V1 channels, then T2 frames of V2.
  const int64_t big = std::max(t1 * v1, t2 * v2) * 4;
  Scratch a(context_), b(context_), c2(context_), d(context_);
  SX_DRU_PROFILE_STAGE("vocoder input");
  if (ops_.take(a, frames * v0 * 4)) {
    conv_forward(ops_, voc->pre, frames, zf_, a, 0);
    ops_.unary(SX_DRU_OP_GELU_F32, a, frames * v0);
  }
  if (ops_.take(b, big)) {
    SX_DRU_PROFILE_STAGE("upsampling 1");
    upsample_forward(ops_, voc->upsample1, frames, a, b);
    a.release();
  }
  if (ops_.take(c2, big)) {
    SX_DRU_PROFILE_STAGE("residual stack 1");
    resstack_forward(ops_, voc->stack1, t1, b, c2);
    ops_.unary(SX_DRU_OP_GELU_F32, c2, t1 * v1);
    SX_DRU_PROFILE_STAGE("upsampling 2");
    upsample_forward(ops_, voc->upsample2, t1, c2, b);
    SX_DRU_PROFILE_STAGE("residual stack 2");
    resstack_forward(ops_, voc->stack2, t2, b, c2);
    b.release();
  }
  if (ops_.take(d, t2 * SX_VESK_VOCODER_FRAME_VALUES * 4)) {
    SX_DRU_PROFILE_STAGE("vocoder output");
    conv_forward(ops_, voc->post, t2, c2, d, 0);
    c2.release();
  }
  if (ops_.ok()) {
    const auto* data = static_cast<const float*>(sx_dru_map_read(context_->kind, context_->device, d));
    if (data == nullptr) {
      ops_.fail(SX_STATUS_RUNTIME_ERROR);
    } else {
      SX_DRU_PROFILE_STAGE("output stage");
      // Reads the mapped values directly, so d stays mapped until the call returns, whether it
      // succeeded or not.
      ops_.fail(sx_vesk_vocoder_istft_run(voc->istft, ops_.n(t2), data, pcm_, context_));
      SX_DRU_PROFILE_STAGE(nullptr);
      sx_dru_buffer_unmap(context_, d, 0);
    }
  }
  d.release();
  zf_.release();
  return step("b133e93");
}

sx_status_t Pass::run(int32_t n, const int32_t* ids, int32_t** durations_out, int32_t* count_out, int16_t** pcm_out) {
  const sx_vesk_acoustic_matrix_t* embedding = net_->encoder->embedding->matrix;
  for (int32_t i = 0; i < n; ++i) {
    if (ids[i] < 0 || ids[i] >= embedding->rows) {
      SX_PUSH(SX_ERR_ARG_INVALID, "ids");
      return SX_STATUS_INVALID_ARGUMENT;
    }
  }
  if (!plan_chunk(state_, n, &plan_)) return kOk;  // not enough yet: nothing voiced, state unchanged
  const bool stream = !state_->one_shot;
  const bool first = state_->first_chunk != 0, last = state_->last_chunk != 0;
  width_ = net_->encoder->width;
  prior_ = state_->prior_width;
  const int64_t p = prior_;
  // Both are counted in frames and are read for one-shot states too, so the window must be set
  // there as well.
  const int64_t overlap = state_->window->prior_overlap;
  const int64_t r = state_->window->vocoder_context;

  // Step 1: buffers.
  if (!token_buffers_fit(n)) return fail_buffer();
  if (!ops_.take(x_, n * width_ * 4) || !ops_.take(mean_, n * p * 4) || !ops_.take(logstd_, n * p * 4)) {
    return ops_.status();
  }
  ops_.zero(x_, n * width_ * 4);
  ops_.zero(mean_, n * p * 4);
  ops_.zero(logstd_, n * p * 4);
  if (!ops_.ok()) return ops_.status();

  // Steps 2 and 3: embedding and encoder.
  SX_DRU_PROFILE_STAGE("encoder");
  sx_status_t s = encode(n, ids);
  if (s != kOk) return s;
  // Steps 4 and 5: durations.
  SX_DRU_PROFILE_STAGE("durations");
  if ((s = predict_durations()) != kOk) return s;

  // Step 6: length regulation.
  int64_t frames = 0;
  // Summed in 64 bits, since a single duration can be as large as the 32-bit limit. Durations
  // outside the voiced range serve as context and are left out.
  for (int32_t t = 0; t < plan_.voiced; ++t) frames += dur_[plan_.dur_skip + t];
  // Every frame buffer holds at least a value per frame: more frames than
  // 32 bits count could never be held (and would overflow the 64-bit sizes).
  if (frames > INT32_MAX) return fail_buffer();
  // A first chunk must leave audio once its overlap and vocoder context are
  // held back.
  if (stream && first && !last && frames - overlap <= r) return kOk;
  // Step 7: prior sample.
  SX_DRU_PROFILE_STAGE("prior");
  if ((s = sample_prior(frames)) != kOk) return s;

  const int64_t row = p * 4;
  // Step 8: prior context.
  if (stream && !(first && last)) {
    if (!ops_.take(prior_context_, 2 * overlap * row)) return ops_.status();
    // Starts from the saved context because save_tail leaves the leading rows alone when frames
    // are few. On the last chunk nothing more is written, and the commit puts the same rows back.
    ops_.copy(prior_context_, 0, state_->prior_context, 0, 2 * overlap * row);
    if (first) {
      save_tail(ops_, prior_context_, 2 * overlap, z_, frames - 2 * overlap, frames, row);
      if (!ops_.ok()) {
        SX_PUSH_TAG("5141b83");
        return step("579e7ff");
      }
    } else {
      Scratch joined(context_);
      // Puts the last 2 x overlap prior frames before the new ones, so the flow sees both sides of
      // the chunk edge. With overlap 10 and a first chunk of 100 frames, the context holds frames
      // 80 to 99; 60 new frames then give 80 rows, frames 80 to 159.
      if (!ops_.take(joined, (2 * overlap + frames) * row)) return step("579e7ff");
      ops_.copy(joined, 0, state_->prior_context, 0, 2 * overlap * row);
      ops_.copy(joined, 2 * overlap * row, z_, 0, frames * row);
      if (!last) save_tail(ops_, prior_context_, 2 * overlap, z_, frames - 2 * overlap, frames, row);
      if (!ops_.ok()) return step("579e7ff");
      z_.release();
      z_.swap(joined);
      frames += 2 * overlap;
    }
  }

  // Step 9: flow.
  if (!ops_.take(zf_, frames * row)) return ops_.status();
  ops_.zero(zf_, frames * row);
  SX_DRU_PROFILE_STAGE("flow");
  flow_reverse(ops_, net_->flow, frames, z_, zf_);
  if (!ops_.ok()) return step("c19bf44");
  z_.release();

  // Step 10: flow context.
  if (stream && !(first && last)) {
    if (!ops_.take(flow_context_, 2 * r * row)) return ops_.status();
    ops_.copy(flow_context_, 0, state_->flow_context, 0, 2 * r * row);
    if (first) {
      // The last overlap frames were made without the frames that follow them, so they are dropped
      // here and made again by the next chunk. In the example with r = 5, frames 80 to 89 are
      // saved and 90 rows go on to the vocoder.
      save_tail(ops_, flow_context_, 2 * r, zf_, frames - overlap - 2 * r, frames, row);
      if (!ops_.ok()) {
        SX_PUSH_TAG("b49129f");
        return step("21c4ef1");
      }
      frames -= overlap;
    } else {
      // The first overlap rows are dropped as well, since the flow saw no frames before them; the
      // end is cut only when more text follows.
      const int64_t k = last ? overlap : 2 * overlap;
      const int64_t kept = frames - k + 2 * r;
      Scratch joined(context_);
      if (!ops_.take(joined, kept * row)) return step("21c4ef1");
      ops_.copy(joined, 0, state_->flow_context, 0, 2 * r * row);
      // In the example k is 20: the context gives frames 80 to 89 and rows 10 to 69 of zf_ give
      // frames 90 to 149, so the 70 kept rows follow one another without a gap.
      ops_.copy(joined, 2 * r * row, zf_, overlap * row, (frames - k) * row);
      if (!last) save_tail(ops_, flow_context_, 2 * r, zf_, frames - overlap - 2 * r, frames, row);
      if (!ops_.ok()) return step("21c4ef1");
      zf_.release();
      zf_.swap(joined);
      frames = kept;
    }
  }

  // Step 11: vocoder.
  const int64_t samples = frames * SX_VESK_SAMPLES_PER_FRAME;
  if (samples > INT32_MAX || (pcm_ = static_cast<int16_t*>(sx_vesk_malloc(static_cast<size_t>(samples) * 2))) == nullptr) {
    return fail_buffer();
  }
  if ((s = vocode(frames)) != kOk) return s;

  // Step 12: trimming at inner chunk edges.
  int64_t keep_from = 0, keep_to = samples;
  // Samples within r frames of a cut edge were made without full context and are removed. In the
  // example the first chunk keeps frames 0 to 84 and the second frames 85 to 144, so the audio
  // joins up exactly.
  if (stream && !(first && last)) {
    const int64_t edge = SX_VESK_SAMPLES_PER_FRAME * r;
    if (!first) keep_from = edge;
    if (!last) keep_to = samples - edge;
  }
  const int64_t kept = std::max<int64_t>(0, keep_to - keep_from);
  if (kept != samples) {
    // At least one value is requested, so a kept count of 0 cannot be mistaken for a failed
    // allocation.
    auto* trimmed = static_cast<int16_t*>(sx_vesk_malloc(static_cast<size_t>(std::max<int64_t>(kept, 1)) * 2));
    if (trimmed == nullptr) return fail_buffer();
    if (kept > 0) memcpy(trimmed, pcm_ + keep_from, static_cast<size_t>(kept) * 2);
    free(pcm_);
    pcm_ = trimmed;
  }

  // Step 13: commit the chunk's bookkeeping and contexts, hand out.
  if (stream) {
    if (!(first && last)) {
      // The contexts go in first and the counters only when both copies succeeded; with the
      // counters unchanged, the next pass plans from the same token again.
      ops_.copy(state_->prior_context, 0, prior_context_, 0, 2 * overlap * row);
      ops_.copy(state_->flow_context, 0, flow_context_, 0, 2 * r * row);
      if (!ops_.ok()) return ops_.status();
    }
    state_->token_limit = plan_.token_limit;
    state_->token_count = plan_.token_count;
    state_->dur_start = plan_.dur_start;
    state_->dur_skip = plan_.dur_skip;
    state_->mean_start = plan_.mean_start;
    state_->first_chunk = 0;
  }
  *durations_out = dur_;
  *count_out = static_cast<int32_t>(kept);
  *pcm_out = pcm_;
  // Both arrays now belong to the caller; without the nulls the destructor would release them. The
  // durations still include the skipped entries at the front.
  dur_ = nullptr;
  pcm_ = nullptr;
  return kOk;
}

}  // namespace

extern "C" {

// The seed becomes the state directly, with no warm-up, so seed 0 gives 0 as its first 32-bit
// output. Clearing the cache keeps a value of the old sequence from leaking into the new one.
void sx_vesk_acoustic_rng_seed(sx_vesk_acoustic_rng_t* rng, int64_t seed) {
  rng->state = static_cast<uint64_t>(seed);
  rng->cached = 0.0f;
  rng->has_cached = 0;
}

// A PCG32 step: the output comes from the state before the update, as an xorshift followed by a
// right rotation by the top 5 bits.
uint32_t sx_vesk_acoustic_rng_next32(sx_vesk_acoustic_rng_t* rng) {
  const uint64_t old = rng->state;
  rng->state = old * SX_VESK_RNG_MULTIPLIER + SX_VESK_RNG_INCREMENT;
  const uint32_t x = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const uint32_t rot = static_cast<uint32_t>(old >> 59);
  // The mask keeps the left shift below 32: for rot = 0 it becomes 0 instead of 32, which C++
  // leaves undefined, and the result is x itself.
  return (x >> rot) | (x << ((32u - rot) & 31u));
}

// The polar method: each accepted pair of uniform values gives two normal ones, and the second is
// cached for the next call. Rejected pairs make the number of 32-bit draws vary.
float sx_vesk_acoustic_rng_normal(sx_vesk_acoustic_rng_t* rng) {
  if (rng->has_cached) {
    rng->has_cached = 0;
    return rng->cached;
  }
  float u1, u2, s;
  do {
    const uint32_t o1 = sx_vesk_acoustic_rng_next32(rng);
    const uint32_t o2 = sx_vesk_acoustic_rng_next32(rng);
    u1 = 2.0f * static_cast<float>(static_cast<double>(o1) / 4294967295.0) - 1.0f;
    u2 = 2.0f * static_cast<float>(static_cast<double>(o2) / 4294967295.0) - 1.0f;
    s = u1 * u1 + u2 * u2;
  } while (s >= 1.0f || s == 0.0f);
  // s lies strictly between 0 and 1 here, so the logarithm is negative and the root real. For u1 =
  // 0.5 and u2 = -0.5, s is 0.5 and k about 1.665, which gives about 0.833 now and -0.833 on the
  // next call.
  const float k = sqrtf((logf(s) / s) * -2.0f);
  rng->cached = u2 * k;
  rng->has_cached = 1;
  return u1 * k;
}

// A higher rate shortens the token, but each keeps at least one frame. A sum of 5 at rate 2 gives
// 2.5, which rounds away from zero to 3; a sum of 0.2 at rate 1 rounds to 0 and becomes 1.
int32_t sx_vesk_acoustic_duration_frames(float sum, float rate) {
  const int32_t frames = sx_f32_to_i32_sat(roundf(sum / rate));
  return frames > 1 ? frames : 1;
}

// Success with pcm still null means that the stream has nothing to voice yet: the outputs are
// cleared before any return, and run sets them only at its end.
sx_status_t sx_vesk_network_synthesize(sx_dru_context_t* context, sx_vesk_network_t* network,
                                       const sx_vesk_synthesize_params_t* params, int32_t count, const int32_t* ids,
                                       int32_t** durations, int32_t* sample_count, int16_t** pcm) {
  sx_error_stack_begin_call();
  *durations = nullptr;
  *sample_count = 0;
  *pcm = nullptr;
  if (count < 1) {
    SX_PUSH(SX_ERR_ARG_INVALID, "count");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  sx_status_t status;
  {
    // The inner block ends the pass before the trim, which would otherwise run while the pass
    // still holds its buffers.
    Pass pass(context, network, params);
    status = pass.run(count, ids, durations, sample_count, pcm);
  }
  // The pass's scratch buffers are back in the cache: keep only what the
  // next call is likely to reuse.
  sx_dru_scratch_trim(context);
  return status;
}

// Zeroes both contexts over their whole size and leaves the bookkeeping fields alone. A first
// chunk shorter than a context then has zero rows before its right-aligned frames, not rows of an
// earlier text.
sx_status_t sx_vesk_synthesis_state_clear_contexts(sx_dru_context_t* context, sx_vesk_synthesis_state_t* state) {
  OpRunner ops(context);
  ops.zero(state->prior_context, sx_dru_buffer_size(context, state->prior_context));
  ops.zero(state->flow_context, sx_dru_buffer_size(context, state->flow_context));
  return ops.status();
}

}  // extern "C"
