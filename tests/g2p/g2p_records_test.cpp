/*
 * Tests the reading and writing of g2p model sections through the C record functions. The usual
 * path is to build a section's bytes in memory, read them with read_section, check the resulting
 * model against the generator's values and compare what write_back produces with the input.
 * Refusal tests patch or cut a good section and expect an error status and no model. A model that
 * was read belongs to the test, which frees it with the context it was read with, after the last
 * write or comparison. The closing test skips files and runs one tensor through the in-memory
 * functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "g2p/g2p_fixture.h"
#include "modelwriter/model.h"

using g2p_test::Context;
using g2p_test::fresh_error_stack;
using g2p_test::read_section;
using g2p_test::small_model;
using sx_test::message;
using sx_test::take_error_messages;

namespace {

using ByteVec = std::vector<uint8_t>;

// Offsets in a section written by sx_model::g2p_section.
constexpr size_t kVersionAt = 5;
// Bytes 5 to 9 hold the five version characters, such as 1.0.0, and four more bytes lie between
// them and this count. The patches below rely on these fixed positions, so a change of layout must
// be carried over here.
constexpr size_t kLayerCountAt = 14;
constexpr size_t kPresenceAt = 18;
constexpr size_t kPairAt = 19;
// With the pair of small_model (count 2): the first tensor starts here.
constexpr size_t kFirstTensorAt = kPairAt + 4 + 2 * 2 * 2;

// Comparing these bytes with the input also covers fields that no test checks one by one.
ByteVec write_back(sx_dru_context_t* context, const sx_zelto_model_t* model) {
  sx_model::Bytes out;
  sx_model::capture_file_writes(
      [&](FILE* file) {
        return sx_record_write(&sx_zelto_model_descriptor, context, file, model) == SX_STATUS_SUCCESS;
      },
      out);
  return out.data();
}

// An ASSERT in a helper leaves only the helper, so the calling test carries on with its next
// tensor. The sizes are asserted before memcmp because it reads as many bytes as the expected data
// has, and would run past a shorter buffer.
void expect_tensor(const sx_vesk_g2p_matrix_params_t* tensor, const sx_model::G2pTensor& want) {
  ASSERT_NE(tensor, nullptr);
  EXPECT_EQ(tensor->in_features, want.in_features);
  EXPECT_EQ(tensor->out_features, want.out_features);
  ASSERT_EQ(tensor->bias->size, want.bias.size());
  ASSERT_EQ(tensor->weights->size, want.weights.size());
  EXPECT_EQ(0, std::memcmp(tensor->bias->data, want.bias.data(), want.bias.size()));
  EXPECT_EQ(0, std::memcmp(tensor->weights->data, want.weights.data(), want.weights.size()));
}

TEST(G2pRecords, RoundTripsByteForByte) {
  Context context;
  const sx_model::G2pModel want = small_model();
  ByteVec bytes = sx_model::g2p_section(want).data();
  const size_t section_size = bytes.size();
  bytes.push_back('Z');  // the next section must stay unread

  g2p_test::ReadResult read = read_section(context.get(), bytes);
  ASSERT_EQ(read.status, SX_STATUS_SUCCESS);
  // The position must stop right before the extra Z, which shows that the reader takes the
  // section's end from its contents and not from the end of the file.
  EXPECT_EQ(read.position, static_cast<long>(section_size));
  const sx_zelto_model_t* model = read.model;
  EXPECT_EQ(model->layer_count, 1);
  EXPECT_STREQ(model->version, "1.0.0");
  EXPECT_STREQ(model->language, "en");
  EXPECT_EQ(ByteVec(model->reserved, model->reserved + 4), (ByteVec{1, 2, 3, 4}));
  ASSERT_NE(model->pair, nullptr);
  ASSERT_EQ(model->pair->count, 2);
  const auto* first = static_cast<const int16_t*>(model->pair->first->data);
  const auto* second = static_cast<const int16_t*>(model->pair->second->data);
  // The two ends of the int16 range expose a wrong byte order or sign: 32767 is stored as ff 7f,
  // which read the other way round gives -129.
  EXPECT_EQ(first[0], -32768);
  EXPECT_EQ(second[0], 32767);
  expect_tensor(model->forward[0]->input, want.forward[0].input);
  expect_tensor(model->forward[0]->recurrent, want.forward[0].recurrent);
  expect_tensor(model->backward[0]->input, want.backward[0].input);
  expect_tensor(model->backward[0]->recurrent, want.backward[0].recurrent);
  expect_tensor(model->output, want.output);

  // The Z was never part of the section, so it goes before the comparison.
  bytes.pop_back();
  EXPECT_EQ(write_back(context.get(), model), bytes);
  sx_zelto_model_free(context.get(), read.model);
}

TEST(G2pRecords, GeneratedPresetsRoundTrip) {
  Context context;
  for (sx_model::ModelSize size : {sx_model::ModelSize::tiny, sx_model::ModelSize::bench}) {
    sx_model::Bytes section;
    sx_model::write_g2p_model(sx_model::make_spec("de", size, 3), section);
    g2p_test::ReadResult read = read_section(context.get(), section.data());
    ASSERT_EQ(read.status, SX_STATUS_SUCCESS);
    EXPECT_EQ(read.model->layer_count, sx_model::g2p_preset(size).layers);
    EXPECT_EQ(write_back(context.get(), read.model), section.data());
    sx_zelto_model_free(context.get(), read.model);
  }
}

TEST(G2pRecords, PresetsAreDeterministic) {
  auto section = [](uint64_t seed) {
    sx_model::Bytes out;
    sx_model::write_g2p_model(sx_model::make_spec("fr", sx_model::ModelSize::tiny, seed), out);
    return out.data();
  };
  // Equal seeds must give equal bytes, and the next line makes sure that the seed has an effect at
  // all.
  EXPECT_EQ(section(4), section(4));
  EXPECT_NE(section(4), section(5));

  // The sub-model record reads words of any case: an upper-case alphabet
  // with upper-casing on, and the preset's rows per character.
  const sx_model::ModelSpec spec = sx_model::make_spec("fr", sx_model::ModelSize::bench, 1);
  const sx_model::LangInfExtra& extra = *spec.sub_langinf.extra;
  EXPECT_TRUE(extra.flag_a);
  EXPECT_EQ(extra.value, sx_model::g2p_preset(sx_model::ModelSize::bench).rows_per_character);
  EXPECT_EQ(extra.list_a.front(), "A");
  EXPECT_NE(std::find(extra.list_a.begin(), extra.list_a.end(), "\xC3\x89"), extra.list_a.end());  // E acute
}

TEST(G2pRecords, PresenceByteTwoReadsThePair) {
  Context context;
  ByteVec bytes = sx_model::g2p_section(small_model()).data();
  // Guards the offset: if the layout moved, the test would stop here instead of patching some
  // other field.
  ASSERT_EQ(bytes[kPresenceAt], 1);
  bytes[kPresenceAt] = 2;
  g2p_test::ReadResult read = read_section(context.get(), bytes);
  ASSERT_EQ(read.status, SX_STATUS_SUCCESS);
  ASSERT_NE(read.model->pair, nullptr);
  ByteVec written = write_back(context.get(), read.model);
  // A presence byte of 2 is accepted on reading but comes back as 1, so such a section does not
  // round-trip byte for byte.
  EXPECT_EQ(written[kPresenceAt], 1);
  sx_zelto_model_free(context.get(), read.model);
}

TEST(G2pRecords, LanguageEndsInsideItsBytes) {
  Context context;
  ByteVec bytes = sx_model::g2p_section(small_model()).data();
  // The language's terminating zero comes before the last byte of the section, so a stray
  // character there must not show up in the string.
  bytes.back() = 'x';
  g2p_test::ReadResult read = read_section(context.get(), bytes);
  ASSERT_EQ(read.status, SX_STATUS_SUCCESS);
  EXPECT_STREQ(read.model->language, "en");
  sx_zelto_model_free(context.get(), read.model);
}

TEST(G2pRecords, RefusesBadSections) {
  Context context;
  const ByteVec good = sx_model::g2p_section(small_model()).data();
  // Works on a copy, so the cases stay independent. The length never changes, as at() throws
  // instead of writing past the end.
  auto patched = [&](size_t at, const ByteVec& with) {
    ByteVec b = good;
    for (size_t i = 0; i < with.size(); ++i) b.at(at + i) = with[i];
    return b;
  };
  // Numbers are patched in little-endian order: {0, 0, 0, 0x40} is 1073741824 layers and {0x20,
  // 0x4e, 0, 0} is 20000. Impossible values give INVALID_ARGUMENT, while plausible ones that need
  // more data than the file has give IO_ERROR. An empty message list means that the refusal must
  // leave no message.
  const struct {
    const char* what;
    ByteVec bytes;
    sx_status_t status;
    std::vector<std::string> messages;
  } cases[] = {
      {"name", patched(0, {'z', 'e', 'l', 't', 'O'}), SX_STATUS_INVALID_ARGUMENT,
       {message(105, "Model (.sx) file has incorrect format or belongs to a different platform.")}},
      {"version", patched(kVersionAt, {'1', '.', '0', '.', '1'}), SX_STATUS_INVALID_ARGUMENT,
       {message(106, "Model (.sx) file belongs to a different version of the library. File is `1.0.1` while "
                     "library is `1.0.0`.")}},
      {"no layers", patched(kLayerCountAt, {0, 0, 0, 0}), SX_STATUS_INVALID_ARGUMENT, {}},
      {"negative layers", patched(kLayerCountAt, {0xff, 0xff, 0xff, 0xff}), SX_STATUS_INVALID_ARGUMENT, {}},
      {"more layers than the file holds", patched(kLayerCountAt, {0, 0, 0, 0x40}), SX_STATUS_IO_ERROR, {}},
      {"pair count 0", patched(kPairAt, {0, 0, 0, 0}), SX_STATUS_INVALID_ARGUMENT, {}},
      {"tensor in 0", patched(kFirstTensorAt, {0, 0, 0, 0}), SX_STATUS_INVALID_ARGUMENT, {}},
      {"tensor out negative", patched(kFirstTensorAt + 4, {0, 0, 0, 0x80}), SX_STATUS_INVALID_ARGUMENT, {}},
      // 65536 x 65536 bytes cannot be a runtime buffer at all.
      {"tensor beyond 32 bits", patched(kFirstTensorAt, {0, 0, 1, 0, 0, 0, 1, 0}), SX_STATUS_INVALID_ARGUMENT, {}},
      // 20000 x 20000 bytes would fit, but not in this file: refused unallocated.
      {"tensor beyond the file", patched(kFirstTensorAt, {0x20, 0x4e, 0, 0, 0x20, 0x4e, 0, 0}), SX_STATUS_IO_ERROR, {}},
  };
  for (const auto& c : cases) {
    // Starts each case afresh, so that a message left by one case is not counted against the next.
    fresh_error_stack();
    g2p_test::ReadResult read = read_section(context.get(), c.bytes);
    EXPECT_EQ(read.status, c.status) << c.what;
    EXPECT_EQ(read.model, nullptr) << c.what;
    EXPECT_EQ(take_error_messages(), c.messages) << c.what;
  }
}

TEST(G2pRecords, EveryCutIsAnIoError) {
  Context context;
  const ByteVec good = sx_model::g2p_section(small_model()).data();
  // Runs from the empty file to one byte short of the full section. Even a cut inside the name or
  // version must count as an IO error, without the messages for a wrong format or version.
  for (size_t length = 0; length < good.size(); ++length) {
    fresh_error_stack();
    const ByteVec cut(good.begin(), good.begin() + static_cast<long>(length));
    g2p_test::ReadResult read = read_section(context.get(), cut);
    EXPECT_EQ(read.status, SX_STATUS_IO_ERROR) << length;
    EXPECT_EQ(read.model, nullptr) << length;
    EXPECT_TRUE(take_error_messages().empty()) << length;
  }
}

TEST(G2pRecords, TensorInMemory) {
  Context context;
  const sx_model::G2pTensor want = sx_model::random_g2p_tensor(3, 2, 127, 5);
  sx_model::Bytes body;
  body.i32(3).i32(2);
  for (int8_t v : want.bias) body.i8(v);
  for (int8_t v : want.weights) body.i8(v);

  void* out = nullptr;
  size_t consumed = 0;
  ASSERT_EQ(sx_zelto_tensor_deserialize(context.get(), nullptr, body.data().data(), body.size(), &out, &consumed),
            SX_STATUS_SUCCESS);
  auto* tensor = static_cast<sx_vesk_g2p_matrix_params_t*>(out);
  EXPECT_EQ(consumed, body.size());
  expect_tensor(tensor, want);
  // Two 4-byte sizes, one bias byte for each of the 2 outputs and 3 x 2 weight bytes make 16.
  ASSERT_EQ(sx_zelto_tensor_size(context.get(), tensor), 8u + 2 + 6);
  ByteVec again(body.size());
  EXPECT_EQ(sx_zelto_tensor_serialize(context.get(), again.data(), again.size(), tensor), SX_STATUS_SUCCESS);
  EXPECT_EQ(again, body.data());
  sx_zelto_tensor_free(context.get(), tensor);

  // A body one byte short of its sizes is refused.
  EXPECT_EQ(sx_zelto_tensor_deserialize(context.get(), nullptr, body.data().data(), body.size() - 1, &out, &consumed),
            SX_STATUS_INVALID_ARGUMENT);
  // Before the failing call, out still held the address of the freed tensor, so null here proves
  // that the call itself clears it.
  EXPECT_EQ(out, nullptr);
}

}  // namespace
