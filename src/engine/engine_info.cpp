/*
 * Answers read-only questions about a built engine: its sample rate, its text limit and the
 * characters its language accepts. Each query clears its outputs before checking its arguments, so
 * the clearing itself has to cope with a NULL pointer. None of them takes the engine's busy flag.
 */
#include <stdlib.h>

#include "acoustic/params.h"
#include "base/error.h"
#include "base/memory.h"
#include "engine/engine.h"
#include "sx_vesk.h"
#include "text/frontend.h"
#include "text/language_tables.h"

extern "C" {

sx_status_t sx_vesk_sample_rate(const sx_vesk_t* engine, int32_t* sample_rate) {
  sx_clear_outputs(sample_rate);
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(engine, "object");
  SX_CHECK_ARG_NOT_NULL(sample_rate, "sample_rate");
  *sample_rate = engine->acoustic_params->sample_rate;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_max_character_limit(const sx_vesk_t* engine, int32_t* max_character_limit) {
  sx_clear_outputs(max_character_limit);
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(engine, "object");
  SX_CHECK_ARG_NOT_NULL(max_character_limit, "max_character_limit");
  *max_character_limit = engine->max_character_limit;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_valid_characters(const sx_vesk_t* engine, int32_t* num_characters, const char*** characters) {
  sx_clear_outputs(num_characters, characters);
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(engine, "object");
  SX_CHECK_ARG_NOT_NULL(num_characters, "num_characters");
  SX_CHECK_ARG_NOT_NULL(characters, "characters");
  const sx_text_language_tables_t* tables = sx_text_language_tables(engine->frontend->language);
  if (tables == nullptr) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    SX_PUSH_TAG("ddb664a");
    SX_PUSH_TAG("38975c3");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  const sx_text_string_table_t& valid = tables->valid_characters;
  // One slot more than the count, so an empty table still asks for memory and a NULL result means
  // only that the allocation failed.
  auto** array = static_cast<const char**>(sx_vesk_calloc(static_cast<size_t>(valid.count) + 1, sizeof(const char*)));
  if (array == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Only the pointers are copied. The strings stay with the language tables, so callers must not
  // free or change them.
  for (int32_t i = 0; i < valid.count; ++i) array[i] = valid.entries[i];
  *num_characters = valid.count;
  *characters = array;
  return SX_STATUS_SUCCESS;
}

// Frees the array alone, which is why it needs no count.
void sx_vesk_valid_characters_delete(const char** characters) { free(characters); }

}  // extern "C"
