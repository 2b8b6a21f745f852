/*
 * Builds a synthetic acoustic model and serialises it to bytes. A preset fills an AcousticDesc
 * with shapes, scales and some fixed biases; optional adjusters then overwrite parts of it, so
 * they must run after the preset and before acoustic_section. The Writer walks the description in
 * one fixed order and draws the remaining weights as it writes. All draws come from a single
 * seeded generator, so the same description gives the same bytes, while a change to one tensor's
 * draws changes the random values written after it.
 */
#include "modelwriter/acoustic.h"

#include <algorithm>
#include <cmath>

#include "modelwriter/random.h"

namespace sx_model {

namespace {

// Codes and floats drawn from the shared splitmix64 generator; normal
// deviates by Box-Muller, independent of the standard library's
// distributions.
class Generator {
 public:
  explicit Generator(uint64_t seed) : bits_(seed) {}
  // Keeps the top 53 bits and divides by 2^53. The added 0.5 keeps the result above 0, so the
  // logarithm in normal() stays finite.
  double uniform() { return (static_cast<double>(bits_.next() >> 11) + 0.5) / 9007199254740992.0; }
  double normal() {
    // Separate declarators fix the order of the two draws; as arguments of one call their order
    // would be unspecified and the output could differ between compilers.
    const double u1 = uniform(), u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }
  // Rounds, then clamps, so a drawn code is never -128. With mean 24, sd 8 and a deviate of 1.5
  // the code is 36.
  int8_t code(double mean, double sd) {
    const double v = std::round(mean + sd * normal());
    return static_cast<int8_t>(std::clamp(v, -127.0, 127.0));
  }

 private:
  SplitMix64 bits_;
};

// Gives 0 unless each factor is positive. Testing the product alone would let -2 * -3 through as
// 6. The callers write the header fields as they stand, so a bad size still reaches the file, just
// with no elements after it.
int64_t count_of(int64_t a, int64_t b = 1, int64_t c = 1) {
  const int64_t n = a * b * c;
  return n > 0 && a > 0 && b > 0 && c > 0 ? n : 0;
}

// The order of the writes is the file layout and also the order of the draws, so moving a line
// changes both. It holds a reference to the caller's buffer, which must outlive it.
class Writer {
 public:
  Writer(uint64_t seed, Bytes& out) : gen_(seed), out_(out) {}

  void matrix(const AcousticMatrix& m) {
    out_.i32(m.rows).i32(m.cols);
    for (int64_t i = 0; i < count_of(m.rows, m.cols); ++i) out_.f32(static_cast<float>(gen_.normal() * m.scale));
  }

  void conv(const AcousticConv& c) {
    out_.i32(c.in).i32(c.out).i32(c.kernel).i32(c.spare_a).i32(c.padding).i32(c.spare_b);
    for (int64_t o = 0; o < count_of(c.out); ++o) {
      // Given biases repeat when there are fewer than the outputs, so {0} zeroes them all. An
      // empty list means random biases, not zero ones.
      out_.i8(c.bias.empty() ? gen_.code(c.bias_mean, 8.0) : c.bias[static_cast<size_t>(o) % c.bias.size()]);
    }
    // Divides by the root of the inputs per output, so wide layers do not produce larger sums. For
    // in 8, kernel 1 and scale 0.5 the sd is 64 / 2.83, about 22.6. The max avoids a division by
    // zero.
    const double sd = 128.0 * c.weight_scale / std::sqrt(static_cast<double>(std::max<int64_t>(1, count_of(c.in, c.kernel))));
    // A scale of exactly 0 writes zeros without drawing, so the generator does not advance here.
    for (int64_t i = 0; i < count_of(c.out, c.in, c.kernel); ++i) out_.i8(c.weight_scale == 0.0f ? 0 : gen_.code(0.0, sd));
  }

  void dwconv(const AcousticDwConv& c) {
    out_.i32(c.channels).i32(c.kernel).i32(c.stride).i32(c.padding).i32(c.spare_b);
    for (int64_t o = 0; o < count_of(c.channels); ++o) out_.i8(gen_.code(0.0, 8.0));
    // Each channel sees only its own kernel, so the channel count is left out of the root.
    const double sd = 128.0 * c.weight_scale / std::sqrt(static_cast<double>(std::max(1, c.kernel)));
    for (int64_t i = 0; i < count_of(c.channels, c.kernel); ++i) out_.i8(gen_.code(0.0, sd));
  }

  void norm(const AcousticNorm& n) {
    out_.i32(n.width);
    for (int64_t i = 0; i < 2 * count_of(n.width); ++i) out_.i8(gen_.code(0.0, 8.0));
  }

  void affine(const AcousticAffine& a) {
    out_.i32(a.width).i32(a.offset);
    // Empty lists stand for shift 0 and scale 1; shorter ones repeat over the width.
    for (int64_t i = 0; i < count_of(a.width); ++i) out_.f32(a.shift.empty() ? 0.0f : a.shift[static_cast<size_t>(i) % a.shift.size()]);
    for (int64_t i = 0; i < count_of(a.width); ++i) out_.f32(a.scale.empty() ? 1.0f : a.scale[static_cast<size_t>(i) % a.scale.size()]);
  }

  void upsample(const AcousticUpsample& u) {
    dwconv(u.transposed);
    norm(u.norm);
    conv(u.conv1);
    conv(u.conv2);
  }

  void stack(const AcousticResStack& s) {
    norm(s.norm_in);
    norm(s.norm_out);
    out_.i32(static_cast<int32_t>(s.blocks.size()));
    for (const AcousticResBlock& b : s.blocks) {
      dwconv(b.depthwise);
      norm(b.norm);
      conv(b.conv1);
      conv(b.conv2);
      // The one gain is written once per output channel of conv2.
      for (int64_t i = 0; i < count_of(b.conv2.out); ++i) out_.f32(b.gain);
    }
  }

  // Each repeated part is preceded by its count, taken from the vector's size.
  void tree(const AcousticDesc& d) {
    out_.i32(d.sample_rate);
    matrix(d.embedding);
    conv(d.projection);
    out_.i32(static_cast<int32_t>(d.blocks.size()));
    for (const AcousticEncoderBlock& b : d.blocks) {
      norm(b.norm1);
      norm(b.norm2);
      const AcousticAttention& a = b.attention;
      out_.i32(a.channels).i32(a.heads).i32(a.window).i32(a.lookahead);
      matrix(a.rel_key);
      matrix(a.rel_value);
      conv(a.query);
      conv(a.key);
      conv(a.value);
      conv(a.output);
      conv(b.ff_first);
      conv(b.ff_second);
    }
    conv(d.dur_conv1);
    conv(d.dur_conv2);
    norm(d.dur_norm1);
    norm(d.dur_norm2);
    conv(d.dur_projection);
    affine(d.dur_affine1);
    affine(d.dur_affine2);
    out_.i32(static_cast<int32_t>(d.couplings.size()));
    for (const AcousticCoupling& c : d.couplings) {
      conv(c.pre);
      conv(c.post);
      out_.i32(static_cast<int32_t>(c.layers.size()));
      for (const AcousticCouplingLayer& l : c.layers) {
        conv(l.first);
        conv(l.second);
      }
    }
    conv(d.voc_pre);
    upsample(d.upsample1);
    upsample(d.upsample2);
    stack(d.stack1);
    stack(d.stack2);
    conv(d.voc_post);
    out_.f32(d.output_gain);
  }

 private:
  Generator gen_;
  Bytes& out_;
};

// A convolution that keeps the frame count: kernel 2p + 1.
AcousticConv centred(int32_t in, int32_t out, int32_t kernel, float weight_scale = 1.0f) {
  AcousticConv c;
  c.in = in;
  c.out = out;
  c.kernel = kernel;
  // Holds for odd kernels only: 3 gives padding 1, while 4 also gives 1 and would lose a frame.
  c.padding = (kernel - 1) / 2;
  c.weight_scale = weight_scale;
  return c;
}

AcousticNorm norm_of(int32_t width) {
  AcousticNorm n;
  n.width = width;
  return n;
}

AcousticDwConv dw(int32_t channels, int32_t kernel, int32_t stride, int32_t padding) {
  AcousticDwConv c;
  c.channels = channels;
  c.kernel = kernel;
  c.stride = stride;
  c.padding = padding;
  return c;
}

// The presets fill this by position, so a new field must go at the same place in both lists. heads
// must divide C and P must be even, since the preset divides them as integers.
struct Sizes {
  int32_t E, C, heads, window, blocks, ff, ff_kernel, qkv_kernel;
  int32_t P;
  int32_t dur, dur_kernel, K;
  int32_t couplings, layers, H, flow_kernel;
  int32_t V0, pre_kernel, k1, s1, p1, V1, k2, s2, p2, V2, stack_blocks, dw_kernel, res_hidden, post_kernel;
  float output_gain;
};

const Sizes kTiny = {8, 6, 2, 1, 1, 8, 3, 1, 4, 8, 3, 4, 2, 1, 4, 3, 8, 3, 8, 4, 2, 8, 4, 4, 0, 8, 1, 3, 8, 1, 0.5f};
const Sizes kBench = {192, 192, 2, 4, 6, 768, 3, 1, 192, 256, 3, 32, 4, 4, 192, 5,
                      256, 7,   8, 4, 2, 256, 8, 4, 2,   128, 3, 7, 512, 1, 0.3f};

}  // namespace

AcousticDesc acoustic_preset(ModelSize size, int32_t model_ids, uint64_t seed) {
  const Sizes& z = size == ModelSize::bench ? kBench : kTiny;
  AcousticDesc d;
  d.seed = seed;
  d.embedding.rows = model_ids;
  d.embedding.cols = z.E;
  d.projection = centred(z.E, 2 * z.P, 1, 0.5f);
  // The log-deviation half starts near -1 so that exp stays small.
  d.projection.bias.resize(static_cast<size_t>(2 * z.P));
  // The first half spreads over -32 to 31 (i = 1 gives 5, i = 2 gives -22); the second half is a
  // constant -120.
  for (int32_t i = 0; i < 2 * z.P; ++i) d.projection.bias[static_cast<size_t>(i)] = static_cast<int8_t>(i < z.P ? (i * 37) % 64 - 32 : -128 + 8);
  for (int32_t b = 0; b < z.blocks; ++b) {
    AcousticEncoderBlock block;
    block.norm1 = norm_of(z.E);
    block.norm2 = norm_of(z.E);
    AcousticAttention& a = block.attention;
    a.channels = z.C;
    a.heads = z.heads;
    a.window = z.window;
    a.lookahead = 0;
    // One row for each relative offset from -window to window: a window of 4 gives 9 rows.
    a.rel_key = {2 * z.window + 1, z.C / z.heads, 0.1f};
    a.rel_value = {2 * z.window + 1, z.C / z.heads, 0.1f};
    a.query = centred(z.E, z.C, z.qkv_kernel);
    a.key = centred(z.E, z.C, z.qkv_kernel);
    a.value = centred(z.E, z.C, z.qkv_kernel);
    a.output = centred(z.C, z.E, 1);
    block.ff_first = centred(z.E, z.ff, z.ff_kernel);
    block.ff_second = centred(z.ff, z.E, z.ff_kernel);
    d.blocks.push_back(block);
  }
  // Duration predictor: positive biases keep the rows after ReLU apart.
  d.dur_conv1 = centred(z.E, z.dur, z.dur_kernel);
  d.dur_conv1.bias_mean = 24.0f;
  d.dur_conv2 = centred(z.dur, z.dur, z.dur_kernel);
  d.dur_conv2.bias_mean = 24.0f;
  d.dur_norm1 = norm_of(z.dur);
  d.dur_norm2 = norm_of(z.dur);
  d.dur_projection = centred(z.dur, z.K, 1, 0.5f);
  d.dur_affine1.width = z.dur;
  d.dur_affine2.width = z.K;
  d.dur_affine2.shift = {size == ModelSize::bench ? -1.0f : 0.0f};
  for (int32_t c = 0; c < z.couplings; ++c) {
    AcousticCoupling coupling;
    coupling.pre = centred(z.P / 2, z.H, z.flow_kernel);
    coupling.post = centred(z.H, z.P / 2, 1, 0.1f);
    for (int32_t l = 0; l < z.layers; ++l) {
      AcousticCouplingLayer layer;
      layer.first = centred(z.H, 2 * z.H, l == 0 ? z.flow_kernel : 1);
      // The last layer gives H channels, which is what post takes in, and earlier ones 2 * H. With
      // a single layer it is both first and last.
      layer.second = centred(z.H, l + 1 == z.layers ? z.H : 2 * z.H, 1);
      coupling.layers.push_back(layer);
    }
    d.couplings.push_back(coupling);
  }
  d.voc_pre = centred(z.P, z.V0, z.pre_kernel);
  // In both presets k - 2p equals s, so a transposed convolution gives exactly s frames for each
  // input frame.
  d.upsample1 = {dw(z.V0, z.k1, z.s1, z.p1), norm_of(z.V0), centred(z.V0, z.V0, 3), centred(z.V0, z.V1, 3)};
  d.upsample2 = {dw(z.V1, z.k2, z.s2, z.p2), norm_of(z.V1), centred(z.V1, z.V1, 3), centred(z.V1, z.V2, 3)};
  // conv2 returns to the stack's width, so blocks can follow one another in any number.
  auto make_stack = [&](int32_t width) {
    AcousticResStack s;
    s.norm_in = norm_of(width);
    s.norm_out = norm_of(width);
    for (int32_t b = 0; b < z.stack_blocks; ++b) {
      AcousticResBlock block;
      block.depthwise = dw(width, z.dw_kernel, 0, (z.dw_kernel - 1) / 2);
      block.norm = norm_of(width);
      block.conv1 = centred(width, z.res_hidden, 3);
      block.conv2 = centred(z.res_hidden, width, 1);
      block.gain = 0.5f;
      s.blocks.push_back(block);
    }
    return s;
  };
  d.stack1 = make_stack(z.V1);
  d.stack2 = make_stack(z.V2);
  d.voc_post = centred(z.V2, 72, z.post_kernel, 0.5f);
  // Log-magnitudes (the first 9 of every 18) start below 0.
  d.voc_post.bias.resize(72);
  // The other nine of each 18 vary within -100 to 99: i = 9 gives 261 % 200 - 100 = -39.
  for (int i = 0; i < 72; ++i) d.voc_post.bias[static_cast<size_t>(i)] = static_cast<int8_t>((i % 18) < 9 ? -64 : (i * 29) % 200 - 100);
  d.output_gain = z.output_gain;
  return d;
}

// Zero weights cut the predictor off from its input, leaving shift as the only value that sets the
// result. The loops read the preset's output widths, and the largest biases, 113 and 103, still
// fit int8_t.
void acoustic_fix_durations(AcousticDesc& d, const std::vector<float>& shift) {
  d.dur_conv1.weight_scale = 0.0f;
  d.dur_conv2.weight_scale = 0.0f;
  d.dur_conv1.bias.clear();
  d.dur_conv2.bias.clear();
  for (int32_t i = 0; i < d.dur_conv1.out; ++i) d.dur_conv1.bias.push_back(static_cast<int8_t>(8 + 7 * (i % 16)));
  for (int32_t i = 0; i < d.dur_conv2.out; ++i) d.dur_conv2.bias.push_back(static_cast<int8_t>(8 + 5 * (i % 20)));
  d.dur_projection.weight_scale = 0.0f;
  d.dur_projection.bias = {0};
  d.dur_affine2.offset = 0;
  // Must be {0.0f}, since an empty list would be written as scale 1.
  d.dur_affine2.scale = {0.0f};
  d.dur_affine2.shift = shift;
}

void acoustic_noise_through(AcousticDesc& d) {
  d.projection.weight_scale = 0.0f;
  // An explicit 0, because an empty list would draw random biases.
  d.projection.bias = {0};
  for (AcousticCoupling& c : d.couplings) {
    c.post.weight_scale = 0.0f;
    c.post.bias = {0};
  }
}

// With the weights at zero the last convolution gives just these biases, whatever its input. Fewer
// than 72 repeat across the channels.
void acoustic_known_spectrum(AcousticDesc& d, const std::vector<int8_t>& bias) {
  d.voc_post.weight_scale = 0.0f;
  d.voc_post.bias = bias;
}

Bytes acoustic_section(const AcousticDesc& d) {
  Bytes out;
  out.text("vesk").text("2.0.0");
  for (uint8_t f : d.flags) out.u8(f);
  out.i32(d.ids_per_symbol);
  Writer(d.seed, out).tree(d);
  return out;
}

// Flags 1 to 3 add one id each when set; flag 0 adds none. With 50 symbols, 2 ids per symbol and
// two of those flags set, the count is 102, which becomes the embedding's row count.
int32_t model_id_count(const ModelSpec& spec) {
  int32_t ids = static_cast<int32_t>(spec.symbols().size()) * spec.ids_per_symbol;
  for (int flag : {1, 2, 3}) ids += spec.flags[flag] != 0 ? 1 : 0;
  return ids;
}

void write_acoustic(const ModelSpec& spec, Bytes& out) {
  AcousticDesc d = acoustic_preset(spec.size, model_id_count(spec), spec.seed);
  for (int i = 0; i < 4; ++i) d.flags[i] = spec.flags[i];
  d.ids_per_symbol = spec.ids_per_symbol;
  // The single value repeats over the whole width of the last affine step, so every output gets
  // the same shift.
  if (spec.one_frame_a_token) acoustic_fix_durations(d, {-20.0f});
  out.append(acoustic_section(d));
}

}  // namespace sx_model
