// Network instantiation (uploads, float biases, packed layouts, affine
// scales, shape validation) and the layers as exact operator sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "acoustic/layers.h"
#include "fixture.h"
#include "output_stage_model.h"
#include "support/error_stack.h"

using sx_acoustic_test::Context;
using sx_acoustic_test::Model;
using sx_acoustic_test::Section;
using sx_acoustic_test::tiny;
using sx_test::take_error_messages;

namespace {

// A convolution or per-channel convolution record with the given shape and
// codes, built from bytes through the engine's own reader.
template <typename Record, typename Reader>
Record* read_leaf(sx_dru_context_t* context, const sx_model::Bytes& bytes, Reader reader) {
  sx_test::MemoryFile file(bytes.data());
  // Starts as null so that a caller can tell a refused read. A record that was read belongs to the
  // caller, who frees it with the function of its own type.
  Record* out = nullptr;
  EXPECT_EQ(reader(context, file.get(), &out), SX_STATUS_SUCCESS);
  return out;
}

// Writes a convolution record in file order: the header integers, one bias code for each output,
// then the weights by output, input channel and tap. The weight codes start -127, -90, -53 and
// repeat only after 255 entries, so a misplaced weight shows up. They stay within -127 to 127, and
// the bias codes fit a signed byte for up to 11 outputs.
sx_model::Bytes conv_bytes(int32_t in, int32_t out, int32_t kernel, int32_t padding) {
  sx_model::Bytes b;
  b.i32(in).i32(out).i32(kernel).i32(0).i32(padding).i32(0);
  for (int32_t o = 0; o < out; ++o) b.i8(static_cast<int8_t>(o * 16 - 40));
  for (int32_t i = 0; i < out * in * kernel; ++i) b.i8(static_cast<int8_t>((i * 37) % 255 - 127));
  return b;
}

// The count is in floats and the read in bytes, hence the factor 4. The values are copied out, so
// the buffer may be released afterwards.
std::vector<float> read_floats(sx_dru_context_t* context, sx_dru_buffer_t buffer, size_t count) {
  std::vector<float> out(count);
  EXPECT_EQ(sx_dru_buffer_read(context, buffer, out.data(), 0, static_cast<int32_t>(count * 4)), SX_STATUS_SUCCESS);
  return out;
}

// The caller releases the returned buffer.
sx_dru_buffer_t upload_floats(sx_dru_context_t* context, const std::vector<float>& values) {
  sx_dru_buffer_t b = sx_dru_buffer_create(context, static_cast<int32_t>(values.size() * 4), 0);
  EXPECT_EQ(sx_dru_buffer_write(context, b, values.data(), 0, static_cast<int32_t>(values.size() * 4)), SX_STATUS_SUCCESS);
  return b;
}

TEST(AcousticNetwork, ConvolutionBuild) {
  Context context;
  sx_dru_context_t* c = context.get();
  // Kernel 1 with 6 outputs: the float bias is code / 128.
  auto* k1 = read_leaf<sx_vesk_acoustic_conv_params_t>(c, conv_bytes(5, 6, 1, 0), sx_vesk_acoustic_conv_params_read);
  sx_vesk_acoustic_conv_t* conv = nullptr;
  ASSERT_EQ(sx_vesk_acoustic_conv_create(c, k1, &conv), SX_STATUS_SUCCESS);
  const auto bias = read_floats(c, conv->bias_f32, 6);
  // Exact comparison works because dividing a small integer by 128 loses nothing in a float: code
  // -40 gives -0.3125.
  for (int o = 0; o < 6; ++o) EXPECT_EQ(bias[o], (o * 16 - 40) / 128.0f);
  sx_vesk_acoustic_conv_delete(c, conv);
  sx_vesk_acoustic_conv_params_free(c, k1);

  // Kernel 3 with 6 outputs is refused; with 8 the weights are read
  // straight into the layout (o, t, c).
  auto* k3 = read_leaf<sx_vesk_acoustic_conv_params_t>(c, conv_bytes(5, 6, 3, 1), sx_vesk_acoustic_conv_params_read);
  // Drops messages left by earlier calls, so that the comparison below sees this refusal alone.
  take_error_messages();
  sx_error_stack_begin_call();
  EXPECT_EQ(sx_vesk_acoustic_conv_create(c, k3, &conv), SX_STATUS_INVALID_ARGUMENT);
  // The variable still held the address of the deleted kernel 1 layer before the call, so this
  // also proves that a refusal overwrites the output pointer.
  EXPECT_EQ(conv, nullptr);
  EXPECT_EQ(take_error_messages(),
            std::vector<std::string>{sx_test::message(
                101, "Argument `out_channels` value `6` is less than the minimum acceptable value of `4`.")});
  sx_vesk_acoustic_conv_params_free(c, k3);

  auto* k8 = read_leaf<sx_vesk_acoustic_conv_params_t>(c, conv_bytes(5, 8, 3, 1), sx_vesk_acoustic_conv_params_read);
  ASSERT_EQ(sx_vesk_acoustic_conv_create(c, k8, &conv), SX_STATUS_SUCCESS);
  std::vector<int8_t> packed(8 * 3 * 5);
  // 120 bytes are 8 outputs x 3 taps x 5 input channels, one byte a weight.
  ASSERT_EQ(sx_dru_buffer_read(c, conv->weights, packed.data(), 0, 120), SX_STATUS_SUCCESS);
  for (int o = 0; o < 8; ++o)
    for (int t = 0; t < 3; ++t)
      for (int ch = 0; ch < 5; ++ch) {
        // The file runs over taps fastest, the layout over channels fastest. For o = 1, t = 2, ch
        // = 3 the file index is (5 + 3) x 3 + 2 = 26 and the code 962 % 255 - 127 = 70, expected
        // at packed index (3 + 2) x 5 + 3 = 28.
        const int file_index = (o * 5 + ch) * 3 + t;
        ASSERT_EQ(packed[(o * 3 + t) * 5 + ch], (file_index * 37) % 255 - 127);
      }
  sx_vesk_acoustic_conv_delete(c, conv);
  // The tree's vectors stay readable after the delete.
  EXPECT_EQ(static_cast<const int8_t*>(k8->weights->data)[0], -127);
  sx_vesk_acoustic_conv_params_free(c, k8);
}

// Weight blocks are read into the layout (o, t, c) and written back as the
// file had them, whether smaller or larger than the reader's buffer.
TEST(AcousticNetwork, WeightsReadTapMajorAndWrittenBack) {
  Context context;
  sx_dru_context_t* c = context.get();
  // The two widths make weight blocks of 8 x 5 x 5 = 200 and 8 x 4100 x 5 = 164000 bytes.
  for (const int32_t in : {5, 4100}) {
    SCOPED_TRACE(in);
    const sx_model::Bytes bytes = conv_bytes(in, 8, 5, 2);
    auto* p = read_leaf<sx_vesk_acoustic_conv_params_t>(c, bytes, sx_vesk_acoustic_conv_params_read);
    ASSERT_NE(p, nullptr);
    const auto* w = static_cast<const int8_t*>(p->weights->data);
    for (int o = 0; o < 8; ++o)
      for (int t = 0; t < 5; ++t)
        for (int ch = 0; ch < in; ++ch) {
          const int file_index = (o * in + ch) * 5 + t;
          ASSERT_EQ(w[(o * 5 + t) * in + ch], (file_index * 37) % 255 - 127) << o << " " << t << " " << ch;
        }
    FILE* file = std::tmpfile();
    ASSERT_EQ(sx_vesk_acoustic_conv_params_write(c, p, file), SX_STATUS_SUCCESS);
    // The stream was written from its start, so the position after the write is the size of the
    // record.
    std::vector<uint8_t> written(static_cast<size_t>(std::ftell(file)));
    // C requires a repositioning call between writing and reading the same stream.
    std::rewind(file);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
    std::fclose(file);
    // The whole record is compared, header and bias codes included, so the writer has to undo the
    // reordering exactly.
    EXPECT_EQ(written, bytes.data());
    sx_vesk_acoustic_conv_params_free(c, p);
  }
}

TEST(AcousticNetwork, PerChannelConvolutionAndAffine) {
  Context context;
  sx_dru_context_t* c = context.get();
  // Five header integers, then 6 bias codes and 6 x 7 = 42 weights, stored channel by channel.
  sx_model::Bytes dw;
  dw.i32(6).i32(7).i32(0).i32(3).i32(0);
  for (int i = 0; i < 6; ++i) dw.i8(static_cast<int8_t>(i));
  for (int i = 0; i < 42; ++i) dw.i8(static_cast<int8_t>(i - 20));
  auto* dwp = read_leaf<sx_vesk_acoustic_dwconv_params_t>(c, dw, sx_vesk_acoustic_dwconv_params_read);
  sx_vesk_acoustic_conv_t* conv = nullptr;
  ASSERT_EQ(sx_vesk_acoustic_dwconv_create(c, dwp, &conv), SX_STATUS_SUCCESS);
  std::vector<int8_t> packed(42);
  ASSERT_EQ(sx_dru_buffer_read(c, conv->weights, packed.data(), 0, 42), SX_STATUS_SUCCESS);
  // The layer's buffer holds all channels of one tap together. Channel 2, tap 3 is weight 2 x 7 +
  // 3 = 17 in the file, with code -3, and must be found at 3 x 6 + 2 = 20.
  for (int ch = 0; ch < 6; ++ch)
    for (int t = 0; t < 7; ++t) ASSERT_EQ(packed[t * 6 + ch], ch * 7 + t - 20);
  sx_vesk_acoustic_conv_delete(c, conv);
  sx_vesk_acoustic_dwconv_params_free(c, dwp);

  sx_model::Bytes affine;
  // After the two header integers come the two shifts, then the two values from which the scales
  // are made.
  affine.i32(2).i32(1).f32(0.5f).f32(-1.0f).f32(0.25f).f32(-3.0f);
  auto* ap = read_leaf<sx_vesk_acoustic_affine_params_t>(c, affine, sx_vesk_acoustic_affine_params_read);
  sx_vesk_acoustic_affine_t* a = nullptr;
  ASSERT_EQ(sx_vesk_acoustic_affine_create(c, ap, &a), SX_STATUS_SUCCESS);
  // The layer's scale is one plus the stored value: 0.25 becomes 1.25 and -3 becomes -2. The
  // shifts are taken over as they are. All these numbers are exact in a float.
  EXPECT_EQ(read_floats(c, a->scale, 2), (std::vector<float>{1.25f, -2.0f}));
  EXPECT_EQ(read_floats(c, a->shift, 2), (std::vector<float>{0.5f, -1.0f}));
  sx_vesk_acoustic_affine_delete(c, a);
  sx_vesk_acoustic_affine_params_free(c, ap);
}

// Every shape rule the layers rely on is checked when the network is built.
TEST(AcousticNetwork, ShapeRulesAreChecked) {
  // The field is both the trace label and the argument name expected in the error message; apply
  // changes a valid description so that it breaks that rule.
  struct Case {
    const char* field;
    std::function<void(sx_model::AcousticDesc&)> apply;
  };
  // One message is expected for each case, so a change must not trip another check before the one
  // it names. Keep this in mind when adding cases or reordering the checks.
  const Case cases[] = {
      {"encoder.norm1.width", [](auto& d) { d.blocks[0].norm1.width = 7; }},
      {"attention.channels", [](auto& d) { d.blocks[0].attention.heads = 4; }},
      {"attention.rel_key.rows", [](auto& d) { d.blocks[0].attention.rel_key.rows = 2; }},
      {"attention.query", [](auto& d) { d.blocks[0].attention.key.in = 6; }},
      {"encoder.feed_forward.first", [](auto& d) { d.blocks[0].ff_first.padding = 0; }},
      {"duration.conv1", [](auto& d) { d.dur_conv1.in = 4; }},
      {"duration.affine2.width", [](auto& d) { d.dur_affine2.width = 3; }},
      {"flow.second.out_channels", [](auto& d) { d.couplings[0].layers[0].second.out = 8; }},
      {"flow.width", [](auto& d) { d.couplings[1].post.out = 4; }},
      {"vocoder.pre", [](auto& d) { d.voc_pre.in = 8; }},
      {"vocoder.upsample1", [](auto& d) { d.upsample1.transposed.padding = 1; }},
      {"vocoder.upsample2", [](auto& d) { d.upsample2.transposed.stride = 0; }},
      {"vocoder.stack1", [](auto& d) { d.stack1.blocks[0].conv2.kernel = 3; }},
      {"vocoder.stack2", [](auto& d) { d.stack2.blocks[0].depthwise.kernel = 5; }},
      {"vocoder.stride", [](auto& d) {
         // Stride and kernel change together so that the block's own check, reported as
         // vocoder.upsample2, passes and the refusal comes from the stride rule.
         d.upsample2.transposed.stride = 2;
         d.upsample2.transposed.kernel = 2;
       }},
      {"vocoder.post.out_channels", [](auto& d) { d.voc_post.out = 64; }},
  };
  Context context;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh description for each case, so that the changes do not add up.
    auto desc = tiny();
    c.apply(desc);
    Section section(context.get(), sx_model::acoustic_section(desc).data());
    // Reading has to succeed even with these shapes: the rules between layers are the network's to
    // check, not the reader's.
    ASSERT_EQ(section.status(), SX_STATUS_SUCCESS);
    take_error_messages();
    sx_vesk_network_t* network = nullptr;
    // No synthesis state is given, as the refusal has to come from the tree's shapes alone.
    EXPECT_EQ(sx_vesk_network_create(context.get(), section.params(), nullptr, &network), SX_STATUS_INVALID_ARGUMENT);
    // A refused build hands out nothing, so there is no network to delete here.
    EXPECT_EQ(network, nullptr);
    EXPECT_EQ(take_error_messages(),
              std::vector<std::string>{sx_test::message(101, std::string("Argument `") + c.field + "` is invalid.")});
  }
  Section ok(context.get(), sx_model::acoustic_section(tiny()).data());
  // The tiny model accepts its own 12 ids and refuses 13.
  EXPECT_EQ(sx_vesk_acoustic_params_check_ids(ok.params(), sx_acoustic_test::kModelIds), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_vesk_acoustic_params_check_ids(ok.params(), sx_acoustic_test::kModelIds + 1), SX_STATUS_INVALID_ARGUMENT);
}

// Kernel 1 and padding 0: output row i depends on input row i alone, up to
// the one quantisation scale of the whole input, which a single large row
// changes for every row.
TEST(AcousticLayers, ConvolutionRowsAndPerTensorScale) {
  Context context;
  sx_dru_context_t* c = context.get();
  auto* p = read_leaf<sx_vesk_acoustic_conv_params_t>(c, conv_bytes(4, 8, 1, 0), sx_vesk_acoustic_conv_params_read);
  sx_vesk_acoustic_conv_t* conv = nullptr;
  ASSERT_EQ(sx_vesk_acoustic_conv_create(c, p, &conv), SX_STATUS_SUCCESS);
  // Three rows of four channels. The largest magnitude is 3, which is where the 31 / 3 in the hand
  // computation comes from.
  std::vector<float> x = {1, -2, 0.5f, 3, 0.25f, 1, -1, 2, -3, 0.5f, 2, 1};
  // Runs the layer on fresh buffers, so that the two results share nothing but the layer itself.
  // The output holds 3 rows x 8 channels x 4 bytes.
  const auto run = [&](const std::vector<float>& input) {
    sx_dru_buffer_t in = upload_floats(c, input);
    sx_dru_buffer_t out = sx_dru_buffer_create(c, 3 * 8 * 4, 0);
    EXPECT_EQ(sx_vesk_acoustic_conv_forward(c, conv, 3, in, out, 0), SX_STATUS_SUCCESS);
    auto result = read_floats(c, out, 24);
    sx_dru_buffer_release(c, in);
    sx_dru_buffer_release(c, out);
    return result;
  };
  const auto base = run(x);
  // Hand computation: codes q = trunc(x * 31 / 3 * 1024), sum q w, times
  // the scale 1 / (31/3 * 131072), plus bias / 128.
  const float b = 31.0f / 3.0f;
  // With a single tap the layout (o, t, c) shrinks to o * 4 + ch.
  const auto* w = static_cast<const int8_t*>(p->weights->data);
  for (int r = 0; r < 3; ++r) {
    for (int o = 0; o < 8; ++o) {
      int32_t acc = 0;
      // The cast truncates toward zero: 1.0 gives 10581.33 and so 10581, -2.0 gives -21162. The
      // later division by 131072 = 1024 x 128 removes the input factor and the weights' 1 / 128 in
      // one step.
      for (int ch = 0; ch < 4; ++ch) acc += static_cast<int32_t>((x[r * 4 + ch] * b) * 1024.0f) * w[o * 4 + ch];
      const float expected = static_cast<float>(acc) * (1.0f / (b * 131072.0f)) + (o * 16 - 40) / 128.0f;
      // Compared without tolerance, so the expected value has to use the same float operations in
      // the same order as the layer. Rewriting the formula, even into an equal one, can change the
      // last bit.
      EXPECT_EQ(base[r * 8 + o], expected) << r << " " << o;
    }
  }
  auto changed = x;
  // The entry goes from -3 to -3000, so the input factor falls from 31 / 3 to 31 / 3000. The value
  // 1.0 in the first row is then coded as 10 instead of 10581.
  changed[2 * 4 + 0] = x[8] * 1000.0f;  // the last row only
  const auto after = run(changed);
  // Only row 0 is compared. Its input did not change, so a difference can come from nothing but
  // the shared scale.
  EXPECT_NE(std::vector<float>(after.begin(), after.begin() + 8), std::vector<float>(base.begin(), base.begin() + 8));
  sx_vesk_acoustic_conv_delete(c, conv);
  sx_vesk_acoustic_conv_params_free(c, p);
}

TEST(AcousticLayers, UpsamplingBlockFrames) {
  Context context;
  sx_dru_context_t* c = context.get();
  auto desc = tiny();  // upsample1: kernel 8, stride 4, padding 2 on 8 channels
  Model model(c, desc);
  const sx_vesk_vocoder_upsample_t* block = model.network()->vocoder->upsample1;
  // The usual length of a transposed convolution: (10 - 1) x 4 + 8 - 2 x 2 = 40. The output buffer
  // below is sized from this number.
  EXPECT_EQ(sx_vesk_vocoder_upsample_frames(block, 10), 40);
  std::vector<float> x(10 * 8);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.3f * static_cast<float>(i));
  sx_dru_buffer_t in = upload_floats(c, x);
  sx_dru_buffer_t out = sx_dru_buffer_create(c, 40 * 8 * 4, 0);
  EXPECT_EQ(sx_vesk_vocoder_upsample_forward(c, block, 10, in, out), SX_STATUS_SUCCESS);
  // This checks that the pass yields finite numbers, not which ones.
  for (float v : read_floats(c, out, 40 * 8)) ASSERT_TRUE(std::isfinite(v));
  sx_dru_buffer_release(c, in);
  sx_dru_buffer_release(c, out);
}

// A residual stack whose gains are 0 returns norm_out(norm_in(x)).
TEST(AcousticLayers, ZeroGainStackIsTwoNorms) {
  Context context;
  sx_dru_context_t* c = context.get();
  auto desc = tiny();
  // The gain has to be set before the model is built from the description. Should the tiny preset
  // gain further blocks in this stack, their gains would need to be 0 as well for the expectation
  // to hold.
  desc.stack1.blocks[0].gain = 0.0f;
  Model model(c, desc);
  const sx_vesk_vocoder_resstack_t* stack = model.network()->vocoder->stack1;
  const int frames = 6;
  std::vector<float> x(frames * 8);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::cos(0.7f * static_cast<float>(i)) * 2.0f;
  sx_dru_buffer_t in = upload_floats(c, x);
  sx_dru_buffer_t out = sx_dru_buffer_create(c, frames * 8 * 4, 0);
  sx_dru_buffer_t expected = sx_dru_buffer_create(c, frames * 8 * 4, 0);
  ASSERT_EQ(sx_vesk_vocoder_resstack_forward(c, stack, frames, in, out), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_acoustic_layer_norm_forward(c, stack->norm_in, frames, in, expected), SX_STATUS_SUCCESS);
  // The second norm runs in place, with the same buffer as input and output.
  ASSERT_EQ(sx_vesk_acoustic_layer_norm_forward(c, stack->norm_out, frames, expected, expected), SX_STATUS_SUCCESS);
  // An exact match is asked for, so a block with gain 0 must not leave even a rounding difference
  // behind.
  EXPECT_EQ(read_floats(c, out, frames * 8), read_floats(c, expected, frames * 8));
  sx_dru_buffer_release(c, in);
  sx_dru_buffer_release(c, out);
  sx_dru_buffer_release(c, expected);
}

// With every coupling's post giving 0 and an even number of couplings, the
// reversed flow hands its input on unchanged.
TEST(AcousticLayers, NoiseThroughFlowIsExact) {
  Context context;
  sx_dru_context_t* c = context.get();
  auto desc = tiny();
  // Changes the description, so it has to come before the model is built.
  sx_model::acoustic_noise_through(desc);
  Model model(c, desc);
  const int frames = 9;
  // Nine frames of four values, the width of the tiny model's flow.
  std::vector<float> z(frames * 4);
  sx_vesk_acoustic_rng_t rng;
  // A fixed seed keeps the input the same from run to run.
  sx_vesk_acoustic_rng_seed(&rng, 5);
  for (float& v : z) v = 0.5f * sx_vesk_acoustic_rng_normal(&rng);
  sx_dru_buffer_t in = upload_floats(c, z);
  sx_dru_buffer_t out = sx_dru_buffer_create(c, frames * 4 * 4, 0);
  ASSERT_EQ(sx_vesk_acoustic_flow_reverse(c, model.network()->flow, frames, in, out), SX_STATUS_SUCCESS);
  // No tolerance is given: any scaling or rounding left on the path through the couplings would
  // fail the test.
  EXPECT_EQ(read_floats(c, out, frames * 4), z);
  sx_dru_buffer_release(c, in);
  sx_dru_buffer_release(c, out);
}

// With a known spectrum in every vocoder frame, the whole pass ends in PCM
// that a double-precision model of the output stage predicts within 2 LSB.
TEST(AcousticLayers, KnownSpectrumThroughTheWholePass) {
  Context context;
  auto desc = tiny();
  // One frame of the output stage's input: 4 bands of 18 values, 9 log-magnitudes followed by 9
  // phases.
  std::vector<int8_t> bias(72);
  for (int b = 0; b < 4; ++b)
    for (int m = 0; m < 9; ++m) {
      // The codes run from -100 to 16, that is log-magnitudes from about -0.78 to 0.125 after the
      // division by 128. They differ between bands and bins, so a swapped index changes the sound.
      bias[18 * b + m] = static_cast<int8_t>(-100 + 20 * b + 7 * m);
      // The remainder keeps the phase code between -125 and 124, inside a signed byte.
      bias[18 * b + 9 + m] = static_cast<int8_t>((37 * (b + m)) % 250 - 125);
    }
  sx_model::acoustic_known_spectrum(desc, bias);
  Model model(context.get(), desc);
  const auto result = sx_acoustic_test::synthesize(context.get(), model, {1, 2, 3, 4, 5});
  ASSERT_EQ(result.status, SX_STATUS_SUCCESS);
  // Each vocoder frame gives 16 samples, so the frame count follows from the output and the test
  // need not know the durations.
  const int frames = static_cast<int>(result.pcm.size()) / 16;
  std::vector<float> spectrum(72 * frames);
  // The same 72 values stand in every frame; 0.0078125 is 1 / 128, the scale of the bias codes.
  for (int i = 0; i < frames; ++i)
    for (int v = 0; v < 72; ++v) spectrum[72 * i + v] = bias[v] * 0.0078125f;
  // The gain is taken from the description the network was built from, so both sides scale alike.
  const auto expected = sx_acoustic_test::model_pcm(spectrum, frames, desc.output_gain);
  for (size_t l = 0; l < result.pcm.size(); ++l) ASSERT_NEAR(result.pcm[l], expected[l], 2.0) << l;
}

}  // namespace
