/*
 * Converts language records between their in-memory form and their body bytes, for use through the
 * descriptor at the end. Reading goes through a bounded cursor that refuses to step past the body,
 * and writing through a checked writer whose first failed write blocks the later ones. The size,
 * serialize and deserialize functions share one field order, so a change to the layout has to be
 * made in all three. A decoded record owns separate heap copies of its strings and lists, and one
 * free routine releases it whether it is complete or half built.
 */
#include "model/langinf.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

namespace {

const char kModelWhat[] = "Vesk model (.sx)";

// Pushes the format error and hands back the matching status, so a caller can report and leave in
// one return statement.
sx_status_t malformed() {
  SX_PUSH(SX_ERR_FILE_FORMAT, kModelWhat);
  return SX_STATUS_INVALID_ARGUMENT;
}

// A read cursor over a body that never moves past its end.
struct Cursor {
  const uint8_t* bytes;
  size_t size;
  size_t pos;

  // Cannot wrap around, because pos never exceeds size. Code that moves pos directly must first
  // have checked the distance.
  size_t left() const { return size - pos; }
  bool u8(uint8_t* out) {
    if (left() < 1) return false;
    *out = bytes[pos++];
    return true;
  }
  // Assembles the value byte by byte, lowest first, so the result does not depend on the host's
  // byte order or on alignment: 02 01 00 00 gives 258. On a short body neither the cursor nor the
  // output changes.
  bool i32(int32_t* out) {
    if (left() < 4) return false;
    const uint8_t* p = bytes + pos;
    *out = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    pos += 4;
    return true;
  }
  // Length of the NUL-terminated string at the cursor, or -1 when no NUL
  // lies inside the body.
  long long string_length() const {
    const void* nul = memchr(bytes + pos, 0, left());
    if (nul == nullptr) return -1;
    return static_cast<const uint8_t*>(nul) - (bytes + pos);
  }
  // The reader gets only the bytes still ahead, so the used count is relative to the cursor and is
  // added to pos. On failure the cursor stays at the start of the list.
  sx_status_t string_list(sx_string_list_t* list) {
    size_t used = 0;
    const sx_status_t status = sx_read_string_list(&list->strings, &list->count, bytes + pos, left(), &used);
    if (status == SX_STATUS_SUCCESS) pos += used;
    return status;
  }
};

// Writes into a buffer of known size; every write is checked.
struct Writer {
  uint8_t* bytes;
  size_t size;
  size_t pos;
  bool ok = true;

  // Compares against the room left instead of adding n to pos, which could wrap. Once ok is false
  // it stays false, so callers can issue a run of writes and test ok once at the end.
  void raw(const void* p, size_t n) {
    if (!ok || size - pos < n) {
      ok = false;
      return;
    }
    memcpy(bytes + pos, p, n);
    pos += n;
  }
  void u8(uint8_t v) { raw(&v, 1); }
  void i32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                          static_cast<uint8_t>(u >> 24)};
    raw(b, 4);
  }
  // The terminating NUL is written too, since it is what marks the end of a string for the reader.
  void cstr(const char* s) { raw(s, strlen(s) + 1); }
  void string_list(const sx_string_list_t& list) {
    i32(list.count);
    for (int32_t i = 0; i < list.count; ++i) cstr(list.strings[i]);
  }
};

// Must match the bytes Writer::string_list produces: 4 for the count, then each string with its
// NUL. A list of "a" and "bc" takes 4 + 2 + 3 = 9.
size_t string_list_size(const sx_string_list_t& list) {
  size_t total = 4;
  for (int32_t i = 0; i < list.count; ++i) total += strlen(list.strings[i]) + 1;
  return total;
}

}  // namespace

extern "C" {

// Also used on half-filled lists: entries still null are passed to free, which ignores them. The
// list structure itself is not freed, as it may be embedded in a larger one.
void sx_string_list_clear(sx_string_list_t* list) {
  if (list == nullptr) return;
  if (list->strings != nullptr) {
    for (int32_t i = 0; i < list->count; ++i) free(list->strings[i]);
    free(list->strings);
  }
  list->strings = nullptr;
  list->count = 0;
}

// Scans from the front, so with duplicates the first position wins: looking for "b" in "a", "b",
// "b" gives 2. Zero is free to mean absent because positions start at 1.
int32_t sx_string_list_find(const sx_string_list_t* list, const char* name) {
  if (list == nullptr || name == nullptr) return 0;
  for (int32_t i = 0; i < list->count; ++i) {
    if (strcmp(list->strings[i], name) == 0) return i + 1;
  }
  return 0;
}

sx_status_t sx_read_string_list(char*** strings, int32_t* count, const uint8_t* bytes, size_t size,
                                size_t* consumed) {
  *strings = nullptr;
  *count = 0;
  *consumed = 0;
  Cursor cursor{bytes, size, 0};
  int32_t n = 0;
  // Every string takes at least its NUL, so a count above the bytes left
  // cannot be right and is refused before anything is allocated.
  if (!cursor.i32(&n) || n < 0 || static_cast<size_t>(n) > cursor.left()) return malformed();
  // An empty list succeeds with a null array, so the array pointer alone does not tell failure
  // from emptiness.
  char** array = nullptr;
  if (n > 0) {
    array = static_cast<char**>(sx_vesk_calloc(static_cast<size_t>(n), sizeof(char*)));
    if (array == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
  }
  // A temporary view of the array for the error paths. It carries the full count from the start,
  // so clearing it midway relies on the unfilled entries being zero from the calloc.
  sx_string_list_t list = {n, array};
  for (int32_t i = 0; i < n; ++i) {
    const long long length = cursor.string_length();
    if (length < 0) {
      sx_string_list_clear(&list);
      return malformed();
    }
    array[i] = static_cast<char*>(sx_vesk_malloc(static_cast<size_t>(length) + 1));
    if (array[i] == nullptr) {
      sx_string_list_clear(&list);
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    // Copies the NUL along with the text; string_length has already shown that it lies inside the
    // bytes.
    memcpy(array[i], bytes + cursor.pos, static_cast<size_t>(length) + 1);
    cursor.pos += static_cast<size_t>(length) + 1;
  }
  *strings = array;
  *count = n;
  *consumed = cursor.pos;
  return SX_STATUS_SUCCESS;
}

uint64_t sx_vesk_langinf_tag(void) { return sx_record_tag_value(SX_VESK_LANGINF_TAG); }

uint32_t sx_vesk_langinf_version(void) { return SX_VESK_LANGINF_VERSION; }

size_t sx_vesk_langinf_size(void* context, const void* record) {
  const auto* info = static_cast<const sx_vesk_langinf_t*>(record);
  // The fixed 6 bytes are two code letters, a zero, the name's NUL and two presence bytes. A name
  // of 7 characters with no optional parts gives 13. A null name counts as empty, as it does when
  // serialized.
  size_t total = (info->name != nullptr ? strlen(info->name) : 0) + 6;
  if (info->symbols != nullptr) total += string_list_size(*info->symbols);
  if (info->extra != nullptr) {
    // The 4 is the i32 value between the first and second list, and the 2 is the pair of flag
    // bytes.
    total += string_list_size(info->extra->list_a) + 4 + string_list_size(info->extra->list_b) +
             string_list_size(info->extra->list_c) + 2;
  }
  return total;
}

// Expects buffer_size to come from sx_vesk_langinf_size for the same, unchanged record.
sx_status_t sx_vesk_langinf_serialize(void* context, uint8_t* buffer, size_t buffer_size, const void* record) {
  const auto* info = static_cast<const sx_vesk_langinf_t*>(record);
  Writer out{buffer, buffer_size, 0};
  out.raw(info->code, 2);
  out.u8(0);
  out.cstr(info->name != nullptr ? info->name : "");
  // Both presence bytes precede both optional parts, so the decoder knows what follows before it
  // reaches either.
  out.u8(info->symbols != nullptr ? 1 : 0);
  out.u8(info->extra != nullptr ? 1 : 0);
  if (info->symbols != nullptr) out.string_list(*info->symbols);
  if (info->extra != nullptr) {
    out.string_list(info->extra->list_a);
    out.i32(info->extra->value);
    out.string_list(info->extra->list_b);
    out.string_list(info->extra->list_c);
    out.u8(info->extra->flag_a ? 1 : 0);
    out.u8(info->extra->flag_b ? 1 : 0);
  }
  // A buffer that is too large is refused as well as one that is too small, which exposes any
  // disagreement between the size function and the writes above.
  if (!out.ok || out.pos != buffer_size) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_langinf_deserialize(void* context, const sx_record_header_t* header, const uint8_t* body,
                                        size_t body_size, void** out, size_t* consumed) {
  *out = nullptr;
  *consumed = 0;
  // Zeroed memory lets the failure path free the record at any stage, since members not yet
  // reached are null.
  auto* info = static_cast<sx_vesk_langinf_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_langinf_t)));
  if (info == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }

  Cursor cursor{body, body_size, 0};
  // These are declared ahead of the first goto because C++ does not allow a jump past an
  // initialised variable into its scope.
  sx_status_t status = SX_STATUS_SUCCESS;
  uint8_t has_symbols = 0;
  uint8_t has_extra = 0;
  long long name_length = -1;

  // The direct copy below bypasses the cursor's own checks, so the three bytes are checked here.
  if (cursor.left() < 3) goto bad;
  memcpy(info->code, body, 2);
  info->code[2] = '\0';
  cursor.pos = 3;

  name_length = cursor.string_length();
  if (name_length < 0) goto bad;
  info->name = static_cast<char*>(sx_vesk_malloc(static_cast<size_t>(name_length) + 1));
  if (info->name == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    status = SX_STATUS_OUT_OF_MEMORY;
    goto fail;
  }
  memcpy(info->name, body + cursor.pos, static_cast<size_t>(name_length) + 1);
  cursor.pos += static_cast<size_t>(name_length) + 1;

  // Any non-zero presence byte means the part is there; the value is not limited to 1.
  if (!cursor.u8(&has_symbols) || !cursor.u8(&has_extra)) goto bad;

  if (has_symbols) {
    info->symbols = static_cast<sx_string_list_t*>(sx_vesk_calloc(1, sizeof(sx_string_list_t)));
    if (info->symbols == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
      goto fail;
    }
    status = cursor.string_list(info->symbols);
    // The list reader has already pushed its error, so this goes to fail; going to bad would push
    // a second one and replace an out-of-memory status.
    if (status != SX_STATUS_SUCCESS) goto fail;
  }
  if (has_extra) {
    info->extra = static_cast<sx_vesk_langinf_extra_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_langinf_extra_t)));
    if (info->extra == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
      goto fail;
    }
    sx_vesk_langinf_extra_t* extra = info->extra;
    status = cursor.string_list(&extra->list_a);
    if (status != SX_STATUS_SUCCESS) goto fail;
    if (!cursor.i32(&extra->value)) goto bad;
    status = cursor.string_list(&extra->list_b);
    if (status != SX_STATUS_SUCCESS) goto fail;
    status = cursor.string_list(&extra->list_c);
    if (status != SX_STATUS_SUCCESS) goto fail;
    if (!cursor.u8(&extra->flag_a) || !cursor.u8(&extra->flag_b)) goto bad;
    // Stored as 0 or 1 whatever the file held, so a byte of 7 is written back as 1.
    extra->flag_a = extra->flag_a != 0;
    extra->flag_b = extra->flag_b != 0;
  }
  *out = info;
  *consumed = cursor.pos;
  return SX_STATUS_SUCCESS;

// Falls through into fail, so both labels share the same cleanup. The output pointer is still null
// here, because it is set only on success.
bad:
  status = malformed();
fail:
  sx_vesk_langinf_free(info);
  return status;
}

// Contents go before their containers, since each list is reached through the structure that holds
// it. Lists that were never filled are zero and clear to nothing.
void sx_vesk_langinf_free(sx_vesk_langinf_t* record) {
  if (record == nullptr) return;
  if (record->symbols != nullptr) {
    sx_string_list_clear(record->symbols);
    free(record->symbols);
  }
  if (record->extra != nullptr) {
    sx_string_list_clear(&record->extra->list_a);
    sx_string_list_clear(&record->extra->list_b);
    sx_string_list_clear(&record->extra->list_c);
    free(record->extra);
  }
  free(record->name);
  free(record);
}

// Adapts the typed free function to the untyped signature of the release slot.
static void langinf_release(void* context, void* record) {
  sx_vesk_langinf_free(static_cast<sx_vesk_langinf_t*>(record));
}

// The two null slots are write_to_file and read_from_file. Leaving them empty makes sx_record_read
// load the body into memory and call deserialize, and sx_record_write go through size and
// serialize. The entries are positional, so their order must follow the structure.
const sx_record_descriptor_t sx_vesk_langinf_descriptor = {
    sx_vesk_langinf_tag,
    sx_vesk_langinf_version,
    sx_vesk_langinf_size,
    sx_vesk_langinf_serialize,
    sx_vesk_langinf_deserialize,
    nullptr,
    nullptr,
    langinf_release,
    SX_VESK_LANGINF_MIN_BODY,
};

}  // extern "C"
