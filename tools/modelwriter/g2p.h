// Writer of the grapheme-to-phoneme sub-model section ("zelto") and the
// network settings of the sub-model's language record.
//
// The section is encoded here on its own, not through the engine's writer,
// so that a mistake in one cannot hide a mistake in the other:
//
//   "zelto" | "1.0.0" | 4 reserved bytes | i32 layer count | u8 pair presence
//   | [i32 count, i16 first[count], i16 second[count]]
//   | forward layers (input tensor, recurrent tensor) | backward layers
//   | output tensor | 2 language letters and a NUL
//
// Tensor: i32 in | i32 out | i8 bias[out] | i8 weights[out][in].
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modelwriter/bytes.h"
#include "modelwriter/model.h"

namespace sx_model {

struct G2pTensor {
  int32_t in_features = 0;
  int32_t out_features = 0;
  std::vector<int8_t> bias;     // out_features values
  std::vector<int8_t> weights;  // out_features rows of in_features values
};

// One recurrent layer of one direction: input -> 3H and H -> 3H.
struct G2pLayer {
  G2pTensor input;
  G2pTensor recurrent;
};

// The optional int16 pair the section may carry (the engine keeps it, the
// network does not read it).
struct G2pPair {
  std::vector<int16_t> first;
  std::vector<int16_t> second;
};

struct G2pModel {
  std::array<uint8_t, 4> reserved{};
  std::optional<G2pPair> pair;
  std::vector<G2pLayer> forward;
  std::vector<G2pLayer> backward;
  G2pTensor output;  // last H -> symbols + 1
  std::string language;
};

// Network sizes of a model size.
struct G2pPreset {
  int32_t layers;
  int32_t hidden;
  int32_t rows_per_character;  // F: input rows per character
  bool pair;                   // write the optional int16 pair
};
G2pPreset g2p_preset(ModelSize size);

// Sets the network input of the sub-model's language record from the preset:
// the alphabet upper-cased the engine's way (so that words of any case are
// read), the rows per character, and flag_a (upper-case the input) set.
// Leaves the record's other fields alone. Throws std::runtime_error when the
// record has no extra block or an alphabet entry is not UTF-8.
void configure_g2p_langinf(ModelSpec& spec);

// A network shaped by `spec` (the sub-model record's alphabet and symbols,
// the preset of spec.size) with weights drawn from spec.seed. Throws
// std::runtime_error when the sub-model record lacks symbols or extra.
G2pModel make_g2p_model(const ModelSpec& spec);

// A tensor of random int8 values in [-limit, limit].
G2pTensor random_g2p_tensor(int32_t in_features, int32_t out_features, int limit, uint64_t seed);

// The section bytes of `model`.
Bytes g2p_section(const G2pModel& model);

// Section writer of the model assembly: g2p_section(make_g2p_model(spec)).
void write_g2p_model(const ModelSpec& spec, Bytes& out);

}  // namespace sx_model
