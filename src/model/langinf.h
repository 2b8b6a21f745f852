/* The language record "LANGINF" (framed, version 1).
 *
 * Body layout (n = strlen(name)):
 *   2 code letters, 1 NUL | name and its NUL | u8 has_symbols | u8 has_extra
 *   | [symbols: string list]
 *   | [extra: list_a, i32 value, list_b, list_c, u8 flag_a, u8 flag_b]
 * A string list is an i32 count followed by that many NUL-terminated strings.
 * The body is n + 6 bytes, plus 4 + sum(len + 1) for the symbols, plus
 * 18 + sum(len + 1) over the three lists of extra. */
#ifndef SX_MODEL_LANGINF_H
#define SX_MODEL_LANGINF_H

#include <stddef.h>
#include <stdint.h>

#include "model/record.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_VESK_LANGINF_TAG "LANGINF"
#define SX_VESK_LANGINF_VERSION 1u
/* Smallest body: code, NUL, empty name's NUL, two presence bytes. */
#define SX_VESK_LANGINF_MIN_BODY 6u

/* A counted list of owned NUL-terminated strings. */
typedef struct sx_string_list_t {
  int32_t count;
  char** strings;
} sx_string_list_t;

/* The optional block of a language record. In the grapheme-to-phoneme
 * sub-model's record: list_a is the network's input alphabet (one UTF-8
 * character per entry), value its input rows per character, flag_a asks to
 * upper-case the input first, and list_b / list_c are the symbol lists that
 * index the lexicon's word list. */
typedef struct sx_vesk_langinf_extra_t {
  sx_string_list_t list_a;
  int32_t value;
  sx_string_list_t list_b;
  sx_string_list_t list_c;
  uint8_t flag_a; /* 0 or 1 */
  uint8_t flag_b; /* 0 or 1 */
} sx_vesk_langinf_extra_t;

/* A language record in memory, freed with sx_vesk_langinf_free. */
typedef struct sx_vesk_langinf_t {
  char code[3];                   /* two letters and a NUL: "en", "de", ... */
  char* name;                     /* free text, never NULL once decoded */
  sx_string_list_t* symbols;      /* the symbol inventory, or NULL; id = 1-based position */
  sx_vesk_langinf_extra_t* extra; /* or NULL */
} sx_vesk_langinf_t;

/* Descriptor slots of the record kind. */
uint64_t sx_vesk_langinf_tag(void);
uint32_t sx_vesk_langinf_version(void);
size_t sx_vesk_langinf_size(void* context, const void* record);
sx_status_t sx_vesk_langinf_serialize(void* context, uint8_t* buffer, size_t buffer_size, const void* record);
/* Decodes a body with a bounded cursor: every string must end inside the
 * body and every count must fit the bytes left; the code's third byte is
 * forced to NUL. A malformed body gives entry 105 and INVALID_ARGUMENT; a
 * failed allocation gives OUT_OF_MEMORY (with entry 200 only for a string
 * list's array). `*out` is an sx_vesk_langinf_t*. */
sx_status_t sx_vesk_langinf_deserialize(void* context, const sx_record_header_t* header, const uint8_t* body,
                                        size_t body_size, void** out, size_t* consumed);
/* Frees the record with every list and string; NULL is ignored. */
void sx_vesk_langinf_free(sx_vesk_langinf_t* record);

/* The "LANGINF" descriptor: tag, version, size, serialize, deserialize,
 * release; read framed with sx_record_read (out: sx_vesk_langinf_t**). */
extern const sx_record_descriptor_t sx_vesk_langinf_descriptor;

/* Reads a counted string list from `size` bytes of memory into a new array
 * of new strings. `*consumed` is 4 plus every string with its NUL. A
 * negative count, a count that cannot fit the bytes left, or a string without
 * its NUL inside the bytes gives entry 105 and INVALID_ARGUMENT. A failed
 * array allocation gives entry 200 and OUT_OF_MEMORY, a failed string
 * allocation OUT_OF_MEMORY with no message. Nothing is left allocated on
 * failure. */
sx_status_t sx_read_string_list(char*** strings, int32_t* count, const uint8_t* bytes, size_t size,
                                size_t* consumed);

/* Frees a list's strings and array and zeroes it; NULL is ignored. */
void sx_string_list_clear(sx_string_list_t* list);

/* 1-based position of `name` in the list (strcmp), or 0 when absent. */
int32_t sx_string_list_find(const sx_string_list_t* list, const char* name);

#ifdef __cplusplus
}
#endif

#endif /* SX_MODEL_LANGINF_H */
