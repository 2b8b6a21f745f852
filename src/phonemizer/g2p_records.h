/* The grapheme-to-phoneme sub-model section ("zelto", version "1.0.0") of a
 * model file and its records. All records are unframed and little-endian.
 *
 * Section layout:
 *   5 bytes "zelto" | 5 bytes "1.0.0" | 4 reserved bytes | i32 layer_count >= 1
 *   | u8 pair presence (non-zero: present) | [int16 pair record]
 *   | layer_count forward tensor pairs | layer_count backward tensor pairs
 *   | output tensor | 3 language bytes (two letters and a NUL)
 *
 * Tensor record: i32 in_features >= 1 | i32 out_features >= 1
 *   | int8 bias[out_features] | int8 weights[out_features][in_features]
 * (8 + out + out * in bytes). The bias enters the accumulator as bias * 1024
 * (Q17); the weights (Q7) multiply Q10 inputs.
 *
 * Tensor pair: the input tensor, then the recurrent tensor, of one recurrent
 * layer of one direction. For hidden size H the recurrent tensor is H -> 3H
 * and the input tensor (layer input width) -> 3H. */
#ifndef SX_PHONEMIZER_G2P_RECORDS_H
#define SX_PHONEMIZER_G2P_RECORDS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "dru/dru.h"
#include "dru/i16_pair.h"
#include "model/record.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_ZELTO_NAME "zelto"
#define SX_ZELTO_VERSION "1.0.0"
enum { SX_ZELTO_NAME_SIZE = 5, SX_ZELTO_VERSION_SIZE = 5, SX_ZELTO_RESERVED_SIZE = 4 };

/* One int8 matrix with its int8 bias; both host records from
 * sx_dru_host_buffer_alloc, owned by the tensor. */
typedef struct sx_vesk_g2p_matrix_params_t {
  int32_t in_features;
  int32_t out_features;
  sx_dru_host_buffer_t* weights; /* out_features x in_features bytes, row-major */
  sx_dru_host_buffer_t* bias;    /* out_features bytes */
} sx_vesk_g2p_matrix_params_t;

/* One recurrent layer of one direction; owns both tensors. */
typedef struct sx_vesk_g2p_lstm_params_t {
  sx_vesk_g2p_matrix_params_t* input;
  sx_vesk_g2p_matrix_params_t* recurrent;
} sx_vesk_g2p_lstm_params_t;

/* The sub-model, allocated through the compute context and freed with
 * sx_zelto_model_free. */
typedef struct sx_zelto_model_t {
  int32_t layer_count;
  sx_dru_i16_pair_t* pair; /* optional, NULL when absent */
  sx_vesk_g2p_lstm_params_t** forward;
  sx_vesk_g2p_lstm_params_t** backward;
  sx_vesk_g2p_matrix_params_t* output; /* last H -> symbol count + 1 classes */
  char language[3];                    /* two letters and a NUL (always NUL-terminated) */
  char* version;                       /* as read, NUL-terminated; NULL when written from memory */
  uint8_t reserved[SX_ZELTO_RESERVED_SIZE];
} sx_zelto_model_t;

/* Context of the section reader: the compute context that allocates the
 * records and the name and version the section must carry. */
typedef struct sx_zelto_reader_context_t {
  sx_dru_context_t* context;
  const char* name;    /* SX_ZELTO_NAME */
  const char* version; /* SX_ZELTO_VERSION */
} sx_zelto_reader_context_t;

/* The section. read_from_file: (sx_zelto_reader_context_t*, header, file,
 * sx_zelto_model_t** out). write_to_file: (context unused, file, model).
 *
 * Reader statuses: a different name gives entry 105 with "Model (.sx)", a
 * different version entry 106 with "Model (.sx)", the bytes read and the
 * expected version, both INVALID_ARGUMENT; a layer count or a tensor size
 * below 1, or a tensor larger than the rest of the file, INVALID_ARGUMENT
 * with no message; a short read IO_ERROR; memory OUT_OF_MEMORY. Nothing is
 * left allocated on failure. The third language byte is always NUL after
 * reading. The writer writes the name, the record's version (or
 * SX_ZELTO_VERSION), and a presence byte of 0 or 1. */
extern const sx_record_descriptor_t sx_zelto_model_descriptor;
/* One tensor pair; context sx_dru_context_t*, out sx_vesk_g2p_lstm_params_t**. */
extern const sx_record_descriptor_t sx_zelto_tensor_pair_descriptor;
/* One tensor; context sx_dru_context_t*, out sx_vesk_g2p_matrix_params_t**
 * (from a file) or void** (deserialize). */
extern const sx_record_descriptor_t sx_zelto_tensor_descriptor;

sx_status_t sx_zelto_model_read(void* context, const sx_record_header_t* header, FILE* file, void* out);
sx_status_t sx_zelto_model_write(void* context, FILE* file, const void* record);
/* Frees everything the model owns and the model, through the context that
 * allocated it; NULL is ignored. Also frees partially read models. */
void sx_zelto_model_free(sx_dru_context_t* context, sx_zelto_model_t* model);

size_t sx_zelto_tensor_size(void* context, const void* record);
sx_status_t sx_zelto_tensor_serialize(void* context, uint8_t* buffer, size_t buffer_size, const void* record);
sx_status_t sx_zelto_tensor_deserialize(void* context, const sx_record_header_t* header, const uint8_t* body,
                                        size_t body_size, void** out, size_t* consumed);
sx_status_t sx_zelto_tensor_read(void* context, const sx_record_header_t* header, FILE* file, void* out);
void sx_zelto_tensor_free(sx_dru_context_t* context, sx_vesk_g2p_matrix_params_t* tensor);

size_t sx_zelto_tensor_pair_size(void* context, const void* record);
sx_status_t sx_zelto_tensor_pair_write(void* context, FILE* file, const void* record);
sx_status_t sx_zelto_tensor_pair_read(void* context, const sx_record_header_t* header, FILE* file, void* out);
void sx_zelto_tensor_pair_free(sx_dru_context_t* context, sx_vesk_g2p_lstm_params_t* pair);

#ifdef __cplusplus
}
#endif

#endif /* SX_PHONEMIZER_G2P_RECORDS_H */
