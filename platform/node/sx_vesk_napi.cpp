// The Node.js addon: twenty functions on the module's exports that call the
// C interface synchronously and turn its results into plain JavaScript
// values.
//
// Conventions of every callback:
//  - arguments are fetched once with a fixed count and converted in order;
//    the first failure throws (code = status name) and nothing is called;
//  - engines, parameter records and streams cross as BigInt handles (the
//    address and a generation, sx_vesk_napi_handles.h), and are checked
//    against the calling environment's registry of live handles before use
//    (a handle works only in the environment that created it, and only
//    until it is deleted);
//  - a failing C call is never thrown: the result carries the status Number
//    and empty outputs, and the messages are read with "get_error_stack";
//  - native results are copied into JavaScript values and freed with their
//    matching C function on every path.
//
// The N-API functions are provided by the Node.js host (sx_vesk_napi_host.h)
// and the module registers only when the host provides them
// (sx_vesk_napi_module.cpp), so that programs that use the C interface
// without Node.js link and load the same library.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sx_vesk.h"
#include "sx_vesk_napi_handles.h"
#include "sx_vesk_napi_host.h"

using sx_vesk_napi::handle_kind;

namespace {

// Messages of the handle kinds, indexed by handle_kind.
const char* const kHandleMessages[] = {
    "Unable to get the address of the instance of Vesk properly",
    "Unable to get the address of the instance of Synthesize Params properly",
    "Unable to get the address of the instance of VeskStream properly",
};

// Leaves a pending JavaScript exception whose code property is the status name, and returns
// nullptr so that a callback can write "return throw_error(...)". The exception surfaces only when
// control goes back to JavaScript, so native memory has to be freed by the caller before or after
// this call, not by the throw.
napi_value throw_error(napi_env env, sx_status_t code, const char* message) {
  napi_throw_error(env, sx_status_to_string(code), message);
  return nullptr;
}

// A null code makes an Error without a code property. Only the PCM conversion uses this form; the
// other failures here go through throw_error.
napi_value throw_plain(napi_env env, const char* message) {
  napi_throw_error(env, nullptr, message);
  return nullptr;
}

// argv must have room for count values. N-API fills the places of arguments the script did not
// pass with undefined and drops surplus ones, so a missing argument is not noticed here: it fails
// in the conversion that reads it, with that conversion's message. With a count of 0, argv may be
// null.
bool get_args(napi_env env, napi_callback_info info, size_t count, napi_value* argv) {
  size_t argc = count;
  if (napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr) != napi_ok) {
    throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to get input arguments");
    return false;
  }
  return true;
}

// Reads a handle of `kind`: a non-negative BigInt below 2^128, the address
// in its low 64 bits and the generation above them. 0n gives NULL. A handle
// that is not a live object of that kind throws, unless `unknown_is_null`
// (delete and close), where it gives NULL so that the C call does nothing.
bool get_handle(napi_env env, napi_value value, handle_kind kind, bool unknown_is_null, void** out,
                sx_vesk_napi::handle_t* read = nullptr) {
  // The size goes in as the capacity of the word array and comes back as the number of words the
  // BigInt needs. A value of 2^128 or more therefore reports more than 2 and is refused instead of
  // being cut down to its low 128 bits.
  int sign = 0;
  size_t words = 2;
  // The zeros matter: a BigInt below 2^64 fills only the first word, and the generation must then
  // read as 0.
  uint64_t word[2] = {0, 0};
  // The enumerator's value is the index, so the message table has to keep the order of
  // handle_kind, and a new kind needs its own entry there.
  const char* message = kHandleMessages[static_cast<int>(kind)];
  if (napi_get_value_bigint_words(env, value, &sign, &words, word) != napi_ok || sign != 0 || words > 2) {
    throw_error(env, SX_STATUS_INVALID_ARGUMENT, message);
    return false;
  }
  // Words come least significant first. The BigInt 5 * 2^64 + 4096, for example, splits into
  // address 4096 and generation 5.
  const sx_vesk_napi::handle_t handle = {.address = word[0], .generation = word[1]};
  if (read != nullptr) *read = handle;
  *out = nullptr;
  // Both halves must be zero to count as NULL. An address of 0 with some other generation goes on
  // to the registry and is treated like any other handle.
  if (handle.address == 0 && handle.generation == 0) return true;
  // The number comes from script, so it is turned into a pointer only after the registry has
  // confirmed it. An allocator can give a new object the address of a freed one; the generation is
  // what tells the old handle from the new.
  if (!sx_vesk_napi::handle_live(env, kind, handle)) {
    // The copy for the caller is cleared as well, so it cannot keep an address that the registry
    // did not confirm.
    if (read != nullptr) *read = sx_vesk_napi::handle_t{.address = 0, .generation = 0};
    if (unknown_is_null) return true;
    throw_error(env, SX_STATUS_INVALID_ARGUMENT, message);
    return false;
  }
  *out = reinterpret_cast<void*>(static_cast<uintptr_t>(handle.address));
  return true;
}

// Reads a String into a new NUL-terminated buffer (freed by the caller with
// free()). A string with an embedded NUL is refused: the C side would see a
// shorter text or path than the caller passed.
bool get_string(napi_env env, napi_value value, const char* message, char** out) {
  *out = nullptr;
  // The text is read in two passes. With a null buffer N-API reports only the length in UTF-8
  // bytes, without the terminator; a value that is not a String fails here, since nothing is
  // coerced.
  size_t length = 0;
  if (napi_get_value_string_utf8(env, value, nullptr, 0, &length) != napi_ok) {
    throw_error(env, SX_STATUS_INVALID_ARGUMENT, message);
    return false;
  }
  // One extra byte holds the terminator, so an empty string still gives a valid one-byte buffer
  // and not a null pointer.
  char* buffer = static_cast<char*>(calloc(length + 1, 1));
  if (buffer == nullptr) {
    throw_error(env, SX_STATUS_OUT_OF_MEMORY, "Unable to allocate memory");
    return false;
  }
  size_t copied = 0;
  // The size passed in includes the terminator. The strlen comparison finds embedded NULs: "a\0b"
  // has length 3 but strlen stops at 1, so it is refused. On this path the buffer is freed and
  // *out stays null, which lets callers skip any cleanup for the string that failed.
  if (napi_get_value_string_utf8(env, value, buffer, length + 1, &copied) != napi_ok ||
      strlen(buffer) != length) {
    free(buffer);
    throw_error(env, SX_STATUS_INVALID_ARGUMENT, message);
    return false;
  }
  *out = buffer;
  return true;
}

// The BigInt of a handle; NULL on failure.
napi_value make_handle(napi_env env, sx_vesk_napi::handle_t handle) {
  // The same layout that get_handle takes apart: address in the low word, generation in the high
  // one, sign 0. A handle of two zeros becomes 0n.
  const uint64_t words[2] = {handle.address, handle.generation};
  napi_value v = nullptr;
  if (napi_create_bigint_words(env, 0, 2, words, &v) != napi_ok) return nullptr;
  return v;
}

// Creates the result object with its "status" key; NULL on failure.
napi_value make_result(napi_env env, sx_status_t status) {
  // A failure gives nullptr without throwing, because the caller usually still holds native
  // results that it must free before it throws with its own message.
  napi_value object = nullptr, number = nullptr;
  if (napi_create_object(env, &object) != napi_ok) return nullptr;
  if (napi_create_int32(env, static_cast<int32_t>(status), &number) != napi_ok) return nullptr;
  if (napi_set_named_property(env, object, "status", number) != napi_ok) return nullptr;
  return object;
}

// A null value counts as failure, so a make_ function can be called directly in the argument list
// and one check covers both creating the value and storing it.
bool set_key(napi_env env, napi_value object, const char* key, napi_value value) {
  return value != nullptr && napi_set_named_property(env, object, key, value) == napi_ok;
}

// Records a new object of `kind` and sets its handle as `key` of `result`.
// On failure the object is forgotten again and false returned: the caller
// frees it and throws.
bool set_new_handle(napi_env env, napi_value result, const char* key, handle_kind kind, const void* object,
                    const void* owner = nullptr) {
  // A null object, as left by a failed C call, skips the registry and keeps this zero handle, so
  // the key is still present and holds 0n. For a real object, generation 0 after handle_add means
  // that it could not be recorded.
  sx_vesk_napi::handle_t handle = {.address = 0, .generation = 0};
  if (object != nullptr) {
    // The owner is given only for streams, where it is the engine's address. Deleting an engine
    // looks its streams up by that address.
    handle = sx_vesk_napi::handle_add(env, kind, reinterpret_cast<uintptr_t>(object),
                                      reinterpret_cast<uintptr_t>(owner));
    if (handle.generation == 0) return false;
  }
  if (set_key(env, result, key, make_handle(env, handle))) return true;
  // The caller is about to free the object, so its entry must go first; otherwise the registry
  // would go on confirming a freed address.
  if (object != nullptr) sx_vesk_napi::handle_remove(env, kind, handle);
  return false;
}

// Like make_double and make_string, this gives nullptr on failure and leaves throwing to the
// caller, normally by way of set_key.
napi_value make_int32(napi_env env, int32_t v) {
  napi_value out = nullptr;
  return napi_create_int32(env, v, &out) == napi_ok ? out : nullptr;
}

napi_value make_double(napi_env env, double v) {
  napi_value out = nullptr;
  return napi_create_double(env, v, &out) == napi_ok ? out : nullptr;
}

// NAPI_AUTO_LENGTH makes N-API measure the text itself, so s must end in NUL. The String is a
// copy, which is why callers can free the native text as soon as it has been converted.
napi_value make_string(napi_env env, const char* s) {
  napi_value out = nullptr;
  return napi_create_string_utf8(env, s, NAPI_AUTO_LENGTH, &out) == napi_ok ? out : nullptr;
}

// An Array of `count` Strings; NULL on failure.
napi_value make_string_array(napi_env env, const char* const* strings, int32_t count) {
  napi_value array = nullptr;
  // A count of zero or less gives an empty Array and the loop below does not run, so strings may
  // be null in that case. The failure paths of the callers depend on this.
  if (napi_create_array_with_length(env, count > 0 ? static_cast<size_t>(count) : 0, &array) != napi_ok)
    return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    napi_value s = make_string(env, strings[i]);
    // The first failure gives up the whole Array. What was built so far is left to the garbage
    // collector, and the native strings stay with the caller.
    if (s == nullptr || napi_set_element(env, array, static_cast<uint32_t>(i), s) != napi_ok) return nullptr;
  }
  return array;
}

}  // namespace

// Copies n samples into a new Int16Array over its own ArrayBuffer. Throws an
// Error with `message` (no code) and returns NULL on failure.
napi_value sx_vesk_napi_pcm_to_int16_array(napi_env env, int32_t n, const int16_t* samples,
                                           const char* message) {
  // A count of zero or less gives an empty Int16Array, which is what a failed synthesis returns as
  // its PCM.
  const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  void* data = nullptr;
  napi_value buffer = nullptr, array = nullptr;
  // ArrayBuffer sizes are in bytes: 24000 samples need 48000. N-API sets data to the buffer's own
  // memory, ready to be filled.
  if (napi_create_arraybuffer(env, count * sizeof(int16_t), &data, &buffer) != napi_ok)
    return throw_plain(env, message);
  // With no samples the source may be null, and memcpy must not get a null pointer even for zero
  // bytes.
  if (count > 0) memcpy(data, samples, count * sizeof(int16_t));
  // Here the length is in elements, not bytes. The view covers the whole buffer from offset 0, and
  // since the samples were copied, the caller can free its PCM at once.
  if (napi_create_typedarray(env, napi_int16_array, count, buffer, 0, &array) != napi_ok)
    return throw_plain(env, message);
  return array;
}

// Converts word alignments into an Array of {word, startSec, endSec,
// phonemes: [{phoneme, startSec, endSec}]}. Throws RUNTIME_ERROR with
// `message` and returns NULL on failure.
napi_value sx_vesk_napi_alignments_to_array(napi_env env, int32_t n,
                                            sx_vesk_word_alignment_t* const* alignments,
                                            const char* message) {
  napi_value outer = nullptr;
  // The Array is created at its final length and filled by index. With n at zero or less it stays
  // empty and alignments is not read.
  if (napi_create_array_with_length(env, n > 0 ? static_cast<size_t>(n) : 0, &outer) != napi_ok)
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  for (int32_t i = 0; i < n; ++i) {
    const sx_vesk_word_alignment_t* word = alignments[i];
    napi_value object = nullptr, phonemes = nullptr;
    if (napi_create_object(env, &object) != napi_ok) return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
    napi_value text = make_string(env, word->word);
    // Times are widened from float to double, so they show the float's exact value: 0.1f arrives
    // in JavaScript as 0.10000000149011612.
    napi_value start = make_double(env, static_cast<double>(word->start_sec));
    napi_value end = make_double(env, static_cast<double>(word->end_sec));
    // A negative phoneme count is treated as none, which gives the word an empty phonemes Array
    // and keeps word->phonemes unread.
    const int32_t count = word->phoneme_count > 0 ? word->phoneme_count : 0;
    if (text == nullptr || start == nullptr || end == nullptr ||
        napi_create_array_with_length(env, static_cast<size_t>(count), &phonemes) != napi_ok)
      return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
    for (int32_t j = 0; j < count; ++j) {
      const sx_vesk_phoneme_alignment_t* phoneme = word->phonemes[j];
      napi_value p = nullptr;
      // The order of the chain matters: p has to exist before keys are set on it, and it joins the
      // Array only when it is complete. The first failure ends the chain and throws.
      if (napi_create_object(env, &p) != napi_ok ||
          !set_key(env, p, "phoneme", make_string(env, phoneme->phoneme)) ||
          !set_key(env, p, "startSec", make_double(env, static_cast<double>(phoneme->start_sec))) ||
          !set_key(env, p, "endSec", make_double(env, static_cast<double>(phoneme->end_sec))) ||
          napi_set_element(env, phonemes, static_cast<uint32_t>(j), p) != napi_ok)
        return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
    }
    // The values made before the phoneme loop are attached only now, and the word enters the outer
    // Array last, so no half-filled word object is ever stored in it.
    if (!set_key(env, object, "word", text) || !set_key(env, object, "startSec", start) ||
        !set_key(env, object, "endSec", end) || !set_key(env, object, "phonemes", phonemes) ||
        napi_set_element(env, outer, static_cast<uint32_t>(i), object) != napi_ok)
      return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  }
  return outer;
}

namespace {

// ---------------------------------------------------------------------------
// Engine, parameter and information functions.

napi_value sx_vesk_napi_init(napi_env env, napi_callback_info info) {
  napi_value argv[2];
  if (!get_args(env, info, 2, argv)) return nullptr;
  char* path = nullptr;
  char* device = nullptr;
  if (!get_string(env, argv[0], "Unable to get the path to the model file", &path)) return nullptr;
  // The path is already allocated at this point, so this exit must free it. The device needs
  // nothing, because get_string leaves it null when it fails.
  if (!get_string(env, argv[1], "Unable to get the device", &device)) {
    free(path);
    return nullptr;
  }
  sx_vesk_t* engine = nullptr;
  // Both strings are needed only for the duration of this call and are freed on the next lines,
  // before the status is looked at, so every later exit is free of them.
  sx_status_t status = sx_vesk_init(path, device, &engine);
  free(path);
  free(device);
  // Whatever a failed call left in the pointer is discarded, so that set_new_handle does not
  // record it and the script gets 0n next to the failing status.
  if (status != SX_STATUS_SUCCESS) engine = nullptr;
  const char* message = "Unable to allocate memory for the constructed instance of Vesk";
  napi_value result = make_result(env, status);
  // If the handle cannot be handed out, no script could ever delete the engine, so it is deleted
  // here. set_new_handle has already taken back its registry entry by then.
  if (result == nullptr || !set_new_handle(env, result, "handle", handle_kind::engine, engine)) {
    sx_vesk_delete(engine);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  }
  return result;
}

// Returns nullptr, which JavaScript sees as undefined, whether or not anything was deleted. The
// steps have a fixed order: close the engine's streams, remove the engine's handle, then free the
// engine.
napi_value sx_vesk_napi_delete(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* engine = nullptr;
  sx_vesk_napi::handle_t handle = {};
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::engine, true, &engine, &handle))
    return nullptr;
  // Covers both 0n and a handle that is no longer live, so deleting the same engine twice does
  // nothing the second time.
  if (engine == nullptr) return nullptr;
  // An engine may only be deleted with its stream closed.
  for (uint64_t stream : sx_vesk_napi::handle_take_streams_of(env, handle.address))
    sx_vesk_stream_close(reinterpret_cast<sx_vesk_stream_t*>(static_cast<uintptr_t>(stream)));
  // The handle goes before the object does, so there is no moment at which a freed engine would
  // still pass the registry check.
  sx_vesk_napi::handle_remove(env, handle_kind::engine, handle);
  sx_vesk_delete(static_cast<sx_vesk_t*>(engine));
  return nullptr;
}

napi_value sx_vesk_napi_valid_characters(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* engine = nullptr;
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::engine, false, &engine))
    return nullptr;
  int32_t count = 0;
  const char** list = nullptr;
  sx_status_t status = sx_vesk_valid_characters(static_cast<sx_vesk_t*>(engine), &count, &list);
  // On failure the list is freed here and then reset, because the shared path below frees it
  // again; without the reset the same pointer would be freed twice. The count of 0 gives the
  // script an empty Array.
  if (status != SX_STATUS_SUCCESS) {
    sx_vesk_valid_characters_delete(list);
    count = 0;
    list = nullptr;
  }
  napi_value result = make_result(env, status);
  // The Strings are copies, so the native list can be freed before the outcome is checked, and one
  // free serves success and failure alike. If result is null, array is null too, and set_key then
  // stops before it touches the missing object.
  napi_value array = result != nullptr ? make_string_array(env, list, count) : nullptr;
  sx_vesk_valid_characters_delete(list);
  if (!set_key(env, result, "valid_characters", array))
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to allocate memory for valid characters");
  return result;
}

// Shared body of the callbacks that read one integer from an engine: fn is the C getter and key
// names the property that takes its value. It returns no native memory, so the error exits have
// nothing to free.
napi_value int_info(napi_env env, napi_callback_info info, sx_status_t (*fn)(const sx_vesk_t*, int32_t*),
                    const char* key, const char* message) {
  napi_value argv[1];
  void* engine = nullptr;
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::engine, false, &engine))
    return nullptr;
  int32_t value = 0;
  sx_status_t status = fn(static_cast<const sx_vesk_t*>(engine), &value);
  // A failed getter may have written something, so the value is put back to 0 and only the status
  // tells the script that the call failed.
  if (status != SX_STATUS_SUCCESS) value = 0;
  napi_value result = make_result(env, status);
  if (result == nullptr || !set_key(env, result, key, make_int32(env, value)))
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  return result;
}

napi_value sx_vesk_napi_sample_rate(napi_env env, napi_callback_info info) {
  return int_info(env, info, sx_vesk_sample_rate, "sample_rate", "Unable to allocate memory for sample rate");
}

napi_value sx_vesk_napi_max_character_limit(napi_env env, napi_callback_info info) {
  return int_info(env, info, sx_vesk_max_character_limit, "max_character_limit",
                  "Unable to allocate memory for max character limit");
}

napi_value sx_vesk_napi_synthesize_params_init(napi_env env, napi_callback_info info) {
  // There is nothing to fetch, so no argument array is passed; arguments given by the script are
  // ignored.
  if (!get_args(env, info, 0, nullptr)) return nullptr;
  sx_vesk_synthesize_params_t* params = nullptr;
  sx_status_t status = sx_vesk_synthesize_params_init(&params);
  if (status != SX_STATUS_SUCCESS) params = nullptr;
  napi_value result = make_result(env, status);
  // Follows the same pattern as the engine: a record whose handle cannot be delivered is deleted
  // at once, since nothing else would know about it.
  if (result == nullptr || !set_new_handle(env, result, "synthesize_params", handle_kind::params, params)) {
    sx_vesk_synthesize_params_delete(params);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR,
                       "Unable to allocate memory for the constructed instance of Synthesize Params");
  }
  return result;
}

napi_value sx_vesk_napi_synthesize_params_delete(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* params = nullptr;
  sx_vesk_napi::handle_t handle = {};
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::params, true, &params, &handle))
    return nullptr;
  // Reached with 0n, or with a handle already deleted; neither is an error.
  if (params == nullptr) return nullptr;
  // The handle is withdrawn before the record is freed, so a later use of the same BigInt is
  // refused. Unlike an engine, a record has no streams looked up and closed first.
  sx_vesk_napi::handle_remove(env, handle_kind::params, handle);
  sx_vesk_synthesize_params_delete(static_cast<sx_vesk_synthesize_params_t*>(params));
  return nullptr;
}

// The setters return the bare status Number instead of an object, as they have no other output. A
// value that the C call turns down therefore shows up as a return value, not as an exception.
napi_value status_number(napi_env env, sx_status_t status) {
  napi_value number = make_int32(env, static_cast<int32_t>(status));
  if (number == nullptr) return throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to allocate memory");
  return number;
}

napi_value sx_vesk_napi_synthesize_params_set_speech_rate(napi_env env, napi_callback_info info) {
  napi_value argv[2];
  void* params = nullptr;
  if (!get_args(env, info, 2, argv) || !get_handle(env, argv[0], handle_kind::params, false, &params))
    return nullptr;
  // Only a real Number passes; a String such as "1.5" throws. No range is checked here, so the
  // answer of the C call decides. The rate is narrowed to float on the way: 1.1 crosses as about
  // 1.10000002.
  double rate = 0;
  if (napi_get_value_double(env, argv[1], &rate) != napi_ok)
    return throw_error(env, SX_STATUS_INVALID_ARGUMENT, "Unable to get 'speech_rate'");
  return status_number(env, sx_vesk_synthesize_params_set_speech_rate(
                                static_cast<sx_vesk_synthesize_params_t*>(params), static_cast<float>(rate)));
}

napi_value sx_vesk_napi_synthesize_params_get_speech_rate(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* params = nullptr;
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::params, false, &params))
    return nullptr;
  float rate = -1.0f;
  sx_status_t status =
      sx_vesk_synthesize_params_get_speech_rate(static_cast<const sx_vesk_synthesize_params_t*>(params), &rate);
  // On failure the script gets -1 whatever the call wrote into rate.
  if (status != SX_STATUS_SUCCESS) rate = -1.0f;
  napi_value result = make_result(env, status);
  if (result == nullptr || !set_key(env, result, "speech_rate", make_double(env, static_cast<double>(rate))))
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to allocate memory for speech rate");
  return result;
}

napi_value sx_vesk_napi_synthesize_params_set_random_state(napi_env env, napi_callback_info info) {
  napi_value argv[2];
  void* params = nullptr;
  if (!get_args(env, info, 2, argv) || !get_handle(env, argv[0], handle_kind::params, false, &params))
    return nullptr;
  // Only a finite whole Number that fits in 64 bits is a random state; NaN,
  // infinities and fractions would otherwise be silently turned into seeds.
  double as_double = 0;
  int64_t value = 0;
  // The limits are -2^63 inclusive and 2^63 exclusive, because the largest int64 has no exact
  // double and would round up to 2^63. So 1.5 fails the trunc test and 2^63 the upper limit, while
  // -1 passes. Above 2^53 a Number cannot hold every integer: 2^53 + 1 has already become 2^53
  // before it gets here. The conversion to int64 comes last, when it can no longer change the
  // value.
  if (napi_get_value_double(env, argv[1], &as_double) != napi_ok || !std::isfinite(as_double) ||
      std::trunc(as_double) != as_double || as_double < -9223372036854775808.0 ||
      as_double >= 9223372036854775808.0 || napi_get_value_int64(env, argv[1], &value) != napi_ok)
    return throw_error(env, SX_STATUS_INVALID_ARGUMENT, "Unable to get 'random_state'");
  return status_number(env, sx_vesk_synthesize_params_set_random_state(
                                static_cast<sx_vesk_synthesize_params_t*>(params), value));
}

napi_value sx_vesk_napi_synthesize_params_get_random_state(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* params = nullptr;
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::params, false, &params))
    return nullptr;
  // -1 is the value shown on failure, but the setter's checks here let -1 through as well, so a
  // script has to look at the status to tell the two apart.
  int64_t value = -1;
  sx_status_t status =
      sx_vesk_synthesize_params_get_random_state(static_cast<const sx_vesk_synthesize_params_t*>(params), &value);
  if (status != SX_STATUS_SUCCESS) value = -1;
  napi_value number = nullptr;
  napi_value result = make_result(env, status);
  // The result is a Number, not a BigInt, so beyond 2^53 it is rounded: 9007199254740993 would be
  // read back as 9007199254740992.
  if (result == nullptr || napi_create_int64(env, value, &number) != napi_ok ||
      !set_key(env, result, "random_state", number))
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to allocate memory for random state");
  return result;
}

// Takes no handle and returns a bare String with no status. The C text is only read and copied,
// not freed.
napi_value sx_vesk_napi_version(napi_env env, napi_callback_info) {
  napi_value text = make_string(env, sx_vesk_version());
  if (text == nullptr) return throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to get version");
  return text;
}

napi_value sx_vesk_napi_get_error_stack(napi_env env, napi_callback_info) {
  char** messages = nullptr;
  int32_t count = 0;
  // The status in the result is that of this call itself, not of the earlier call whose messages
  // are being read.
  const sx_status_t status = sx_get_error_stack(&messages, &count);
  const char* message = "Unable to allocate memory for error object";
  napi_value result = make_result(env, status);
  if (result == nullptr) {
    sx_free_error_stack(messages);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  }
  // OUT_OF_MEMORY still hands the messages out: they are returned too.
  if (messages == nullptr) return result;
  napi_value array = make_string_array(env, messages, count);
  // Freed as soon as the texts are copied and before array is checked, so a failed conversion does
  // not leak them.
  sx_free_error_stack(messages);
  if (!set_key(env, result, "message_stack", array)) return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  return result;
}

napi_value sx_vesk_napi_list_hardware_devices(napi_env env, napi_callback_info) {
  char** list = nullptr;
  int32_t count = 0;
  sx_status_t status = sx_vesk_list_hardware_devices(&list, &count);
  if (status != SX_STATUS_SUCCESS) {
    // The free function needs the count that belongs to the list, so it runs before both are
    // reset. The reset then keeps the common free below from releasing the same list again.
    sx_vesk_free_hardware_devices(list, count);
    list = nullptr;
    count = 0;
  }
  napi_value object = nullptr, number = nullptr;
  napi_value array = make_string_array(env, list, count);
  sx_vesk_free_hardware_devices(list, count);
  // The object is built by hand and not with make_result, so "hardware_devices" is set before
  // "status". The native list is already gone, so any failure in this chain can throw directly.
  if (array == nullptr || napi_create_object(env, &object) != napi_ok ||
      !set_key(env, object, "hardware_devices", array) ||
      napi_create_int32(env, static_cast<int32_t>(status), &number) != napi_ok ||
      !set_key(env, object, "status", number))
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, "Unable to allocate memory for the constructed return value");
  return object;
}

// ---------------------------------------------------------------------------
// Synthesis and stream functions.

napi_value sx_vesk_napi_synthesize(napi_env env, napi_callback_info info) {
  napi_value argv[3];
  void* engine = nullptr;
  void* params = nullptr;
  char* text = nullptr;
  // The text comes last in this condition because it is the only part that allocates: when any
  // step fails there is nothing to free.
  if (!get_args(env, info, 3, argv) || !get_handle(env, argv[0], handle_kind::engine, false, &engine) ||
      !get_string(env, argv[1], "Unable to get the text", &text))
    return nullptr;
  // Read after the text, so a bad handle has to release the text. 0n is accepted here and reaches
  // the C call as a null params pointer.
  if (!get_handle(env, argv[2], handle_kind::params, false, &params)) {
    free(text);
    return nullptr;
  }
  int32_t samples = 0, words = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** alignments = nullptr;
  const sx_status_t status = sx_vesk_synthesize(static_cast<sx_vesk_t*>(engine), text,
                                                static_cast<const sx_vesk_synthesize_params_t*>(params),
                                                &samples, &pcm, &words, &alignments);
  free(text);
  if (status != SX_STATUS_SUCCESS) {
    sx_vesk_pcm_delete(pcm);
    // The clamp keeps a negative count from reaching the free function. It must run before words
    // is set to 0, since the count is needed to release the list.
    sx_vesk_word_alignments_delete(words > 0 ? words : 0, alignments);
    // The zeros and nulls let failure share the path below: the script receives an empty
    // Int16Array and an empty Array beside the status.
    samples = words = 0;
    pcm = nullptr;
    alignments = nullptr;
  }
  const char* message = "Unable to allocate memory for the synthesize result";
  napi_value result = make_result(env, status);
  if (result == nullptr) {
    sx_vesk_pcm_delete(pcm);
    sx_vesk_word_alignments_delete(words, alignments);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  }
  // This helper throws by itself, so the exit below only frees the alignments and returns. The PCM
  // is freed first in either case, as the Int16Array holds its own copy.
  napi_value array = sx_vesk_napi_pcm_to_int16_array(env, samples, pcm, message);
  sx_vesk_pcm_delete(pcm);
  if (array == nullptr) {
    sx_vesk_word_alignments_delete(words, alignments);
    return nullptr;
  }
  napi_value aligned = sx_vesk_napi_alignments_to_array(env, words, alignments, message);
  // The conversion has copied all words and phonemes or has thrown, so the native alignments are
  // released before the result is tested.
  sx_vesk_word_alignments_delete(words, alignments);
  if (aligned == nullptr) return nullptr;
  if (!set_key(env, result, "pcm", array) || !set_key(env, result, "alignments", aligned))
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  return result;
}

napi_value sx_vesk_napi_synthesize_to_file(napi_env env, napi_callback_info info) {
  napi_value argv[4];
  void* engine = nullptr;
  void* params = nullptr;
  char* text = nullptr;
  char* path = nullptr;
  if (!get_args(env, info, 4, argv) || !get_handle(env, argv[0], handle_kind::engine, false, &engine) ||
      !get_string(env, argv[1], "Unable to get the text", &text))
    return nullptr;
  // Only the text has to be freed when this fails: if the params handle is bad the path was never
  // read, and if the path is bad get_string has left it null.
  if (!get_handle(env, argv[2], handle_kind::params, false, &params) ||
      !get_string(env, argv[3], "Unable to get the output path", &path)) {
    free(text);
    return nullptr;
  }
  int32_t words = 0;
  sx_vesk_word_alignment_t** alignments = nullptr;
  // The audio goes to the given path, so the result holds alignments and a status but no "pcm"
  // key.
  const sx_status_t status = sx_vesk_synthesize_to_file(static_cast<sx_vesk_t*>(engine), text,
                                                        static_cast<const sx_vesk_synthesize_params_t*>(params),
                                                        path, &words, &alignments);
  free(text);
  free(path);
  // Same order as in synthesize: release with the real count, then reset so that the shared path
  // builds an empty Array and does not free the list twice.
  if (status != SX_STATUS_SUCCESS) {
    sx_vesk_word_alignments_delete(words > 0 ? words : 0, alignments);
    words = 0;
    alignments = nullptr;
  }
  const char* message = "Unable to allocate memory for the synthesize to file result";
  napi_value result = make_result(env, status);
  if (result == nullptr) {
    sx_vesk_word_alignments_delete(words, alignments);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  }
  napi_value aligned = sx_vesk_napi_alignments_to_array(env, words, alignments, message);
  sx_vesk_word_alignments_delete(words, alignments);
  if (aligned == nullptr) return nullptr;
  if (!set_key(env, result, "alignments", aligned)) return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  return result;
}

napi_value sx_vesk_napi_stream_open(napi_env env, napi_callback_info info) {
  napi_value argv[2];
  void* engine = nullptr;
  void* params = nullptr;
  // Nothing is allocated while the arguments are read, so any failure can return straight away. As
  // in synthesize, 0n for the params is passed on as null.
  if (!get_args(env, info, 2, argv) || !get_handle(env, argv[0], handle_kind::engine, false, &engine) ||
      !get_handle(env, argv[1], handle_kind::params, false, &params))
    return nullptr;
  sx_vesk_stream_t* stream = nullptr;
  const sx_status_t status = sx_vesk_stream_open(
      static_cast<sx_vesk_t*>(engine), static_cast<const sx_vesk_synthesize_params_t*>(params), &stream);
  if (status != SX_STATUS_SUCCESS) stream = nullptr;
  napi_value result = make_result(env, status);
  // The engine is passed as the owner, which ties the stream to it: deleting the engine later
  // closes this stream even if the script never did.
  if (result == nullptr || !set_new_handle(env, result, "stream", handle_kind::stream, stream, engine)) {
    sx_vesk_stream_close(stream);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR,
                       "Unable to allocate memory for the constructed instance of Vesk Stream");
  }
  return result;
}

// Builds {status, pcm} for the two stream calls that hand out PCM.
napi_value stream_pcm_result(napi_env env, sx_status_t status, int32_t samples, int16_t* pcm,
                             const char* message) {
  // This function takes over pcm and frees it on every path, so the callers must not touch it
  // after the call. A failed status is turned into an empty Int16Array.
  if (status != SX_STATUS_SUCCESS) {
    sx_vesk_pcm_delete(pcm);
    samples = 0;
    pcm = nullptr;
  }
  napi_value result = make_result(env, status);
  if (result == nullptr) {
    sx_vesk_pcm_delete(pcm);
    return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  }
  napi_value array = sx_vesk_napi_pcm_to_int16_array(env, samples, pcm, message);
  sx_vesk_pcm_delete(pcm);
  // The conversion has already thrown, so throwing again here would be wrong; the null is just
  // passed on.
  if (array == nullptr) return nullptr;
  if (!set_key(env, result, "pcm", array)) return throw_error(env, SX_STATUS_RUNTIME_ERROR, message);
  return result;
}

napi_value sx_vesk_napi_stream_synthesize(napi_env env, napi_callback_info info) {
  napi_value argv[2];
  void* stream = nullptr;
  char* text = nullptr;
  if (!get_args(env, info, 2, argv) || !get_handle(env, argv[0], handle_kind::stream, false, &stream) ||
      !get_string(env, argv[1], "Unable to get the text", &text))
    return nullptr;
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  const sx_status_t status =
      sx_vesk_stream_synthesize(static_cast<sx_vesk_stream_t*>(stream), text, &samples, &pcm);
  // The text is released before the result is built, so stream_pcm_result has only the PCM to look
  // after.
  free(text);
  return stream_pcm_result(env, status, samples, pcm, "Unable to allocate memory for the stream synthesize result");
}

napi_value sx_vesk_napi_stream_flush(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* stream = nullptr;
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::stream, false, &stream))
    return nullptr;
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  // Takes only the stream, with no text, and returns its samples in the same {status, pcm} form as
  // stream_synthesize, so a script can handle both results alike.
  const sx_status_t status = sx_vesk_stream_flush(static_cast<sx_vesk_stream_t*>(stream), &samples, &pcm);
  return stream_pcm_result(env, status, samples, pcm, "Unable to allocate memory for the stream flush result");
}

napi_value sx_vesk_napi_stream_close(napi_env env, napi_callback_info info) {
  napi_value argv[1];
  void* stream = nullptr;
  sx_vesk_napi::handle_t handle = {};
  if (!get_args(env, info, 1, argv) || !get_handle(env, argv[0], handle_kind::stream, true, &stream, &handle))
    return nullptr;
  // A stream that is no longer live, for instance one closed before, ends here without an error.
  if (stream == nullptr) return nullptr;
  // As with the other deletes, the handle is withdrawn before the object is freed, so no later
  // call can reach a closed stream through it.
  sx_vesk_napi::handle_remove(env, handle_kind::stream, handle);
  sx_vesk_stream_close(static_cast<sx_vesk_stream_t*>(stream));
  return nullptr;
}

// ---------------------------------------------------------------------------
// Module registration.

struct sx_vesk_napi_property_t {
  // The property name on the exports object, as scripts see it; it need not match the name of the
  // C++ function.
  const char* name;
  napi_callback method;
};

// This table is the whole link between script names and callbacks: a callback not listed here
// cannot be reached from JavaScript.
const sx_vesk_napi_property_t kProperties[] = {
    {"init", sx_vesk_napi_init},
    {"delete", sx_vesk_napi_delete},
    {"valid_characters", sx_vesk_napi_valid_characters},
    {"sample_rate", sx_vesk_napi_sample_rate},
    {"max_character_limit", sx_vesk_napi_max_character_limit},
    {"synthesize_params_init", sx_vesk_napi_synthesize_params_init},
    {"synthesize_params_delete", sx_vesk_napi_synthesize_params_delete},
    {"synthesize_params_set_speech_rate", sx_vesk_napi_synthesize_params_set_speech_rate},
    {"synthesize_params_get_speech_rate", sx_vesk_napi_synthesize_params_get_speech_rate},
    {"synthesize_params_set_random_state", sx_vesk_napi_synthesize_params_set_random_state},
    {"synthesize_params_get_random_state", sx_vesk_napi_synthesize_params_get_random_state},
    {"synthesize", sx_vesk_napi_synthesize},
    {"synthesize_to_file", sx_vesk_napi_synthesize_to_file},
    {"stream_open", sx_vesk_napi_stream_open},
    {"stream_synthesize", sx_vesk_napi_stream_synthesize},
    {"stream_flush", sx_vesk_napi_stream_flush},
    {"stream_close", sx_vesk_napi_stream_close},
    {"version", sx_vesk_napi_version},
    {"get_error_stack", sx_vesk_napi_get_error_stack},
    {"list_hardware_devices", sx_vesk_napi_list_hardware_devices},
};
// Checked at compile time from the size of the table, so adding or removing an entry does not
// build until this number is changed with it.
static_assert(sizeof kProperties / sizeof kProperties[0] == 20, "the module has twenty functions");

}  // namespace

// Runs when the environment loads the module. The registry is created before any function is
// defined, so no callback can run without it; if that fails, the exception is pending and exports
// gets no functions.
napi_value sx_vesk_napi_init_module(napi_env env, napi_value exports) {
  // Without its registry the environment could use no handle at all.
  if (!sx_vesk_napi::handle_registry_create(env)) {
    throw_error(env, SX_STATUS_OUT_OF_MEMORY, "Unable to allocate memory");
    return nullptr;
  }
  for (const auto& p : kProperties) {
    // The fields are positional: name, name as a value, method, getter, setter, value, attributes,
    // data. napi_default makes each property read-only, non-enumerable and non-configurable, so
    // the functions do not show up in Object.keys and cannot be reassigned by script.
    napi_property_descriptor descriptor = {p.name, nullptr, p.method, nullptr, nullptr, nullptr,
                                           napi_default, nullptr};
    napi_define_properties(env, exports, 1, &descriptor);  // a failing definition does not stop the others
  }
  return exports;
}
