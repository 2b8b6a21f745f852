/* Error catalogue and the per-thread error stack.
 *
 * A failing function pushes its catalogue entry with the format's arguments
 * and returns its status; every caller that passes the failure on pushes
 * SX_ERR_TAG with the seven-hex-digit tag of its call site (SX_PUSH_TAG) and
 * returns the callee's status unchanged. A thread's stack thus reads from the
 * innermost failure outwards, at most eight messages of at most 511
 * characters, each "4075eca %08X: text". */
#ifndef SX_BASE_ERROR_H
#define SX_BASE_ERROR_H

#include <stdarg.h>
#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t sx_error_code_t;

/* One catalogue entry: a code and a printf format, or NULL for the generic
 * "Sorvantix Error." text. */
typedef struct sx_error_t {
  sx_error_code_t code;
  const char* format;
} sx_error_t;

#define SX_ERROR_ENTRY(name, code, format) extern const sx_error_t name;
#include "base/error_catalogue.inc"
#undef SX_ERROR_ENTRY

enum {
  SX_ERROR_STACK_DEPTH = 8,       /* messages per thread */
  SX_ERROR_MESSAGE_SIZE = 512,    /* bytes per message, NUL included */
  SX_ERROR_SCRATCH_SIZE = 492,    /* bytes for the expanded format, NUL included */
  SX_ERROR_STACK_SLOTS = 128      /* threads that may hold messages at once */
};

/* Build tag printed before every message. */
#define SX_ERROR_BUILD_TAG "4075eca"

/* Marks the start of an exported call: creates the hand-out pool if missing
 * and sets the calling thread's reset flag, so that its next push starts a
 * fresh stack. Nothing is cleared until then. */
void sx_error_stack_begin_call(void);

/* Records one message for `entry` on the calling thread's stack. `site` and
 * `line` are ignored (the entry stores an empty site and line 0). Never
 * fails visibly: with no free slot or a full stack the message is dropped. */
void sx_error_push(const char* site, int32_t line, const sx_error_t* entry, ...);
/* The same, storing `site` and `line` with the entry (device back ends). */
void sx_error_push_at(const char* site, int32_t line, const sx_error_t* entry, ...);
/* The common core of both. */
void sx_error_push_va(const char* site, int32_t line, const sx_error_t* entry, va_list args);
/* How many messages the calling thread has pushed so far (dropped ones
 * included): a caller compares two readings to learn whether a callee
 * reported its failure. */
uint32_t sx_error_pushes(void);

/* Frees an 8-buffer message array (sx_free_error_stack without the NULL test). */
void sx_error_messages_free(char** messages);
/* Frees the hand-out pool; registered to run at process exit. */
void sx_error_messages_release(void);

/* Writes "[ERROR] text" to standard output in red while the log switch is on.
 * The first argument is ignored. Nothing in the engine calls it. */
void sx_log_message(int32_t unused, const char* text);
/* Current state of the log switch (1 on, 0 off). */
int sx_log_enabled(void);

/* Formats into a newly allocated string of exactly the needed length
 * (measuring pass, allocation, writing pass). Returns NULL when memory runs
 * out, recording nothing. The caller frees the string with free(). */
char* sx_vformat_alloc(const char* format, va_list args);
char* sx_format_alloc(const char* format, ...);

/* Test hook: number of slots currently bound to a thread. */
int32_t sx_error_stack_slots_in_use(void);

#ifdef __cplusplus
}
#endif

/* Push an entry with its arguments: SX_PUSH(SX_ERR_ARG_NULL, "engine"). */
#define SX_PUSH(entry, ...) sx_error_push("", 0, &(entry) __VA_OPT__(,) __VA_ARGS__)
/* Push the propagation tag of a failing step: SX_PUSH_TAG("570b782"). */
#define SX_PUSH_TAG(tag) sx_error_push("", 0, &SX_ERR_TAG, (tag))

/* Common argument check of exported functions: entry 100 with the name. */
#define SX_CHECK_ARG_NOT_NULL(arg, name)          \
  do {                                            \
    if ((arg) == NULL) {                          \
      SX_PUSH(SX_ERR_ARG_NULL, (name));           \
      return SX_STATUS_INVALID_ARGUMENT;          \
    }                                             \
  } while (0)

#ifdef __cplusplus
/* The first step of an exported function, before any argument check: each
 * out-argument whose pointer is not NULL is cleared, so that a call that
 * fails, whatever the reason, never leaves a caller's old value behind. */
template <typename... Outputs>
inline void sx_clear_outputs(Outputs*... outputs) {
  ((outputs != nullptr ? (void)(*outputs = Outputs{}) : (void)0), ...);
}
#endif

#endif /* SX_BASE_ERROR_H */
