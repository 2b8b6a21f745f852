/* The grapheme-to-phoneme holder and its network on the compute device:
 * building, checking and freeing. The prediction is in g2p_predict.cpp. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "dru/op_record.h"
#include "phonemizer/g2p.h"
#include "text/language_profile.h"

namespace {

// Largest hidden size: 3H int16 gates of one row must stay far inside the
// runtime's 32-bit byte counts.
constexpr int32_t kMaxHidden = (1 << 24);

// `length` counts bytes, so callers pass 2 * H for H int16 values. The memset matters because the
// whole parameter record goes to the operator and the fields not named here must be 0.
sx_status_t zero_buffer(sx_dru_context_t* context, sx_dru_buffer_t buffer, int32_t length) {
  sx_dru_zero_params_t zero;
  memset(&zero, 0, sizeof zero);
  zero.dst = buffer;
  zero.length = length;
  return sx_dru_run<SX_DRU_OP_ZERO>(context, &zero);
}

// Pushes entry 101 naming the part and gives the matching status, so that each failed test in the
// shape check is a single return.
sx_status_t invalid(const char* what) {
  SX_PUSH(SX_ERR_ARG_INVALID, what);
  return SX_STATUS_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

/* ------------------------------------------------------------------------
 * Device records */

sx_status_t sx_vesk_g2p_weights_create(sx_dru_context_t* context, const sx_vesk_g2p_matrix_params_t* tensor,
                                       int32_t kind, sx_vesk_g2p_weights_t** out) {
  *out = nullptr;
  auto* weights = static_cast<sx_vesk_g2p_weights_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_g2p_weights_t)));
  if (weights == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  memset(weights, 0, sizeof(*weights));
  // Only the pointer is kept: the tensor, and so the sub-model that holds it, must outlive this
  // record.
  weights->params = tensor;
  weights->weights = sx_dru_buffer_upload(context, tensor->weights);
  weights->bias = sx_dru_buffer_upload(context, tensor->bias);
  weights->in_features = tensor->in_features;
  weights->out_features = tensor->out_features;
  weights->kind = kind;
  // Both uploads are tested together once the record is filled, so one delete covers the case
  // where either or both failed.
  if (weights->weights == nullptr || weights->bias == nullptr) {
    sx_vesk_g2p_weights_delete(context, weights);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  *out = weights;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_g2p_weights_delete(sx_dru_context_t* context, sx_vesk_g2p_weights_t* weights) {
  if (weights == nullptr) return;
  sx_dru_buffer_release(context, weights->weights);
  sx_dru_buffer_release(context, weights->bias);
  sx_dru_memory_free(context, weights);
}

sx_status_t sx_vesk_g2p_lstm_layer_create(sx_dru_context_t* context, const sx_vesk_g2p_lstm_params_t* pair,
                                          sx_vesk_g2p_lstm_layer_t** out) {
  *out = nullptr;
  // The hidden size H is taken from the recurrent tensor, whose input is the hidden state itself.
  const int32_t hidden = pair->recurrent->in_features;
  // sx_vesk_g2p_load builds the network before it checks the shapes, so the range is tested here
  // too. At the upper limit of 2^24 a gate row of 3H int16 values is 100663296 bytes, which still
  // fits in 32 bits.
  if (hidden < 1 || hidden > kMaxHidden) return SX_STATUS_INVALID_ARGUMENT;
  auto* layer = static_cast<sx_vesk_g2p_lstm_layer_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_g2p_lstm_layer_t)));
  if (layer == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  memset(layer, 0, sizeof(*layer));
  layer->params = pair;
  // The size is in bytes: H int16 values, so H = 128 gives 256 bytes for each of h and c.
  layer->h = sx_dru_buffer_create(context, 2 * hidden, 0);
  layer->c = sx_dru_buffer_create(context, 2 * hidden, 0);
  // Starting from OUT_OF_MEMORY lets every link of the condition below fail without setting a
  // status. Only when all four parts exist do the zeroing steps put their own status in its place.
  sx_status_t status = SX_STATUS_OUT_OF_MEMORY;
  if (layer->h != nullptr && layer->c != nullptr &&
      sx_vesk_g2p_weights_create(context, pair->input, SX_VESK_G2P_WEIGHTS_PROJECT, &layer->input) ==
          SX_STATUS_SUCCESS &&
      sx_vesk_g2p_weights_create(context, pair->recurrent, SX_VESK_G2P_WEIGHTS_RECURRENT, &layer->recurrent) ==
          SX_STATUS_SUCCESS) {
    status = zero_buffer(context, layer->h, 2 * hidden);
    if (status == SX_STATUS_SUCCESS) status = zero_buffer(context, layer->c, 2 * hidden);
  }
  // A partly built layer can go to the delete because the memset left the members not yet made as
  // NULL, and the weights delete ignores NULL.
  if (status != SX_STATUS_SUCCESS) {
    sx_vesk_g2p_lstm_layer_delete(context, layer);
    return status;
  }
  *out = layer;
  return SX_STATUS_SUCCESS;
}

// Parts go in the reverse order of their creation. `params` is borrowed from the model and stays
// untouched.
void sx_vesk_g2p_lstm_layer_delete(sx_dru_context_t* context, sx_vesk_g2p_lstm_layer_t* layer) {
  if (layer == nullptr) return;
  sx_vesk_g2p_weights_delete(context, layer->recurrent);
  sx_vesk_g2p_weights_delete(context, layer->input);
  sx_dru_buffer_release(context, layer->c);
  sx_dru_buffer_release(context, layer->h);
  sx_dru_memory_free(context, layer);
}

/* ------------------------------------------------------------------------
 * Network */

void sx_vesk_g2p_network_delete(sx_dru_context_t* context, sx_vesk_g2p_network_t* network) {
  if (network == nullptr) return;
  sx_vesk_g2p_weights_delete(context, network->output);
  // The length of both arrays is known only through the model, so the model must still be alive
  // when its network is deleted.
  const int32_t layers = network->model->layer_count;
  sx_vesk_g2p_lstm_layer_t** arrays[2] = {network->backward_layers, network->forward_layers};
  for (sx_vesk_g2p_lstm_layer_t** array : arrays) {
    // An array is NULL when its own allocation failed in sx_vesk_g2p_network_create.
    if (array == nullptr) continue;
    // After a failed build the slots from the failing layer onward are still NULL, and the layer
    // delete skips them.
    for (int32_t i = layers - 1; i >= 0; --i) sx_vesk_g2p_lstm_layer_delete(context, array[i]);
    sx_dru_memory_free(context, array);
  }
  if (network->input_stage != nullptr) {
    sx_dru_buffer_release(context, network->input_stage->first);
    sx_dru_buffer_release(context, network->input_stage->second);
    sx_dru_memory_free(context, network->input_stage);
  }
  sx_dru_memory_free(context, network);
}

sx_status_t sx_vesk_g2p_network_create(sx_dru_context_t* context, const sx_zelto_model_t* model,
                                       sx_vesk_g2p_network_t** out) {
  *out = nullptr;
  auto* network = static_cast<sx_vesk_g2p_network_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_g2p_network_t)));
  if (network == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  memset(network, 0, sizeof(*network));
  // Set before the first step that can fail, because the delete reads the layer count through it.
  network->model = model;

  sx_status_t status = SX_STATUS_SUCCESS;
  const int32_t array_size = model->layer_count * static_cast<int32_t>(sizeof(sx_vesk_g2p_lstm_layer_t*));
  network->forward_layers = static_cast<sx_vesk_g2p_lstm_layer_t**>(sx_dru_memory_alloc(context, array_size));
  network->backward_layers = static_cast<sx_vesk_g2p_lstm_layer_t**>(sx_dru_memory_alloc(context, array_size));
  // Each array that was made is cleared, so that the delete after a failed
  // allocation of the other one frees no stray pointers.
  if (network->forward_layers != nullptr) memset(network->forward_layers, 0, static_cast<size_t>(array_size));
  if (network->backward_layers != nullptr) memset(network->backward_layers, 0, static_cast<size_t>(array_size));
  // Tested only after both arrays were tried and cleared. From here on a failure just sets
  // `status`; the later steps are skipped and the single cleanup at the end runs.
  if (network->forward_layers == nullptr || network->backward_layers == nullptr) status = SX_STATUS_OUT_OF_MEMORY;

  if (status == SX_STATUS_SUCCESS && model->pair != nullptr) {
    auto* stage =
        static_cast<sx_vesk_g2p_input_stage_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_g2p_input_stage_t)));
    if (stage == nullptr) {
      status = SX_STATUS_OUT_OF_MEMORY;
    } else {
      memset(stage, 0, sizeof(*stage));
      network->input_stage = stage;  // freed with the network, whatever it holds
      stage->first = sx_dru_buffer_upload(context, model->pair->first);
      stage->second = sx_dru_buffer_upload(context, model->pair->second);
      stage->count = model->pair->count;
      // The stage already belongs to the network here, so nothing is freed on the spot; the
      // network delete releases it.
      if (stage->first == nullptr || stage->second == nullptr) status = SX_STATUS_OUT_OF_MEMORY;
    }
  }

  // The status test in the loop condition stops at the first layer that fails. That layer's slot
  // was set to NULL by the create call and the following ones by the memset, which is what the
  // delete relies on.
  for (int32_t i = 0; i < model->layer_count && status == SX_STATUS_SUCCESS; ++i) {
    status = sx_vesk_g2p_lstm_layer_create(context, model->forward[i], &network->forward_layers[i]);
  }
  for (int32_t i = 0; i < model->layer_count && status == SX_STATUS_SUCCESS; ++i) {
    status = sx_vesk_g2p_lstm_layer_create(context, model->backward[i], &network->backward_layers[i]);
  }
  if (status == SX_STATUS_SUCCESS) {
    status = sx_vesk_g2p_weights_create(context, model->output, SX_VESK_G2P_WEIGHTS_PROJECT, &network->output);
  }
  // Every failure after the first allocation ends here, so a step added above needs only to set
  // `status` and to leave its part reachable from `network`.
  if (status != SX_STATUS_SUCCESS) {
    sx_vesk_g2p_network_delete(context, network);
    return status;
  }
  *out = network;
  return SX_STATUS_SUCCESS;
}

/* ------------------------------------------------------------------------
 * Shapes */

sx_status_t sx_vesk_g2p_check(const sx_zelto_model_t* model, const sx_vesk_langinf_t* langinf,
                              const sx_vesk_langinf_t* model_langinf) {
  if (model == nullptr || langinf == nullptr) return invalid("g2p");
  const sx_string_list_t* symbols = langinf->symbols;
  if (symbols == nullptr || symbols->count < 1) return invalid("g2p symbols");
  // The comparison is made at load time only; predict_network passes NULL. Ids are bare positions,
  // so lists in a different order would give ids that look valid but mean other symbols: id 1 is
  // "a" in {a, b} and "b" in {b, a}.
  if (model_langinf != nullptr) {
    const sx_string_list_t* own = model_langinf->symbols;
    if (own == nullptr || own->count != symbols->count) return invalid("g2p symbols");
    for (int32_t i = 0; i < symbols->count; ++i) {
      if (strcmp(own->strings[i], symbols->strings[i]) != 0) return invalid("g2p symbols");
    }
  }

  // A language with kana input never feeds letters to the network, so neither its extra block nor
  // the first layer's input width is held against an alphabet.
  const bool runs_network = sx_text_language_g2p_input(langinf->code) == SX_TEXT_G2P_INPUT_LETTERS;
  int32_t width = 0;  // input width of the layer at hand; 0: not checked
  if (runs_network) {
    if (langinf->extra == nullptr) return invalid("g2p extra");
    if (langinf->extra->value < 1 || langinf->extra->value > SX_VESK_G2P_MAX_ROWS_PER_CHARACTER) {
      return invalid("g2p value");
    }
    // The upper bound keeps count + 1 on the next step inside int32.
    if (langinf->extra->list_a.count < 0 || langinf->extra->list_a.count >= INT32_MAX) return invalid("g2p alphabet");
    // Alphabet positions start at 1 and serve directly as columns, so the row needs one column
    // more than the alphabet has entries: 26 letters give width 27, with column 0 unused.
    width = langinf->extra->list_a.count + 1;
  }
  // `width` carries the row width from layer to layer. With 26 letters and H = 128, the first
  // layer must take 27 values and the second 128, and every tensor must give 384.
  for (int32_t l = 0; l < model->layer_count; ++l) {
    const sx_vesk_g2p_lstm_params_t* directions[2] = {model->forward[l], model->backward[l]};
    const int32_t hidden = directions[0]->recurrent->in_features;
    if (hidden < 1 || hidden > kMaxHidden) return invalid("g2p layer");
    for (const sx_vesk_g2p_lstm_params_t* pair : directions) {
      // Both tensors of a direction meet in the same gate row, so both must give 3H values. Both
      // directions read the same input and share the output and gate buffers in the run, so they
      // must agree in H and input width. The last comparison still holds them to each other where
      // `width` is 0.
      if (pair->recurrent->in_features != hidden || pair->recurrent->out_features != 3 * hidden ||
          pair->input->out_features != 3 * hidden || (width != 0 && pair->input->in_features != width) ||
          pair->input->in_features != directions[0]->input->in_features) {
        return invalid("g2p layer");
      }
    }
    // The directions are added, not joined end to end, so the next layer sees H values per row and
    // not 2H.
    width = hidden;
  }
  // Class c stands for symbol c in predict_network, counted from 1, so class 0 comes on top of the
  // symbols: 40 symbols need 41 outputs.
  if (model->output->in_features != width || model->output->out_features != symbols->count + 1) {
    return invalid("g2p output");
  }
  return SX_STATUS_SUCCESS;
}

/* ------------------------------------------------------------------------
 * Holder */

sx_status_t sx_vesk_g2p_create(sx_dru_context_t* context, sx_vesk_g2p_t** out) {
  *out = nullptr;
  // The cleared memory leaves model, network and language record NULL, so sx_vesk_g2p_free can
  // take a holder whose loading stopped at any step. It comes from the host allocator and goes
  // back through free, unlike the device records.
  auto* g2p = static_cast<sx_vesk_g2p_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_g2p_t)));
  if (g2p == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // The reference is taken after the only step that can fail, so the error path has none to
  // return.
  g2p->context = sx_dru_context_retain(context);
  *out = g2p;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_g2p_free(sx_vesk_g2p_t* g2p) {
  if (g2p == nullptr) return;
  // The order is fixed: the network delete reads the layer count from the model, and both the
  // network and the model are freed through the context, which therefore goes last.
  sx_vesk_g2p_network_delete(g2p->context, g2p->network);
  sx_zelto_model_free(g2p->context, g2p->model);
  sx_vesk_langinf_free(g2p->langinf);
  sx_dru_context_release(g2p->context);
  free(g2p);
}

sx_status_t sx_vesk_g2p_load(sx_dru_context_t* context, FILE* file, const sx_vesk_langinf_t* model_langinf,
                             sx_vesk_g2p_t** out) {
  *out = nullptr;
  sx_vesk_g2p_t* g2p = nullptr;
  sx_status_t status = sx_vesk_g2p_create(context, &g2p);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH(SX_ERR_STEP);
    return status;
  }
  sx_zelto_reader_context_t reader = {context, SX_ZELTO_NAME, SX_ZELTO_VERSION};
  // The file is read front to back, so the sub-model must come before the language record.
  // Building the network in between does not touch the file.
  status = sx_record_read(&sx_zelto_model_descriptor, &reader, 0, file, &g2p->model);
  if (status == SX_STATUS_SUCCESS) status = sx_vesk_g2p_network_create(context, g2p->model, &g2p->network);
  // These two steps return bare statuses: a failed allocation is named here.
  if (status == SX_STATUS_OUT_OF_MEMORY) SX_PUSH(SX_ERR_NO_MEMORY);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file, &g2p->langinf);
  }
  // The record's code later decides between the kana table and the network, so it must belong to
  // the same language as the sub-model. Exactly three bytes are compared.
  if (status == SX_STATUS_SUCCESS && memcmp(g2p->langinf->code, g2p->model->language, 3) != 0) {
    SX_PUSH(SX_ERR_LANGUAGE_MISMATCH, g2p->model->language, g2p->langinf->code);
    status = SX_STATUS_INVALID_ARGUMENT;
  }
  if (status == SX_STATUS_SUCCESS) status = sx_vesk_g2p_check(g2p->model, g2p->langinf, model_langinf);
  if (status != SX_STATUS_SUCCESS) {
    // The free accepts whatever was loaded so far. The step entry is pushed last, so it follows
    // the messages of the step that failed.
    sx_vesk_g2p_free(g2p);
    SX_PUSH(SX_ERR_STEP);
    return status;
  }
  *out = g2p;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
