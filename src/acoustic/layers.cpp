/*
 * Runs the network's layers as operator calls on an OpRunner, which keeps the first failure so
 * that loops and later steps stop. The f32 convolutions share one pattern: the input becomes int16
 * rows inside a zero-padded scratch buffer, int8 weights sum them into int32, and the sums are
 * converted, scaled and biased back to f32. The upsampler, the residual stack and the coupling
 * flow combine such convolutions with norms and gates, and hand most work buffers back as soon as
 * their last reader has been issued. Apart from the frame count at the end, the extern "C"
 * functions wrap one layer each in a runner of its own.
 */
#include "acoustic/layers.h"

#include "acoustic/layers_internal.h"

namespace sx_vesk_acoustic {

namespace {

// The params pointer is untyped because plain and depthwise convolutions share one record type.
// The caller chooses the accessor by the record's place in the network, and neither accessor
// checks that choice.
const sx_vesk_acoustic_conv_params_t* conv_params(const sx_vesk_acoustic_conv_t* conv) {
  return static_cast<const sx_vesk_acoustic_conv_params_t*>(conv->params);
}
const sx_vesk_acoustic_dwconv_params_t* dwconv_params(const sx_vesk_acoustic_conv_t* conv) {
  return static_cast<const sx_vesk_acoustic_dwconv_params_t*>(conv->params);
}

// Clears the `pad` rows before and after the `rows` rows of a padded
// convolution input (rows of `row_bytes`); the rows between are written in
// full by the step that fills them.
void zero_padding(OpRunner& ops, sx_dru_buffer_t x, int64_t rows, int64_t pad, int64_t row_bytes) {
  // With 10 rows, pad 1 and 8 bytes a row, this clears bytes 0 to 7 and 88 to 95 of a 96-byte
  // buffer. A one-tap kernel has no padding and skips both.
  if (pad <= 0) return;
  ops.zero(x, pad * row_bytes);
  ops.zero(x, pad * row_bytes, (pad + rows) * row_bytes);
}

// The int8 convolution over an int16 input of rows + taps - 1 rows.
void conv1d(OpRunner& ops, const sx_vesk_acoustic_conv_t* conv, sx_dru_buffer_t out, sx_dru_buffer_t input,
            int64_t rows) {
  const sx_vesk_acoustic_conv_params_t* p = conv_params(conv);
  sx_dru_conv_params_t c = {};
  c.out = out;
  c.weights = conv->weights;
  c.input = input;
  c.rows = ops.n(rows);
  c.out_channels = p->out_channels;
  c.in_channels = p->in_channels;
  c.taps = p->kernel;
  ops.run(SX_DRU_OP_CONV1D_I8, &c);
}

}  // namespace

void layer_norm(OpRunner& ops, const sx_vesk_acoustic_norm_t* norm, int64_t rows, sx_dru_buffer_t input,
                sx_dru_buffer_t output) {
  ops.layer_norm(output, input, norm->gamma, norm->beta, norm->params->epsilon, rows, norm->params->width);
}

// Gives as many rows as it reads, which needs kernel - 1 <= 2 x padding: the operator reads rows +
// kernel - 1 rows and x holds rows + 2 x padding. The output buffer first holds the int32 sums and
// is then converted in place, which works because both forms take 4 bytes a value.
void conv_forward(OpRunner& ops, const sx_vesk_acoustic_conv_t* conv, int64_t rows, sx_dru_buffer_t input,
                  sx_dru_buffer_t output, int64_t input_offset) {
  const sx_vesk_acoustic_conv_params_t* p = conv_params(conv);
  const int64_t in = p->in_channels, out = p->out_channels, pad = p->padding;
  Scratch x(ops.context()), s(ops.context());
  if (!ops.take(x, (rows + 2 * pad) * in * 2) || !ops.take(s, 4)) return;
  zero_padding(ops, x, rows, pad, in * 2);
  // Fills the rows between the two cleared borders and leaves in s the one scale factor for the
  // whole input, which the multiplication below applies to the sums.
  ops.quantize(x, pad * in * 2, s, input, input_offset, rows * in);
  ops.sequence([&] {
    conv1d(ops, conv, output, x, rows);
    ops.unary(SX_DRU_OP_I32_TO_F32, output, rows * out);
    // Treating the output as rows * out rows of width 1 makes the single value in s apply to every
    // element. The bias below uses the real shape instead, one value per output channel.
    ops.broadcast(SX_DRU_OP_MUL_ROW_F32, output, output, s, rows * out, 1);
    ops.broadcast(SX_DRU_OP_ADD_ROW_F32, output, output, conv->bias_f32, rows, out);
  });
  s.release();
  x.release();
}

// Transposed depthwise convolution, norm, then two ordinary convolutions with a GELU between them.
// The transposed step produces `full` rows, of which the middle m are kept: 10 frames with stride
// 4, kernel 8 and padding 2 give 9 x 4 + 8 = 44 rows, and 44 - 4 = 40.
void upsample_forward(OpRunner& ops, const sx_vesk_vocoder_upsample_t* block, int64_t frames, sx_dru_buffer_t input,
                      sx_dru_buffer_t output) {
  const sx_vesk_acoustic_dwconv_params_t* t = dwconv_params(block->transposed);
  const int64_t c = t->channels, k = t->kernel, stride = t->stride, pad = t->padding;
  const int64_t full = (frames - 1) * stride + k;
  const int64_t m = full - 2 * pad;
  Scratch y(ops.context()), x(ops.context()), a(ops.context()), s(ops.context());
  if (!ops.take(y, m * c * 4) || !ops.take(x, frames * c * 2) || !ops.take(a, full * c * 4) || !ops.take(s, 4)) return;
  ops.quantize(x, 0, s, input, 0, frames * c);
  // Neighbouring input frames overlap in the output when the kernel is longer than the stride, so
  // their contributions add up in a, which has to start at zero.
  ops.zero(a, full * c * 4);
  sx_dru_conv_transpose_params_t tp = {};
  tp.out = a;
  tp.weights = block->transposed->weights;
  tp.input = x;
  tp.frames = ops.n(frames);
  tp.channels = t->channels;
  tp.kernel = t->kernel;
  tp.stride = t->stride;
  ops.run(SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &tp);
  // Starting pad rows into a and converting just m rows drops the padding at both ends, so no
  // separate cropping copy is needed.
  ops.unary(SX_DRU_OP_I32_TO_F32, y, 0, a, pad * c * 4, m * c);
  ops.broadcast(SX_DRU_OP_MUL_ROW_F32, y, y, s, m * c, 1);
  ops.broadcast(SX_DRU_OP_ADD_ROW_F32, y, y, block->transposed->bias_f32, m, c);
  // These go back before z is taken and before conv_forward takes its own buffers, which keeps the
  // peak of scratch memory down. y stays, since conv1 still reads it.
  s.release();
  x.release();
  a.release();
  layer_norm(ops, block->norm, m, y, y);
  const int64_t hidden = conv_params(block->conv1)->out_channels;
  Scratch z(ops.context());
  if (!ops.take(z, m * hidden * 4)) return;
  conv_forward(ops, block->conv1, m, y, z, 0);
  ops.unary(SX_DRU_OP_GELU_F32, z, m * hidden);
  conv_forward(ops, block->conv2, m, z, output, 0);
}

// h is both the result and the running residual sum: the first norm fills it, each block adds its
// contribution, and the last norm rewrites it in place.
void resstack_forward(OpRunner& ops, const sx_vesk_vocoder_resstack_t* stack, int64_t n, sx_dru_buffer_t input,
                      sx_dru_buffer_t h) {
  layer_norm(ops, stack->norm_in, n, input, h);
  for (int32_t i = 0; ops.ok() && i < stack->params->block_count; ++i) {
    const sx_vesk_vocoder_resblock_t* block = stack->blocks[i];
    const sx_vesk_acoustic_dwconv_params_t* dw = dwconv_params(block->depthwise);
    const int64_t c = dw->channels, pad = dw->padding;
    Scratch z(ops.context()), x(ops.context()), s(ops.context());
    // z serves twice, for the depthwise result and later for the second convolution's output. Its
    // size comes from the depthwise channels, so conv2 must give the same number; check_stack in
    // network.cpp enforces that.
    if (!ops.take(z, n * c * 4) || !ops.take(x, (n + 2 * pad) * c * 2) || !ops.take(s, 4)) return;
    zero_padding(ops, x, n, pad, c * 2);
    ops.zero(z, n * c * 4);
    ops.quantize(x, pad * c * 2, s, h, 0, n * c);
    sx_dru_depthwise_conv_params_t dp = {};
    dp.out = z;
    dp.weights = block->depthwise->weights;
    dp.input = x;
    dp.rows = ops.n(n);
    dp.channels = dw->channels;
    dp.taps = dw->kernel;
    ops.run(SX_DRU_OP_DEPTHWISE_CONV1D_I8, &dp);
    ops.unary(SX_DRU_OP_I32_TO_F32, z, n * c);
    ops.broadcast(SX_DRU_OP_MUL_ROW_F32, z, z, s, n * c, 1);
    ops.broadcast(SX_DRU_OP_ADD_ROW_F32, z, z, block->depthwise->bias_f32, n, c);
    s.release();
    x.release();
    layer_norm(ops, block->norm, n, z, z);

    // First convolution in fixed Q10.
    const sx_vesk_acoustic_conv_params_t* p1 = conv_params(block->conv1);
    const int64_t c1 = p1->out_channels, i1 = p1->in_channels, pad1 = p1->padding;
    Scratch g(ops.context()), pin(ops.context()), acc(ops.context());
    if (!ops.take(g, n * c1 * 2) || !ops.take(pin, (n + 2 * pad1) * i1 * 2) || !ops.take(acc, n * c1 * 4)) return;
    zero_padding(ops, pin, n, pad1, i1 * 2);
    // Unlike quantize, this conversion yields no scale: Q10 is fixed, so 1.5 becomes 1536. z has
    // been read in full after this step and may be overwritten.
    ops.unary(SX_DRU_OP_F32_TO_I16, pin, pad1 * i1 * 2, z, 0, n * i1);
    ops.sequence([&] {
      conv1d(ops, block->conv1, acc, pin, n);
      // The sums are still int32 here, so the integer bias is added rather than bias_f32.
      ops.broadcast(SX_DRU_OP_ADD_BIAS_I32, acc, acc, block->conv1->bias, n, c1);
      ops.unary(SX_DRU_OP_I32_TO_I16, g, 0, acc, 0, n * c1);
    });
    acc.release();
    pin.release();
    ops.unary(SX_DRU_OP_GELU_I16, g, n * c1);

    // Second convolution (one tap) from Q10 to f32, gain, residual.
    const int64_t c2 = conv_params(block->conv2)->out_channels;
    ops.sequence([&] {
      // One tap reads exactly n rows, so g can be passed without a padded copy.
      conv1d(ops, block->conv2, z, g, n);
      ops.unary(SX_DRU_OP_I32_TO_F32, z, n * c2);
      // Q10 input times Q7 weights leaves 17 fraction bits, so a sum of 131072 becomes 1.0.
      ops.scalar(SX_DRU_OP_MUL_SCALAR_F32, z, 0, z, 0, SX_VESK_Q10_Q7_SCALE, n * c2);
      ops.broadcast(SX_DRU_OP_ADD_ROW_F32, z, z, block->conv2->bias_f32, n, c2);
      ops.broadcast(SX_DRU_OP_MUL_ROW_F32, z, z, block->gain, n, c2);
      ops.elementwise(SX_DRU_OP_ADD_F32, h, 0, h, 0, z, 0, n * c2);
    });
    g.release();
    z.release();
  }
  layer_norm(ops, stack->norm_out, n, h, h);
}

// Undoes the couplings in list order. Each one reverses x into y, splits the rows into halves a
// and b, computes m from a alone and subtracts it from b. Since a passes through unchanged, m can
// be computed again exactly as it was when added. The width is taken from the last coupling, so
// there must be at least one.
void flow_reverse(OpRunner& ops, const sx_vesk_acoustic_flow_t* flow, int64_t n, sx_dru_buffer_t input,
                  sx_dru_buffer_t output) {
  const sx_vesk_acoustic_flow_params_t* fp = flow->params;
  const int64_t width = 2 * static_cast<int64_t>(fp->couplings[fp->coupling_count - 1]->post->out_channels);
  const int64_t q = width / 2;
  Scratch x(ops.context()), y(ops.context());
  if (!ops.take(x, n * width * 4) || !ops.take(y, n * width * 4)) return;
  ops.copy(x, 0, input, 0, n * width * 4);
  for (int32_t ci = 0; ops.ok() && ci < fp->coupling_count; ++ci) {
    const sx_vesk_acoustic_coupling_t* coupling = flow->couplings[ci];
    const int64_t hidden = conv_params(coupling->layers[0]->first)->in_channels;
    ops.rows(SX_DRU_OP_REVERSE_ROWS, y, x, 0, n, width);
    Scratch a(ops.context()), b(ops.context());
    if (!ops.take(a, n * q * 4) || !ops.take(b, n * q * 4)) return;
    for (int64_t i = 0; ops.ok() && i < n; ++i) {
      // The halves lie side by side within a row, so they are separated row by row: with width 4,
      // values 0 and 1 go to a, and 2 and 3 to b.
      ops.copy(a, i * q * 4, y, i * width * 4, q * 4);
      ops.copy(b, i * q * 4, y, i * width * 4 + q * 4, q * 4);
    }
    Scratch w(ops.context()), z(ops.context());
    if (!ops.take(w, n * conv_params(coupling->pre)->out_channels * 4) ||
        !ops.take(z, n * conv_params(coupling->post)->in_channels * 4))
      return;
    conv_forward(ops, coupling->pre, n, a, w, 0);
    // z collects a contribution from each layer by addition and so must start cleared, while w is
    // written in full by the first convolution.
    ops.zero(z, n * conv_params(coupling->post)->in_channels * 4);
    const int32_t layer_count = coupling->params->layer_count;
    for (int32_t j = 0; ops.ok() && j < layer_count; ++j) {
      const sx_vesk_acoustic_conv_pair_t* layer = coupling->layers[j];
      const int64_t g2 = conv_params(layer->first)->out_channels;
      const int64_t half = g2 / 2;
      Scratch g(ops.context()), t(ops.context()), r(ops.context());
      if (!ops.take(g, n * g2 * 4)) return;
      conv_forward(ops, layer->first, n, w, g, 0);
      if (!ops.take(t, n * g2 * 4) || !ops.take(r, g2 * 4)) return;
      for (int64_t i = 0; ops.ok() && i < n; ++i) {
        // Gates one row: tanh of its first half times the sigmoid of its second. The products are
        // packed at half values a row, the layout the second convolution reads.
        ops.unary(SX_DRU_OP_TANH_F32, r, 0, g, i * g2 * 4, half);
        ops.unary(SX_DRU_OP_SIGMOID_F32, r, half * 4, g, i * g2 * 4 + half * 4, half);
        ops.elementwise(SX_DRU_OP_MUL_F32, t, i * half * 4, r, 0, r, half * 4, half);
      }
      r.release();
      // The last layer gives just `hidden` channels, all of them for z. No later layer would read
      // an update of w, so there is none.
      if (j + 1 == layer_count) {
        Scratch k(ops.context());
        if (!ops.take(k, n * hidden * 4)) return;
        conv_forward(ops, layer->second, n, t, k, 0);
        ops.elementwise(SX_DRU_OP_ADD_F32, z, 0, z, 0, k, 0, n * hidden);
      } else {
        // g can be reused as output because the gate has consumed it and this layer again gives g2
        // channels. The first half of each row updates w, the second half goes to z. With hidden
        // 4, row 2 of g starts at byte 64 and its second half at 80, while row 2 of w starts at
        // byte 32.
        conv_forward(ops, layer->second, n, t, g, 0);
        for (int64_t i = 0; ops.ok() && i < n; ++i) {
          ops.elementwise(SX_DRU_OP_ADD_F32, w, i * hidden * 4, w, i * hidden * 4, g, i * g2 * 4, hidden);
          ops.elementwise(SX_DRU_OP_ADD_F32, z, i * hidden * 4, z, i * hidden * 4, g, i * g2 * 4 + hidden * 4,
                          hidden);
        }
      }
      t.release();
      g.release();
    }
    w.release();
    Scratch m(ops.context());
    if (!ops.take(m, n * q * 4)) return;
    conv_forward(ops, coupling->post, n, z, m, 0);
    z.release();
    ops.elementwise(SX_DRU_OP_SUB_F32, b, 0, b, 0, m, 0, n * q);
    ops.broadcast(SX_DRU_OP_CONCAT_F32, x, a, b, n, q);
    m.release();
    b.release();
    a.release();
  }
  ops.copy(output, 0, x, 0, n * width * 4);
}

}  // namespace sx_vesk_acoustic

using namespace sx_vesk_acoustic;

extern "C" {

sx_status_t sx_vesk_acoustic_layer_norm_forward(sx_dru_context_t* context, const sx_vesk_acoustic_norm_t* norm,
                                                int32_t rows, sx_dru_buffer_t input, sx_dru_buffer_t output) {
  OpRunner ops(context);
  layer_norm(ops, norm, rows, input, output);
  return ops.status();
}

sx_status_t sx_vesk_acoustic_conv_forward(sx_dru_context_t* context, const sx_vesk_acoustic_conv_t* conv,
                                          int32_t rows, sx_dru_buffer_t input, sx_dru_buffer_t output,
                                          int32_t input_offset) {
  OpRunner ops(context);
  conv_forward(ops, conv, rows, input, output, input_offset);
  return ops.status();
}

sx_status_t sx_vesk_vocoder_upsample_forward(sx_dru_context_t* context, const sx_vesk_vocoder_upsample_t* block,
                                             int32_t frames, sx_dru_buffer_t input, sx_dru_buffer_t output) {
  OpRunner ops(context);
  upsample_forward(ops, block, frames, input, output);
  return ops.status();
}

sx_status_t sx_vesk_vocoder_resstack_forward(sx_dru_context_t* context, const sx_vesk_vocoder_resstack_t* stack,
                                             int32_t frames, sx_dru_buffer_t input, sx_dru_buffer_t output) {
  OpRunner ops(context);
  // The caller's output buffer itself acts as the running residual sum.
  resstack_forward(ops, stack, frames, input, output);
  return ops.status();
}

sx_status_t sx_vesk_acoustic_flow_reverse(sx_dru_context_t* context, const sx_vesk_acoustic_flow_t* flow,
                                          int32_t frames, sx_dru_buffer_t input, sx_dru_buffer_t output) {
  OpRunner ops(context);
  flow_reverse(ops, flow, frames, input, output);
  return ops.status();
}

// Must agree with m in upsample_forward, which writes that many rows. When kernel - 2 x padding
// equals the stride, as network creation requires, the result is simply frames x stride, and 0 for
// 0 frames.
int64_t sx_vesk_vocoder_upsample_frames(const sx_vesk_vocoder_upsample_t* block, int64_t frames) {
  const sx_vesk_acoustic_dwconv_params_t* t = static_cast<const sx_vesk_acoustic_dwconv_params_t*>(block->transposed->params);
  return (frames - 1) * t->stride + t->kernel - 2 * static_cast<int64_t>(t->padding);
}

}  // extern "C"
