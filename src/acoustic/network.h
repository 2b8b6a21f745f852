/* The acoustic network on a compute context: device copies of the weights of
 * the parameter tree, float biases, rearranged convolution weights, the
 * final affine scales and the vocoder's output-stage state.
 *
 * A network keeps pointers into its parameter tree, which must outlive it.
 * Records come from the context's alloc; buffers from the context's device.
 * On the CPU an uploaded weight vector is the tree's host record itself. */
#ifndef SX_ACOUSTIC_NETWORK_H
#define SX_ACOUSTIC_NETWORK_H

#include <stdint.h>

#include "acoustic/istft.h"
#include "acoustic/params.h"
#include "acoustic/synthesis_state.h"
#include "dru/dru.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Part lists ----
 *
 * Each composite part below is followed by its part list in build order,
 * which drives the part's builder and delete (a delete goes through the list
 * backwards). A list names each member through one of seven row macros that
 * its user supplies:
 *
 *   PART(KIND, name)            a part of KIND built from params->name
 *   LIST(KIND, count, name)     params->count parts of KIND built from
 *                               params->name[i], in a cleared array
 *   UPLOAD(name)                the device copy of host buffer params->name
 *   HOLDER(name, matrix)        a holder of the matrix params->matrix
 *   MATRIX(name, holder)        the device copy of the holder member `holder`
 *   COLUMNS(name, matrix)       the columns of the matrix params->matrix
 *   OUTPUT_STAGE(name, gain)    the vocoder's output stage for params->gain
 *
 * KIND is the last part of an SX_VESK_NETWORK_PART_* name. Every part
 * record starts with its `params`. */

/* Built for a convolution and for a per-channel convolution; `params`
 * points at the one it was built from. */
typedef struct sx_vesk_acoustic_conv_t {
  const void* params;
  sx_dru_buffer_t weights;  /* int8 weights as the tree holds them: (o, t, c), or kernel x channels */
  sx_dru_buffer_t bias;     /* int8 bias */
  sx_dru_buffer_t bias_f32; /* bias / 128 */
} sx_vesk_acoustic_conv_t;

typedef struct sx_vesk_acoustic_norm_t {
  const sx_vesk_acoustic_norm_params_t* params;
  sx_dru_buffer_t gamma;
  sx_dru_buffer_t beta;
} sx_vesk_acoustic_norm_t;
#define SX_VESK_ACOUSTIC_NORM_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  UPLOAD(gamma) UPLOAD(beta)

typedef struct sx_vesk_acoustic_affine_t {
  const sx_vesk_acoustic_affine_params_t* params;
  sx_dru_buffer_t raw_scale; /* the file's scale */
  sx_dru_buffer_t shift;
  sx_dru_buffer_t scale;     /* raw_scale + offset */
} sx_vesk_acoustic_affine_t;

/* A one-pointer holder of a host matrix of the tree. */
typedef struct sx_vesk_acoustic_matrix_holder_t {
  const sx_vesk_acoustic_matrix_t* matrix;
} sx_vesk_acoustic_matrix_holder_t;

typedef struct sx_vesk_acoustic_conv_pair_t {
  const sx_vesk_acoustic_conv_pair_params_t* params;
  sx_vesk_acoustic_conv_t* first;
  sx_vesk_acoustic_conv_t* second;
} sx_vesk_acoustic_conv_pair_t;
#define SX_VESK_ACOUSTIC_CONV_PAIR_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  PART(CONV, first) PART(CONV, second)

typedef struct sx_vesk_acoustic_attention_t {
  const sx_vesk_acoustic_attention_params_t* params;
  sx_vesk_acoustic_matrix_holder_t* rel_key_host;
  sx_vesk_acoustic_matrix_holder_t* rel_value_host;
  sx_dru_buffer_t rel_key;   /* f32 rows x cols */
  sx_dru_buffer_t rel_value; /* f32 rows x cols */
  sx_vesk_acoustic_conv_t* query;
  sx_vesk_acoustic_conv_t* key;
  sx_vesk_acoustic_conv_t* value;
  sx_vesk_acoustic_conv_t* output;
} sx_vesk_acoustic_attention_t;
#define SX_VESK_ACOUSTIC_ATTENTION_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE)         \
  HOLDER(rel_key_host, rel_key) HOLDER(rel_value_host, rel_value) MATRIX(rel_key, rel_key_host)               \
  MATRIX(rel_value, rel_value_host) PART(CONV, query) PART(CONV, key) PART(CONV, value) PART(CONV, output)

typedef struct sx_vesk_acoustic_encoder_block_t {
  const sx_vesk_acoustic_encoder_block_params_t* params;
  sx_vesk_acoustic_norm_t* norm1;
  sx_vesk_acoustic_norm_t* norm2;
  sx_vesk_acoustic_attention_t* attention;
  sx_vesk_acoustic_conv_pair_t* feed_forward;
} sx_vesk_acoustic_encoder_block_t;
#define SX_VESK_ACOUSTIC_ENCODER_BLOCK_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  PART(NORM, norm1) PART(NORM, norm2) PART(ATTENTION, attention) PART(CONV_PAIR, feed_forward)

typedef struct sx_vesk_acoustic_encoder_t {
  const sx_vesk_acoustic_encoder_params_t* params;
  sx_vesk_acoustic_matrix_holder_t* embedding; /* never uploaded */
  sx_vesk_acoustic_conv_t* projection;
  sx_vesk_acoustic_encoder_block_t** blocks;   /* params->block_count */
  int32_t width;                               /* E */
} sx_vesk_acoustic_encoder_t;
#define SX_VESK_ACOUSTIC_ENCODER_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  COLUMNS(width, embedding) HOLDER(embedding, embedding) PART(CONV, projection)                    \
  LIST(ENCODER_BLOCK, block_count, blocks)

typedef struct sx_vesk_acoustic_duration_predictor_t {
  const sx_vesk_acoustic_duration_params_t* params;
  sx_vesk_acoustic_conv_t* conv1;
  sx_vesk_acoustic_conv_t* conv2;
  sx_vesk_acoustic_norm_t* norm1;
  sx_vesk_acoustic_norm_t* norm2;
  sx_vesk_acoustic_conv_t* projection;
  sx_vesk_acoustic_affine_t* affine2;
  sx_vesk_acoustic_affine_t* affine1;
} sx_vesk_acoustic_duration_predictor_t;
#define SX_VESK_ACOUSTIC_DURATION_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE)     \
  PART(CONV, conv1) PART(CONV, conv2) PART(NORM, norm1) PART(NORM, norm2) PART(CONV, projection) \
  PART(AFFINE, affine1) PART(AFFINE, affine2)

typedef struct sx_vesk_acoustic_coupling_t {
  const sx_vesk_acoustic_coupling_params_t* params;
  sx_vesk_acoustic_conv_t* pre;
  sx_vesk_acoustic_conv_t* post;
  sx_vesk_acoustic_conv_pair_t** layers; /* params->layer_count */
} sx_vesk_acoustic_coupling_t;
#define SX_VESK_ACOUSTIC_COUPLING_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  PART(CONV, pre) PART(CONV, post) LIST(CONV_PAIR, layer_count, layers)

typedef struct sx_vesk_acoustic_flow_t {
  const sx_vesk_acoustic_flow_params_t* params;
  sx_vesk_acoustic_coupling_t** couplings; /* params->coupling_count */
} sx_vesk_acoustic_flow_t;
#define SX_VESK_ACOUSTIC_FLOW_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  LIST(COUPLING, coupling_count, couplings)

typedef struct sx_vesk_vocoder_upsample_t {
  const sx_vesk_vocoder_upsample_params_t* params;
  sx_vesk_acoustic_conv_t* transposed;
  sx_vesk_acoustic_norm_t* norm;
  sx_vesk_acoustic_conv_t* conv1;
  sx_vesk_acoustic_conv_t* conv2;
} sx_vesk_vocoder_upsample_t;
#define SX_VESK_VOCODER_UPSAMPLE_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  PART(DWCONV, transposed) PART(NORM, norm) PART(CONV, conv1) PART(CONV, conv2)

typedef struct sx_vesk_vocoder_resblock_t {
  const sx_vesk_vocoder_resblock_params_t* params;
  sx_vesk_acoustic_conv_t* depthwise;
  sx_vesk_acoustic_norm_t* norm;
  sx_vesk_acoustic_conv_t* conv1;
  sx_vesk_acoustic_conv_t* conv2;
  sx_dru_buffer_t gain; /* f32, one per output of conv2 */
} sx_vesk_vocoder_resblock_t;
#define SX_VESK_VOCODER_RESBLOCK_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  PART(DWCONV, depthwise) PART(NORM, norm) PART(CONV, conv1) PART(CONV, conv2) UPLOAD(gain)

typedef struct sx_vesk_vocoder_resstack_t {
  const sx_vesk_vocoder_resstack_params_t* params;
  sx_vesk_acoustic_norm_t* norm_in;
  sx_vesk_acoustic_norm_t* norm_out;
  sx_vesk_vocoder_resblock_t** blocks; /* params->block_count */
} sx_vesk_vocoder_resstack_t;
#define SX_VESK_VOCODER_RESSTACK_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE) \
  PART(NORM, norm_in) PART(NORM, norm_out) LIST(RESBLOCK, block_count, blocks)

typedef struct sx_vesk_vocoder_t {
  const sx_vesk_vocoder_params_t* params;
  sx_vesk_acoustic_conv_t* pre;
  sx_vesk_vocoder_upsample_t* upsample1;
  sx_vesk_vocoder_upsample_t* upsample2;
  sx_vesk_vocoder_resstack_t* stack1;
  sx_vesk_vocoder_resstack_t* stack2;
  sx_vesk_acoustic_conv_t* post;
  sx_vesk_vocoder_istft_t* istft;
} sx_vesk_vocoder_t;
#define SX_VESK_VOCODER_PARTS(PART, LIST, UPLOAD, HOLDER, MATRIX, COLUMNS, OUTPUT_STAGE)                   \
  PART(CONV, pre) PART(UPSAMPLE, upsample1) PART(UPSAMPLE, upsample2) PART(RESSTACK, stack1)              \
  PART(RESSTACK, stack2) PART(CONV, post) OUTPUT_STAGE(istft, output_gain)

/* Every composite part: KIND, part type, parameter type, function prefix
 * (<prefix>_create, _delete) and part list. */
#define SX_VESK_NETWORK_COMPOSITE_PARTS(X)                                                                     \
  X(NORM, sx_vesk_acoustic_norm_t, sx_vesk_acoustic_norm_params_t, sx_vesk_acoustic_norm,                      \
    SX_VESK_ACOUSTIC_NORM_PARTS)                                                                               \
  X(CONV_PAIR, sx_vesk_acoustic_conv_pair_t, sx_vesk_acoustic_conv_pair_params_t, sx_vesk_acoustic_conv_pair,  \
    SX_VESK_ACOUSTIC_CONV_PAIR_PARTS)                                                                          \
  X(ATTENTION, sx_vesk_acoustic_attention_t, sx_vesk_acoustic_attention_params_t, sx_vesk_acoustic_attention,  \
    SX_VESK_ACOUSTIC_ATTENTION_PARTS)                                                                          \
  X(ENCODER_BLOCK, sx_vesk_acoustic_encoder_block_t, sx_vesk_acoustic_encoder_block_params_t,                  \
    sx_vesk_acoustic_encoder_block, SX_VESK_ACOUSTIC_ENCODER_BLOCK_PARTS)                                      \
  X(ENCODER, sx_vesk_acoustic_encoder_t, sx_vesk_acoustic_encoder_params_t, sx_vesk_acoustic_encoder,          \
    SX_VESK_ACOUSTIC_ENCODER_PARTS)                                                                            \
  X(DURATION, sx_vesk_acoustic_duration_predictor_t, sx_vesk_acoustic_duration_params_t,                       \
    sx_vesk_acoustic_duration_predictor, SX_VESK_ACOUSTIC_DURATION_PARTS)                                      \
  X(COUPLING, sx_vesk_acoustic_coupling_t, sx_vesk_acoustic_coupling_params_t, sx_vesk_acoustic_coupling,      \
    SX_VESK_ACOUSTIC_COUPLING_PARTS)                                                                           \
  X(FLOW, sx_vesk_acoustic_flow_t, sx_vesk_acoustic_flow_params_t, sx_vesk_acoustic_flow,                      \
    SX_VESK_ACOUSTIC_FLOW_PARTS)                                                                               \
  X(UPSAMPLE, sx_vesk_vocoder_upsample_t, sx_vesk_vocoder_upsample_params_t, sx_vesk_vocoder_upsample,         \
    SX_VESK_VOCODER_UPSAMPLE_PARTS)                                                                            \
  X(RESBLOCK, sx_vesk_vocoder_resblock_t, sx_vesk_vocoder_resblock_params_t, sx_vesk_vocoder_resblock,         \
    SX_VESK_VOCODER_RESBLOCK_PARTS)                                                                            \
  X(RESSTACK, sx_vesk_vocoder_resstack_t, sx_vesk_vocoder_resstack_params_t, sx_vesk_vocoder_resstack,         \
    SX_VESK_VOCODER_RESSTACK_PARTS)                                                                            \
  X(VOCODER, sx_vesk_vocoder_t, sx_vesk_vocoder_params_t, sx_vesk_vocoder, SX_VESK_VOCODER_PARTS)

/* Every kind of part: the three leaves with builders of their own, then the
 * composites. */
typedef enum sx_vesk_network_part_kind_t {
  SX_VESK_NETWORK_PART_CONV,
  SX_VESK_NETWORK_PART_DWCONV,
  SX_VESK_NETWORK_PART_AFFINE,
#define SX_VESK_NETWORK_PART_ENUM(KIND, type, params_type, prefix, parts) SX_VESK_NETWORK_PART_##KIND,
  SX_VESK_NETWORK_COMPOSITE_PARTS(SX_VESK_NETWORK_PART_ENUM)
#undef SX_VESK_NETWORK_PART_ENUM
  SX_VESK_NETWORK_PART_KIND_COUNT
} sx_vesk_network_part_kind_t;

typedef struct sx_vesk_network_t {
  const sx_vesk_acoustic_params_t* params;
  sx_vesk_synthesis_state_t* state; /* the engine's; not owned */
  sx_vesk_acoustic_encoder_t* encoder;
  sx_vesk_acoustic_duration_predictor_t* duration;
  sx_vesk_acoustic_flow_t* flow;
  sx_vesk_vocoder_t* vocoder;
} sx_vesk_network_t;

/* Checks every shape the layers rely on (matching widths, kernel at most
 * 2 x padding + 1, transposed kernels with kernel - 2 x padding = stride >= 1,
 * strides multiplying to 16, 72 vocoder outputs, residual conv2 kernel 1,
 * attention channels a multiple of heads, relative tables of 2 x window + 1
 * rows, an even prior width). The first violation records entry 101 naming
 * the field and gives 3; otherwise 0. */
sx_status_t sx_vesk_acoustic_params_validate(const sx_vesk_acoustic_params_t* params);

/* Checks that the embedding has a row for each of `model_ids` ids: entry 101
 * and 3 otherwise. */
sx_status_t sx_vesk_acoustic_params_check_ids(const sx_vesk_acoustic_params_t* params, int32_t model_ids);

/* Builds the network. Marks the error stack first. A model that breaks a
 * shape rule gives 3 with entry 101 before anything is built; other
 * failures record entry 300 after the part's own messages; nothing of a
 * partial network remains. */
sx_status_t sx_vesk_network_create(sx_dru_context_t* context, const sx_vesk_acoustic_params_t* params,
                                   sx_vesk_synthesis_state_t* state, sx_vesk_network_t** out);
/* Frees everything sx_vesk_network_create made; NULL and partial networks
 * are accepted. The parameter tree is left intact. */
void sx_vesk_network_delete(sx_dru_context_t* context, sx_vesk_network_t* network);

/* Builders and deletes of the leaf parts (context, parameter record, out).
 * A per-channel convolution is built into an sx_vesk_acoustic_conv_t. */
sx_status_t sx_vesk_acoustic_conv_create(sx_dru_context_t* context, const sx_vesk_acoustic_conv_params_t* params,
                                         sx_vesk_acoustic_conv_t** out);
sx_status_t sx_vesk_acoustic_dwconv_create(sx_dru_context_t* context, const sx_vesk_acoustic_dwconv_params_t* params,
                                           sx_vesk_acoustic_conv_t** out);
void sx_vesk_acoustic_conv_delete(sx_dru_context_t* context, sx_vesk_acoustic_conv_t* conv);
sx_status_t sx_vesk_acoustic_affine_create(sx_dru_context_t* context, const sx_vesk_acoustic_affine_params_t* params,
                                           sx_vesk_acoustic_affine_t** out);
void sx_vesk_acoustic_affine_delete(sx_dru_context_t* context, sx_vesk_acoustic_affine_t* affine);

/* Per composite part, from SX_VESK_NETWORK_COMPOSITE_PARTS: <prefix>_create
 * builds the part (NULL in `*out` and nothing left on failure);
 * <prefix>_delete accepts NULL and partly built parts. */
#define SX_VESK_NETWORK_PART_FUNCTIONS(KIND, type, params_type, prefix, parts)                   \
  sx_status_t prefix##_create(sx_dru_context_t* context, const params_type* params, type** out); \
  void prefix##_delete(sx_dru_context_t* context, type* part);
SX_VESK_NETWORK_COMPOSITE_PARTS(SX_VESK_NETWORK_PART_FUNCTIONS)
#undef SX_VESK_NETWORK_PART_FUNCTIONS

/* A device buffer of rows x cols floats holding the matrix, one write per
 * row. Status 1 when the buffer cannot be made, or the write's status. */
sx_status_t sx_vesk_acoustic_matrix_upload(sx_dru_context_t* context, const sx_vesk_acoustic_matrix_holder_t* holder,
                                           sx_dru_buffer_t* out);

#ifdef __cplusplus
}
#endif

#endif /* SX_ACOUSTIC_NETWORK_H */
