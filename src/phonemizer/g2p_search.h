/* Decoding of the grapheme-to-phoneme network's output: the Q10 log10 of the
 * softmax probabilities and the 8-wide beam search with blank and repeat
 * collapse that turns a table of per-row log probabilities into one label
 * sequence.
 *
 * Class 0 of a table row is the blank; classes 1 to n are symbols. A path's
 * labels over time collapse into symbols by merging repeats that no blank
 * separates and dropping blanks: 3, 3, 0, 3, 5, 5 spells 3, 3, 5. */
#ifndef SX_PHONEMIZER_G2P_SEARCH_H
#define SX_PHONEMIZER_G2P_SEARCH_H

#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_VESK_G2P_BEAM_WIDTH = 8,         /* entries kept per step */
  SX_VESK_G2P_LOG10_TABLE_SIZE = 513  /* entries of the log10 table */
};

/* round(1024 * log10((512 + i) / 2048)) for i = 0 to 512. */
extern const int16_t sx_vesk_g2p_log10_table[SX_VESK_G2P_LOG10_TABLE_SIZE];

/* 1024 * log10(v / 2^31) of a Q31 probability as int16 (Q10), by the table
 * and an exact integer procedure; v <= 0 gives -32768. */
int16_t sx_vesk_g2p_log10_q10(int32_t v);

/* One lattice entry: the summed negative log10 probability of the path, the
 * class chosen at this step (0 blank, -1 for the start) and the index of the
 * entry of the previous step it extends (-1 for the start). */
typedef struct sx_vesk_g2p_beam_entry_t {
  float cost;
  int32_t label;
  int32_t back;
} sx_vesk_g2p_beam_entry_t;

typedef struct sx_vesk_g2p_beam_step_t {
  int32_t count;
  sx_vesk_g2p_beam_entry_t entries[SX_VESK_G2P_BEAM_WIDTH];
} sx_vesk_g2p_beam_step_t;

/* First pass over `rows` rows of `classes` Q10 log10 values (row-major).
 * `lattice` holds rows + 1 steps; step 0 becomes the start entry. A candidate
 * enters a step only when its cost is below the step's best so far plus 1.0;
 * in a full step it replaces the worst entry (the first of equal worst) only
 * when strictly cheaper. */
void sx_vesk_g2p_beam_first_pass(const int16_t* lp, int32_t rows, int32_t classes,
                                 sx_vesk_g2p_beam_step_t* lattice);

/* Second search, for a first pass whose final paths are all blank: step t + 1
 * keeps the all-blank path as entry 0 (never replaced), extends the other
 * entries by the blank and entry 0 by every symbol. Rebuilds steps 1 to rows. */
void sx_vesk_g2p_beam_fallback(const int16_t* lp, int32_t rows, int32_t classes,
                               sx_vesk_g2p_beam_step_t* lattice);

/* Number of symbols the path ending at entry `index` of step `rows` spells;
 * with `labels` not NULL also writes them there in time order. */
int32_t sx_vesk_g2p_backtrack(const sx_vesk_g2p_beam_step_t* lattice, int32_t rows, int32_t index,
                              int32_t* labels);

/* Chooses the result from a lattice built by the first pass: the cheapest
 * final path with at least one symbol, after the fallback search when there
 * is none. Paths that spell the same symbols as an earlier final entry count
 * once (the earlier is kept); among equal costs the earlier entry wins.
 * `names`, when not NULL, holds the classes' symbol names (names[k - 1] for
 * class k) and sequences are compared by name; otherwise by class.
 * On success `*labels` (malloc, owned by the caller) holds `*count` >= 1
 * classes in 1..classes-1. Status 1 when memory runs out, 3 when `rows` < 1
 * or `classes` < 2. */
sx_status_t sx_vesk_g2p_beam_choose(const int16_t* lp, int32_t rows, int32_t classes,
                                    const char* const* names, sx_vesk_g2p_beam_step_t* lattice,
                                    int32_t** labels, int32_t* count);

/* First pass and choice over a table, with a lattice of its own. Same
 * results and statuses as sx_vesk_g2p_beam_choose. */
sx_status_t sx_vesk_g2p_beam_decode(const int16_t* lp, int32_t rows, int32_t classes,
                                    const char* const* names, int32_t** labels, int32_t* count);

#ifdef __cplusplus
}
#endif

#endif /* SX_PHONEMIZER_G2P_SEARCH_H */
