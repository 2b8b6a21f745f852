#include "acoustic/network.h"

#include <string.h>

#include "acoustic/alloc.h"
#include "engine/error.h"

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;
constexpr sx_status_t kNoMemory = SX_STATUS_OUT_OF_MEMORY;
constexpr sx_status_t kInvalid = SX_STATUS_INVALID_ARGUMENT;

using sx_acoustic::alloc_cleared;

template <typename T, typename F>
void delete_children(sx_dru_context_t* context, T** array, int32_t count, F delete_child) {
  if (array == nullptr) return;
  for (int32_t i = count - 1; i >= 0; --i) delete_child(context, array[i]);
  sx_dru_memory_free(context, array);
}

// ---------------------------------------------------------------------------
// Shape rules

class ShapeCheck {
 public:
  bool ok() const { return ok_; }
  // value must equal expected.
  void equal(const char* field, int64_t value, int64_t expected) {
    if (ok_ && value != expected) fail(field);
  }
  void is_true(const char* field, bool condition) {
    if (ok_ && !condition) fail(field);
  }
  // A convolution that reads `in` channels and keeps the frame count.
  void conv(const char* field, const sx_vesk_acoustic_conv_params_t* c, int64_t in) {
    equal(field, c->in_channels, in);
    keeps_frames(field, c->kernel, c->padding);
  }
  // A kernel that keeps the frame count needs kernel - 1 <= 2 x padding;
  // padding beyond kernel / 2 would only shift the output and make every
  // run pad (and clear) that many more rows, so it is refused too.
  void keeps_frames(const char* field, int64_t kernel, int64_t padding) {
    is_true(field, kernel - 1 <= 2 * padding && 2 * padding <= kernel);
  }

 private:
  void fail(const char* field) {
    SX_PUSH(SX_ERR_ARG_INVALID, field);
    ok_ = false;
  }
  bool ok_ = true;
};

void check_upsample(ShapeCheck& check, const sx_vesk_vocoder_upsample_params_t* u, int64_t channels, const char* name) {
  const sx_vesk_acoustic_dwconv_params_t* t = u->transposed;
  check.equal(name, t->channels, channels);
  check.is_true(name, t->stride >= 1);
  check.equal(name, static_cast<int64_t>(t->kernel) - 2 * static_cast<int64_t>(t->padding), t->stride);
  check.equal(name, u->norm->width, channels);
  check.conv(name, u->conv1, channels);
  check.conv(name, u->conv2, u->conv1->out_channels);
}

void check_stack(ShapeCheck& check, const sx_vesk_vocoder_resstack_params_t* s, int64_t channels, const char* name) {
  check.equal(name, s->norm_in->width, channels);
  check.equal(name, s->norm_out->width, channels);
  for (int32_t i = 0; i < s->block_count; ++i) {
    const sx_vesk_vocoder_resblock_params_t* b = s->blocks[i];
    check.equal(name, b->depthwise->channels, channels);
    check.keeps_frames(name, b->depthwise->kernel, b->depthwise->padding);
    check.equal(name, b->norm->width, channels);
    check.conv(name, b->conv1, channels);
    check.equal(name, b->conv2->in_channels, b->conv1->out_channels);
    check.equal(name, b->conv2->out_channels, channels);
    check.equal(name, b->conv2->kernel, 1);
  }
}

// ---------------------------------------------------------------------------
// Building helpers

sx_status_t upload(sx_dru_context_t* context, const sx_dru_host_buffer_t* host, sx_dru_buffer_t* out) {
  *out = sx_dru_buffer_upload(context, host);
  return *out != nullptr ? kOk : kNoMemory;
}

// Shared by the two convolution builders: uploads, float bias and, for more
// than one tap, the weights transposed per batch.
sx_status_t conv_build(sx_dru_context_t* context, sx_vesk_acoustic_conv_t* r, const sx_dru_host_buffer_t* weights,
                       const sx_dru_host_buffer_t* bias, int32_t outputs, int32_t kernel, int32_t batch,
                       int32_t rows) {
  if (upload(context, weights, &r->weights) != kOk || upload(context, bias, &r->bias) != kOk) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  r->bias_f32 = sx_dru_buffer_create(context, outputs * 4, 0);
  if (r->bias_f32 == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  sx_dru_unary_params_t convert = {};
  convert.out = r->bias_f32;
  convert.a = r->bias;
  convert.count = outputs;
  sx_status_t s = sx_dru_run_op(context, SX_DRU_OP_I8_TO_F32, &convert);
  if (s != kOk || kernel <= 1) return s;
  r->packed_weights = sx_dru_buffer_create(context, static_cast<int32_t>(weights->size), 0);
  if (r->packed_weights == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  sx_dru_transpose_params_t transpose = {};
  transpose.out = r->packed_weights;
  transpose.input = r->weights;
  transpose.batch = batch;
  transpose.rows = rows;
  transpose.cols = kernel;
  return sx_dru_run_op(context, SX_DRU_OP_TRANSPOSE_I8, &transpose);
}

sx_vesk_acoustic_matrix_holder_t* holder_create(sx_dru_context_t* context, const sx_vesk_acoustic_matrix_t* m) {
  auto* holder = alloc_cleared<sx_vesk_acoustic_matrix_holder_t>(context);
  if (holder != nullptr) holder->matrix = m;
  return holder;
}

void norm_delete(sx_dru_context_t* context, sx_vesk_acoustic_norm_t* norm) {
  if (norm == nullptr) return;
  sx_dru_buffer_release(context, norm->beta);
  sx_dru_buffer_release(context, norm->gamma);
  sx_dru_memory_free(context, norm);
}

void conv_pair_delete(sx_dru_context_t* context, sx_vesk_acoustic_conv_pair_t* pair) {
  if (pair == nullptr) return;
  sx_vesk_acoustic_conv_delete(context, pair->second);
  sx_vesk_acoustic_conv_delete(context, pair->first);
  sx_dru_memory_free(context, pair);
}

sx_status_t attention_create(sx_dru_context_t* context, const sx_vesk_acoustic_attention_params_t* params,
                             sx_vesk_acoustic_attention_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_attention_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s = kNoMemory;
  r->rel_key_host = holder_create(context, params->rel_key);
  r->rel_value_host = holder_create(context, params->rel_value);
  if (r->rel_key_host == nullptr || r->rel_value_host == nullptr ||
      (s = sx_vesk_acoustic_matrix_upload(context, r->rel_key_host, &r->rel_key)) != kOk ||
      (s = sx_vesk_acoustic_matrix_upload(context, r->rel_value_host, &r->rel_value)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->query, &r->query)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->key, &r->key)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->value, &r->value)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->output, &r->output)) != kOk) {
    sx_vesk_acoustic_attention_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t encoder_block_create(sx_dru_context_t* context, const sx_vesk_acoustic_encoder_block_params_t* params,
                                 sx_vesk_acoustic_encoder_block_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_encoder_block_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_norm_create(context, params->norm1, &r->norm1)) != kOk ||
      (s = sx_vesk_acoustic_norm_create(context, params->norm2, &r->norm2)) != kOk ||
      (s = attention_create(context, params->attention, &r->attention)) != kOk ||
      (s = sx_vesk_acoustic_conv_pair_create(context, params->feed_forward, &r->feed_forward)) != kOk) {
    sx_vesk_acoustic_encoder_block_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t encoder_create(sx_dru_context_t* context, const sx_vesk_acoustic_encoder_params_t* params,
                           sx_vesk_acoustic_encoder_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_encoder_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  r->width = params->embedding->cols;
  sx_status_t s = kNoMemory;
  r->embedding = holder_create(context, params->embedding);
  if (r->embedding == nullptr || (s = sx_vesk_acoustic_conv_create(context, params->projection, &r->projection)) != kOk)
    goto fail;
  r->blocks = alloc_cleared<sx_vesk_acoustic_encoder_block_t*>(context, params->block_count);
  if (r->blocks == nullptr) {
    s = kNoMemory;
    goto fail;
  }
  for (int32_t i = 0; i < params->block_count; ++i) {
    if ((s = encoder_block_create(context, params->blocks[i], &r->blocks[i])) != kOk) goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_acoustic_encoder_delete(context, r);
  return s;
}

sx_status_t duration_create(sx_dru_context_t* context, const sx_vesk_acoustic_duration_params_t* params,
                            sx_vesk_acoustic_duration_predictor_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_duration_predictor_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_create(context, params->conv1, &r->conv1)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->conv2, &r->conv2)) != kOk ||
      (s = sx_vesk_acoustic_norm_create(context, params->norm1, &r->norm1)) != kOk ||
      (s = sx_vesk_acoustic_norm_create(context, params->norm2, &r->norm2)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->projection, &r->projection)) != kOk ||
      (s = sx_vesk_acoustic_affine_create(context, params->affine1, &r->affine1)) != kOk ||
      (s = sx_vesk_acoustic_affine_create(context, params->affine2, &r->affine2)) != kOk) {
    sx_vesk_acoustic_duration_predictor_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t coupling_create(sx_dru_context_t* context, const sx_vesk_acoustic_coupling_params_t* params,
                            sx_vesk_acoustic_coupling_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_coupling_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_create(context, params->pre, &r->pre)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->post, &r->post)) != kOk)
    goto fail;
  r->layers = alloc_cleared<sx_vesk_acoustic_conv_pair_t*>(context, params->layer_count);
  if (r->layers == nullptr) {
    s = kNoMemory;
    goto fail;
  }
  for (int32_t i = 0; i < params->layer_count; ++i) {
    if ((s = sx_vesk_acoustic_conv_pair_create(context, params->layers[i], &r->layers[i])) != kOk) goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_acoustic_coupling_delete(context, r);
  return s;
}

sx_status_t flow_create(sx_dru_context_t* context, const sx_vesk_acoustic_flow_params_t* params,
                        sx_vesk_acoustic_flow_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_flow_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s = kNoMemory;
  r->couplings = alloc_cleared<sx_vesk_acoustic_coupling_t*>(context, params->coupling_count);
  if (r->couplings != nullptr) {
    s = kOk;
    for (int32_t i = 0; s == kOk && i < params->coupling_count; ++i) {
      s = coupling_create(context, params->couplings[i], &r->couplings[i]);
    }
  }
  if (s != kOk) {
    sx_vesk_acoustic_flow_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t resblock_create(sx_dru_context_t* context, const sx_vesk_vocoder_resblock_params_t* params,
                            sx_vesk_vocoder_resblock_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_resblock_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_dwconv_create(context, params->depthwise, &r->depthwise)) != kOk ||
      (s = sx_vesk_acoustic_norm_create(context, params->norm, &r->norm)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->conv1, &r->conv1)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->conv2, &r->conv2)) != kOk ||
      (s = upload(context, params->gain, &r->gain)) != kOk) {
    sx_vesk_vocoder_resblock_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t vocoder_create(sx_dru_context_t* context, const sx_vesk_vocoder_params_t* params,
                           sx_vesk_vocoder_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_create(context, params->pre, &r->pre)) != kOk ||
      (s = sx_vesk_vocoder_upsample_create(context, params->upsample1, &r->upsample1)) != kOk ||
      (s = sx_vesk_vocoder_upsample_create(context, params->upsample2, &r->upsample2)) != kOk ||
      (s = sx_vesk_vocoder_resstack_create(context, params->stack1, &r->stack1)) != kOk ||
      (s = sx_vesk_vocoder_resstack_create(context, params->stack2, &r->stack2)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->post, &r->post)) != kOk ||
      (s = sx_vesk_vocoder_istft_create(params->output_gain, &r->istft)) != kOk) {
    sx_vesk_vocoder_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_acoustic_params_validate(const sx_vesk_acoustic_params_t* p) {
  ShapeCheck check;
  const sx_vesk_acoustic_encoder_params_t* enc = p->encoder;
  const int64_t e = enc->embedding->cols;
  check.conv("encoder.projection", enc->projection, e);
  const int64_t prior = enc->projection->out_channels / 2;
  check.is_true("encoder.projection.out_channels",
                enc->projection->out_channels % 2 == 0 && prior >= 2 && prior % 2 == 0);
  for (int32_t i = 0; i < enc->block_count; ++i) {
    const sx_vesk_acoustic_encoder_block_params_t* b = enc->blocks[i];
    const sx_vesk_acoustic_attention_params_t* a = b->attention;
    check.equal("encoder.norm1.width", b->norm1->width, e);
    check.equal("encoder.norm2.width", b->norm2->width, e);
    check.equal("attention.channels", a->channels % a->heads, 0);
    const int64_t rows = 2 * static_cast<int64_t>(a->window) + 1;
    check.equal("attention.rel_key.rows", a->rel_key->rows, rows);
    check.equal("attention.rel_key.cols", a->rel_key->cols, a->channels / a->heads);
    check.equal("attention.rel_value.rows", a->rel_value->rows, rows);
    check.equal("attention.rel_value.cols", a->rel_value->cols, a->channels / a->heads);
    const sx_vesk_acoustic_conv_params_t* qkv[3] = {a->query, a->key, a->value};
    for (const sx_vesk_acoustic_conv_params_t* c : qkv) {
      check.conv("attention.query", c, e);
      check.equal("attention.query.out_channels", c->out_channels, a->channels);
    }
    check.conv("attention.output", a->output, a->channels);
    check.equal("attention.output.out_channels", a->output->out_channels, e);
    check.conv("encoder.feed_forward.first", b->feed_forward->first, e);
    check.conv("encoder.feed_forward.second", b->feed_forward->second, b->feed_forward->first->out_channels);
    check.equal("encoder.feed_forward.second.out_channels", b->feed_forward->second->out_channels, e);
  }

  const sx_vesk_acoustic_duration_params_t* d = p->duration;
  check.conv("duration.conv1", d->conv1, e);
  check.equal("duration.norm1.width", d->norm1->width, d->conv1->out_channels);
  check.conv("duration.conv2", d->conv2, d->conv1->out_channels);
  check.equal("duration.norm2.width", d->norm2->width, d->conv2->out_channels);
  check.equal("duration.affine1.width", d->affine1->width, d->conv2->out_channels);
  check.conv("duration.projection", d->projection, d->conv2->out_channels);
  check.equal("duration.affine2.width", d->affine2->width, d->projection->out_channels);

  const sx_vesk_acoustic_flow_params_t* f = p->flow;
  check.equal("flow.width", 2 * static_cast<int64_t>(f->couplings[f->coupling_count - 1]->post->out_channels), prior);
  for (int32_t i = 0; i < f->coupling_count; ++i) {
    const sx_vesk_acoustic_coupling_params_t* c = f->couplings[i];
    const int64_t hidden = c->pre->out_channels;
    check.conv("flow.pre", c->pre, prior / 2);
    check.conv("flow.post", c->post, hidden);
    check.equal("flow.post.out_channels", c->post->out_channels, prior / 2);
    for (int32_t j = 0; j < c->layer_count; ++j) {
      const sx_vesk_acoustic_conv_pair_params_t* l = c->layers[j];
      check.conv("flow.first", l->first, hidden);
      check.equal("flow.first.out_channels", l->first->out_channels, 2 * hidden);
      check.conv("flow.second", l->second, hidden);
      check.equal("flow.second.out_channels", l->second->out_channels, j + 1 == c->layer_count ? hidden : 2 * hidden);
    }
  }

  const sx_vesk_vocoder_params_t* v = p->vocoder;
  check.conv("vocoder.pre", v->pre, prior);
  check_upsample(check, v->upsample1, v->pre->out_channels, "vocoder.upsample1");
  const int64_t v1 = v->upsample1->conv2->out_channels;
  check_stack(check, v->stack1, v1, "vocoder.stack1");
  check_upsample(check, v->upsample2, v1, "vocoder.upsample2");
  const int64_t v2 = v->upsample2->conv2->out_channels;
  check_stack(check, v->stack2, v2, "vocoder.stack2");
  check.equal("vocoder.stride", static_cast<int64_t>(v->upsample1->transposed->stride) * v->upsample2->transposed->stride,
              16);
  check.conv("vocoder.post", v->post, v2);
  check.equal("vocoder.post.out_channels", v->post->out_channels, SX_VESK_VOCODER_FRAME_VALUES);
  return check.ok() ? kOk : kInvalid;
}

sx_status_t sx_vesk_acoustic_params_check_ids(const sx_vesk_acoustic_params_t* params, int32_t model_ids) {
  if (model_ids > params->encoder->embedding->rows) {
    SX_PUSH(SX_ERR_ARG_INVALID, "encoder.embedding.rows");
    return kInvalid;
  }
  return kOk;
}

sx_status_t sx_vesk_acoustic_conv_create(sx_dru_context_t* context, const sx_vesk_acoustic_conv_params_t* params,
                                         sx_vesk_acoustic_conv_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_conv_t>(context);
  if (r == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  r->params = params;
  if (params->kernel > 1 && params->out_channels % 4 != 0) {
    SX_PUSH(SX_ERR_ARG_MIN, "out_channels", params->out_channels, 4);
    sx_vesk_acoustic_conv_delete(context, r);
    return kInvalid;
  }
  const sx_status_t s = conv_build(context, r, params->weights, params->bias, params->out_channels, params->kernel,
                                   params->out_channels, params->in_channels);
  if (s != kOk) {
    sx_vesk_acoustic_conv_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_acoustic_dwconv_create(sx_dru_context_t* context, const sx_vesk_acoustic_dwconv_params_t* params,
                                           sx_vesk_acoustic_conv_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_conv_t>(context);
  if (r == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  r->params = params;
  const sx_status_t s =
      conv_build(context, r, params->weights, params->bias, params->channels, params->kernel, 1, params->channels);
  if (s != kOk) {
    sx_vesk_acoustic_conv_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_conv_delete(sx_dru_context_t* context, sx_vesk_acoustic_conv_t* r) {
  if (r == nullptr) return;
  sx_dru_buffer_release(context, r->packed_weights);
  sx_dru_buffer_release(context, r->weights);
  sx_dru_buffer_release(context, r->bias);
  sx_dru_buffer_release(context, r->bias_f32);
  sx_dru_memory_free(context, r);
}

sx_status_t sx_vesk_acoustic_norm_create(sx_dru_context_t* context, const sx_vesk_acoustic_norm_params_t* params,
                                         sx_vesk_acoustic_norm_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_norm_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  if (upload(context, params->gamma, &r->gamma) != kOk || upload(context, params->beta, &r->beta) != kOk) {
    norm_delete(context, r);
    return kNoMemory;
  }
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_acoustic_affine_create(sx_dru_context_t* context, const sx_vesk_acoustic_affine_params_t* params,
                                           sx_vesk_acoustic_affine_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_affine_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s = kNoMemory;
  if (upload(context, params->scale, &r->raw_scale) == kOk && upload(context, params->shift, &r->shift) == kOk &&
      (r->scale = sx_dru_buffer_create(context, params->width * 4, 0)) != nullptr) {
    sx_dru_scalar_params_t add = {};
    add.out = r->scale;
    add.a = r->raw_scale;
    add.scalar = static_cast<float>(params->offset);
    add.count = params->width;
    s = sx_dru_run_op(context, SX_DRU_OP_ADD_SCALAR_F32, &add);
  }
  if (s != kOk) {
    sx_vesk_acoustic_affine_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_affine_delete(sx_dru_context_t* context, sx_vesk_acoustic_affine_t* r) {
  if (r == nullptr) return;
  sx_dru_buffer_release(context, r->scale);
  sx_dru_buffer_release(context, r->shift);
  sx_dru_buffer_release(context, r->raw_scale);
  sx_dru_memory_free(context, r);
}

sx_status_t sx_vesk_acoustic_conv_pair_create(sx_dru_context_t* context,
                                              const sx_vesk_acoustic_conv_pair_params_t* params,
                                              sx_vesk_acoustic_conv_pair_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_conv_pair_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_create(context, params->first, &r->first)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->second, &r->second)) != kOk) {
    conv_pair_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_vocoder_upsample_create(sx_dru_context_t* context, const sx_vesk_vocoder_upsample_params_t* params,
                                            sx_vesk_vocoder_upsample_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_upsample_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_dwconv_create(context, params->transposed, &r->transposed)) != kOk ||
      (s = sx_vesk_acoustic_norm_create(context, params->norm, &r->norm)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->conv1, &r->conv1)) != kOk ||
      (s = sx_vesk_acoustic_conv_create(context, params->conv2, &r->conv2)) != kOk) {
    sx_vesk_vocoder_upsample_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_vocoder_upsample_delete(sx_dru_context_t* context, sx_vesk_vocoder_upsample_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_delete(context, r->conv2);
  sx_vesk_acoustic_conv_delete(context, r->conv1);
  norm_delete(context, r->norm);
  sx_vesk_acoustic_conv_delete(context, r->transposed);
  sx_dru_memory_free(context, r);
}

sx_status_t sx_vesk_vocoder_resstack_create(sx_dru_context_t* context, const sx_vesk_vocoder_resstack_params_t* params,
                                            sx_vesk_vocoder_resstack_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_resstack_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_norm_create(context, params->norm_in, &r->norm_in)) != kOk ||
      (s = sx_vesk_acoustic_norm_create(context, params->norm_out, &r->norm_out)) != kOk)
    goto fail;
  r->blocks = alloc_cleared<sx_vesk_vocoder_resblock_t*>(context, params->block_count);
  if (r->blocks == nullptr) {
    s = kNoMemory;
    goto fail;
  }
  for (int32_t i = 0; i < params->block_count; ++i) {
    if ((s = resblock_create(context, params->blocks[i], &r->blocks[i])) != kOk) goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_vocoder_resstack_delete(context, r);
  return s;
}

void sx_vesk_vocoder_resstack_delete(sx_dru_context_t* context, sx_vesk_vocoder_resstack_t* r) {
  if (r == nullptr) return;
  delete_children(context, r->blocks, r->params->block_count, sx_vesk_vocoder_resblock_delete);
  norm_delete(context, r->norm_out);
  norm_delete(context, r->norm_in);
  sx_dru_memory_free(context, r);
}

void sx_vesk_vocoder_resblock_delete(sx_dru_context_t* context, sx_vesk_vocoder_resblock_t* r) {
  if (r == nullptr) return;
  sx_dru_buffer_release(context, r->gain);
  sx_vesk_acoustic_conv_delete(context, r->conv2);
  sx_vesk_acoustic_conv_delete(context, r->conv1);
  norm_delete(context, r->norm);
  sx_vesk_acoustic_conv_delete(context, r->depthwise);
  sx_dru_memory_free(context, r);
}

void sx_vesk_acoustic_encoder_delete(sx_dru_context_t* context, sx_vesk_acoustic_encoder_t* r) {
  if (r == nullptr) return;
  delete_children(context, r->blocks, r->params->block_count, sx_vesk_acoustic_encoder_block_delete);
  sx_vesk_acoustic_conv_delete(context, r->projection);
  sx_dru_memory_free(context, r->embedding);
  sx_dru_memory_free(context, r);
}

void sx_vesk_acoustic_encoder_block_delete(sx_dru_context_t* context, sx_vesk_acoustic_encoder_block_t* r) {
  if (r == nullptr) return;
  conv_pair_delete(context, r->feed_forward);
  sx_vesk_acoustic_attention_delete(context, r->attention);
  norm_delete(context, r->norm2);
  norm_delete(context, r->norm1);
  sx_dru_memory_free(context, r);
}

void sx_vesk_acoustic_attention_delete(sx_dru_context_t* context, sx_vesk_acoustic_attention_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_delete(context, r->output);
  sx_vesk_acoustic_conv_delete(context, r->value);
  sx_vesk_acoustic_conv_delete(context, r->key);
  sx_vesk_acoustic_conv_delete(context, r->query);
  sx_dru_buffer_release(context, r->rel_key);
  sx_dru_buffer_release(context, r->rel_value);
  sx_dru_memory_free(context, r->rel_value_host);
  sx_dru_memory_free(context, r->rel_key_host);
  sx_dru_memory_free(context, r);
}

void sx_vesk_acoustic_duration_predictor_delete(sx_dru_context_t* context, sx_vesk_acoustic_duration_predictor_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_affine_delete(context, r->affine1);
  sx_vesk_acoustic_affine_delete(context, r->affine2);
  sx_vesk_acoustic_conv_delete(context, r->projection);
  norm_delete(context, r->norm2);
  norm_delete(context, r->norm1);
  sx_vesk_acoustic_conv_delete(context, r->conv2);
  sx_vesk_acoustic_conv_delete(context, r->conv1);
  sx_dru_memory_free(context, r);
}

void sx_vesk_acoustic_flow_delete(sx_dru_context_t* context, sx_vesk_acoustic_flow_t* r) {
  if (r == nullptr) return;
  delete_children(context, r->couplings, r->params->coupling_count, sx_vesk_acoustic_coupling_delete);
  sx_dru_memory_free(context, r);
}

void sx_vesk_acoustic_coupling_delete(sx_dru_context_t* context, sx_vesk_acoustic_coupling_t* r) {
  if (r == nullptr) return;
  delete_children(context, r->layers, r->params->layer_count, conv_pair_delete);
  sx_vesk_acoustic_conv_delete(context, r->post);
  sx_vesk_acoustic_conv_delete(context, r->pre);
  sx_dru_memory_free(context, r);
}

void sx_vesk_vocoder_delete(sx_dru_context_t* context, sx_vesk_vocoder_t* r) {
  if (r == nullptr) return;
  sx_vesk_vocoder_istft_delete(r->istft);
  sx_vesk_acoustic_conv_delete(context, r->post);
  sx_vesk_vocoder_resstack_delete(context, r->stack2);
  sx_vesk_vocoder_resstack_delete(context, r->stack1);
  sx_vesk_vocoder_upsample_delete(context, r->upsample2);
  sx_vesk_vocoder_upsample_delete(context, r->upsample1);
  sx_vesk_acoustic_conv_delete(context, r->pre);
  sx_dru_memory_free(context, r);
}

sx_status_t sx_vesk_acoustic_matrix_upload(sx_dru_context_t* context, const sx_vesk_acoustic_matrix_holder_t* holder,
                                           sx_dru_buffer_t* out) {
  *out = nullptr;
  const sx_vesk_acoustic_matrix_t* m = holder->matrix;
  const int64_t row_bytes = static_cast<int64_t>(m->cols) * 4;
  const int64_t size = row_bytes * m->rows;
  if (size > INT32_MAX) return kNoMemory;
  sx_dru_buffer_t buffer = sx_dru_buffer_create(context, static_cast<int32_t>(size), 0);
  if (buffer == nullptr) return kNoMemory;
  for (int32_t i = 0; i < m->rows; ++i) {
    const sx_status_t s = sx_dru_buffer_write(context, buffer, m->values + static_cast<int64_t>(i) * m->cols,
                                              static_cast<int32_t>(i * row_bytes), static_cast<int32_t>(row_bytes));
    if (s != kOk) {
      sx_dru_buffer_release(context, buffer);
      return s;
    }
  }
  *out = buffer;
  return kOk;
}

sx_status_t sx_vesk_network_create(sx_dru_context_t* context, const sx_vesk_acoustic_params_t* params,
                                   sx_vesk_synthesis_state_t* state, sx_vesk_network_t** out) {
  sx_error_stack_begin_call();
  *out = nullptr;
  sx_status_t s = sx_vesk_acoustic_params_validate(params);
  if (s != kOk) return s;
  auto* network = alloc_cleared<sx_vesk_network_t>(context);
  if (network == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  network->params = params;
  network->state = state;
  if ((s = encoder_create(context, params->encoder, &network->encoder)) != kOk ||
      (s = duration_create(context, params->duration, &network->duration)) != kOk ||
      (s = flow_create(context, params->flow, &network->flow)) != kOk ||
      (s = vocoder_create(context, params->vocoder, &network->vocoder)) != kOk) {
    SX_PUSH(SX_ERR_STEP);
    sx_vesk_network_delete(context, network);
    return s;
  }
  *out = network;
  return kOk;
}

void sx_vesk_network_delete(sx_dru_context_t* context, sx_vesk_network_t* network) {
  if (network == nullptr) return;
  sx_vesk_vocoder_delete(context, network->vocoder);
  sx_vesk_acoustic_flow_delete(context, network->flow);
  sx_vesk_acoustic_duration_predictor_delete(context, network->duration);
  sx_vesk_acoustic_encoder_delete(context, network->encoder);
  sx_dru_memory_free(context, network);
}

}  // extern "C"
