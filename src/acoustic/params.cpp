#include "acoustic/params.h"

#include <stddef.h>
#include <string.h>

#include <algorithm>

#include "acoustic/alloc.h"
#include "base/error.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;
constexpr sx_status_t kNoMemory = SX_STATUS_OUT_OF_MEMORY;
constexpr sx_status_t kShort = SX_STATUS_IO_ERROR;
constexpr sx_status_t kInvalid = SX_STATUS_INVALID_ARGUMENT;

using sx_acoustic::alloc_cleared;

// ---------------------------------------------------------------------------
// The record kinds as tables, built from the field lists of params.h.

enum class FieldType : uint8_t { kInt, kVector, kFloats, kRecord, kList, kGain };

// A vector's bytes: `blocks` blocks of `rows` x `cols` bytes in the file,
// each held transposed in memory.
struct Shape {
  int64_t blocks, rows, cols;
  // -1 for a product that overflows, which check_length refuses.
  int64_t bytes() const { return sx_record_block_size(blocks, rows, cols); }
  bool transposed() const { return rows > 1 && cols > 1; }
};

struct Field {
  FieldType type;
  size_t offset;                         // of the member in the record
  int32_t minimum;                       // kInt; kList: of the count
  int kind;                              // kRecord, kList: the child's kind
  size_t count_offset;                   // kList: of the count member
  Shape (*shape)(const void* record);    // kVector, kFloats (one block, not transposed)
};

// Inside a kind's namespace below, T is its record type.
#define SX_ROW_INT(name, minimum) Field{FieldType::kInt, offsetof(T, name), minimum, 0, 0, nullptr},
#define SX_ROW_VECTOR(name, a, b, c)                                                  \
  Field{FieldType::kVector, offsetof(T, name), 0, 0, 0, [](const void* p) -> Shape { \
          const T* r = static_cast<const T*>(p);                                      \
          return Shape{a, b, c};                                                      \
        }},
#define SX_ROW_FLOATS(name, rows, cols)                                               \
  Field{FieldType::kFloats, offsetof(T, name), 0, 0, 0, [](const void* p) -> Shape { \
          const T* r = static_cast<const T*>(p);                                      \
          return Shape{1, sx_record_block_size(rows, cols, 4), 1};                    \
        }},
#define SX_ROW_RECORD(KIND, name) \
  Field{FieldType::kRecord, offsetof(T, name), 0, SX_VESK_ACOUSTIC_RECORD_##KIND, 0, nullptr},
#define SX_ROW_LIST(KIND, count, name) \
  Field{FieldType::kList, offsetof(T, name), 1, SX_VESK_ACOUSTIC_RECORD_##KIND, offsetof(T, count), nullptr},
#define SX_ROW_GAIN(name) Field{FieldType::kGain, offsetof(T, name), 0, 0, 0, nullptr},
#define SX_KIND_FIELDS(KIND, type, prefix, fields)                                                              \
  namespace fields_##KIND {                                                                                     \
  using T = type;                                                                                               \
  const Field list[] = {fields(SX_ROW_INT, SX_ROW_VECTOR, SX_ROW_FLOATS, SX_ROW_RECORD, SX_ROW_LIST, SX_ROW_GAIN)}; \
  }
SX_VESK_ACOUSTIC_RECORD_KINDS(SX_KIND_FIELDS)
#undef SX_KIND_FIELDS
#undef SX_ROW_INT
#undef SX_ROW_VECTOR
#undef SX_ROW_FLOATS
#undef SX_ROW_RECORD
#undef SX_ROW_LIST
#undef SX_ROW_GAIN

struct Kind {
  size_t size;  // of the record
  const Field* begin;
  const Field* end;
  // A leaf holds no other records; it is written as one staged block.
  bool leaf() const {
    for (const Field* f = begin; f != end; ++f) {
      if (f->type == FieldType::kRecord || f->type == FieldType::kList) return false;
    }
    return true;
  }
};

const Kind kKinds[] = {
#define SX_KIND_ROW(KIND, type, prefix, fields) \
  {sizeof(type), fields_##KIND::list, fields_##KIND::list + sizeof fields_##KIND::list / sizeof(Field)},
    SX_VESK_ACOUSTIC_RECORD_KINDS(SX_KIND_ROW)
#undef SX_KIND_ROW
};
static_assert(sizeof kKinds / sizeof kKinds[0] == SX_VESK_ACOUSTIC_RECORD_KIND_COUNT, "one table row per kind");

using sx_acoustic::pointer_at;
using sx_acoustic::set_pointer;

int32_t& int_at(void* record, size_t offset) {
  return *reinterpret_cast<int32_t*>(static_cast<char*>(record) + offset);
}
int32_t int_at(const void* record, size_t offset) {
  int32_t v;
  memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

// ---------------------------------------------------------------------------
// Reading

// A length read from the file is refused before anything is allocated when
// it is negative or cannot be held (status 3), or when the file is too
// short for it or cannot be measured, as a pipe cannot (2).
sx_status_t check_length(FILE* file, int64_t length) {
  if (length < 0 || length > INT32_MAX) return kInvalid;
  const long long left = sx_record_bytes_left(file);
  if (left < 0 || length > left) return kShort;
  return kOk;
}

sx_status_t read_i32(FILE* file, int32_t* value) {
  uint8_t b[4];
  if (fread(b, 1, 4, file) != 4) return kShort;
  *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return kOk;
}

// Reads an integer and checks it against its minimum at once.
sx_status_t read_at_least(FILE* file, int32_t minimum, int32_t* value) {
  const sx_status_t s = read_i32(file, value);
  if (s != kOk) return s;
  return *value >= minimum ? kOk : kInvalid;
}

// The vectors of a tree read from a file lie one after another in one block
// of the context's memory. A large block is backed by huge pages, so a
// process opening its first model takes a few page faults instead of one
// for every 4 KB of weights, which is most of what a first open costs. Under
// AddressSanitizer the block stays poisoned except for the vectors in it
// (with a gap after each), so a read past a vector's end is still caught.
constexpr int64_t kPlaceAlignment = 64;
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kPlaceGap = 32;
void poison(void* p, int64_t n) { ASAN_POISON_MEMORY_REGION(p, static_cast<size_t>(n)); }
void unpoison(void* p, int64_t n) { ASAN_UNPOISON_MEMORY_REGION(p, static_cast<size_t>(n)); }
#else
constexpr int64_t kPlaceGap = 0;
void poison(void*, int64_t) {}
void unpoison(void*, int64_t) {}
#endif

struct Placement {
  uint8_t* block;
  int64_t size;
  int64_t used;
  // `length` bytes at the next aligned offset, or NULL when the block has
  // no room left for them.
  void* take(int64_t length) {
    const int64_t start = (used + kPlaceAlignment - 1) / kPlaceAlignment * kPlaceAlignment;
    if (length > size - start) return nullptr;
    used = start + length + kPlaceGap;
    unpoison(block + start, length);
    return block + start;
  }
};

// Reads a vector's blocks into `data`, each transposed: the file is read in
// pieces of whole blocks through a small buffer that stays in the cache, and
// every piece is written straight to its place (a block larger than the
// buffer goes byte by byte).
sx_status_t read_transposed(FILE* file, const Shape& shape, uint8_t* data) {
  uint8_t piece[16384];
  const int64_t block = shape.rows * shape.cols;
  const int64_t per_piece = static_cast<int64_t>(sizeof piece) / block;
  if (per_piece == 0) {
    for (int64_t b = 0; b < shape.blocks; ++b) {
      uint8_t* out = data + b * block;
      int64_t row = 0, col = 0;
      for (int64_t done = 0; done < block;) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(block - done, sizeof piece));
        if (fread(piece, 1, want, file) != want) return kShort;
        for (size_t i = 0; i < want; ++i) {
          out[col * shape.rows + row] = piece[i];
          if (++col == shape.cols) {
            col = 0;
            ++row;
          }
        }
        done += static_cast<int64_t>(want);
      }
    }
    return kOk;
  }
  for (int64_t b = 0; b < shape.blocks; b += per_piece) {
    const int64_t count = std::min(per_piece, shape.blocks - b);
    const size_t want = static_cast<size_t>(count * block);
    if (fread(piece, 1, want, file) != want) return kShort;
    for (int64_t i = 0; i < count; ++i) {
      const uint8_t* in = piece + i * block;
      uint8_t* out = data + (b + i) * block;
      for (int64_t col = 0; col < shape.cols; ++col) {
        uint8_t* o = out + col * shape.rows;
        for (int64_t row = 0; row < shape.rows; ++row) o[row] = in[row * shape.cols + col];
      }
    }
  }
  return kOk;
}

// Reads a vector into a new host record, in its place and layout at once
// (the record's memory is not cleared first: every byte is read): inside
// the tree's block when `place` has room, else in an allocation of its own.
sx_status_t read_vector(sx_dru_context_t* context, FILE* file, Placement* place, const Shape& shape, void** out) {
  const int64_t length = shape.bytes();
  sx_status_t s = check_length(file, length);
  if (s != kOk) return s;
  void* placed = place != nullptr ? place->take(length) : nullptr;
  sx_dru_host_buffer_t* host = placed != nullptr ? sx_dru_host_buffer_place(context, placed, static_cast<int32_t>(length))
                                                 : sx_dru_host_buffer_alloc(context, static_cast<int32_t>(length));
  if (host == nullptr) return kNoMemory;
  auto* data = static_cast<uint8_t*>(host->data);
  if (shape.transposed()) {
    s = read_transposed(file, shape, data);
  } else if (fread(data, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
    s = kShort;
  }
  if (s != kOk) {
    sx_dru_host_buffer_free(context, host);
    return s;
  }
  *out = host;
  return kOk;
}

// Reads `length` bytes into one plain allocation of the context.
sx_status_t read_floats(sx_dru_context_t* context, FILE* file, int64_t length, void** out) {
  sx_status_t s = check_length(file, length);
  if (s != kOk) return s;
  void* values = sx_dru_memory_alloc(context, static_cast<int32_t>(length));
  if (values == nullptr) return kNoMemory;
  *out = values;  // the record's free releases it after a short read
  return fread(values, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length) ? kOk : kShort;
}

sx_status_t read_record(sx_dru_context_t* context, FILE* file, Placement* place, int kind, void** out);
void free_record(sx_dru_context_t* context, int kind, void* record);

// Reads a count of at least 1, makes the cleared array of that many child
// pointers and reads the children into it. Every child takes more than one
// byte of the file, so a count above the bytes left is refused before the
// allocation.
sx_status_t read_list(sx_dru_context_t* context, FILE* file, Placement* place, const Field& f, void* record) {
  int32_t& count = int_at(record, f.count_offset);
  sx_status_t s = read_at_least(file, f.minimum, &count);
  if (s != kOk || (s = check_length(file, count)) != kOk) return s;
  auto** array = alloc_cleared<void*>(context, count);
  if (array == nullptr) return kNoMemory;
  set_pointer(record, f.offset, array);
  for (int32_t i = 0; i < count; ++i) {
    void* child = nullptr;
    s = read_record(context, file, place, f.kind, &child);
    set_pointer(array, static_cast<size_t>(i) * sizeof(void*), child);
    if (s != kOk) return s;
  }
  return kOk;
}

sx_status_t read_field(sx_dru_context_t* context, FILE* file, Placement* place, const Field& f, void* record) {
  void* p = nullptr;
  sx_status_t s = kOk;
  switch (f.type) {
    case FieldType::kInt:
      return read_at_least(file, f.minimum, &int_at(record, f.offset));
    case FieldType::kGain: {
      int32_t bits = 0;
      if ((s = read_i32(file, &bits)) != kOk) return s;
      float gain;
      memcpy(&gain, &bits, 4);
      memcpy(static_cast<char*>(record) + f.offset, &gain, 4);
      // Written as "inside the range" so that NaN is refused too.
      return gain > 0.0f && gain <= 1.0f ? kOk : kInvalid;
    }
    case FieldType::kVector:
      s = read_vector(context, file, place, f.shape(record), &p);
      break;
    case FieldType::kFloats:
      s = read_floats(context, file, f.shape(record).bytes(), &p);
      break;
    case FieldType::kRecord:
      s = read_record(context, file, place, f.kind, &p);
      break;
    case FieldType::kList:
      return read_list(context, file, place, f, record);
  }
  set_pointer(record, f.offset, p);
  return s;
}

sx_status_t read_record(sx_dru_context_t* context, FILE* file, Placement* place, int kind, void** out) {
  *out = nullptr;
  const Kind& k = kKinds[kind];
  auto* record = alloc_cleared<unsigned char>(context, static_cast<int64_t>(k.size));
  if (record == nullptr) return kNoMemory;
  for (const Field* f = k.begin; f != k.end; ++f) {
    const sx_status_t s = read_field(context, file, place, *f, record);
    if (s != kOk) {
      free_record(context, kind, record);
      return s;
    }
  }
  *out = record;
  return kOk;
}

template <typename T>
sx_status_t read_as(sx_dru_context_t* context, FILE* file, Placement* place, int kind, T** out) {
  void* record = nullptr;
  const sx_status_t s = read_record(context, file, place, kind, &record);
  *out = static_cast<T*>(record);
  return s;
}

// ---------------------------------------------------------------------------
// Writing

// Stages a leaf record: one block of the record's file size, filled in file
// order and written with one call.
class Block {
 public:
  Block(sx_dru_context_t* context, int64_t size) : context_(context) {
    if (size > 0 && size <= INT32_MAX) data_ = static_cast<uint8_t*>(sx_dru_memory_alloc(context, static_cast<int32_t>(size)));
  }
  ~Block() { sx_dru_memory_free(context_, data_); }
  bool ok() const { return data_ != nullptr; }
  sx_status_t put(const void* p, size_t n) {
    memcpy(data_ + used_, p, n);
    used_ += n;
    return kOk;
  }
  // The file bytes of a vector held with its blocks transposed.
  sx_status_t put_transposed(const uint8_t* held, const Shape& shape) {
    const int64_t block = shape.rows * shape.cols;
    for (int64_t b = 0; b < shape.blocks; ++b) {
      const uint8_t* in = held + b * block;
      for (int64_t row = 0; row < shape.rows; ++row) {
        for (int64_t col = 0; col < shape.cols; ++col) data_[used_++] = in[col * shape.rows + row];
      }
    }
    return kOk;
  }
  sx_status_t write(FILE* file) { return fwrite(data_, 1, used_, file) == used_ ? kOk : kShort; }

 private:
  sx_dru_context_t* context_;
  uint8_t* data_ = nullptr;
  size_t used_ = 0;
};

// Writes straight to the file: composite records, whose vectors are never
// transposed (a gain vector is one row per block).
struct FileOut {
  FILE* file;
  sx_status_t put(const void* p, size_t n) { return fwrite(p, 1, n, file) == n ? kOk : kShort; }
  sx_status_t put_transposed(const uint8_t* held, const Shape& shape) { return kInvalid; }
};

// Little-endian bytes of an integer or a float's bits.
template <typename Out>
sx_status_t put_32(Out& out, const void* value) {
  uint32_t bits;
  memcpy(&bits, value, 4);
  const uint8_t b[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                        static_cast<uint8_t>(bits >> 24)};
  return out.put(b, 4);
}

// The file bytes of a field that holds no other record.
template <typename Out>
sx_status_t put_value(const Field& f, const void* record, Out& out) {
  if (f.type == FieldType::kVector) {
    const auto* host = static_cast<const sx_dru_host_buffer_t*>(pointer_at(record, f.offset));
    const Shape shape = f.shape(record);
    if (shape.transposed() && shape.bytes() == host->size) return out.put_transposed(static_cast<const uint8_t*>(host->data), shape);
    return out.put(host->data, host->size);
  }
  if (f.type == FieldType::kFloats) {
    return out.put(pointer_at(record, f.offset), static_cast<size_t>(f.shape(record).bytes()));
  }
  return put_32(out, static_cast<const char*>(record) + f.offset);
}

int64_t field_size(const Field& f, const void* record) {
  if (f.type == FieldType::kVector) return static_cast<const sx_dru_host_buffer_t*>(pointer_at(record, f.offset))->size;
  if (f.type == FieldType::kFloats) return f.shape(record).bytes();
  return 4;
}

sx_status_t write_record(sx_dru_context_t* context, int kind, const void* record, FILE* file) {
  const Kind& k = kKinds[kind];
  if (k.leaf()) {
    int64_t size = 0;
    for (const Field* f = k.begin; f != k.end; ++f) size += field_size(*f, record);
    Block block(context, size);
    if (!block.ok()) return kNoMemory;
    for (const Field* f = k.begin; f != k.end; ++f) put_value(*f, record, block);
    return block.write(file);
  }
  FileOut out{file};
  sx_status_t s = kOk;
  for (const Field* f = k.begin; s == kOk && f != k.end; ++f) {
    if (f->type == FieldType::kRecord) {
      s = write_record(context, f->kind, pointer_at(record, f->offset), file);
    } else if (f->type == FieldType::kList) {
      const int32_t count = int_at(record, f->count_offset);
      const void* array = pointer_at(record, f->offset);
      s = put_32(out, &count);
      for (int32_t i = 0; s == kOk && i < count; ++i) {
        s = write_record(context, f->kind, pointer_at(array, static_cast<size_t>(i) * sizeof(void*)), file);
      }
    } else {
      s = put_value(*f, record, out);
    }
  }
  return s;
}

sx_status_t write_i32(FILE* file, int32_t v) {
  FileOut out{file};
  return put_32(out, &v);
}

// ---------------------------------------------------------------------------
// Freeing: the fields from the last to the first, the record last.

void free_record(sx_dru_context_t* context, int kind, void* record) {
  if (record == nullptr) return;
  const Kind& k = kKinds[kind];
  for (const Field* f = k.end; f != k.begin;) {
    --f;
    void* p = f->type == FieldType::kInt || f->type == FieldType::kGain ? nullptr : pointer_at(record, f->offset);
    switch (f->type) {
      case FieldType::kVector:
        sx_dru_host_buffer_free(context, static_cast<sx_dru_host_buffer_t*>(p));
        break;
      case FieldType::kFloats:
        sx_dru_memory_free(context, p);
        break;
      case FieldType::kRecord:
        free_record(context, f->kind, p);
        break;
      case FieldType::kList:
        if (p == nullptr) break;
        for (int32_t i = int_at(record, f->count_offset) - 1; i >= 0; --i) {
          free_record(context, f->kind, pointer_at(p, static_cast<size_t>(i) * sizeof(void*)));
        }
        sx_dru_memory_free(context, p);
        break;
      case FieldType::kInt:
      case FieldType::kGain:
        break;
    }
  }
  sx_dru_memory_free(context, record);
}

// The record readers below the root return bare statuses; the root names
// a failed allocation (entry 200) before the part's tag.
void push_part_failure(sx_status_t s, const char* tag) {
  if (s == kNoMemory) SX_PUSH(SX_ERR_NO_MEMORY);
  SX_PUSH_TAG(tag);
}

}  // namespace

extern "C" {

#define SX_DEFINE_RECORD_FUNCTIONS(KIND, type, prefix, fields)                                  \
  sx_status_t prefix##_read(sx_dru_context_t* context, FILE* file, type** out) {               \
    return read_as(context, file, nullptr, SX_VESK_ACOUSTIC_RECORD_##KIND, out);                \
  }                                                                                             \
  sx_status_t prefix##_write(sx_dru_context_t* context, const type* record, FILE* file) {      \
    return write_record(context, SX_VESK_ACOUSTIC_RECORD_##KIND, record, file);                 \
  }                                                                                             \
  void prefix##_free(sx_dru_context_t* context, type* record) {                                 \
    free_record(context, SX_VESK_ACOUSTIC_RECORD_##KIND, record);                               \
  }
SX_VESK_ACOUSTIC_RECORD_KINDS(SX_DEFINE_RECORD_FUNCTIONS)
#undef SX_DEFINE_RECORD_FUNCTIONS

// ===========================================================================
// Root

sx_status_t sx_vesk_acoustic_params_read(void* context_arg, const sx_record_header_t* header, FILE* file, void* out) {
  auto* context = static_cast<sx_dru_context_t*>(context_arg);
  auto* section = static_cast<sx_vesk_acoustic_section_t*>(out);
  section->header = nullptr;
  section->params = nullptr;

  sx_status_t s = sx_vesk_model_header_read(file, &section->header);
  if (s != kOk) return s;

  auto* root = alloc_cleared<sx_vesk_acoustic_params_t>(context);
  if (root == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("4699a6e");
    return kNoMemory;
  }
  if ((s = read_i32(file, &root->sample_rate)) != kOk) {
    SX_PUSH(SX_ERR_FILE_READ);
    goto fail;
  }
  if (root->sample_rate < SX_VESK_SAMPLE_RATE_MIN || root->sample_rate > SX_VESK_SAMPLE_RATE_MAX) {
    SX_PUSH(SX_ERR_ARG_INVALID, "sample_rate");
    s = kInvalid;
    goto fail;
  }
  {
    // The tree's vectors hold no more bytes than the file has left; the
    // block's share past the last vector is never touched. A vector that
    // finds no room (alignment of very many small ones) gets its own.
    const long long left = sx_record_bytes_left(file);
    if (left > 0) {
      const int64_t size = std::min<int64_t>(left + left / 16 + 4096, INT32_MAX);
      root->weights = sx_dru_memory_alloc(context, static_cast<int32_t>(size));
      if (root->weights == nullptr) {
        SX_PUSH(SX_ERR_NO_MEMORY);
        s = kNoMemory;
        goto fail;
      }
      root->weights_size = static_cast<int32_t>(size);
      poison(root->weights, size);
    }
  }
  {
    Placement place{.block = static_cast<uint8_t*>(root->weights), .size = root->weights_size, .used = 0};
    if ((s = read_as(context, file, &place, SX_VESK_ACOUSTIC_RECORD_ENCODER, &root->encoder)) != kOk) {
      push_part_failure(s, "5c2bdcc");
      goto fail;
    }
    if ((s = read_as(context, file, &place, SX_VESK_ACOUSTIC_RECORD_DURATION, &root->duration)) != kOk) {
      push_part_failure(s, "d4c4bde");
      goto fail;
    }
    if ((s = read_as(context, file, &place, SX_VESK_ACOUSTIC_RECORD_FLOW, &root->flow)) != kOk) {
      push_part_failure(s, "fccee95");
      goto fail;
    }
    if ((s = read_as(context, file, &place, SX_VESK_ACOUSTIC_RECORD_VOCODER, &root->vocoder)) != kOk) {
      push_part_failure(s, "cf30efd");
      goto fail;
    }
  }
  section->params = root;
  return kOk;
fail:
  sx_vesk_acoustic_params_free(context, root);
  SX_PUSH_TAG("4699a6e");
  return s;
}

sx_status_t sx_vesk_acoustic_params_write(void* context_arg, FILE* file, const void* record) {
  auto* context = static_cast<sx_dru_context_t*>(context_arg);
  const auto* section = static_cast<const sx_vesk_acoustic_section_t*>(record);
  const sx_vesk_acoustic_params_t* root = section->params;
  sx_status_t s;
  if ((s = sx_vesk_model_header_write(file, section->header)) != kOk ||
      (s = write_i32(file, root->sample_rate)) != kOk ||
      (s = sx_vesk_acoustic_encoder_params_write(context, root->encoder, file)) != kOk ||
      (s = sx_vesk_acoustic_duration_params_write(context, root->duration, file)) != kOk ||
      (s = sx_vesk_acoustic_flow_params_write(context, root->flow, file)) != kOk ||
      (s = sx_vesk_vocoder_params_write(context, root->vocoder, file)) != kOk) {
    return s;
  }
  return kOk;
}

void sx_vesk_acoustic_params_free(sx_dru_context_t* context, sx_vesk_acoustic_params_t* root) {
  if (root == nullptr) return;
  sx_vesk_vocoder_params_free(context, root->vocoder);
  sx_vesk_acoustic_flow_params_free(context, root->flow);
  sx_vesk_acoustic_duration_params_free(context, root->duration);
  sx_vesk_acoustic_encoder_params_free(context, root->encoder);
  if (root->weights != nullptr) {
    unpoison(root->weights, root->weights_size);
    sx_dru_memory_free(context, root->weights);
  }
  sx_dru_memory_free(context, root);
}

const sx_record_descriptor_t sx_vesk_acoustic_params_descriptor = {
    nullptr,                        // tag: unframed
    nullptr,                        // version
    nullptr,                        // size
    nullptr,                        // serialize
    nullptr,                        // deserialize
    sx_vesk_acoustic_params_write,  // write_to_file
    sx_vesk_acoustic_params_read,   // read_from_file
    nullptr,                        // release
    0,                              // min_body_size
};

}  // extern "C"
