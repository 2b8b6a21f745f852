// The acoustic parameter tree: byte-for-byte round trips through reader and
// writer, truncated files, out-of-range values and sizes larger than the
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "fixture.h"
#include "support/error_stack.h"

using sx_acoustic_test::Context;
using sx_acoustic_test::Section;
using sx_acoustic_test::tiny;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

// Writes the section to a temporary file and returns the bytes. Its checks are EXPECT because
// ASSERT returns without a value, which a function returning a vector can't do; a failed write
// therefore shows up again as a byte mismatch in the caller.
std::vector<uint8_t> write_back(sx_dru_context_t* context, const sx_vesk_acoustic_section_t& section) {
  FILE* file = std::tmpfile();
  EXPECT_EQ(sx_record_write(&sx_vesk_acoustic_params_descriptor, context, file, &section), SX_STATUS_SUCCESS);
  // The write position straight after the record is its length, so it has to be taken before the
  // rewind.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  return bytes;
}

// Reads a tree that differs from tiny() in flags, ids per symbol, one offset and one block count,
// spot-checks fields from the header down to single vectors, then writes the tree back. The final
// byte comparison covers the fields that are not spot-checked.
TEST(AcousticParams, RoundTripIsByteForByte) {
  Context context;
  auto desc = tiny();
  desc.flags[1] = 1;
  desc.flags[3] = 1;
  desc.ids_per_symbol = 2;
  desc.dur_affine2.offset = -3;  // a negative offset is accepted
  // The first stack of tiny() has one block; the copy makes block_count 2, so a repeated record at
  // index 1 is read and checked as well.
  desc.stack1.blocks.push_back(desc.stack1.blocks[0]);
  const std::vector<uint8_t> bytes = sx_model::acoustic_section(desc).data();
  Section section(context.get(), bytes);
  ASSERT_EQ(section.status(), SX_STATUS_SUCCESS);
  // A position equal to the size shows that the reader took the section to its last byte and did
  // not stop early.
  EXPECT_EQ(section.position(), static_cast<long>(bytes.size()));
  EXPECT_EQ(section.header()->flags[1], 1);
  EXPECT_EQ(section.header()->count, 2);
  const sx_vesk_acoustic_params_t* p = section.params();
  EXPECT_EQ(p->sample_rate, 22050);
  EXPECT_EQ(p->encoder->embedding->rows, sx_acoustic_test::kModelIds);
  EXPECT_EQ(p->encoder->embedding->cols, 8);
  EXPECT_EQ(p->encoder->blocks[0]->attention->heads, 2);
  EXPECT_EQ(p->duration->affine2->offset, -3);
  EXPECT_EQ(p->duration->norm1->epsilon, 0.0f);
  EXPECT_EQ(p->vocoder->stack1->block_count, 2);
  EXPECT_EQ(p->vocoder->output_gain, 0.5f);
  // Buffer sizes count bytes, not values: 8 gains of 4 bytes give 32.
  EXPECT_EQ(p->vocoder->stack1->blocks[1]->gain->size, 8u * 4);
  EXPECT_EQ(p->vocoder->upsample1->transposed->stride, 4);
  EXPECT_EQ(write_back(context.get(), section.section()), bytes);
}

// Round trip of the bench preset. It also runs the validation on its own over the finished tree,
// and checks where the vectors lie in memory.
TEST(AcousticParams, BenchPresetRoundTrips) {
  Context context;
  const std::vector<uint8_t> bytes =
      sx_model::acoustic_section(sx_model::acoustic_preset(sx_model::ModelSize::bench, 80, 1)).data();
  Section section(context.get(), bytes);
  ASSERT_EQ(section.status(), SX_STATUS_SUCCESS);
  EXPECT_EQ(write_back(context.get(), section.section()), bytes);
  EXPECT_EQ(sx_vesk_acoustic_params_validate(section.params()), SX_STATUS_SUCCESS);
  // The vectors are read into the tree's one block, which the free releases
  // after their records.
  const sx_vesk_acoustic_params_t* p = section.params();
  // An ASSERT, because the address comparisons below mean nothing without a block.
  ASSERT_NE(p->weights, nullptr);
  const auto* block = static_cast<const uint8_t*>(p->weights);
  // One vector each from the encoder, the duration part and the vocoder, so that a part which
  // allocates its vectors separately is noticed.
  for (const sx_dru_host_buffer_t* v : {p->encoder->projection->weights, p->duration->norm1->gamma,
                                        p->vocoder->stack1->blocks[0]->gain}) {
    EXPECT_NE(v->flags & SX_DRU_BUFFER_PLACED, 0u);
    const auto* data = static_cast<const uint8_t*>(v->data);
    // The end is compared with <= because a vector may finish exactly at the end of the block: in
    // a block of 100 bytes, one of 40 bytes at offset 60 is still inside.
    EXPECT_TRUE(data >= block && data + v->size <= block + p->weights_size);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// Vectors that share one block are still fenced from each other: a read one
// byte past a vector's end is reported as it was when each had its own
// allocation.
TEST(AcousticParamsDeathTest, ReadPastAPlacedVectorIsCaught) {
  Context context;
  const std::vector<uint8_t> bytes =
      sx_model::acoustic_section(sx_model::acoustic_preset(sx_model::ModelSize::bench, 80, 1)).data();
  Section section(context.get(), bytes);
  ASSERT_EQ(section.status(), SX_STATUS_SUCCESS);
  const sx_dru_host_buffer_t* v = section.params()->encoder->projection->bias;
  // The vector must really lie in the shared block. One with its own heap allocation would die
  // with a different sanitizer report, and the pattern below would not match.
  ASSERT_NE(v->flags & SX_DRU_BUFFER_PLACED, 0u);
  // Volatile keeps the compiler from dropping a read whose result is unused. Index v->size is the
  // first byte after the vector.
  const volatile uint8_t* data = static_cast<const uint8_t*>(v->data);
  EXPECT_DEATH((void)data[v->size], "use-after-poison");
}
#endif

// Every cut of the file fails cleanly: inside the header as the header
// reader says, inside the tree with IO_ERROR, the part's tag and 4699a6e,
// and with nothing of the tree left (the leak checker sees the rest).
TEST(AcousticParams, EveryTruncationFails) {
  Context context;
  const std::vector<uint8_t> bytes = sx_model::acoustic_section(tiny()).data();
  // Runs from an empty file up to one byte short of the full section; the complete file is left to
  // the round-trip tests.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Drops earlier messages, so that the counts below belong to this cut alone.
    take_error_messages();
    Section section(context.get(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    // ASSERT leaves the test at the first bad cut, where EXPECT would repeat the same failure for
    // a long run of cuts.
    ASSERT_EQ(section.status(), SX_STATUS_IO_ERROR);
    ASSERT_EQ(section.params(), nullptr);
    const auto messages = take_error_messages();
    if (cut < SX_VESK_MODEL_HEADER_FILE_SIZE) {
      ASSERT_EQ(section.header(), nullptr);
      continue;
    }
    ASSERT_NE(section.header(), nullptr);
    ASSERT_GE(messages.size(), 1u);
    ASSERT_EQ(messages.back(), tag("4699a6e"));
    // With 0 to 3 bytes after the header, the tree's own first field can't be read, so the plain
    // read message stands before the root tag. From 4 bytes on just the number of messages is
    // checked here; the next test pins the tag of one part.
    if (cut < SX_VESK_MODEL_HEADER_FILE_SIZE + 4) {
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_EQ(messages[0], sx_test::message(202, "Failed to read from file."));
    } else {
      ASSERT_EQ(messages.size(), 2u);
    }
  }
}

TEST(AcousticParams, CutInsideVocoderStacksNamesTheVocoder) {
  Context context;
  const std::vector<uint8_t> full = sx_model::acoustic_section(tiny()).data();
  // The section ends with the last convolution (24 + 72 + 72 x 8 bytes) and
  // the gain (4): ten bytes before those lie in the second stack's gains.
  const size_t post_bytes = 24 + 72 + 72 * 8 + 4;
  take_error_messages();
  Section section(context.get(),
                  std::vector<uint8_t>(full.begin(), full.end() - static_cast<long>(post_bytes + 10)));
  EXPECT_EQ(section.status(), SX_STATUS_IO_ERROR);
  // Messages run from the inside out: the part that failed first, the root of the tree last.
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{tag("cf30efd"), tag("4699a6e")}));
}

// One change to a valid description and the outcome it must have. With a part_tag, the expected
// messages are that tag followed by the root's.
struct Mutation {
  const char* name;
  std::function<void(sx_model::AcousticDesc&)> apply;
  sx_status_t status;
  const char* part_tag;  // nullptr: accepted
};

TEST(AcousticParams, CheckedValues) {
  // Accepted and refused neighbours mark the limits: gain 1 passes and 1.0000001f, the next float
  // above it, fails; lookahead 0 passes and -1 fails. NaN has its own case because it compares
  // false with every number, so a check that only looks for gains too low or too high would let it
  // through.
  const Mutation cases[] = {
      {"gain exactly 1", [](auto& d) { d.output_gain = 1.0f; }, SX_STATUS_SUCCESS, nullptr},
      {"gain 0", [](auto& d) { d.output_gain = 0.0f; }, SX_STATUS_INVALID_ARGUMENT, "cf30efd"},
      {"gain negative", [](auto& d) { d.output_gain = -0.5f; }, SX_STATUS_INVALID_ARGUMENT, "cf30efd"},
      {"gain above 1", [](auto& d) { d.output_gain = 1.0000001f; }, SX_STATUS_INVALID_ARGUMENT, "cf30efd"},
      {"gain NaN", [](auto& d) { d.output_gain = std::nanf(""); }, SX_STATUS_INVALID_ARGUMENT, "cf30efd"},
      {"lookahead 0", [](auto& d) { d.blocks[0].attention.lookahead = 0; }, SX_STATUS_SUCCESS, nullptr},
      {"lookahead -1", [](auto& d) { d.blocks[0].attention.lookahead = -1; }, SX_STATUS_INVALID_ARGUMENT, "5c2bdcc"},
      {"window 0", [](auto& d) { d.blocks[0].attention.window = 0; }, SX_STATUS_INVALID_ARGUMENT, "5c2bdcc"},
      {"heads 0", [](auto& d) { d.blocks[0].attention.heads = 0; }, SX_STATUS_INVALID_ARGUMENT, "5c2bdcc"},
      {"no encoder blocks", [](auto& d) { d.blocks.clear(); }, SX_STATUS_INVALID_ARGUMENT, "5c2bdcc"},
      {"embedding cols 0", [](auto& d) { d.embedding.cols = 0; }, SX_STATUS_INVALID_ARGUMENT, "5c2bdcc"},
      {"spare_a -1", [](auto& d) { d.dur_conv1.spare_a = -1; }, SX_STATUS_INVALID_ARGUMENT, "d4c4bde"},
      {"padding -1", [](auto& d) { d.dur_projection.padding = -1; }, SX_STATUS_INVALID_ARGUMENT, "d4c4bde"},
      {"kernel 0", [](auto& d) { d.dur_conv2.kernel = 0; }, SX_STATUS_INVALID_ARGUMENT, "d4c4bde"},
      {"norm width 0", [](auto& d) { d.dur_norm1.width = 0; }, SX_STATUS_INVALID_ARGUMENT, "d4c4bde"},
      {"affine width 0", [](auto& d) { d.dur_affine1.width = 0; }, SX_STATUS_INVALID_ARGUMENT, "d4c4bde"},
      {"no couplings", [](auto& d) { d.couplings.clear(); }, SX_STATUS_INVALID_ARGUMENT, "fccee95"},
      {"no coupling layers", [](auto& d) { d.couplings[1].layers.clear(); }, SX_STATUS_INVALID_ARGUMENT, "fccee95"},
      {"dw stride 0", [](auto& d) { d.stack1.blocks[0].depthwise.stride = 0; }, SX_STATUS_SUCCESS, nullptr},
      {"dw spare -1", [](auto& d) { d.stack2.blocks[0].depthwise.spare_b = -1; }, SX_STATUS_INVALID_ARGUMENT, "cf30efd"},
      {"no stack blocks", [](auto& d) { d.stack2.blocks.clear(); }, SX_STATUS_INVALID_ARGUMENT, "cf30efd"},
  };
  Context context;
  for (const Mutation& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh description for each case, so that changes don't add up.
    auto desc = tiny();
    c.apply(desc);
    take_error_messages();
    Section section(context.get(), sx_model::acoustic_section(desc).data());
    EXPECT_EQ(section.status(), c.status);
    if (c.part_tag == nullptr) {
      EXPECT_NE(section.params(), nullptr);
      EXPECT_TRUE(take_error_messages().empty());
    } else {
      EXPECT_EQ(section.params(), nullptr);
      EXPECT_EQ(take_error_messages(), (std::vector<std::string>{tag(c.part_tag), tag("4699a6e")}));
    }
  }
}

// Sizes announced by a record are checked against the bytes left in the
// file (IO_ERROR) and against what a vector can hold (INVALID_ARGUMENT)
// before anything is allocated.
TEST(AcousticParams, AnnouncedSizesBeyondTheFile) {
  Context context;
  {
    sx_model::Bytes matrix;
    // 2^28 x 2^20 floats are 2^50 bytes, more than a vector can hold, so the size itself is
    // refused.
    matrix.i32(1 << 28).i32(1 << 20).f32(1.0f);
    sx_test::MemoryFile file(matrix.data());
    sx_vesk_acoustic_matrix_t* out = nullptr;
    EXPECT_EQ(sx_vesk_acoustic_matrix_read(context.get(), file.get(), &out), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(out, nullptr);
  }
  {
    sx_model::Bytes matrix;
    // 2^10 x 2^10 floats are 4 MiB, which a vector can hold, but four bytes follow. The failure is
    // therefore the file's and not the argument's.
    matrix.i32(1 << 10).i32(1 << 10).f32(1.0f);
    sx_test::MemoryFile file(matrix.data());
    sx_vesk_acoustic_matrix_t* out = nullptr;
    EXPECT_EQ(sx_vesk_acoustic_matrix_read(context.get(), file.get(), &out), SX_STATUS_IO_ERROR);
  }
  {
    sx_model::Bytes conv;
    // The first and third fields alone multiply to 2^32, which would wrap to 0 in 32-bit
    // arithmetic and look like an empty vector.
    conv.i32(1 << 16).i32(4).i32(1 << 16).i32(0).i32(0).i32(0).i32(0);
    sx_test::MemoryFile file(conv.data());
    sx_vesk_acoustic_conv_params_t* out = nullptr;
    EXPECT_EQ(sx_vesk_acoustic_conv_params_read(context.get(), file.get(), &out), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(out, nullptr);
  }
  {
    sx_model::Bytes norm;
    // A width of 1000 with nothing after the two single bytes.
    norm.i32(1000).i8(1).i8(2);
    sx_test::MemoryFile file(norm.data());
    sx_vesk_acoustic_norm_params_t* out = nullptr;
    EXPECT_EQ(sx_vesk_acoustic_norm_params_read(context.get(), file.get(), &out), SX_STATUS_IO_ERROR);
  }
  {
    // A block count far beyond the file.
    sx_model::Bytes stack;
    stack.i32(1).i8(0).i8(0).i32(1).i8(0).i8(0).i32(INT32_MAX);
    sx_test::MemoryFile file(stack.data());
    sx_vesk_vocoder_resstack_params_t* out = nullptr;
    EXPECT_EQ(sx_vesk_vocoder_resstack_params_read(context.get(), file.get(), &out), SX_STATUS_IO_ERROR);
  }
}

TEST(AcousticParams, SampleRateRange) {
  Context context;
  // 384001 is the first rate above the range, and the test ends with 384000, the largest accepted.
  // The rate belongs to the root record, so no part tag stands between its message and the root
  // tag.
  for (int32_t rate : {0, -22050, 384001}) {
    auto desc = tiny();
    desc.sample_rate = rate;
    take_error_messages();
    Section section(context.get(), sx_model::acoustic_section(desc).data());
    EXPECT_EQ(section.status(), SX_STATUS_INVALID_ARGUMENT) << rate;
    EXPECT_EQ(take_error_messages(), (std::vector<std::string>{sx_test::message(101, "Argument `sample_rate` is invalid."),
                                                               tag("4699a6e")}));
  }
  auto desc = tiny();
  desc.sample_rate = 384000;
  Section section(context.get(), sx_model::acoustic_section(desc).data());
  EXPECT_EQ(section.status(), SX_STATUS_SUCCESS);
}

TEST(AcousticParams, BadMagicLeavesBothOutsEmpty) {
  Context context;
  std::vector<uint8_t> bytes = sx_model::acoustic_section(tiny()).data();
  // The length stays whole, so the result must be INVALID_ARGUMENT and not the IO_ERROR of a short
  // file. The single message shows that the tree reader added no tag of its own.
  bytes[0] = 'V';
  take_error_messages();
  Section section(context.get(), bytes);
  EXPECT_EQ(section.status(), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(section.header(), nullptr);
  EXPECT_EQ(section.params(), nullptr);
  EXPECT_EQ(take_error_messages().size(), 1u);
}

}  // namespace
