/*
 * sx_vesk: on-device text-to-speech.
 *
 * A caller opens an engine from a model file (.sx) on a compute device, then
 * turns UTF-8 text into 16-bit mono PCM at the model's sample rate: in memory
 * with word and phoneme alignments, to a WAV file, or as a stream.
 *
 * Conventions of every function below:
 *  - Functions that can fail return an sx_status_t. After a failure the
 *    calling thread's messages are read with sx_get_error_stack(); they read
 *    from the innermost failure outwards.
 *  - Pointer arguments are checked in parameter order; a NULL one gives
 *    SX_STATUS_INVALID_ARGUMENT. Out arguments are marked [out] and are
 *    cleared before any work begins.
 *  - Whatever the library hands out is freed with the function named in its
 *    block. Every free/delete function accepts NULL.
 *  - One engine is used by one thread at a time; different engines may run on
 *    different threads at once. The library enforces it: a call that
 *    synthesises or opens, feeds or flushes a stream while another thread is
 *    inside such a call on the same engine (or its stream) fails at once
 *    with SX_STATUS_INVALID_STATE and the message "Engine is in use by
 *    another thread." (code 900), its outputs cleared; nothing is changed.
 *    sx_vesk_delete and sx_vesk_stream_close wait for that call to return.
 *    The information functions (sample rate, character limit, valid
 *    characters) read only what is fixed at creation and may run alongside.
 */
#ifndef SX_VESK_H
#define SX_VESK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Version of this header and of the library it belongs to; agrees with
 * sx_vesk_version(). */
#define SX_VESK_VERSION_MAJOR 2
#define SX_VESK_VERSION_MINOR 0
#define SX_VESK_VERSION_PATCH 0
#define SX_VESK_VERSION_STRING "2.0.0"

/* SX_API marks the library's exported functions: exported while the library
 * itself is compiled (SX_VESK_BUILDING), imported by its users on Windows. */
#if defined(_WIN32)
#if defined(SX_VESK_BUILDING)
#define SX_API __declspec(dllexport)
#else
#define SX_API __declspec(dllimport)
#endif
#else
#define SX_API __attribute__((visibility("default")))
#endif

/* Status of every function that can fail. The numbers never change. */
typedef enum sx_status_t {
  SX_STATUS_SUCCESS = 0,          /* the call did what it says */
  SX_STATUS_OUT_OF_MEMORY = 1,    /* an allocation failed */
  SX_STATUS_IO_ERROR = 2,         /* a file could not be opened, read or written */
  SX_STATUS_INVALID_ARGUMENT = 3, /* an argument, a model file or a text is not acceptable */
  SX_STATUS_STOP_ITERATION = 4,   /* reserved; no function returns it */
  SX_STATUS_KEY_ERROR = 5,        /* reserved; no function returns it */
  SX_STATUS_INVALID_STATE = 6,    /* the object is not in a state that allows the call */
  SX_STATUS_RUNTIME_ERROR = 7     /* a step failed while running (device, data, internal) */
} sx_status_t;

/* Opaque objects. */
typedef struct sx_vesk_t sx_vesk_t;                                     /* an engine */
typedef struct sx_vesk_stream_t sx_vesk_stream_t;                       /* an engine's stream */
typedef struct sx_vesk_synthesize_params_t sx_vesk_synthesize_params_t; /* rate and random state */

/* One phoneme of a word alignment. Times are in seconds, rounded to a
 * millisecond. */
typedef struct sx_vesk_phoneme_alignment_t {
  char* phoneme;   /* symbol name, NUL-terminated UTF-8 */
  float start_sec; /* start in seconds */
  float end_sec;   /* end in seconds */
} sx_vesk_phoneme_alignment_t;

/* One word of the synthesised text with its phonemes. */
typedef struct sx_vesk_word_alignment_t {
  char* word;                             /* the word, NUL-terminated UTF-8 */
  float start_sec;                        /* start in seconds */
  float end_sec;                          /* end in seconds */
  int32_t phoneme_count;                  /* number of entries in phonemes */
  sx_vesk_phoneme_alignment_t** phonemes; /* the word's phonemes in order */
} sx_vesk_word_alignment_t;

/* ------------------------------------------------------------------------- */
/* Library-wide                                                              */

/* sx_status_to_string: the constant name of a status ("SUCCESS", ...).
 *   status: any value.
 * Returns a static string, or NULL for a value outside 0..7. Never freed. */
SX_API const char* sx_status_to_string(sx_status_t status);

/* sx_get_error_stack: hands the calling thread's error messages to the caller
 * and clears them.
 *   message_stack: [out] an array of 8 strings of 512 bytes each; the
 *                  first `depth` are messages, innermost failure first, each
 *                  "4075eca XXXXXXXX: text". Freed with sx_free_error_stack.
 *   depth:         [out] number of messages (0..8).
 * Returns SX_STATUS_SUCCESS; SX_STATUS_INVALID_STATE when this thread has
 * recorded no message since its last hand-out, or before any call that marks
 * the stack (array NULL, depth 0); SX_STATUS_OUT_OF_MEMORY when the messages
 * were handed out but the replacement pool could not be allocated (the array
 * must still be freed).
 * At most 128 threads hold messages at once; a thread's slot is freed when
 * it takes its messages here or when it exits. A thread that fails while
 * all 128 slots are held records nothing, and this function then answers it
 * SX_STATUS_INVALID_STATE as if nothing had failed. */
SX_API sx_status_t sx_get_error_stack(char*** message_stack, int32_t* depth);

/* sx_free_error_stack: frees an array from sx_get_error_stack (all 8 strings
 * and the array). NULL is ignored. */
SX_API void sx_free_error_stack(char** message_stack);

/* sx_free: frees memory that the library allocated for the caller. */
SX_API void sx_free(void* memory);

/* sx_log_enable / sx_log_disable: switch the process-wide log flag (on at
 * load). The engine itself prints nothing. */
SX_API void sx_log_enable(void);
SX_API void sx_log_disable(void);

/* sx_sample_rate: the library's nominal sample rate, 16000 Hz. */
SX_API int32_t sx_sample_rate(void);

/* sx_vesk_version: the library version, "2.0.0" (SX_VESK_VERSION_STRING of
 * the header it was built with). A static string. */
SX_API const char* sx_vesk_version(void);

/* ------------------------------------------------------------------------- */
/* Engine                                                                    */

/* sx_vesk_init: opens an engine from a model file on a compute device.
 *   model_path: the .sx model file, UTF-8.
 *   device:     "best" (the CPU with 2 threads, else the default CPU), "cpu"
 *               or "gpu", optionally followed by ":N" (thread count, or GPU
 *               index). "cpu" alone uses half the processors the process may
 *               run on (its CPU affinity mask); a thread count above that
 *               number of processors is lowered to it.
 *   engine:     [out] the engine, freed with sx_vesk_delete. NULL on failure.
 * Neither string is kept. Returns SUCCESS; INVALID_ARGUMENT (NULL argument,
 * bad device string, a model file that is malformed or of another version);
 * IO_ERROR (the model cannot be opened or read, a section runs past the
 * file's end, or it is not a regular file: a pipe is refused, as the sizes
 * it gives cannot be checked against its length; also a Japanese model
 * whose analyser data is missing or malformed); RUNTIME_ERROR (a record of
 * the model does not end where its length says); OUT_OF_MEMORY; or the
 * device's status. After a failure the messages end with "570b782" (or
 * with "6e3295a" when the device could not be opened). */
SX_API sx_status_t sx_vesk_init(const char* model_path, const char* device, sx_vesk_t** engine);

/* sx_vesk_delete: frees an engine and everything it owns, its open stream
 * included (the stream's handle is invalid afterwards). When another thread
 * is inside a call on the engine, waits until that call has returned; the
 * engine must not be used after this function has begun. NULL is ignored. */
SX_API void sx_vesk_delete(sx_vesk_t* engine);

/* sx_vesk_sample_rate: the model's sample rate in Hz.
 *   sample_rate: [out]
 * Returns SUCCESS or INVALID_ARGUMENT (NULL argument). */
SX_API sx_status_t sx_vesk_sample_rate(const sx_vesk_t* engine, int32_t* sample_rate);

/* sx_vesk_max_character_limit: the largest text, in UTF-8 bytes, that one
 * synthesis call accepts.
 *   max_character_limit: [out]
 * Returns SUCCESS or INVALID_ARGUMENT (NULL argument). */
SX_API sx_status_t sx_vesk_max_character_limit(const sx_vesk_t* engine, int32_t* max_character_limit);

/* sx_vesk_valid_characters: the characters the model's language accepts in
 * text, one UTF-8 character per string.
 *   num_characters: [out] number of strings.
 *   characters:     [out] array of constant strings. Free only the array,
 *                   with sx_vesk_valid_characters_delete; the strings belong
 *                   to the library.
 * Returns SUCCESS, INVALID_ARGUMENT (NULL argument) or OUT_OF_MEMORY. */
SX_API sx_status_t sx_vesk_valid_characters(const sx_vesk_t* engine, int32_t* num_characters,
                                            const char*** characters);

/* sx_vesk_valid_characters_delete: frees an array from
 * sx_vesk_valid_characters. NULL is ignored. */
SX_API void sx_vesk_valid_characters_delete(const char** characters);

/* sx_vesk_list_hardware_devices: one line per compute device, for example
 * "cpu:[0-8] - CPU (8 threads)" or "gpu:0 - <name>". The CPU line counts the
 * processors the process may run on (its CPU affinity mask), the most
 * threads a "cpu:N" device string gets.
 *   hardware_devices:     [out] array of strings, freed with
 *                         sx_vesk_free_hardware_devices; NULL when there is
 *                         no device.
 *   num_hardware_devices: [out] number of strings.
 * Returns SUCCESS, INVALID_ARGUMENT (NULL argument), OUT_OF_MEMORY, or the
 * status of a device kind that failed to list its devices. Does not mark
 * the error stack. Where the library carries the CUDA device but no usable
 * CUDA driver is installed, the GPUs are left out and the call still
 * returns SUCCESS, with message 820 ("Failed to communicate with device.")
 * left on the calling thread's error stack. */
SX_API sx_status_t sx_vesk_list_hardware_devices(char*** hardware_devices, int32_t* num_hardware_devices);

/* sx_vesk_free_hardware_devices: frees the strings and the array from
 * sx_vesk_list_hardware_devices. NULL is ignored. */
SX_API void sx_vesk_free_hardware_devices(char** hardware_devices, int32_t num_hardware_devices);

/* ------------------------------------------------------------------------- */
/* Synthesis parameters                                                      */

/* sx_vesk_synthesize_params_init: a new parameter record with speech rate 1.0
 * and random state -1 (seeded from the clock).
 *   params: [out] the record, freed with sx_vesk_synthesize_params_delete.
 * Returns SUCCESS, INVALID_ARGUMENT (params NULL), OUT_OF_MEMORY. */
SX_API sx_status_t sx_vesk_synthesize_params_init(sx_vesk_synthesize_params_t** params);

/* sx_vesk_synthesize_params_delete: frees a parameter record. NULL ignored. */
SX_API void sx_vesk_synthesize_params_delete(sx_vesk_synthesize_params_t* params);

/* sx_vesk_synthesize_params_set_speech_rate: stores a speech rate in
 * [0.7, 1.3] (single precision, bounds included).
 * Returns SUCCESS or INVALID_ARGUMENT (NULL params, rate out of range or NaN);
 * on failure the record is unchanged. */
SX_API sx_status_t sx_vesk_synthesize_params_set_speech_rate(sx_vesk_synthesize_params_t* params,
                                                             float speech_rate);

/* sx_vesk_synthesize_params_get_speech_rate: reads the speech rate.
 *   speech_rate: [out]
 * Returns SUCCESS or INVALID_ARGUMENT (NULL argument). */
SX_API sx_status_t sx_vesk_synthesize_params_get_speech_rate(const sx_vesk_synthesize_params_t* params,
                                                             float* speech_rate);

/* sx_vesk_synthesize_params_set_random_state: stores the sampler's random
 * state, 0 or above. Returns SUCCESS or INVALID_ARGUMENT (NULL params,
 * negative state); on failure the record is unchanged. */
SX_API sx_status_t sx_vesk_synthesize_params_set_random_state(sx_vesk_synthesize_params_t* params,
                                                              int64_t random_state);

/* sx_vesk_synthesize_params_get_random_state: reads the random state (-1
 * until one is set).
 *   random_state: [out]
 * Returns SUCCESS or INVALID_ARGUMENT (NULL argument). */
SX_API sx_status_t sx_vesk_synthesize_params_get_random_state(const sx_vesk_synthesize_params_t* params,
                                                              int64_t* random_state);

/* ------------------------------------------------------------------------- */
/* Synthesis                                                                 */

/* sx_vesk_synthesize: speaks a text in one call.
 *   engine:         an engine with no open stream.
 *   text:           UTF-8, 1 to sx_vesk_max_character_limit bytes; words may
 *                   carry custom pronunciations, "{word|ph1 ph2}".
 *   params:         speech rate and random state (not kept).
 *   num_samples:    [out] number of samples.
 *   pcm:            [out] 16-bit mono samples at the model's sample rate,
 *                   freed with sx_vesk_pcm_delete.
 *   num_alignments: [out] number of word alignments.
 *   alignments:     [out] the spoken words in order with their phonemes and
 *                   times, freed with sx_vesk_word_alignments_delete.
 * Returns SUCCESS; INVALID_ARGUMENT (NULL argument, empty or too long text,
 * invalid characters or custom pronunciations, nothing to pronounce);
 * INVALID_STATE (a stream is open); OUT_OF_MEMORY; or a device's status. On
 * failure the outputs are 0 and NULL. */
SX_API sx_status_t sx_vesk_synthesize(sx_vesk_t* engine, const char* text,
                                      const sx_vesk_synthesize_params_t* params, int32_t* num_samples,
                                      int16_t** pcm, int32_t* num_alignments,
                                      sx_vesk_word_alignment_t*** alignments);

/* sx_vesk_synthesize_to_file: speaks a text like sx_vesk_synthesize and
 * writes the samples to a WAV file (16-bit mono PCM, 44-byte header).
 *   output_path:    the file to write, replaced if it exists, as an
 *                   ordinary open for writing would replace it: a file the
 *                   caller may not write is refused, and a symbolic link
 *                   writes the file it leads to (creating it if it does not
 *                   exist) and stays a link. The samples go to a new file
 *                   beside that file, given its mode and, where the caller
 *                   may set it, its owner, which replaces it only once it
 *                   is completely written and flushed to disk: after any
 *                   failure (a full disk included) the file holds exactly
 *                   what it held before, or stays absent, and no temporary
 *                   file is left. Where no new file can be made beside it
 *                   or take its place (a directory the caller may not
 *                   write, another user's file in a sticky directory such
 *                   as /tmp, a name too long to extend) or it has more than
 *                   one hard link, the file itself is truncated and
 *                   written, and a failure part way leaves it cut short, as
 *                   on Windows. A pipe, terminal or device is written
 *                   directly, in one pass without seeking.
 *   num_alignments: [out] as for sx_vesk_synthesize.
 *   alignments:     [out] as for sx_vesk_synthesize.
 * Returns the statuses of sx_vesk_synthesize, INVALID_ARGUMENT for a NULL or
 * empty path, and IO_ERROR when the file is refused or cannot be created,
 * written, flushed or moved into place (the message names the step, the
 * path and the system's reason). On failure the alignment outputs are 0 and NULL. */
SX_API sx_status_t sx_vesk_synthesize_to_file(sx_vesk_t* engine, const char* text,
                                              const sx_vesk_synthesize_params_t* params,
                                              const char* output_path, int32_t* num_alignments,
                                              sx_vesk_word_alignment_t*** alignments);

/* ------------------------------------------------------------------------- */
/* Streaming                                                                 */

/* sx_vesk_stream_open: opens the engine's stream. Text then arrives piece by
 * piece, and each call returns the audio of the phrases completed so far.
 * While the stream is open, sx_vesk_synthesize and
 * sx_vesk_synthesize_to_file fail with SX_STATUS_INVALID_STATE.
 *   engine: an engine without an open stream (one stream per engine).
 *   params: speech rate and random state, copied (the caller may delete its
 *           record afterwards).
 *   stream: [out] the stream, ended with sx_vesk_stream_close. NULL on
 *           failure.
 * Returns SUCCESS; INVALID_ARGUMENT (NULL argument); INVALID_STATE (a stream
 * is already open); OUT_OF_MEMORY. A failed open leaves the engine idle. */
SX_API sx_status_t sx_vesk_stream_open(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                       sx_vesk_stream_t** stream);

/* sx_vesk_stream_synthesize: appends text to the stream and speaks every
 * phrase that is complete so far.
 *   stream:      an open stream.
 *   text:        UTF-8; a piece may end anywhere, even inside a character,
 *                a word or a custom pronunciation "{word|ph1 ph2}" (the
 *                first bytes of a character wait for the next piece to
 *                bring the rest; at most 256 bytes of an open custom
 *                pronunciation are carried to the next call). The text of
 *                one call, and the text held without a phrase end, are
 *                each limited to sx_vesk_max_character_limit bytes. An
 *                empty text does nothing.
 *   num_samples: [out] number of samples, 0 when no phrase was completed.
 *   pcm:         [out] 16-bit mono samples, freed with sx_vesk_pcm_delete;
 *                NULL when there are none.
 * Returns SUCCESS; INVALID_ARGUMENT (NULL argument, invalid UTF-8 or custom
 * pronunciation, text over the limit); INVALID_STATE (the stream is not
 * open); OUT_OF_MEMORY; or a device's status. A call that fails changes
 * nothing: the stream holds the same text as before it, so the call may be
 * tried again (and then gives what it would have given the first time),
 * or other text may follow. Only what the refused text shows can never be
 * read, whatever follows, goes with it: the first bytes of a character
 * that the last piece ended in and this one does not complete, and a
 * custom pronunciation opened by an earlier piece that this one makes
 * invalid. The text before them is spoken, and the calls after it go on. */
SX_API sx_status_t sx_vesk_stream_synthesize(sx_vesk_stream_t* stream, const char* text, int32_t* num_samples,
                                             int16_t** pcm);

/* sx_vesk_stream_flush: speaks all text still pending and starts a new run
 * of text; the stream stays open.
 *   num_samples: [out] number of samples (0 when nothing was pending).
 *   pcm:         [out] as for sx_vesk_stream_synthesize.
 * Returns the statuses of sx_vesk_stream_synthesize; INVALID_ARGUMENT also
 * when the last piece ended inside a character (its bytes stay, and a piece
 * with the rest may follow; a piece without it is refused and drops them). A flush that fails changes nothing, like a
 * failed sx_vesk_stream_synthesize: the pending text stays and the flush
 * may be tried again. */
SX_API sx_status_t sx_vesk_stream_flush(sx_vesk_stream_t* stream, int32_t* num_samples, int16_t** pcm);

/* sx_vesk_stream_close: frees the stream and makes its engine idle; pending
 * text is dropped (flush first to hear it). The handle is invalid
 * afterwards. sx_vesk_delete closes a stream still open. NULL is ignored. */
SX_API void sx_vesk_stream_close(sx_vesk_stream_t* stream);

/* ------------------------------------------------------------------------- */
/* Freeing what synthesis hands out                                          */

/* sx_vesk_pcm_delete: frees PCM handed out by sx_vesk_synthesize and the
 * stream functions. NULL is ignored. */
SX_API void sx_vesk_pcm_delete(int16_t* pcm);

/* sx_vesk_word_alignments_delete: frees an alignment array with every word,
 * its phonemes and their texts.
 *   num_alignments: the count handed out with the array.
 *   alignments:     the array; NULL gives SUCCESS and frees nothing.
 * Returns SUCCESS, or INVALID_ARGUMENT for a negative count (nothing is
 * freed). */
SX_API sx_status_t sx_vesk_word_alignments_delete(int32_t num_alignments,
                                                  sx_vesk_word_alignment_t** alignments);

#ifdef __cplusplus
}
#endif

#endif /* SX_VESK_H */
