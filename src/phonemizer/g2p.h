/* The grapheme-to-phoneme network: pronunciations of words the lexicon does
 * not know.
 *
 * For every language but Japanese a word's characters become one-hot int16
 * rows (F rows per character, the first of them carrying 1.0 in Q10 at
 * column 1 + the character's position in the alphabet), a stack of
 * bidirectional int16 recurrent layers turns them into hidden rows (the sum
 * of both directions), an output projection and a softmax give per-row class
 * probabilities, and a beam search with blank and repeat collapse picks the
 * symbol sequence. For Japanese the word is a kana reading converted by the
 * kana table without the network. Either way the result is symbol ids:
 * 1-based positions in the holder's language record's `symbols`, which must
 * equal the model's own list position for position.
 *
 * The holder's language record configures the input: extra.list_a is the
 * alphabet (one UTF-8 character per entry), extra.value the rows per
 * character, extra.flag_a asks to upper-case each character first. */
#ifndef SX_PHONEMIZER_G2P_H
#define SX_PHONEMIZER_G2P_H

#include <stdint.h>
#include <stdio.h>

#include "dru/dru.h"
#include "model/langinf.h"
#include "phonemizer/g2p_records.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Weight kinds: the operator is 16 - kind. */
enum {
  SX_VESK_G2P_WEIGHTS_PROJECT = 0,    /* input and output weights: LINEAR_I16 writes */
  SX_VESK_G2P_WEIGHTS_RECURRENT = 1   /* recurrent weights: LINEAR_ADD_I16 adds */
};

/* Input bounds: rows per character (extra.value; models use 1 or 2) and
 * rows of one word, so that no model file or word makes one prediction
 * allocate or run far beyond what a real word needs. */
enum {
  SX_VESK_G2P_MAX_ROWS_PER_CHARACTER = 16,
  SX_VESK_G2P_MAX_WORD_ROWS = 1 << 16
};

/* One tensor on the device. */
typedef struct sx_vesk_g2p_weights_t {
  const sx_vesk_g2p_matrix_params_t* params; /* not owned */
  sx_dru_buffer_t weights;                   /* int8 out_features x in_features */
  sx_dru_buffer_t bias;                      /* int8 out_features */
  int32_t in_features;
  int32_t out_features;
  int32_t kind;
} sx_vesk_g2p_weights_t;

/* One recurrent layer of one direction with its state. */
typedef struct sx_vesk_g2p_lstm_layer_t {
  const sx_vesk_g2p_lstm_params_t* params; /* not owned */
  sx_dru_buffer_t h;                       /* int16 x H, hidden state, Q10 */
  sx_dru_buffer_t c;                       /* int16 x H, cell state, Q10 */
  sx_vesk_g2p_weights_t* input;            /* layer input -> 3H */
  sx_vesk_g2p_weights_t* recurrent;        /* H -> 3H */
} sx_vesk_g2p_lstm_layer_t;

/* The optional int16 pair of the sub-model on the device; uploaded with the
 * network, read by nothing. */
typedef struct sx_vesk_g2p_input_stage_t {
  sx_dru_buffer_t first;
  sx_dru_buffer_t second;
  int32_t count;
} sx_vesk_g2p_input_stage_t;

typedef struct sx_vesk_g2p_network_t {
  const sx_zelto_model_t* model; /* not owned */
  sx_vesk_g2p_lstm_layer_t** forward_layers;
  sx_vesk_g2p_lstm_layer_t** backward_layers;
  sx_vesk_g2p_weights_t* output;
  sx_vesk_g2p_input_stage_t* input_stage; /* NULL without the pair */
} sx_vesk_g2p_network_t;

/* The holder: owns everything it points to and one context reference. */
typedef struct sx_vesk_g2p_t {
  sx_dru_context_t* context;
  sx_zelto_model_t* model;
  sx_vesk_g2p_network_t* network;
  sx_vesk_langinf_t* langinf; /* the sub-model's language record */
} sx_vesk_g2p_t;

/* A cleared holder that takes its own reference of `context`. Status 1 with
 * no message when memory runs out (no reference is kept then). */
sx_status_t sx_vesk_g2p_create(sx_dru_context_t* context, sx_vesk_g2p_t** out);

/* Frees the network, the sub-model and the language record, drops the
 * holder's context reference (destroying the context when it was the last)
 * and frees the holder. NULL is ignored. */
void sx_vesk_g2p_free(sx_vesk_g2p_t* g2p);

/* Reads model sections 4 and 5 at the file position and builds the holder:
 * the sub-model, its network on `context`, its language record; then checks
 * that the record's code equals the sub-model's language and that the shapes
 * agree (sx_vesk_g2p_check) with `model_langinf`, the model's own record.
 * Every failure frees what was made and pushes entry 300 after the failing
 * step's messages (entry 104 with both codes for a language mismatch).
 * Statuses: the failing step's. */
sx_status_t sx_vesk_g2p_load(sx_dru_context_t* context, FILE* file, const sx_vesk_langinf_t* model_langinf,
                             sx_vesk_g2p_t** out);

/* Checks the sub-model against its language record and, when not NULL, the
 * model's record: symbols present and not empty, and equal to the model's
 * position for position; every layer's recurrent tensor H -> 3H and input
 * tensor -> 3H, the backward layer shaped like the forward one, each layer's
 * input width the previous H, the output H_last -> symbols + 1. Except for
 * Japanese (no network run) also: an extra block, rows per character at
 * least 1, and the first layer's input width equal to the alphabet size + 1.
 * A mismatch gives entry 101 naming the part and INVALID_ARGUMENT. */
sx_status_t sx_vesk_g2p_check(const sx_zelto_model_t* model, const sx_vesk_langinf_t* langinf,
                              const sx_vesk_langinf_t* model_langinf);

/* Builds the network of `model` on the context: uploads every tensor, makes
 * zeroed h and c per layer and direction, uploads the optional pair. A
 * failure frees the partial network and gives OUT_OF_MEMORY (the upload's
 * messages stay). */
sx_status_t sx_vesk_g2p_network_create(sx_dru_context_t* context, const sx_zelto_model_t* model,
                                       sx_vesk_g2p_network_t** out);
/* Releases every device buffer and frees the network; NULL is ignored. */
void sx_vesk_g2p_network_delete(sx_dru_context_t* context, sx_vesk_g2p_network_t* network);

sx_status_t sx_vesk_g2p_weights_create(sx_dru_context_t* context, const sx_vesk_g2p_matrix_params_t* tensor,
                                       int32_t kind, sx_vesk_g2p_weights_t** out);
void sx_vesk_g2p_weights_delete(sx_dru_context_t* context, sx_vesk_g2p_weights_t* weights);
sx_status_t sx_vesk_g2p_lstm_layer_create(sx_dru_context_t* context, const sx_vesk_g2p_lstm_params_t* pair,
                                          sx_vesk_g2p_lstm_layer_t** out);
void sx_vesk_g2p_lstm_layer_delete(sx_dru_context_t* context, sx_vesk_g2p_lstm_layer_t* layer);

/* The network input of a word: the word with Hangul decomposed and marks
 * composed, then F = extra.value rows per character of (alphabet size + 1)
 * int16 values, all 0 but 1024 at row k x F, column 1 + alphabet position of
 * character k (upper-cased first when extra.flag_a is set). `*rows` (malloc,
 * the caller frees it) holds `*row_count` rows. INVALID_ARGUMENT, no
 * message, for no extra block, F outside 1..SX_VESK_G2P_MAX_ROWS_PER_CHARACTER,
 * more than SX_VESK_G2P_MAX_WORD_ROWS rows, a word without characters, a byte
 * that begins no character, a character outside the alphabet, or an input
 * beyond 32-bit byte counts; OUT_OF_MEMORY, no message. */
sx_status_t sx_vesk_g2p_encode(const sx_vesk_langinf_t* langinf, const char* word, int16_t** rows,
                               int32_t* row_count);

/* Runs the network over `row_count` encoded rows and gives the Q10 log10
 * class probabilities: `*lp` (malloc, the caller frees it) holds row_count x
 * (symbols + 1) values. The recurrent state is zeroed before and after.
 * Statuses as sx_vesk_g2p_predict (without the tag). */
sx_status_t sx_vesk_g2p_network_run(sx_vesk_g2p_t* g2p, const int16_t* rows, int32_t row_count, int16_t** lp);

/* Pronunciation of one word (UTF-8) as symbol ids.
 *
 * On success `*ids` (malloc, the caller frees it) holds `*count` ids; count
 * is at least 1 except for a Japanese reading whose kana are all silent or
 * folded (count 0, ids NULL). The recurrent state is zeroed at the start of
 * every prediction, so a failed word does not affect the next.
 *
 * Statuses, each followed by tag "5cb324b" unless noted:
 * - INVALID_ARGUMENT: no holder, no word, an empty word, a word with no
 *   characters after decomposition, a byte that begins no character, a
 *   character outside the alphabet, no extra block, a word too long for the
 *   network's buffers, shapes that sx_vesk_g2p_check refuses (entry 101);
 * - OUT_OF_MEMORY: entry 804 when the input or the probability table cannot
 *   be taken from the scratch cache, entry 200 for other buffers and host
 *   memory; entry 200 with no tag when the ids array cannot be allocated;
 * - a device operator's status with its messages;
 * - Japanese: the kana conversion's status and messages, then "8040bd1",
 *   "a0f63a2";
 * - a result name missing from `symbols`: "5ccf502" only. */
sx_status_t sx_vesk_g2p_predict(sx_vesk_g2p_t* g2p, const char* word, int32_t* count, int32_t** ids);

#ifdef __cplusplus
}
#endif

#endif /* SX_PHONEMIZER_G2P_H */
