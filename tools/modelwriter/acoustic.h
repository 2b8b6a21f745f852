// The acoustic section of generated models: magic, version, model header and
// the acoustic parameter tree, written from a description of shapes.
//
// A description gives every record's shape (the integers the file stores)
// and a few fill settings; the codes and floats are drawn from a generator
// seeded by `seed`, in file order, so a description always gives the same
// bytes. Counted children are vectors: their size is the count written.
// Shapes are written as given, so a test can break any rule on purpose.
#pragma once

#include <cstdint>
#include <vector>

#include "modelwriter/bytes.h"
#include "modelwriter/model.h"

namespace sx_model {

struct AcousticMatrix {
  int32_t rows = 1, cols = 1;
  float scale = 1.0f;  // values ~ N(0, scale)
};

struct AcousticConv {
  int32_t in = 1, out = 1, kernel = 1, padding = 0;
  int32_t spare_a = 0, spare_b = 0;
  float weight_scale = 1.0f;  // codes ~ N(0, 128 x scale / sqrt(in x kernel)); 0: all zero
  std::vector<int8_t> bias;   // bias codes; empty: drawn ~ N(bias_mean, 8)
  float bias_mean = 0.0f;
};

struct AcousticDwConv {
  int32_t channels = 1, kernel = 1, stride = 0, padding = 0, spare_b = 0;
  float weight_scale = 1.0f;
};

struct AcousticNorm {
  int32_t width = 1;  // gamma and beta codes ~ N(0, 8)
};

struct AcousticAffine {
  int32_t width = 1, offset = 0;
  std::vector<float> scale, shift;  // empty: scale 1, shift 0
};

struct AcousticAttention {
  int32_t channels = 1, heads = 1, window = 1, lookahead = 0;
  AcousticMatrix rel_key, rel_value;
  AcousticConv query, key, value, output;
};

struct AcousticEncoderBlock {
  AcousticNorm norm1, norm2;
  AcousticAttention attention;
  AcousticConv ff_first, ff_second;
};

struct AcousticCouplingLayer {
  AcousticConv first, second;
};

struct AcousticCoupling {
  AcousticConv pre, post;
  std::vector<AcousticCouplingLayer> layers;
};

struct AcousticUpsample {
  AcousticDwConv transposed;
  AcousticNorm norm;
  AcousticConv conv1, conv2;
};

struct AcousticResBlock {
  AcousticDwConv depthwise;
  AcousticNorm norm;
  AcousticConv conv1, conv2;
  float gain = 1.0f;  // every entry of the gain vector; its length is conv2.out
};

struct AcousticResStack {
  AcousticNorm norm_in, norm_out;
  std::vector<AcousticResBlock> blocks;
};

struct AcousticDesc {
  uint64_t seed = 1;
  uint8_t flags[4] = {0, 0, 0, 0};
  int32_t ids_per_symbol = 1;
  int32_t sample_rate = 22050;

  // Encoder.
  AcousticMatrix embedding;
  AcousticConv projection;
  std::vector<AcousticEncoderBlock> blocks;
  // Duration predictor.
  AcousticConv dur_conv1, dur_conv2;
  AcousticNorm dur_norm1, dur_norm2;
  AcousticConv dur_projection;
  AcousticAffine dur_affine1, dur_affine2;
  // Flow.
  std::vector<AcousticCoupling> couplings;
  // Vocoder.
  AcousticConv voc_pre;
  AcousticUpsample upsample1, upsample2;
  AcousticResStack stack1, stack2;
  AcousticConv voc_post;
  float output_gain = 0.5f;
};

// The description of a preset with `model_ids` embedding rows. Every shape
// rule of the layers holds:
//   tiny:  E 8, attention 6 channels in 2 heads, one block, P 4, duration
//          widths 8 with 4 outputs, 2 couplings of 1 layer (H 4), vocoder
//          widths 8, strides 4 x 4. A few kilobytes; for tests.
//   bench: E 192, 6 blocks, P 192, 4 couplings of 4 layers (H 192), vocoder
//          256 then 128 channels with 3-block stacks. About 16 MB.
AcousticDesc acoustic_preset(ModelSize size, int32_t model_ids, uint64_t seed = 1);

// Structured switches that make a model's results predictable.
// Fixed durations: the duration projection gives 0 and affine2 maps it to
// `shift` (one entry per projection output), so each token's sigmoid sum is
// the sum of sigmoid(shift): +20 counts 1, 0 counts 0.5, -20 about 0. The
// duration convolutions get zero weights and distinct positive biases.
void acoustic_fix_durations(AcousticDesc& desc, const std::vector<float>& shift);
// Noise through: the encoder projection and every coupling's `post` give 0,
// so the prior is 0.5 x the deviates and the flow (an even number of
// couplings) hands it on unchanged.
void acoustic_noise_through(AcousticDesc& desc);
// Known spectrum: the vocoder's last convolution gives `bias` (72 codes) in
// every frame.
void acoustic_known_spectrum(AcousticDesc& desc, const std::vector<int8_t>& bias);

// The whole acoustic section: "vesk", "2.0.0", flags, count, tree.
Bytes acoustic_section(const AcousticDesc& desc);

// Model ids of a model spec: symbols x ids per symbol, plus the separator,
// start and stop ids its flags ask for.
int32_t model_id_count(const ModelSpec& spec);

// Section writer of model files: the preset of spec.size for spec's ids.
void write_acoustic(const ModelSpec& spec, Bytes& out);

}  // namespace sx_model
