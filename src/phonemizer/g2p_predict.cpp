/* Prediction of the grapheme-to-phoneme network: input encoding, the
 * recurrent layers, output probabilities and the search over them. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "dru/op_record.h"
#include "phonemizer/g2p.h"
#include "phonemizer/g2p_search.h"
#include "text/kana.h"
#include "text/language.h"
#include "text/language_profile.h"
#include "text/utf8.h"

namespace {

constexpr int16_t kOne = 1024;  // 1.0 in Q10

// Scratch buffers of one prediction, given back to the cache on every exit.
// A prediction holds at most five at once (input, layer output, gates,
// logits, probabilities).
class Scratch {
 public:
  explicit Scratch(sx_dru_context_t* context) : context_(context) {}
  // Releases whatever is still held, latest first. The early returns in sx_vesk_g2p_network_run
  // depend on this and release nothing themselves.
  ~Scratch() {
    for (int i = count_ - 1; i >= 0; --i) sx_dru_scratch_release(context_, held_[i]);
  }
  // A copy would release the same buffers a second time.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  // NULL when the cache cannot give the buffer.
  sx_dru_buffer_t take(int32_t size) {
    // Tested before the cache is asked, so that no buffer is acquired without a slot to remember
    // it. The caller sees a full table and an exhausted cache alike, as NULL.
    if (count_ == kSlots) return nullptr;
    sx_dru_buffer_t buffer = sx_dru_scratch_acquire(context_, size);
    if (buffer != nullptr) held_[count_++] = buffer;
    return buffer;
  }
  // Returns one buffer early so that the cache can hand it out again. A buffer that is not held
  // here is ignored.
  void give_back(sx_dru_buffer_t buffer) {
    for (int i = 0; i < count_; ++i) {
      if (held_[i] != buffer) continue;
      // The last entry fills the gap, so the order is not kept: giving back x from {x, y} leaves
      // {y} in slot 0.
      held_[i] = held_[--count_];
      sx_dru_scratch_release(context_, buffer);
      return;
    }
  }

 private:
  static constexpr int kSlots = 8;
  sx_dru_context_t* context_;
  sx_dru_buffer_t held_[kSlots] = {};
  int count_ = 0;
};

// Byte count of rows x cols elements of `element` bytes, or -1 beyond the
// runtime's 32-bit sizes.
int32_t bytes_of(long long rows, long long cols, long long element) {
  // The product is formed in 64 bits before the comparison. For example, 65536 rows of 20000 int16
  // values make 2621440000 bytes, above the limit of 2147483647, and give -1.
  const long long bytes = rows * cols * element;
  return bytes > INT32_MAX ? -1 : static_cast<int32_t>(bytes);
}

// Clears h and c of both directions in every layer.
sx_status_t zero_state(sx_dru_context_t* context, const sx_vesk_g2p_network_t* network) {
  sx_status_t status = SX_STATUS_SUCCESS;
  for (int32_t l = 0; l < network->model->layer_count; ++l) {
    const sx_vesk_g2p_lstm_layer_t* layers[2] = {network->forward_layers[l], network->backward_layers[l]};
    for (const sx_vesk_g2p_lstm_layer_t* layer : layers) {
      const int32_t bytes = 2 * layer->recurrent->in_features;
      const sx_dru_buffer_t states[2] = {layer->h, layer->c};
      for (sx_dru_buffer_t state : states) {
        sx_dru_zero_params_t zero;
        memset(&zero, 0, sizeof zero);
        zero.dst = state;
        zero.length = bytes;
        const sx_status_t s = sx_dru_run<SX_DRU_OP_ZERO>(context, &zero);
        // The first failure is remembered but the loop goes on, so that one failed buffer does not
        // leave the others with the state of an earlier word.
        if (status == SX_STATUS_SUCCESS) status = s;
      }
    }
  }
  return status;
}

// Applies one weight tensor to `rows` consecutive rows. Both offsets are in bytes, while the
// feature counts are in elements.
sx_status_t linear(sx_dru_context_t* context, const sx_vesk_g2p_weights_t* weights, sx_dru_buffer_t out,
                   int32_t out_offset, sx_dru_buffer_t input, int32_t input_offset, int32_t rows) {
  sx_dru_linear_params_t params;
  memset(&params, 0, sizeof params);
  params.out = out;
  params.input = input;
  params.weights = weights->weights;
  params.bias = weights->bias;
  params.rows = rows;
  params.out_features = weights->out_features;
  params.in_features = weights->in_features;
  params.out_offset = out_offset;
  params.input_offset = input_offset;
  // Kind 0 gives operator 16, which overwrites the output, and kind 1 gives operator 15, which
  // adds to it. run_direction needs exactly this difference to sum two projections in one gate
  // row.
  return sx_dru_run(context, 16 - static_cast<sx_dru_op_t>(weights->kind), &params);
}

// One direction of one layer over all T rows of `x` into `y`: the forward
// direction writes h into each row, the backward direction (t from T - 1
// down) adds it. `gates` holds T x 3H.
sx_status_t run_direction(sx_dru_context_t* context, const sx_vesk_g2p_lstm_layer_t* layer, sx_dru_buffer_t x,
                          sx_dru_buffer_t y, sx_dru_buffer_t gates, int32_t rows, bool backward) {
  const int32_t hidden = layer->recurrent->in_features;
  // Bytes of one gate row: three groups of H int16 values, so 768 for H = 128.
  const int32_t gate_row = 3 * hidden * 2;
  // The input projection of every row at once: rows are independent.
  sx_status_t status = linear(context, layer->input, gates, 0, x, 0, rows);
  // The rows cannot be run together as the input projection was: each step reads the h that the
  // step before it left.
  for (int32_t i = 0; i < rows && status == SX_STATUS_SUCCESS; ++i) {
    // With three rows the backward direction visits t = 2, 1, 0. Results still land in row t, so
    // both directions line up in `y`.
    const int32_t t = backward ? rows - 1 - i : i;
    // Adds the projection of the current h to gate row t, which already holds the projected input.
    // The input projection must therefore come first; because it overwrites, the second direction
    // can reuse `gates` without clearing it.
    status = linear(context, layer->recurrent, gates, t * gate_row, layer->h, 0, 1);
    if (status != SX_STATUS_SUCCESS) break;
    sx_dru_elementwise_params_t cell;
    memset(&cell, 0, sizeof cell);
    // The new hidden state replaces the old one in place. It is both the output for row t and the
    // recurrent input of the next step.
    cell.out = layer->h;
    cell.a = layer->c;
    cell.b = gates;
    cell.count = hidden;
    cell.b_offset = t * gate_row;
    status = sx_dru_run<SX_DRU_OP_LSTM_I16>(context, &cell);
    if (status != SX_STATUS_SUCCESS) break;
    if (!backward) {
      sx_dru_copy_params_t copy;
      memset(&copy, 0, sizeof copy);
      // A plain copy, since `y` comes from the scratch cache and its earlier content must not
      // count. This is why the forward direction has to run before the backward one.
      copy.dst = y;
      copy.src = layer->h;
      copy.length = 2 * hidden;
      // Copy length and offsets are in bytes, whereas `count` in the elementwise records is in
      // elements. With H = 128, row 3 starts at byte 768.
      copy.dst_offset = t * 2 * hidden;
      status = sx_dru_run<SX_DRU_OP_COPY>(context, &copy);
    } else {
      sx_dru_elementwise_params_t add;
      memset(&add, 0, sizeof add);
      // Output and first operand are the same row of `y`, so the backward h is added onto the
      // forward h already there.
      add.out = y;
      add.a = y;
      add.b = layer->h;
      add.count = hidden;
      add.out_offset = t * 2 * hidden;
      add.a_offset = t * 2 * hidden;
      status = sx_dru_run<SX_DRU_OP_ADD_I16>(context, &add);
    }
  }
  return status;
}

// Column (1 + alphabet position) of every character of `text`, upper-cased
// first when the record asks for it. INVALID_ARGUMENT for a byte that begins
// no character or a character outside the alphabet.
// `columns` holds at least one entry per byte of `text`; `*count` is the
// number of characters.
sx_status_t encode_characters(const sx_vesk_langinf_extra_t* extra, const char* text, int32_t* columns,
                              size_t* count) {
  *count = 0;
  const char* end = text + strlen(text);
  for (const char* p = text; p < end;) {
    const char* next = sx_text_utf8_next(p, end);
    // A step of zero bytes is refused as well, since it would keep the loop in place forever.
    if (next == nullptr || next == p) return SX_STATUS_INVALID_ARGUMENT;
    // A UTF-8 character takes at most four bytes, so the zeroed array always leaves a terminator
    // for the list lookup.
    char character[8] = {0};
    memcpy(character, p, static_cast<size_t>(next - p));
    if (extra->flag_a) {
      char upper[8] = {0};
      int32_t length = 0;
      const sx_status_t status = sx_text_upper_char(character, upper, &length);
      if (status != SX_STATUS_SUCCESS) return status;
      // All eight bytes are copied, not just the new character, so that no byte of a longer
      // original remains behind the upper-case form.
      memcpy(character, upper, sizeof upper);
    }
    // The lookup counts from 1 and gives less than 1 for a character that is not in the list. One
    // unknown character fails the whole word.
    const int32_t position = sx_string_list_find(&extra->list_a, character);
    if (position < 1) return SX_STATUS_INVALID_ARGUMENT;
    columns[(*count)++] = position;
    p = next;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_g2p_encode(const sx_vesk_langinf_t* langinf, const char* word, int16_t** rows,
                               int32_t* row_count) {
  *rows = nullptr;
  *row_count = 0;
  const sx_vesk_langinf_extra_t* extra = langinf->extra;
  if (extra == nullptr || extra->value < 1 || extra->value > SX_VESK_G2P_MAX_ROWS_PER_CHARACTER ||
      extra->list_a.count < 0) {
    return SX_STATUS_INVALID_ARGUMENT;
  }

  char* text = nullptr;
  // Runs before anything is counted, because decomposition can change the number of characters;
  // rows follow the decomposed text, not the word as given.
  sx_status_t status = sx_text_decompose_hangul(word, &text);
  if (status != SX_STATUS_SUCCESS) return status;
  // Each character takes at least one byte, so the byte length bounds the number of columns. The
  // extra entry keeps the request above zero bytes for an empty text.
  auto* columns = static_cast<int32_t*>(sx_vesk_malloc(sizeof(int32_t) * (strlen(text) + 1)));
  if (columns == nullptr) {
    free(text);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  size_t characters = 0;
  status = encode_characters(extra, text, columns, &characters);
  free(text);
  if (status != SX_STATUS_SUCCESS) {
    free(columns);
    return status;
  }

  // Worked case: "cat" with the alphabet a to z and two rows per character gives 6 rows of 27
  // values, 324 bytes.
  const long long per_character = extra->value;
  const long long width = static_cast<long long>(extra->list_a.count) + 1;
  const long long count = per_character * static_cast<long long>(characters);
  // The row limit is tested before the byte count, which keeps the product small enough for 64
  // bits. A text without characters gives count 0 and is refused here.
  const bool acceptable = count >= 1 && count <= SX_VESK_G2P_MAX_WORD_ROWS && bytes_of(count, width, 2) >= 0;
  auto* input =
      acceptable ? static_cast<int16_t*>(sx_vesk_calloc(static_cast<size_t>(count * width), sizeof(int16_t))) : nullptr;
  // NULL has two causes, kept apart by `acceptable`: a refused size gives INVALID_ARGUMENT without
  // a message, a failed allocation gives OUT_OF_MEMORY with one.
  if (input == nullptr) {
    free(columns);
    if (acceptable) SX_PUSH(SX_ERR_NO_MEMORY);
    return acceptable ? SX_STATUS_OUT_OF_MEMORY : SX_STATUS_INVALID_ARGUMENT;
  }
  // Only the first row of each character gets its 1.0; the others stay zero from the calloc. In
  // the "cat" case the columns are 3, 1 and 20 in rows 0, 2 and 4, so the indices set are 3, 55
  // and 128.
  for (size_t k = 0; k < characters; ++k) {
    input[static_cast<long long>(k) * per_character * width + columns[k]] = kOne;
  }
  free(columns);
  *rows = input;
  *row_count = static_cast<int32_t>(count);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_g2p_network_run(sx_vesk_g2p_t* g2p, const int16_t* input, int32_t rows, int16_t** lp) {
  *lp = nullptr;
  sx_dru_context_t* context = g2p->context;
  const sx_vesk_g2p_network_t* network = g2p->network;
  const sx_zelto_model_t* model = network->model;
  const int32_t width = network->forward_layers[0]->input->in_features;
  const int32_t classes = network->output->out_features;

  // Every buffer of the prediction must keep its byte count in 32 bits.
  int32_t widest = width > classes ? width : classes;
  // The gate rows of 3H values also cover the layer outputs of H values, so `widest` bounds the
  // row of every buffer used below.
  for (int32_t l = 0; l < model->layer_count; ++l) {
    const int32_t gates = 3 * network->forward_layers[l]->recurrent->in_features;
    if (gates > widest) widest = gates;
  }
  // The widest row is combined with the largest element, the 4-byte probability, so this one test
  // covers all the sizes below and none of the later bytes_of calls can give -1. Offsets such as t
  // * gate_row stay in range for the same reason.
  if (rows < 1 || bytes_of(rows, widest, 4) < 0) return SX_STATUS_INVALID_ARGUMENT;

  Scratch scratch(context);
  sx_dru_buffer_t x = scratch.take(bytes_of(rows, width, 2));
  if (x == nullptr) {
    SX_PUSH(SX_ERR_UPLOAD_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  sx_status_t status = sx_dru_buffer_write(context, x, input, 0, bytes_of(rows, width, 2));
  if (status != SX_STATUS_SUCCESS) return status;

  // The state starts from zero whatever the previous word left.
  status = zero_state(context, network);
  // The output of each layer becomes the input of the next. `x` is always a buffer held by
  // `scratch`, and after the last layer it is the input of the output projection.
  for (int32_t l = 0; l < model->layer_count && status == SX_STATUS_SUCCESS; ++l) {
    const int32_t hidden = network->forward_layers[l]->recurrent->in_features;
    sx_dru_buffer_t y = scratch.take(bytes_of(rows, hidden, 2));
    sx_dru_buffer_t gates = scratch.take(bytes_of(rows, 3 * hidden, 2));
    if (y == nullptr || gates == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
      break;
    }
    // The forward pass fills every row of `y` before the backward pass adds to it; swapped, the
    // forward copy would wipe the backward result.
    status = run_direction(context, network->forward_layers[l], x, y, gates, rows, false);
    if (status == SX_STATUS_SUCCESS) {
      status = run_direction(context, network->backward_layers[l], x, y, gates, rows, true);
    }
    // Both are returned before the next layer takes its own, so only `y` is carried over and the
    // number of buffers held does not grow with the number of layers. This also happens after a
    // failed pass.
    scratch.give_back(gates);
    scratch.give_back(x);
    x = y;
  }

  sx_dru_buffer_t probabilities = nullptr;
  if (status == SX_STATUS_SUCCESS) {
    sx_dru_buffer_t logits = scratch.take(bytes_of(rows, classes, 2));
    // Logits are int16, but the softmax writes 32-bit values, hence 4 bytes per class.
    probabilities = scratch.take(bytes_of(rows, classes, 4));
    if (logits == nullptr || probabilities == nullptr) {
      SX_PUSH(SX_ERR_UPLOAD_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
    } else {
      status = linear(context, network->output, logits, 0, x, 0, rows);
      if (status == SX_STATUS_SUCCESS) {
        sx_dru_rows_params_t softmax;
        memset(&softmax, 0, sizeof softmax);
        softmax.out = probabilities;
        softmax.a = logits;
        softmax.rows = rows;
        softmax.cols = classes;
        status = sx_dru_run<SX_DRU_OP_SOFTMAX_I16>(context, &softmax);
      }
    }
  }
  // Runs after a failed layer too, so no state of this word stays on the device. An earlier
  // failure keeps its status; the result of the clearing counts only when all else succeeded.
  const sx_status_t zeroed = zero_state(context, network);
  if (status == SX_STATUS_SUCCESS) status = zeroed;
  if (status != SX_STATUS_SUCCESS) return status;

  const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(classes);
  auto* table = static_cast<int16_t*>(sx_vesk_malloc(cells * sizeof(int16_t)));
  if (table == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  const auto* q31 = static_cast<const int32_t*>(sx_dru_buffer_map(context, probabilities, 1));
  // The table is the only thing to free by hand here; the probability buffer goes back with
  // `scratch`.
  if (q31 == nullptr) {
    free(table);
    return SX_STATUS_RUNTIME_ERROR;
  }
  // Converts each probability to its log10 in Q10 for the beam search: a probability of 0.1 has
  // log10 -1 and becomes about -1024.
  for (size_t i = 0; i < cells; ++i) table[i] = sx_vesk_g2p_log10_q10(q31[i]);
  // Must come before the return, where `scratch` hands the buffer back to the cache.
  sx_dru_buffer_unmap(context, probabilities, 0);
  *lp = table;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"

namespace {

// Japanese: the word is a kana reading, converted by the kana table.
sx_status_t kana_names(const char* word, const char*** names, int32_t* count) {
  *names = nullptr;
  *count = 0;
  int32_t bound = 0;
  // The conversion is called twice: without an array it only gives the number of names, which
  // sizes the array for the second call.
  sx_status_t status = sx_phonemizer_kana_to_phonemes(word, &bound, nullptr, 0);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("8040bd1");
    SX_PUSH_TAG("a0f63a2");
    return status;
  }
  // The extra entry keeps the request above zero bytes when every kana is silent and the bound is
  // 0. Only the array belongs to the caller; the names it points to are not freed.
  auto* array = static_cast<const char**>(sx_vesk_malloc(sizeof(const char*) * (static_cast<size_t>(bound) + 1)));
  if (array == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("a0f63a2");
    return SX_STATUS_OUT_OF_MEMORY;
  }
  status = sx_phonemizer_kana_to_phonemes(word, count, array, bound);
  if (status != SX_STATUS_SUCCESS) {
    free(array);
    *count = 0;
    SX_PUSH_TAG("8040bd1");
    SX_PUSH_TAG("a0f63a2");
    return status;
  }
  *names = array;
  return SX_STATUS_SUCCESS;
}

// Symbol ids of `count` names; 310 "5ccf502" for a name that is not a symbol.
sx_status_t ids_of_names(const sx_string_list_t* symbols, const char* const* names, int32_t count, int32_t** ids) {
  *ids = nullptr;
  // An empty result is a success with NULL ids, the case of a reading that yields no names.
  if (count == 0) return SX_STATUS_SUCCESS;
  auto* result = static_cast<int32_t*>(sx_vesk_malloc(sizeof(int32_t) * static_cast<size_t>(count)));
  if (result == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Ids count from 1, so 0 can stand for a missing symbol list, and every value below 1 means
    // the name was not found. The partial result is then dropped as a whole.
    result[i] = symbols != nullptr ? sx_string_list_find(symbols, names[i]) : 0;
    if (result[i] < 1) {
      free(result);
      SX_PUSH_TAG("5ccf502");
      return SX_STATUS_INVALID_ARGUMENT;
    }
  }
  *ids = result;
  return SX_STATUS_SUCCESS;
}

// `*tagged` becomes true once the ids are being made: their failures carry
// their own messages and no prediction tag.
sx_status_t predict_network(sx_vesk_g2p_t* g2p, const char* word, int32_t* count, int32_t** ids, bool* tagged) {
  // The shapes are checked again for every word, since the run derives its buffer sizes from them.
  // No model record is at hand here, so the symbol lists are not compared.
  sx_status_t status = sx_vesk_g2p_check(g2p->model, g2p->langinf, nullptr);
  if (status != SX_STATUS_SUCCESS || g2p->network == nullptr) return SX_STATUS_INVALID_ARGUMENT;

  int16_t* input = nullptr;
  int32_t rows = 0;
  status = sx_vesk_g2p_encode(g2p->langinf, word, &input, &rows);
  if (status != SX_STATUS_SUCCESS) return status;
  int16_t* lp = nullptr;
  status = sx_vesk_g2p_network_run(g2p, input, rows, &lp);
  // Freed before the status is looked at, because the run has finished with the rows whether it
  // succeeded or not.
  free(input);
  if (status != SX_STATUS_SUCCESS) return status;

  const sx_string_list_t* symbols = g2p->langinf->symbols;
  int32_t* labels = nullptr;
  int32_t found = 0;
  // The class count is the one the shape check demanded of the output tensor, so `lp` holds
  // exactly rows x (symbols + 1) values.
  status = sx_vesk_g2p_beam_decode(lp, rows, symbols->count + 1, symbols->strings, &labels, &found);
  free(lp);
  if (status != SX_STATUS_SUCCESS) return status;
  // The chosen classes become their names, which are then looked up as ids:
  // the ids are positions of names, as everywhere else in the engine.
  auto* names = static_cast<const char**>(sx_vesk_malloc(sizeof(const char*) * static_cast<size_t>(found)));
  if (names == nullptr) {
    free(labels);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Class 5 is the name strings[4], and the lookup turns it into id 5 as long as that name occurs
  // once in the list.
  for (int32_t i = 0; i < found; ++i) names[i] = symbols->strings[labels[i] - 1];
  free(labels);
  *tagged = true;
  status = ids_of_names(symbols, names, found, ids);
  free(names);
  // The count is set only together with valid ids; after a failure the caller still sees 0 and
  // NULL.
  if (status == SX_STATUS_SUCCESS) *count = found;
  return status;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_g2p_predict(sx_vesk_g2p_t* g2p, const char* word, int32_t* count, int32_t** ids) {
  // The outputs are cleared before the arguments are tested, so every failure leaves a count of 0
  // and NULL ids. Each pointer is tested first because it may itself be the bad argument.
  if (count != nullptr) *count = 0;
  if (ids != nullptr) *ids = nullptr;
  if (g2p == nullptr || word == nullptr || word[0] == '\0' || count == nullptr || ids == nullptr ||
      g2p->langinf == nullptr) {
    SX_PUSH_TAG("5cb324b");
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // This branch uses neither the network nor the shape check, so it needs only the language
  // record.
  if (sx_text_language_g2p_input(g2p->langinf->code) == SX_TEXT_G2P_INPUT_KANA) {
    const char** names = nullptr;
    int32_t found = 0;
    sx_status_t status = kana_names(word, &names, &found);
    if (status == SX_STATUS_SUCCESS) {
      // A failure here returns without the prediction tag, just as in the network branch; only a
      // failed kana conversion reaches the tag below.
      status = ids_of_names(g2p->langinf->symbols, names, found, ids);
      free(names);
      if (status == SX_STATUS_SUCCESS) *count = found;
      return status;
    }
    SX_PUSH_TAG("5cb324b");
    return status;
  }

  bool tagged = false;
  const sx_status_t status = predict_network(g2p, word, count, ids, &tagged);
  // `tagged` is false when the failure came before the id lookup, and only those failures get the
  // tag.
  if (status != SX_STATUS_SUCCESS && !tagged) SX_PUSH_TAG("5cb324b");
  return status;
}

}  // extern "C"
