/*
 * Reads and writes the binary model section and the tensors inside it, turning little-endian bytes
 * into heap records and back. Records nest: the model reader checks name and version, then goes
 * through descriptor tables to read tensor pairs, which in turn read single tensors. The readers
 * set the caller's pointer to null first and store the record only once it is complete, so a
 * failure frees what was built and hands nothing out. Readers and writers must visit the fields in
 * the same order, since no field carries a label. All memory comes from one compute context, which
 * must also be given to the free functions.
 */
#include "phonemizer/g2p_records.h"

#include <stdint.h>
#include <string.h>

#include "base/error.h"

namespace {

// Shared by the format and version messages, so both name the same kind of file.
const char kModelFileKind[] = "Model (.sx)";

// Smallest tensor in the file: two counts, one bias byte, one weight byte.
constexpr long long kMinTensorBytes = 10;

// End of file and a read error both give false, so callers report either as an I/O error. A zero
// length succeeds.
bool read_exact(FILE* file, void* destination, size_t length) {
  return fread(destination, 1, length, file) == length;
}

// True means stdio accepted all the bytes. They may still sit in its buffer, so a full disk can
// show up only at a later flush or close.
bool write_exact(FILE* file, const void* source, size_t length) {
  return fwrite(source, 1, length, file) == length;
}

// Assembles the value by shifts, so the result does not depend on the byte order of the host:
// bytes 10 27 00 00 (hex) give 10000, and FF FF FF FF give -1. On a short read *value is left
// untouched.
bool read_i32(FILE* file, int32_t* value) {
  uint8_t raw[4];
  if (!read_exact(file, raw, 4)) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
                                static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24);
  return true;
}

void store_i32(uint8_t* p, int32_t value) {
  // Shifting the unsigned copy gives the two's complement bytes of a negative value without
  // relying on signed shifts.
  const uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Counterpart of store_i32 for memory. It checks no bounds, so the caller must guarantee four
// readable bytes.
int32_t load_i32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool write_i32(FILE* file, int32_t value) {
  uint8_t raw[4];
  store_i32(raw, value);
  return write_exact(file, raw, 4);
}

// Bias and weight bytes of a tensor of these sizes, or -1 when the sizes are
// not acceptable (below 1, or a buffer beyond the 32-bit sizes of the
// runtime).
long long tensor_payload(int32_t in_features, int32_t out_features) {
  // Must come before the size computation: two negative sizes would multiply to a positive product
  // and look valid.
  if (in_features < 1 || out_features < 1) return -1;
  const long long weights = sx_record_block_size(in_features, out_features, 1);
  // Keeping bias plus weights within INT32_MAX is what lets tensor_create multiply the two sizes
  // as 32-bit integers. For 4 inputs and 3 outputs the result is 12 + 3 = 15.
  if (weights < 0 || weights > INT32_MAX - static_cast<long long>(out_features)) return -1;
  return weights + out_features;
}

// Allocates the struct and both buffers, or nothing. The sizes must already have passed
// tensor_payload, as they are not checked again here. *out is written only on success.
sx_status_t tensor_create(sx_dru_context_t* context, int32_t in_features, int32_t out_features,
                          sx_vesk_g2p_matrix_params_t** out) {
  auto* tensor =
      static_cast<sx_vesk_g2p_matrix_params_t*>(sx_dru_memory_alloc(context, sizeof(sx_vesk_g2p_matrix_params_t)));
  if (tensor == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  // Clearing makes both buffer pointers null, so the cleanup below never meets an indeterminate
  // pointer.
  memset(tensor, 0, sizeof(*tensor));
  tensor->in_features = in_features;
  tensor->out_features = out_features;
  // Not cleared: every caller fills each byte at once.
  tensor->bias = sx_dru_host_buffer_alloc(context, out_features);
  tensor->weights = sx_dru_host_buffer_alloc(context, in_features * out_features);
  if (tensor->bias == nullptr || tensor->weights == nullptr) {
    sx_zelto_tensor_free(context, tensor);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  *out = tensor;
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

/* ------------------------------------------------------------------------
 * Tensor */

void sx_zelto_tensor_free(sx_dru_context_t* context, sx_vesk_g2p_matrix_params_t* tensor) {
  if (tensor == nullptr) return;
  // The buffers go first because their pointers live in the struct that is freed last.
  sx_dru_host_buffer_free(context, tensor->weights);
  sx_dru_host_buffer_free(context, tensor->bias);
  sx_dru_memory_free(context, tensor);
}

// Serialized length, which is also the exact buffer_size that serialize demands. With 3 inputs and
// 2 outputs it is 8 + 2 + 6 = 16. The factors are widened before multiplying, so the product is
// not formed in int32_t.
size_t sx_zelto_tensor_size(void* context, const void* record) {
  const auto* tensor = static_cast<const sx_vesk_g2p_matrix_params_t*>(record);
  return 8 + static_cast<size_t>(tensor->out_features) +
         static_cast<size_t>(tensor->out_features) * static_cast<size_t>(tensor->in_features);
}

sx_status_t sx_zelto_tensor_serialize(void* context, uint8_t* buffer, size_t buffer_size, const void* record) {
  const auto* tensor = static_cast<const sx_vesk_g2p_matrix_params_t*>(record);
  const long long payload = tensor_payload(tensor->in_features, tensor->out_features);
  // The null tests stand before the size tests, which dereference the buffers. Comparing the
  // buffer sizes with the declared dimensions keeps the copies below inside `buffer`, and the
  // output length must match exactly, not merely suffice.
  if (payload < 0 || tensor->bias == nullptr || tensor->weights == nullptr ||
      tensor->bias->size != static_cast<uint32_t>(tensor->out_features) ||
      static_cast<long long>(tensor->weights->size) != payload - tensor->out_features ||
      buffer_size != 8 + static_cast<size_t>(payload)) {
    return SX_STATUS_INVALID_ARGUMENT;
  }
  store_i32(buffer, tensor->in_features);
  store_i32(buffer + 4, tensor->out_features);
  memcpy(buffer + 8, tensor->bias->data, tensor->bias->size);
  memcpy(buffer + 8 + tensor->bias->size, tensor->weights->data, tensor->weights->size);
  return SX_STATUS_SUCCESS;
}

// Builds a tensor from memory. Bytes after the record are allowed, and `consumed`, which may be
// null, tells the caller where the next record starts.
sx_status_t sx_zelto_tensor_deserialize(void* context, const sx_record_header_t* header, const uint8_t* body,
                                        size_t body_size, void** out, size_t* consumed) {
  *out = nullptr;
  if (body_size < 8) return SX_STATUS_INVALID_ARGUMENT;
  const int32_t in_features = load_i32(body);
  const int32_t out_features = load_i32(body + 4);
  const long long payload = tensor_payload(in_features, out_features);
  // The subtraction cannot wrap because shorter bodies were refused above. A 16-byte body holds a
  // payload of at most 8, such as 2 bias bytes and 6 weights.
  if (payload < 0 || static_cast<unsigned long long>(payload) > body_size - 8) return SX_STATUS_INVALID_ARGUMENT;
  sx_vesk_g2p_matrix_params_t* tensor = nullptr;
  const sx_status_t status =
      tensor_create(static_cast<sx_dru_context_t*>(context), in_features, out_features, &tensor);
  if (status != SX_STATUS_SUCCESS) return status;
  memcpy(tensor->bias->data, body + 8, tensor->bias->size);
  memcpy(tensor->weights->data, body + 8 + tensor->bias->size, tensor->weights->size);
  *out = tensor;
  if (consumed != nullptr) *consumed = 8 + static_cast<size_t>(payload);
  return SX_STATUS_SUCCESS;
}

// File version of deserialize. On failure the file position stays wherever the reading stopped; it
// is not moved back.
sx_status_t sx_zelto_tensor_read(void* context, const sx_record_header_t* header, FILE* file, void* out) {
  auto** slot = static_cast<sx_vesk_g2p_matrix_params_t**>(out);
  *slot = nullptr;
  int32_t in_features = 0;
  int32_t out_features = 0;
  if (!read_i32(file, &in_features) || !read_i32(file, &out_features)) return SX_STATUS_IO_ERROR;
  const long long payload = tensor_payload(in_features, out_features);
  if (payload < 0) return SX_STATUS_INVALID_ARGUMENT;
  // The sizes decide an allocation: a tensor the file cannot hold is a cut
  // file, found before memory is taken for it.
  const long long left = sx_record_bytes_left(file);
  // A negative count skips this test, and the reads below then detect a short file themselves.
  if (left >= 0 && left < payload) return SX_STATUS_IO_ERROR;

  auto* dru = static_cast<sx_dru_context_t*>(context);
  sx_vesk_g2p_matrix_params_t* tensor = nullptr;
  const sx_status_t status = tensor_create(dru, in_features, out_features, &tensor);
  if (status != SX_STATUS_SUCCESS) return status;
  if (!read_exact(file, tensor->bias->data, tensor->bias->size) ||
      !read_exact(file, tensor->weights->data, tensor->weights->size)) {
    // The tensor is not yet in the caller's slot, so this is the last chance to release it.
    sx_zelto_tensor_free(dru, tensor);
    return SX_STATUS_IO_ERROR;
  }
  *slot = tensor;
  return SX_STATUS_SUCCESS;
}

// Tensors provide serialize and no direct file writer, the reverse of the pair and model tables
// below.
const sx_record_descriptor_t sx_zelto_tensor_descriptor = {
    /* tag */ nullptr,
    /* version */ nullptr,
    /* size */ sx_zelto_tensor_size,
    /* serialize */ sx_zelto_tensor_serialize,
    /* deserialize */ sx_zelto_tensor_deserialize,
    /* write_to_file */ nullptr,
    /* read_from_file */ sx_zelto_tensor_read,
    /* release */ nullptr,
    /* min_body_size */ 0,
};

/* ------------------------------------------------------------------------
 * Tensor pair */

void sx_zelto_tensor_pair_free(sx_dru_context_t* context, sx_vesk_g2p_lstm_params_t* pair) {
  if (pair == nullptr) return;
  // Either tensor may be null after a partial read; sx_zelto_tensor_free ignores it.
  sx_zelto_tensor_free(context, pair->recurrent);
  sx_zelto_tensor_free(context, pair->input);
  sx_dru_memory_free(context, pair);
}

// Both tensors must be present, since their dimensions are read without a null test. The pair adds
// no bytes of its own.
size_t sx_zelto_tensor_pair_size(void* context, const void* record) {
  const auto* pair = static_cast<const sx_vesk_g2p_lstm_params_t*>(record);
  return sx_zelto_tensor_size(context, pair->input) + sx_zelto_tensor_size(context, pair->recurrent);
}

sx_status_t sx_zelto_tensor_pair_write(void* context, FILE* file, const void* record) {
  const auto* pair = static_cast<const sx_vesk_g2p_lstm_params_t*>(record);
  // Input before recurrent is the file order and must match the pair reader. A failure on the
  // first tensor skips the second, but bytes already written stay in the file.
  sx_status_t status = sx_record_write(&sx_zelto_tensor_descriptor, context, file, pair->input);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_record_write(&sx_zelto_tensor_descriptor, context, file, pair->recurrent);
  }
  return status;
}

sx_status_t sx_zelto_tensor_pair_read(void* context, const sx_record_header_t* header, FILE* file, void* out) {
  auto** slot = static_cast<sx_vesk_g2p_lstm_params_t**>(out);
  *slot = nullptr;
  auto* dru = static_cast<sx_dru_context_t*>(context);
  auto* pair = static_cast<sx_vesk_g2p_lstm_params_t*>(sx_dru_memory_alloc(dru, sizeof(sx_vesk_g2p_lstm_params_t)));
  if (pair == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  // If the input tensor fails to load, `recurrent` is still null, and the shared cleanup can free
  // the pair as it stands.
  memset(pair, 0, sizeof(*pair));
  sx_status_t status = sx_record_read(&sx_zelto_tensor_descriptor, context, 0, file, &pair->input);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_record_read(&sx_zelto_tensor_descriptor, context, 0, file, &pair->recurrent);
  }
  // One exit for both reads: whichever failed, the pair and the tensor it may already own are
  // released.
  if (status != SX_STATUS_SUCCESS) {
    sx_zelto_tensor_pair_free(dru, pair);
    return status;
  }
  *slot = pair;
  return SX_STATUS_SUCCESS;
}

const sx_record_descriptor_t sx_zelto_tensor_pair_descriptor = {
    /* tag */ nullptr,
    /* version */ nullptr,
    /* size */ sx_zelto_tensor_pair_size,
    /* serialize */ nullptr,
    /* deserialize */ nullptr,
    /* write_to_file */ sx_zelto_tensor_pair_write,
    /* read_from_file */ sx_zelto_tensor_pair_read,
    /* release */ nullptr,
    /* min_body_size */ 0,
};

/* ------------------------------------------------------------------------
 * Section */

void sx_zelto_model_free(sx_dru_context_t* context, sx_zelto_model_t* model) {
  // Works on any state the reader can leave behind, because the model is zeroed at creation and
  // each part is attached as soon as it exists.
  if (model == nullptr) return;
  sx_dru_i16_pair_free(context, model->pair);
  sx_zelto_tensor_free(context, model->output);
  if (model->backward != nullptr) {
    // layer_count is the length of both arrays. Entries not yet read are null and are skipped by
    // the pair free.
    for (int32_t i = model->layer_count - 1; i >= 0; --i) sx_zelto_tensor_pair_free(context, model->backward[i]);
    sx_dru_memory_free(context, model->backward);
  }
  if (model->forward != nullptr) {
    for (int32_t i = model->layer_count - 1; i >= 0; --i) sx_zelto_tensor_pair_free(context, model->forward[i]);
    sx_dru_memory_free(context, model->forward);
  }
  sx_dru_memory_free(context, model->version);
  sx_dru_memory_free(context, model);
}

}  // extern "C"

namespace {

// Reads the body of the section after its name into `model`; the caller
// frees the model on failure.
sx_status_t read_model_body(const sx_zelto_reader_context_t* reader, FILE* file, sx_zelto_model_t* model) {
  sx_dru_context_t* context = reader->context;

  // The extra zero byte ends the string, as the file stores the version without a terminator and
  // the message below needs one.
  model->version = static_cast<char*>(sx_dru_memory_alloc(context, SX_ZELTO_VERSION_SIZE + 1));
  if (model->version == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  memset(model->version, 0, SX_ZELTO_VERSION_SIZE + 1);
  if (!read_exact(file, model->version, SX_ZELTO_VERSION_SIZE)) return SX_STATUS_IO_ERROR;
  // Compares exactly five bytes, so reader->version must have at least that many readable.
  if (memcmp(model->version, reader->version, SX_ZELTO_VERSION_SIZE) != 0) {
    SX_PUSH(SX_ERR_FILE_VERSION, kModelFileKind, model->version, reader->version);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  int32_t layer_count = 0;
  // The reserved bytes are kept uninterpreted so that the writer can put them back unchanged.
  if (!read_exact(file, model->reserved, SX_ZELTO_RESERVED_SIZE) || !read_i32(file, &layer_count)) {
    return SX_STATUS_IO_ERROR;
  }
  if (layer_count < 1) return SX_STATUS_INVALID_ARGUMENT;
  // Every layer holds two tensor pairs of at least two tensors each: a count
  // the file cannot hold is a cut file, found before the arrays are made.
  const long long left = sx_record_bytes_left(file);
  // The smallest layer takes 4 * 10 = 40 bytes. With 79 bytes left, 79 / 40 = 1, so a count of 2
  // is refused. Dividing the remainder avoids multiplying an unchecked count.
  if (left >= 0 && left / (4 * kMinTensorBytes) < layer_count) return SX_STATUS_IO_ERROR;
  // Still needed when the remaining length is unknown: it keeps array_size below within int32_t.
  // With 8-byte pointers the limit is 268435455 layers.
  if (layer_count > INT32_MAX / static_cast<int32_t>(sizeof(void*))) return SX_STATUS_INVALID_ARGUMENT;

  uint8_t presence = 0;
  if (!read_exact(file, &presence, 1)) return SX_STATUS_IO_ERROR;
  // Any non-zero value means present. The writer stores 1, so a file holding 7 here does not come
  // back byte for byte.
  if (presence != 0) {
    const sx_status_t status = sx_record_read(&sx_dru_i16_pair_descriptor, context, 0, file, &model->pair);
    if (status != SX_STATUS_SUCCESS) return status;
  }

  const int32_t array_size = layer_count * static_cast<int32_t>(sizeof(void*));
  // The addresses of the model's own fields are used so that each array belongs to the model at
  // once and is freed with it on failure. Forward must stay first, as in the file.
  sx_vesk_g2p_lstm_params_t*** arrays[2] = {&model->forward, &model->backward};
  for (sx_vesk_g2p_lstm_params_t*** array : arrays) {
    *array = static_cast<sx_vesk_g2p_lstm_params_t**>(sx_dru_memory_alloc(context, array_size));
    if (*array == nullptr) return SX_STATUS_OUT_OF_MEMORY;
    // Must precede the assignment of layer_count, otherwise a failed read would let the free
    // follow uninitialized entries.
    memset(*array, 0, static_cast<size_t>(array_size));
    model->layer_count = layer_count;  // the free walks the arrays from here on
    for (int32_t i = 0; i < layer_count; ++i) {
      const sx_status_t status = sx_record_read(&sx_zelto_tensor_pair_descriptor, context, 0, file, &(*array)[i]);
      if (status != SX_STATUS_SUCCESS) return status;
    }
  }

  const sx_status_t status = sx_record_read(&sx_zelto_tensor_descriptor, context, 0, file, &model->output);
  if (status != SX_STATUS_SUCCESS) return status;
  // Reads all three stored bytes, so the file position ends just past the section even though the
  // last byte is then overwritten.
  if (!read_exact(file, model->language, 3)) return SX_STATUS_IO_ERROR;
  // The code is printed with %s in messages: it must end inside its bytes.
  model->language[2] = '\0';
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

// Unlike the tensor and pair readers, this one expects a sx_zelto_reader_context_t and passes only
// its inner compute context on to them.
sx_status_t sx_zelto_model_read(void* context, const sx_record_header_t* header, FILE* file, void* out) {
  const auto* reader = static_cast<const sx_zelto_reader_context_t*>(context);
  auto** slot = static_cast<sx_zelto_model_t**>(out);
  *slot = nullptr;

  auto* model = static_cast<sx_zelto_model_t*>(sx_dru_memory_alloc(reader->context, sizeof(sx_zelto_model_t)));
  if (model == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  memset(model, 0, sizeof(*model));

  // Holds the raw name without a terminator, hence memcmp rather than a string comparison.
  char name[SX_ZELTO_NAME_SIZE];
  sx_status_t status = SX_STATUS_SUCCESS;
  if (!read_exact(file, name, sizeof name)) {
    status = SX_STATUS_IO_ERROR;
  } else if (memcmp(name, reader->name, sizeof name) != 0) {
    SX_PUSH(SX_ERR_FILE_FORMAT, kModelFileKind);
    status = SX_STATUS_INVALID_ARGUMENT;
  } else {
    status = read_model_body(reader, file, model);
  }
  // Common exit for a bad name, a short read or a failed body. Freeing here is what allows
  // read_model_body to return at any point without cleanup.
  if (status != SX_STATUS_SUCCESS) {
    sx_zelto_model_free(reader->context, model);
    return status;
  }
  *slot = model;
  return SX_STATUS_SUCCESS;
}

// Writes the fields in the order the reader takes them. The model needs its output tensor and
// layer_count valid entries in each array, as none of these is tested for null.
sx_status_t sx_zelto_model_write(void* context, FILE* file, const void* record) {
  const auto* model = static_cast<const sx_zelto_model_t*>(record);
  // A model built in memory has no version string and gets the current one. A non-null version
  // must hold at least five bytes.
  const char* version = model->version != nullptr ? model->version : SX_ZELTO_VERSION;
  const uint8_t presence = model->pair != nullptr ? 1 : 0;
  // The chain writes the fixed 19-byte prefix (5 + 5 + 4 + 4 + 1) from left to right and stops at
  // the first failure.
  if (!write_exact(file, SX_ZELTO_NAME, SX_ZELTO_NAME_SIZE) || !write_exact(file, version, SX_ZELTO_VERSION_SIZE) ||
      !write_exact(file, model->reserved, SX_ZELTO_RESERVED_SIZE) || !write_i32(file, model->layer_count) ||
      !write_exact(file, &presence, 1)) {
    return SX_STATUS_IO_ERROR;
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  if (model->pair != nullptr) status = sx_record_write(&sx_dru_i16_pair_descriptor, context, file, model->pair);
  // The status test in the loop condition ends the writing at the first failed pair and also keeps
  // the backward loop from starting.
  for (int32_t i = 0; i < model->layer_count && status == SX_STATUS_SUCCESS; ++i) {
    status = sx_record_write(&sx_zelto_tensor_pair_descriptor, context, file, model->forward[i]);
  }
  for (int32_t i = 0; i < model->layer_count && status == SX_STATUS_SUCCESS; ++i) {
    status = sx_record_write(&sx_zelto_tensor_pair_descriptor, context, file, model->backward[i]);
  }
  if (status == SX_STATUS_SUCCESS) status = sx_record_write(&sx_zelto_tensor_descriptor, context, file, model->output);
  if (status != SX_STATUS_SUCCESS) return status;
  // The third byte is forced to NUL whatever the model holds there, matching what the reader does.
  const char language[3] = {model->language[0], model->language[1], '\0'};
  return write_exact(file, language, 3) ? SX_STATUS_SUCCESS : SX_STATUS_IO_ERROR;
}

// Only the file functions are set: the section has no in-memory form and reports no size.
const sx_record_descriptor_t sx_zelto_model_descriptor = {
    /* tag */ nullptr,
    /* version */ nullptr,
    /* size */ nullptr,
    /* serialize */ nullptr,
    /* deserialize */ nullptr,
    /* write_to_file */ sx_zelto_model_write,
    /* read_from_file */ sx_zelto_model_read,
    /* release */ nullptr,
    /* min_body_size */ 0,
};

}  // extern "C"
