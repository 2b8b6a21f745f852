/* The engine: everything one model needs for synthesis on one compute
 * context. Built by sx_vesk_init from the model file, freed by
 * sx_vesk_delete. */
#ifndef SX_ENGINE_ENGINE_H
#define SX_ENGINE_ENGINE_H

#include <stdint.h>

#include "dru/dru.h"
#include "engine/langinf.h"
#include "engine/model_header.h"
#include "sx_vesk.h"
#include "text/lexicon.h"
#include "text/phonemizer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The records of the other subsystems, defined in their own headers. */
typedef struct sx_vesk_network_t sx_vesk_network_t;                 /* acoustic/network.h */
typedef struct sx_vesk_acoustic_params_t sx_vesk_acoustic_params_t; /* acoustic/params.h */
typedef struct sx_vesk_synthesis_state_t sx_vesk_synthesis_state_t; /* acoustic/synthesis_state.h */
typedef struct sx_vesk_g2p_t sx_vesk_g2p_t;                         /* acoustic/g2p.h */
typedef struct sx_text_frontend_t sx_text_frontend_t;               /* text/frontend.h */

/* Members are owned by the engine unless noted and freed by sx_vesk_delete
 * in the order documented there. */
struct sx_vesk_t {
  sx_dru_context_t* context;                 /* one reference */
  sx_vesk_network_t* network;                /* the acoustic network on the context */
  sx_vesk_acoustic_params_t* acoustic_params;
  sx_vesk_model_header_t* header;
  sx_vesk_langinf_t* langinf;                /* the model's language record */
  sx_text_frontend_t* frontend;
  sx_phonemizer_t* phonemizer;
  sx_vesk_g2p_t* g2p;                        /* holds its own context reference */
  sx_lexicon_word_list_t* word_list;
  sx_lexicon_sequences_t* sequences;
  sx_text_word_lists_t* word_lists;
  sx_lexicon_value_tree_t* value_tree;
  sx_vesk_synthesis_state_t* synthesis_state;
  int32_t max_character_limit;               /* UTF-8 bytes per request, at least 1 */
  sx_vesk_stream_t* stream;                  /* the open stream, or NULL; closed by sx_vesk_delete */
};

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_ENGINE_H */
