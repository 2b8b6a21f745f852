/*
 * Checks the path a word takes from spelling to symbol ids: encoding to one-hot rows, the
 * recurrent network, its log-probabilities and the predicted ids. Small random models are
 * serialised to bytes and loaded through a holder, so loading runs in most tests too. Network
 * output is compared bit for bit with a plain reimplementation, and across thread counts and the
 * reference kernels. Other tests pin what must hold between calls: state starts at zero for each
 * word, failures reset the outputs and leave exact error messages, and a holder keeps its context
 * alive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dru/cpu/cpu_device.h"
#include "dru/fixed_point.h"
#include "dru/op_record.h"
#include "g2p/g2p_fixture.h"
#include "modelwriter/langinf.h"
#include "modelwriter/model.h"
#include "phonemizer/g2p_search.h"

using g2p_test::Context;
using g2p_test::fresh_error_stack;
using g2p_test::small_model;
using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

// The language record of small_model: letters "A" and "B", two symbols.
sx_model::LangInf small_langinf(int32_t rows_per_character = 2) {
  sx_model::LangInf record;
  record.code = "en";
  record.name = "test";
  // Sizes must agree with the model: two letters plus one column give the input width 3, and two
  // symbols plus one class give the 3 outputs. Changing either list alone makes the load fail.
  record.symbols = std::vector<std::string>{"p", "q"};
  sx_model::LangInfExtra extra;
  extra.list_a = {"A", "B"};
  extra.value = rows_per_character;
  extra.flag_a = true;
  record.extra = extra;
  return record;
}

// A holder loaded from the bytes of sections 4 and 5.
class Holder {
 public:
  Holder(sx_dru_context_t* context, const sx_model::G2pModel& model, const sx_model::LangInf& record,
         const sx_vesk_langinf_t* model_langinf = nullptr) {
    // The load reads both sections from one file in sequence, so the network's bytes must come
    // before the language record's.
    sx_model::Bytes bytes = sx_model::g2p_section(model);
    bytes.append(sx_model::langinf_record(record));
    sx_test::MemoryFile file(bytes.data());
    // Drops messages left by earlier calls, so a test that takes the messages after a failed load
    // sees only those of this load.
    fresh_error_stack();
    status_ = sx_vesk_g2p_load(context, file.get(), model_langinf, &g2p_);
  }
  ~Holder() { sx_vesk_g2p_free(g2p_); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  // Null after a refused load, so check status() before using the holder.
  sx_vesk_g2p_t* get() const { return g2p_; }
  sx_status_t status() const { return status_; }

  // Ids of a word; empty with the status in *status on failure.
  std::vector<int32_t> predict(const char* word, sx_status_t* status = nullptr) const {
    // An empty result does not by itself mean failure: a lone Japanese long-vowel mark succeeds
    // with no ids. Callers that care must pass `status`.
    int32_t count = -1;
    int32_t* ids = nullptr;
    const sx_status_t s = sx_vesk_g2p_predict(g2p_, word, &count, &ids);
    if (status != nullptr) *status = s;
    std::vector<int32_t> out;
    if (s == SX_STATUS_SUCCESS) out.assign(ids, ids + count);
    free(ids);
    return out;
  }

  // The log-probability table of a word (encode + network).
  std::vector<int16_t> log_probabilities(const char* word) const {
    // Needs a loaded holder, since it reads the holder's record and network directly. The checks
    // are EXPECT because gtest's ASSERT cannot return from a function with a result; a failed run
    // therefore goes on and yields an empty table.
    int16_t* rows = nullptr;
    int32_t row_count = 0;
    EXPECT_EQ(sx_vesk_g2p_encode(g2p_->langinf, word, &rows, &row_count), SX_STATUS_SUCCESS) << word;
    int16_t* lp = nullptr;
    EXPECT_EQ(sx_vesk_g2p_network_run(g2p_, rows, row_count, &lp), SX_STATUS_SUCCESS) << word;
    free(rows);
    std::vector<int16_t> out;
    // The table is row by row: class k of row r is at r * out_features + k.
    if (lp != nullptr) out.assign(lp, lp + static_cast<size_t>(row_count) * g2p_->network->output->out_features);
    free(lp);
    return out;
  }

 private:
  sx_vesk_g2p_t* g2p_ = nullptr;
  sx_status_t status_ = SX_STATUS_RUNTIME_ERROR;
};

// ---------------------------------------------------------------------------
// A plain, independent account of the network's arithmetic.

std::vector<int16_t> linear(const sx_model::G2pTensor& t, const std::vector<int16_t>& x, size_t at,
                            std::vector<int16_t> out, bool add) {
  // Weights hold 7 fraction bits and inputs 10, so products have 17; the bias times 1024 is
  // brought to the same scale. Sums are 32-bit and narrowed only at the end.
  for (int32_t o = 0; o < t.out_features; ++o) {
    int32_t acc = t.bias[o] * 1024;
    for (int32_t i = 0; i < t.in_features; ++i) acc += t.weights[o * t.in_features + i] * x[at + i];
    const int16_t v = sx_dru_q17_to_q10(acc);
    // When adding, the rounded sum joins the earlier output before the one saturation, so the
    // recurrent part is not clipped on its own. Rounding is to nearest: an acc of 191 gives 1, 192
    // gives 2.
    out[o] = add ? sx_dru_sat16(out[o] + ((acc + 64) >> 7)) : v;
  }
  return out;
}

// Runs the layers in order over all rows, then a softmax and logarithm per row. It shares only the
// scalar helpers (sigmoid, tanh, exp, log10, rounding, saturation) with the engine, so an error
// inside one of those would not show up as a difference here.
std::vector<int16_t> reference_lp(const sx_model::G2pModel& model, std::vector<int16_t> x, int32_t rows) {
  int32_t width = model.forward[0].input.in_features;
  for (size_t l = 0; l < model.forward.size(); ++l) {
    const int32_t hidden = model.forward[l].recurrent.in_features;
    std::vector<int16_t> y(static_cast<size_t>(rows * hidden), 0);
    for (int direction = 0; direction < 2; ++direction) {
      const sx_model::G2pLayer& layer = direction == 0 ? model.forward[l] : model.backward[l];
      // Both states start at zero for each layer and each direction; nothing carries over from the
      // forward pass to the backward one.
      std::vector<int16_t> h(hidden, 0), c(hidden, 0);
      for (int32_t i = 0; i < rows; ++i) {
        // The backward pass visits the rows from last to first but stores its result at the row it
        // read. With 4 rows, its step 0 reads and writes row 3.
        const int32_t t = direction == 0 ? i : rows - 1 - i;
        std::vector<int16_t> gates = linear(layer.input, x, static_cast<size_t>(t * width),
                                            std::vector<int16_t>(3 * hidden), false);
        // The previous step's h is added to the input's share before any activation, so each gate
        // sees the sum of both products and both biases.
        gates = linear(layer.recurrent, h, 0, gates, true);
        // The 3 * hidden values lie in three blocks: z, then g, then o. With hidden 2, z is at 0
        // and 1, g at 2 and 3, o at 4 and 5.
        for (int32_t j = 0; j < hidden; ++j) {
          const int32_t z = sx_dru_sigmoid_q15(gates[j]);
          const int32_t g = sx_dru_tanh_q15(gates[hidden + j]);
          const int32_t o = sx_dru_sigmoid_q15(gates[2 * hidden + j]);
          // One gate does both jobs: z lets the new value in and 32767 - z keeps the old one. With
          // c = 1024 (1.0) and z = g = 16384 (0.5), the old part rounds to 512 and the new part to
          // 256, so c becomes 768 (0.75). Each part is rounded separately before the sum, and the
          // bits depend on that.
          c[j] = sx_dru_sat16(((c[j] * (32767 - z) + 16384) >> 15) + ((z * g + 524288) >> 20));
          h[j] = static_cast<int16_t>((sx_dru_tanh_q15(c[j]) * o + 524288) >> 20);
          int16_t& cell = y[static_cast<size_t>(t * hidden + j)];
          // The directions are summed with saturation, not placed side by side, so a layer's
          // output is `hidden` wide and not twice that. The forward pass must run first because it
          // assigns and the backward pass adds.
          cell = direction == 0 ? h[j] : sx_dru_sat16(cell + h[j]);
        }
      }
    }
    x = y;
    // The next layer reads what this one gave: with hidden sizes 3 and 2, the second layer reads
    // rows of width 3.
    width = hidden;
  }
  const int32_t classes = model.output.out_features;
  std::vector<int16_t> lp;
  for (int32_t t = 0; t < rows; ++t) {
    const std::vector<int16_t> logits =
        linear(model.output, x, static_cast<size_t>(t * width), std::vector<int16_t>(classes), false);
    // Scores are taken relative to the row's largest, so each e is zero or negative and the
    // exponential gets the size of the gap.
    int16_t mx = -32768;
    for (int16_t v : logits) mx = v > mx ? v : mx;
    std::vector<int64_t> p;
    int64_t sum = 0;
    for (int16_t v : logits) {
      const int32_t e = v - mx;
      // Gaps are capped at 16383 before the exponential, so a gap of 20000 counts as 16383. A gap
      // above 32767, such as 32767 against -1, takes the fixed value 242 instead.
      p.push_back(e < -32767 ? 242 : sx_dru_exp_q31(-e > 16383 ? 16383 : -e));
      sum += p.back();
    }
    // k turns the division by the sum into a multiplication: v * k / 2^31 is v's share of the row
    // on a scale where 2^31 is 1. A sum of 2^31 or less would give a k of at least 2^31, which the
    // next line caps to fit 32 bits.
    int64_t k = (int64_t{1} << 62) / sum;
    k = k > INT32_MAX ? INT32_MAX : k;
    for (int64_t v : p) lp.push_back(sx_vesk_g2p_log10_q10(sx_dru_sat32((v * k + (int64_t{1} << 30)) >> 31)));
  }
  return lp;
}

// ---------------------------------------------------------------------------

TEST(G2pNetwork, EncodesOneHotRows) {
  char letter_a[] = "A", letter_b[] = "B", jamo_g[] = "\xE3\x84\xB1", jamo_a[] = "\xE3\x85\x8F";
  char* latin[] = {letter_a, letter_b};
  char* hangul[] = {jamo_g, jamo_a};
  const struct {
    const char* word;
    char** alphabet;
    int32_t value;
    uint8_t flag_a;
    sx_status_t status;
    int32_t rows;
    std::vector<std::pair<int, int>> ones;  // (row, column)
  } cases[] = {
      {"ab", latin, 2, 1, SX_STATUS_SUCCESS, 4, {{0, 1}, {2, 2}}},
      {"BA", latin, 1, 1, SX_STATUS_SUCCESS, 2, {{0, 2}, {1, 1}}},
      {"ab", latin, 1, 0, SX_STATUS_INVALID_ARGUMENT, 0, {}},  // no upper-casing: "a" is not "A"
      {"abc", latin, 1, 1, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"a\xff", latin, 1, 1, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"", latin, 1, 1, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"ab", latin, 0, 1, SX_STATUS_INVALID_ARGUMENT, 0, {}},
      {"\xEA\xB0\x80", hangul, 1, 0, SX_STATUS_SUCCESS, 2, {{0, 1}, {1, 2}}},  // the syllable ga: two jamo
  };
  // A letter's column is its place in the alphabet plus one, so "A" sets column 1. Only the first
  // of a character's rows is set: "ab" with 2 rows per character gives 4 rows with ones in rows 0
  // and 2, while rows 1 and 3 stay zero.
  for (const auto& c : cases) {
    sx_vesk_langinf_extra_t extra;
    std::memset(&extra, 0, sizeof extra);
    extra.list_a.count = 2;
    extra.list_a.strings = c.alphabet;
    extra.value = c.value;
    extra.flag_a = c.flag_a;
    sx_vesk_langinf_t record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.code, "en", 3);
    record.extra = &extra;

    int16_t* rows = nullptr;
    // Starts at -1 so that the refused words prove the count is written as 0 on failure.
    int32_t count = -1;
    ASSERT_EQ(sx_vesk_g2p_encode(&record, c.word, &rows, &count), c.status) << c.word;
    ASSERT_EQ(count, c.rows) << c.word;
    std::vector<int16_t> want(static_cast<size_t>(c.rows * 3), 0);
    // 1024 is 1.0 with 10 fraction bits, the scale the network reads its input in.
    for (const auto& one : c.ones) want[static_cast<size_t>(one.first * 3 + one.second)] = 1024;
    EXPECT_EQ(std::vector<int16_t>(rows, rows + c.rows * 3), want) << c.word;
    free(rows);
  }
}

TEST(G2pNetwork, MatchesAnIndependentAccount) {
  Context context;
  // The second shape stacks two layers of different sizes, which catches a mix-up of a layer's
  // input width with its own hidden size.
  for (const std::vector<int32_t>& hidden : {std::vector<int32_t>{2}, std::vector<int32_t>{3, 2}}) {
    const sx_model::G2pModel model = small_model(11, hidden);
    Holder holder(context.get(), model, small_langinf(2));
    ASSERT_EQ(holder.status(), SX_STATUS_SUCCESS);
    for (const char* word : {"A", "ab", "abba", "bbbab"}) {
      int16_t* rows = nullptr;
      int32_t count = 0;
      // Both sides get the rows of the engine's own encoder, so a difference can only come from
      // the network; the encoder has its own test above.
      ASSERT_EQ(sx_vesk_g2p_encode(holder.get()->langinf, word, &rows, &count), SX_STATUS_SUCCESS);
      const std::vector<int16_t> input(rows, rows + count * 3);
      free(rows);
      EXPECT_EQ(holder.log_probabilities(word), reference_lp(model, input, count)) << word;
    }
  }
}

TEST(G2pNetwork, SameResultOnEveryDispatch) {
  const sx_model::ModelSpec spec = sx_model::make_spec("en", sx_model::ModelSize::tiny, 5);
  const sx_model::G2pModel model = sx_model::make_g2p_model(spec);
  const char* words[] = {"HELLO", "world", "Zebra's", "q"};

  Context one("cpu:1"), four("cpu:4"), reference("cpu:1");
  // Set before the holder is loaded, so loading and predicting both run with the flag.
  reference.get()->flags |= SX_DRU_CONTEXT_FORCE_REFERENCE;
  Holder base(one.get(), model, spec.sub_langinf);
  Holder threaded(four.get(), model, spec.sub_langinf);
  Holder portable(reference.get(), model, spec.sub_langinf);
  ASSERT_EQ(base.status(), SX_STATUS_SUCCESS);
  ASSERT_EQ(threaded.status(), SX_STATUS_SUCCESS);
  ASSERT_EQ(portable.status(), SX_STATUS_SUCCESS);
  for (const char* word : words) {
    const std::vector<int32_t> ids = base.predict(word);
    ASSERT_FALSE(ids.empty()) << word;
    for (int32_t id : ids) {
      EXPECT_GE(id, 1);
      EXPECT_LE(id, static_cast<int32_t>(spec.symbols().size()));
    }
    EXPECT_EQ(threaded.predict(word), ids) << word;
    EXPECT_EQ(portable.predict(word), ids) << word;
    // Ids could agree while the scores differ slightly, so the whole table is compared as well.
    const std::vector<int16_t> lp = base.log_probabilities(word);
    EXPECT_EQ(threaded.log_probabilities(word), lp) << word;
    EXPECT_EQ(portable.log_probabilities(word), lp) << word;
  }
}

// Fills every recurrent state buffer with a value, as a word that failed
// midway could leave them.
void dirty_state(sx_vesk_g2p_t* g2p, int16_t value) {
  const sx_vesk_g2p_network_t* network = g2p->network;
  for (int32_t l = 0; l < network->model->layer_count; ++l) {
    for (const sx_vesk_g2p_lstm_layer_t* layer : {network->forward_layers[l], network->backward_layers[l]}) {
      // The recurrent tensor reads h, so its input width is the state's length. The write below
      // takes bytes, two per value.
      const int32_t hidden = layer->recurrent->in_features;
      const std::vector<int16_t> fill(static_cast<size_t>(hidden), value);
      for (sx_dru_buffer_t state : {layer->h, layer->c}) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_EQ(sx_dru_buffer_write(g2p->context, state, fill.data(), 0, 2 * hidden), SX_STATUS_SUCCESS);
      }
    }
  }
}

TEST(G2pNetwork, EveryWordStartsFromZero) {
  Context context;
  const sx_model::ModelSpec spec = sx_model::make_spec("en", sx_model::ModelSize::tiny, 9);
  Holder holder(context.get(), sx_model::make_g2p_model(spec), spec.sub_langinf);
  ASSERT_EQ(holder.status(), SX_STATUS_SUCCESS);
  const std::vector<int32_t> a = holder.predict("table");
  const std::vector<int16_t> lp = holder.log_probabilities("table");
  // The ids are dropped: this call is here to run another word through the same state buffers
  // before "table" is repeated.
  holder.predict("chair");
  EXPECT_EQ(holder.predict("table"), a);

  sx_status_t status = SX_STATUS_SUCCESS;
  holder.predict("ta#ble", &status);
  EXPECT_EQ(status, SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(holder.predict("table"), a);

  // Large states of either sign would shift the gates from the first row on, so equal results show
  // that the states are cleared before a word and not merely after one.
  dirty_state(holder.get(), 3000);
  EXPECT_EQ(holder.log_probabilities("table"), lp);
  dirty_state(holder.get(), -3000);
  EXPECT_EQ(holder.predict("table"), a);
}

TEST(G2pNetwork, PredictionFailures) {
  Context context;
  Holder holder(context.get(), small_model(), small_langinf());
  ASSERT_EQ(holder.status(), SX_STATUS_SUCCESS);
  const struct {
    const char* what;
    sx_vesk_g2p_t* g2p;
    const char* word;
  } cases[] = {
      {"no holder", nullptr, "ab"},
      {"no word", holder.get(), nullptr},
      {"empty word", holder.get(), ""},
      {"a character outside the alphabet", holder.get(), "abc"},
      {"a byte that begins no character", holder.get(), "a\x80"},
  };
  for (const auto& c : cases) {
    fresh_error_stack();
    int32_t count = -1;
    // Any non-null pointer will do: it shows that a failure sets `ids` to null. It is not read or
    // freed.
    int32_t* ids = reinterpret_cast<int32_t*>(&count);
    EXPECT_EQ(sx_vesk_g2p_predict(c.g2p, c.word, &count, &ids), SX_STATUS_INVALID_ARGUMENT) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    EXPECT_EQ(ids, nullptr) << c.what;
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{tag("5cb324b")}) << c.what;
  }
}

TEST(G2pNetwork, JapaneseReadsKana) {
  Context context;
  sx_model::LangInf record = small_langinf();
  record.code = "ja";
  // Ids count from 1 in this order: o is 1, kj is 2, a is 3. The model below therefore needs 4
  // classes.
  record.symbols = std::vector<std::string>{"o", "kj", "a"};
  sx_model::G2pModel model = small_model(3, {2}, 3, 4);
  model.language = "ja";
  Holder holder(context.get(), model, record);
  ASSERT_EQ(holder.status(), SX_STATUS_SUCCESS);

  // The weights are random, yet the ids are exact: they follow from the kana and the symbol list.
  // The first two kana give kj and o, and the last adds no id of its own.
  EXPECT_EQ(holder.predict("\xE3\x81\x8D\xE3\x82\x87\xE3\x81\x86"), (std::vector<int32_t>{2, 1}));  // kyou
  sx_status_t status = SX_STATUS_RUNTIME_ERROR;
  EXPECT_EQ(holder.predict("\xE3\x83\xBC", &status), std::vector<int32_t>{});  // the long-vowel mark alone
  EXPECT_EQ(status, SX_STATUS_SUCCESS);

  fresh_error_stack();
  holder.predict("ka", &status);
  EXPECT_EQ(status, SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(101, "Argument `kana_sequence` is invalid."), tag("8040bd1"),
                                      tag("a0f63a2"), tag("5cb324b")}));

  // A kana whose phonemes are not symbols of the record: "ta" gives t, a.
  fresh_error_stack();
  // The record has a but not t, and one missing phoneme refuses the whole word instead of dropping
  // out of the result.
  holder.predict("\xE3\x81\x9F", &status);
  EXPECT_EQ(status, SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{tag("5ccf502")});
}

TEST(G2pNetwork, LoadRefusesMismatchedShapes) {
  Context context;
  const std::string step = message(300, "Sorvantix Error.");
  auto invalid = [&](const char* part) { return message(101, std::string("Argument `") + part + "` is invalid."); };

  sx_model::LangInf model_record = small_langinf();
  sx_vesk_langinf_t* model_langinf = nullptr;
  {
    sx_test::MemoryFile file(sx_model::langinf_record(model_record).data());
    ASSERT_EQ(sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file.get(), &model_langinf), SX_STATUS_SUCCESS);
  }

  struct Case {
    const char* what;
    sx_model::G2pModel model;
    sx_model::LangInf record;
    std::vector<std::string> messages;
  };
  // Each case starts from shapes that load and breaks one agreement, so the expected message
  // points at that one check.
  std::vector<Case> cases;
  auto add = [&](const char* what, sx_model::G2pModel model, sx_model::LangInf record, std::vector<std::string> m) {
    cases.push_back({what, std::move(model), std::move(record), std::move(m)});
  };
  const sx_model::G2pModel good = small_model();
  {
    sx_model::G2pModel m = good;
    m.output = sx_model::random_g2p_tensor(2, 4, 1, 1);
    add("output classes differ from the symbols + 1", m, small_langinf(), {invalid("g2p output"), step});
  }
  {
    sx_model::G2pModel m = good;
    m.output = sx_model::random_g2p_tensor(3, 3, 1, 1);
    add("output reads another width than the last H", m, small_langinf(), {invalid("g2p output"), step});
  }
  {
    sx_model::G2pModel m = good;
    m.forward[0].input = sx_model::random_g2p_tensor(3, 5, 1, 1);
    add("input tensor out is not 3H", m, small_langinf(), {invalid("g2p layer"), step});
  }
  {
    sx_model::G2pModel m = good;
    // The last hidden size is 2, so both tensors of the layer must give 6 values; 5 cannot be
    // split into three gates.
    m.forward[0].recurrent = sx_model::random_g2p_tensor(2, 5, 1, 1);
    add("recurrent tensor out is not 3H", m, small_langinf(), {invalid("g2p layer"), step});
  }
  {
    sx_model::G2pModel m = small_model(7, {2}, 4);
    add("first layer reads another width than the alphabet + 1", m, small_langinf(), {invalid("g2p layer"), step});
  }
  {
    sx_model::G2pModel m = good;
    // The swapped-in layer is consistent in itself (3 in, 9 out); it fails only because its
    // results could not be added to the forward ones of size 2.
    m.backward[0] = small_model(8, {3}).backward[0];
    add("backward H differs from forward H", m, small_langinf(), {invalid("g2p layer"), step});
  }
  add("rows per character 0", good, small_langinf(0), {invalid("g2p value"), step});
  {
    sx_model::LangInf r = small_langinf();
    r.extra.reset();
    add("no extra block", good, r, {invalid("g2p extra"), step});
  }
  {
    sx_model::LangInf r = small_langinf();
    r.symbols = std::vector<std::string>{};
    // The model has a single class here, which agrees with zero symbols plus one, so the output
    // shape is not what gets refused.
    add("no symbols", small_model(7, {2}, 3, 1), r, {invalid("g2p symbols"), step});
  }
  {
    sx_model::LangInf r = small_langinf();
    // The count still fits, but ids are places in this list, so another order would give the same
    // id another symbol.
    r.symbols = std::vector<std::string>{"q", "p"};
    add("symbols in another order than the model's", good, r, {invalid("g2p symbols"), step});
  }
  {
    sx_model::LangInf r = small_langinf();
    r.code = "de";
    add("language of another code", good, r,
        {message(104, "Internal languages `en` and `de` do not match."), step});
  }
  for (const Case& c : cases) {
    Holder holder(context.get(), c.model, c.record, model_langinf);
    EXPECT_EQ(holder.status(), SX_STATUS_INVALID_ARGUMENT) << c.what;
    EXPECT_EQ(holder.get(), nullptr) << c.what;
    EXPECT_EQ(take_error_messages(), c.messages) << c.what;
  }
  // The unchanged model loads against the same model record, which ties the refusals above to the
  // changes made.
  Holder holder(context.get(), good, small_langinf(), model_langinf);
  EXPECT_EQ(holder.status(), SX_STATUS_SUCCESS);
  // Loads only borrow this record: it went to every holder and is freed once here, while the last
  // holder is still alive.
  sx_vesk_langinf_free(model_langinf);
}

TEST(G2pNetwork, HolderKeepsItsContext) {
  // Opened by hand and not through Context, because the test gives up its reference before the
  // holder is freed.
  sx_dru_context_t* context = nullptr;
  ASSERT_EQ(sx_dru_context_open("cpu:2", "cpu:2", &context), SX_STATUS_SUCCESS);
  sx_model::Bytes bytes = sx_model::g2p_section(small_model());
  bytes.append(sx_model::langinf_record(small_langinf()));
  sx_test::MemoryFile file(bytes.data());
  sx_vesk_g2p_t* g2p = nullptr;
  ASSERT_EQ(sx_vesk_g2p_load(context, file.get(), nullptr, &g2p), SX_STATUS_SUCCESS);
  EXPECT_EQ(context->refcount, 2);
  sx_dru_context_release(context);  // the creator lets go; the holder keeps it alive
  int32_t count = 0;
  int32_t* ids = nullptr;
  EXPECT_EQ(sx_vesk_g2p_predict(g2p, "ab", &count, &ids), SX_STATUS_SUCCESS);
  EXPECT_GE(count, 1);
  free(ids);
  sx_vesk_g2p_free(g2p);  // the last reference: the context goes too (leak-checked)
}

// The network's calls are far below the kernels' grain: on a device with a
// pool a prediction of the bench-sized network (hidden 128, two layers)
// never hands work to the pool, whose hand-off would cost more than the
// call, while a call of many rows does.
TEST(G2pNetwork, BenchSizedPredictionStaysOnTheCallingThread) {
  Context context("cpu:2");
  const sx_model::ModelSpec spec = sx_model::make_spec("en", sx_model::ModelSize::bench, 1);
  sx_model::Bytes bytes;
  sx_model::write_g2p_model(spec, bytes);
  bytes.append(sx_model::langinf_record(spec.sub_langinf));
  sx_test::MemoryFile file(bytes.data());
  sx_vesk_g2p_t* g2p = nullptr;
  ASSERT_EQ(sx_vesk_g2p_load(context.get(), file.get(), nullptr, &g2p), SX_STATUS_SUCCESS);
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(context.get()->device);
  // Without a pool the counter could not move, and the equality below would prove nothing.
  ASSERT_NE(cpu->pool, nullptr);
  const uint64_t before = cpu->pool_runs;
  for (const char* word : {"pronunciation", "representative", "of"}) {
    int32_t count = 0;
    int32_t* ids = nullptr;
    ASSERT_EQ(sx_vesk_g2p_predict(g2p, word, &count, &ids), SX_STATUS_SUCCESS) << word;
    EXPECT_GT(count, 0) << word;
    free(ids);
  }
  EXPECT_EQ(cpu->pool_runs, before);
  sx_vesk_g2p_free(g2p);

  // The counter counts: 512 rows of the same layer shape go to the pool.
  const int32_t rows = 512, in = 128, out = 384;
  // Sizes are in bytes: two per input and output value, one per weight and bias. The shape is that
  // of a 128-wide layer with its 3 * 128 = 384 gate values.
  sx_dru_buffer_t x = sx_dru_buffer_create(context.get(), rows * in * 2, 0);
  sx_dru_buffer_t y = sx_dru_buffer_create(context.get(), rows * out * 2, 0);
  sx_dru_buffer_t w = sx_dru_buffer_create(context.get(), out * in, 0);
  sx_dru_buffer_t b = sx_dru_buffer_create(context.get(), out, 0);
  ASSERT_TRUE(x != nullptr && y != nullptr && w != nullptr && b != nullptr);
  sx_dru_linear_params_t p = {};
  p.out = y;
  p.input = x;
  p.weights = w;
  p.bias = b;
  p.rows = rows;
  p.out_features = out;
  p.in_features = in;
  EXPECT_EQ(sx_dru_run<SX_DRU_OP_LINEAR_I16>(context.get(), &p), SX_STATUS_SUCCESS);
  EXPECT_GT(cpu->pool_runs, before);
  for (sx_dru_buffer_t buffer : {x, y, w, b}) sx_dru_buffer_release(context.get(), buffer);
}

}  // namespace
