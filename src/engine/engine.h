/* The engine: everything one model needs for synthesis on one compute
 * context. Built by sx_vesk_init from the model file, freed by
 * sx_vesk_delete. */
#ifndef SX_ENGINE_ENGINE_H
#define SX_ENGINE_ENGINE_H

#include <stdint.h>

#include "base/error.h"
#include "dru/dru.h"
#include "model/langinf.h"
#include "model/model_header.h"
#include "phonemizer/phonemizer.h"
#include "sx_vesk.h"
#include "text/lexicon.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The records of the other subsystems, defined in their own headers. */
typedef struct sx_vesk_network_t sx_vesk_network_t;                 /* acoustic/network.h */
typedef struct sx_vesk_acoustic_params_t sx_vesk_acoustic_params_t; /* acoustic/params.h */
typedef struct sx_vesk_synthesis_state_t sx_vesk_synthesis_state_t; /* acoustic/synthesis_state.h */
typedef struct sx_vesk_g2p_t sx_vesk_g2p_t;                         /* phonemizer/g2p.h */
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
  int32_t busy;                              /* 1 while a call holds the engine; see sx_vesk_engine_enter */
};

/* One caller at a time. Every call that changes an engine or its stream
 * holds the engine's busy flag while it runs: sx_vesk_engine_enter takes it,
 * or pushes entry 900 and returns INVALID_STATE when another thread holds
 * it; sx_vesk_engine_leave gives it back. sx_vesk_engine_wait takes it once
 * the running call has left (for delete and stream close, which must not
 * free what another thread is inside). */
sx_status_t sx_vesk_engine_enter(sx_vesk_t* engine);
void sx_vesk_engine_wait(sx_vesk_t* engine);
void sx_vesk_engine_leave(sx_vesk_t* engine);

#ifdef __cplusplus
}

// Clears the given outputs, then runs `call` holding the engine's busy
// flag. A NULL engine runs `call` unguarded, so that it reports the NULL
// argument itself; while another call holds the engine, the result is
// INVALID_STATE with entry 900.
template <typename Call, typename... Outputs>
sx_status_t sx_vesk_engine_run(sx_vesk_t* engine, Call call, Outputs*... outputs) {
  sx_clear_outputs(outputs...);
  if (engine == nullptr) return call();
  const sx_status_t entered = sx_vesk_engine_enter(engine);
  if (entered != SX_STATUS_SUCCESS) return entered;
  const sx_status_t status = call();
  sx_vesk_engine_leave(engine);
  return status;
}
#endif

#endif /* SX_ENGINE_ENGINE_H */
