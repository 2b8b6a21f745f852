/*
 * Turns a model spec into a small randomly weighted recurrent network and encodes it as one binary
 * section. write_g2p_model runs the two halves in turn: make_g2p_model derives the shapes from the
 * sub-model's language record and the size preset, and g2p_section checks the result and
 * serialises it. configure_g2p_langinf edits that same record beforehand. It rewrites the alphabet
 * entries without changing their number, so the shapes come out the same whether or not it has
 * run.
 */
#include "modelwriter/g2p.h"

#include <stdexcept>

#include "modelwriter/random.h"
#include "text/utf8.h"

namespace sx_model {

namespace {

// Seeds of the tensors are derived from the model seed and the tensor's
// place, so that changing one shape leaves the other tensors' values alone.
uint64_t tensor_seed(uint64_t seed, uint64_t place) {
  // The multiplier is odd, so different places give different products modulo 2^64 and therefore
  // different generator seeds for one model seed.
  return SplitMix64(seed ^ (place * 0x5851f42d4c957f2dull)).next();
}

// No element counts are written, so the vector lengths must match the two sizes in front of them.
// With in 8 and out 24 the tensor takes 8 + 24 + 192 = 224 bytes.
void put_tensor(const G2pTensor& tensor, Bytes& out) {
  out.i32(tensor.in_features).i32(tensor.out_features);
  for (int8_t v : tensor.bias) out.i8(v);
  for (int8_t v : tensor.weights) out.i8(v);
}

}  // namespace

G2pPreset g2p_preset(ModelSize size) {
  switch (size) {
    case ModelSize::tiny:
      return {1, 8, 2, true};
    case ModelSize::bench:
      return {2, 128, 3, false};
  }
  throw std::runtime_error("unknown model size");
}

void configure_g2p_langinf(ModelSpec& spec) {
  if (!spec.sub_langinf.extra) throw std::runtime_error("the sub-model language record has no extra block");
  LangInfExtra& extra = *spec.sub_langinf.extra;
  for (std::string& character : extra.list_a) {
    std::string upper(character.size() + 1, '\0');
    if (sx_text_upper_copy(character.c_str(), &upper[0]) != SX_STATUS_SUCCESS) {
      throw std::runtime_error("alphabet entry '" + character + "' is not UTF-8");
    }
    upper.resize(character.size());
    character = upper;
  }
  // The row count is stored only in the record; make_g2p_model does not multiply the input width
  // by it.
  extra.value = g2p_preset(spec.size).rows_per_character;
  extra.flag_a = true;
}

G2pTensor random_g2p_tensor(int32_t in_features, int32_t out_features, int limit, uint64_t seed) {
  SplitMix64 random(seed);
  G2pTensor tensor;
  tensor.in_features = in_features;
  tensor.out_features = out_features;
  tensor.bias.resize(static_cast<size_t>(out_features));
  // Both factors are widened before multiplying, so the product is not computed in 32 bits.
  tensor.weights.resize(static_cast<size_t>(out_features) * static_cast<size_t>(in_features));
  // Bias and weights share one generator, so swapping these loops would change the values of both.
  for (int8_t& v : tensor.bias) v = static_cast<int8_t>(random.between(-limit, limit));
  for (int8_t& v : tensor.weights) v = static_cast<int8_t>(random.between(-limit, limit));
  return tensor;
}

G2pModel make_g2p_model(const ModelSpec& spec) {
  const LangInf& record = spec.sub_langinf;
  if (!record.symbols || !record.extra) {
    throw std::runtime_error("the sub-model language record needs symbols and an extra block");
  }
  const G2pPreset preset = g2p_preset(spec.size);
  const int32_t width = static_cast<int32_t>(record.extra->list_a.size()) + 1;
  const int32_t classes = static_cast<int32_t>(record.symbols->size()) + 1;
  const int32_t hidden = preset.hidden;

  G2pModel model;
  model.language = record.code;
  // Counts tensors in creation order. With the tiny preset the forward layer takes places 1 and 2,
  // the backward layer 3 and 4, the output 5 and the pair 6; adding a layer moves the places after
  // it.
  uint64_t place = 0;
  for (std::vector<G2pLayer>* direction : {&model.forward, &model.backward}) {
    // Each direction starts again from the alphabet width, and its later layers read the hidden
    // size. For bench the input tensors are width -> 384, then 128 -> 384.
    int32_t in = width;
    for (int32_t l = 0; l < preset.layers; ++l) {
      G2pLayer layer;
      layer.input = random_g2p_tensor(in, 3 * hidden, 48, tensor_seed(spec.seed, ++place));
      layer.recurrent = random_g2p_tensor(hidden, 3 * hidden, 32, tensor_seed(spec.seed, ++place));
      direction->push_back(std::move(layer));
      in = hidden;
    }
  }
  model.output = random_g2p_tensor(hidden, classes, 64, tensor_seed(spec.seed, ++place));
  if (preset.pair) {
    SplitMix64 random(tensor_seed(spec.seed, ++place));
    G2pPair pair;
    // The two vectors are drawn alternately from one generator and end up equally long, which
    // g2p_section relies on.
    for (int32_t i = 0; i < width; ++i) {
      pair.first.push_back(static_cast<int16_t>(random.between(-32768, 32767)));
      pair.second.push_back(static_cast<int16_t>(random.between(-32768, 32767)));
    }
    model.pair = pair;
  }
  return model;
}

Bytes g2p_section(const G2pModel& model) {
  if (model.language.size() != 2) throw std::runtime_error("the sub-model language must be two letters");
  // The section stores a single layer count for both directions, so unequal stacks could not be
  // told apart by a reader.
  if (model.forward.empty() || model.forward.size() != model.backward.size()) {
    throw std::runtime_error("the sub-model needs as many backward layers as forward layers, at least one");
  }
  Bytes out;
  out.text("zelto").text("1.0.0").raw(model.reserved.data(), model.reserved.size());
  out.i32(static_cast<int32_t>(model.forward.size()));
  out.u8(model.pair ? 1 : 0);
  if (model.pair) {
    // Only the length of `first` is written; `second` must have the same length.
    out.i32(static_cast<int32_t>(model.pair->first.size()));
    for (int16_t v : model.pair->first) out.i16(v);
    for (int16_t v : model.pair->second) out.i16(v);
  }
  for (const std::vector<G2pLayer>* direction : {&model.forward, &model.backward}) {
    for (const G2pLayer& layer : *direction) {
      put_tensor(layer.input, out);
      put_tensor(layer.recurrent, out);
    }
  }
  put_tensor(model.output, out);
  out.cstr(model.language);
  return out;
}

void write_g2p_model(const ModelSpec& spec, Bytes& out) { out.append(g2p_section(make_g2p_model(spec))); }

}  // namespace sx_model
