#include "engine/engine.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <thread>

#include "acoustic/network.h"
#include "acoustic/params.h"
#include "acoustic/synthesis_state.h"
#include "base/error.h"
#include "base/memory.h"
#include "engine/file_open.h"
#include "engine/stream.h"
#include "model/record.h"
#include "phonemizer/g2p.h"
#include "text/frontend.h"

namespace {

const char kFinalTag[] = "570b782";

int32_t load_i32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Entry 300 for a failed construction step, after entry 200 when the step
// ran out of memory (the steps' own records report bare statuses).
void push_step_failure(sx_status_t status) {
  if (status == SX_STATUS_OUT_OF_MEMORY) SX_PUSH(SX_ERR_NO_MEMORY);
  SX_PUSH(SX_ERR_STEP);
}

// The part of construction that works with the open model file: sections 1
// to 5, then the lexicon block read whole. On success the block (through
// the context's alloc) and its length are handed out; the file is always
// closed by the caller.
sx_status_t read_sections(sx_vesk_t* engine, FILE* file, uint8_t** out_block,
                          size_t* out_length) {
  sx_dru_context_t* context = engine->context;

  // Section 1: magic, version, model header and the acoustic tree.
  sx_vesk_acoustic_section_t section = {nullptr, nullptr};
  sx_status_t status = sx_record_read(&sx_vesk_acoustic_params_descriptor, context, 0, file, &section);
  engine->header = section.header;
  engine->acoustic_params = section.params;
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("04830cd");
    return status;
  }

  // Section 2: the character limit.
  uint8_t raw[4];
  if (fread(raw, 1, sizeof raw, file) != sizeof raw) {
    SX_PUSH(SX_ERR_FILE_READ);
    return SX_STATUS_IO_ERROR;
  }
  engine->max_character_limit = load_i32(raw);
  if (engine->max_character_limit < 1) {
    SX_PUSH(SX_ERR_ARG_MIN, "max_character_limit", static_cast<int>(engine->max_character_limit), 1);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // Section 3: the model's language record.
  status = sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file, &engine->langinf);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("5c16c4e");
    return status;
  }

  // Sections 4 and 5: the grapheme-to-phoneme sub-model with its language
  // record, whose language must be the model's.
  status = sx_vesk_g2p_load(context, file, engine->langinf, &engine->g2p);
  if (status != SX_STATUS_SUCCESS) return status;

  // Section 6: the rest of the file, read as one block.
  const long start = ftell(file);
  if (start < 0) {
    SX_PUSH(SX_ERR_FILE_MEASURE);
    return SX_STATUS_IO_ERROR;
  }
  if (fseek(file, 0, SEEK_END) != 0) {
    SX_PUSH(SX_ERR_FILE_READ_REST);
    return SX_STATUS_IO_ERROR;
  }
  const long end = ftell(file);
  if (end < start) {
    SX_PUSH(SX_ERR_FILE_MEASURE);
    return SX_STATUS_IO_ERROR;
  }
  const long long length = static_cast<long long>(end) - start;
  if (length > INT32_MAX - 1) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (fseek(file, start, SEEK_SET) != 0) {
    SX_PUSH(SX_ERR_FILE_READ_REST);
    return SX_STATUS_IO_ERROR;
  }
  // One byte more so that an empty block still has a buffer: its decoding
  // then reports a malformed block, not a failed allocation.
  auto* block = static_cast<uint8_t*>(sx_dru_memory_alloc(context, static_cast<int32_t>(length + 1)));
  if (block == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (fread(block, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
    sx_dru_memory_free(context, block);
    SX_PUSH(SX_ERR_FILE_READ);
    return SX_STATUS_IO_ERROR;
  }
  *out_block = block;
  *out_length = static_cast<size_t>(length);
  return SX_STATUS_SUCCESS;
}

// Decodes the lexicon parts of the block and builds the front end on what
// follows them.
sx_status_t build_lexicon_and_frontend(sx_vesk_t* engine, const uint8_t* block, size_t length) {
  size_t cursor = 0;
  // Each part's decoder pushes its own tag when it fails.
  sx_status_t status = sx_lexicon_word_list_decode(block, length, &cursor, &engine->word_list);
  if (status != SX_STATUS_SUCCESS) return status;
  const sx_vesk_langinf_extra_t* extra = engine->g2p->langinf != nullptr ? engine->g2p->langinf->extra : nullptr;
  status = sx_lexicon_word_list_build_indexes(
      engine->word_list, extra != nullptr ? extra->list_c.strings : nullptr, extra != nullptr ? extra->list_c.count : 0,
      extra != nullptr ? extra->list_b.strings : nullptr, extra != nullptr ? extra->list_b.count : 0);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(SX_LEXICON_TAG_WORD_LIST);
    return status;
  }
  status = sx_lexicon_sequences_decode(block, length, &cursor, engine->word_list, &engine->sequences);
  if (status != SX_STATUS_SUCCESS) return status;
  status = sx_lexicon_value_tree_decode(block, length, &cursor, engine->word_list, &engine->value_tree);
  if (status != SX_STATUS_SUCCESS) return status;
  status = sx_lexicon_word_lists_decode(block, length, &cursor, &engine->word_lists);
  if (status != SX_STATUS_SUCCESS) return status;
  status = sx_text_frontend_create(engine->langinf, engine->word_lists, block + cursor, length - cursor,
                                   &engine->frontend);
  if (status != SX_STATUS_SUCCESS) {
    push_step_failure(status);
    return status;
  }
  return SX_STATUS_SUCCESS;
}

// Ids of the language's sentence-final marks (or phrase marks) in the
// model's symbols.
sx_status_t mark_ids(const sx_vesk_t* engine, bool sentence_end, int32_t** out_ids, int32_t* out_count) {
  const char* const* sentence_marks = nullptr;
  const char* const* phrase_marks = nullptr;
  int32_t sentence_count = 0;
  int32_t phrase_count = 0;
  const char* tag = sentence_end ? "ff28b9f" : "d48634a";
  if (sx_vesk_synthesis_marks(static_cast<int32_t>(engine->frontend->language), &sentence_marks, &sentence_count,
                              &phrase_marks, &phrase_count) != SX_STATUS_SUCCESS) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    SX_PUSH_TAG(tag);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  const char* const* names = sentence_end ? sentence_marks : phrase_marks;
  const int32_t count = sentence_end ? sentence_count : phrase_count;
  auto* ids = static_cast<int32_t*>(sx_vesk_calloc(static_cast<size_t>(count) + 1, sizeof(int32_t)));
  if (ids == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG(tag);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  const sx_status_t status = sx_phonemizer_ids_from_names(engine->phonemizer, count, names, ids);
  if (status != SX_STATUS_SUCCESS) {
    free(ids);
    SX_PUSH_TAG("b7a460f");
    SX_PUSH_TAG(tag);
    return status;
  }
  *out_ids = ids;
  *out_count = count;
  return SX_STATUS_SUCCESS;
}

// Steps after the model file is closed: phonemiser, marks, synthesis state
// and the acoustic network.
sx_status_t build_synthesis(sx_vesk_t* engine) {
  sx_status_t status = sx_phonemizer_create(engine->header, engine->langinf, engine->g2p, engine->word_list,
                                            engine->sequences, engine->value_tree, &engine->phonemizer);
  if (status != SX_STATUS_SUCCESS) {
    push_step_failure(status);
    return status;
  }

  int32_t* sentence_ids = nullptr;
  int32_t* phrase_ids = nullptr;
  int32_t sentence_count = 0;
  int32_t phrase_count = 0;
  status = mark_ids(engine, true, &sentence_ids, &sentence_count);
  if (status != SX_STATUS_SUCCESS) return status;
  status = mark_ids(engine, false, &phrase_ids, &phrase_count);
  if (status != SX_STATUS_SUCCESS) {
    free(sentence_ids);
    return status;
  }
  status = sx_vesk_synthesis_state_create(engine->context, engine->acoustic_params, sentence_ids, sentence_count,
                                          phrase_ids, phrase_count, engine->phonemizer->separator_id,
                                          &engine->synthesis_state);
  free(sentence_ids);
  free(phrase_ids);
  if (status != SX_STATUS_SUCCESS) {
    push_step_failure(status);
    return status;
  }

  // Every model id the phonemiser can write needs a row of the embedding.
  const sx_phonemizer_t* p = engine->phonemizer;
  int32_t model_ids = p->symbol_id_count;
  if (p->separator_id >= model_ids) model_ids = p->separator_id + 1;
  if (p->start_id >= model_ids) model_ids = p->start_id + 1;
  if (p->stop_id >= model_ids) model_ids = p->stop_id + 1;
  status = sx_vesk_acoustic_params_check_ids(engine->acoustic_params, model_ids);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_vesk_network_create(engine->context, engine->acoustic_params, engine->synthesis_state,
                                    &engine->network);
  }
  if (status != SX_STATUS_SUCCESS) {
    push_step_failure(status);
    return status;
  }
  return SX_STATUS_SUCCESS;
}

// The busy flag is one word changed only atomically: taking it acquires
// what the previous holder wrote, giving it back releases this holder's
// writes.
bool take_busy_flag(sx_vesk_t* engine) {
#if defined(_MSC_VER)
  return _InterlockedCompareExchange(reinterpret_cast<volatile long*>(&engine->busy), 1, 0) == 0;
#else
  int32_t idle = 0;
  return __atomic_compare_exchange_n(&engine->busy, &idle, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
#endif
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_init(const char* model_path, const char* device, sx_vesk_t** engine) {
  sx_clear_outputs(engine);
  sx_error_stack_begin_call();
  // Every argument is checked before the device is opened.
  const char* missing = engine == nullptr ? "object" : model_path == nullptr ? "model_path"
                                                     : device == nullptr     ? "device"
                                                                             : nullptr;
  if (missing != nullptr) {
    SX_PUSH(SX_ERR_ARG_NULL, missing);
    SX_PUSH_TAG(kFinalTag);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  sx_dru_context_t* context = nullptr;
  sx_status_t status = sx_dru_context_open(device, "cpu:2", &context);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6e3295a");
    return status;
  }

  auto* created = static_cast<sx_vesk_t*>(sx_dru_memory_alloc(context, static_cast<int32_t>(sizeof(sx_vesk_t))));
  if (created == nullptr) {
    sx_dru_context_release(context);
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG(kFinalTag);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  memset(created, 0, sizeof *created);
  created->context = context;

  FILE* file = sx_vesk_fopen(model_path, "rb");
  if (file == nullptr) {
    SX_PUSH(SX_ERR_FILE_OPEN, model_path);
    SX_PUSH_TAG(kFinalTag);
    sx_vesk_delete(created);
    return SX_STATUS_IO_ERROR;
  }
  // Every size the file gives is checked against the bytes left, so the file
  // must have a known size; a pipe or a terminal has none.
  if (sx_record_bytes_left(file) < 0) {
    fclose(file);
    SX_PUSH(SX_ERR_FILE_NOT_REGULAR, model_path);
    SX_PUSH_TAG(kFinalTag);
    sx_vesk_delete(created);
    return SX_STATUS_IO_ERROR;
  }
  uint8_t* block = nullptr;
  size_t length = 0;
  status = read_sections(created, file, &block, &length);
  if (fclose(file) != 0 && status == SX_STATUS_SUCCESS) {
    SX_PUSH(SX_ERR_FILE_CLOSE, model_path);
    status = SX_STATUS_IO_ERROR;
  }
  if (status == SX_STATUS_SUCCESS) status = build_lexicon_and_frontend(created, block, length);
  if (block != nullptr) sx_dru_memory_free(context, block);
  if (status == SX_STATUS_SUCCESS) status = build_synthesis(created);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(kFinalTag);
    sx_vesk_delete(created);
    return status;
  }
  *engine = created;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_engine_enter(sx_vesk_t* engine) {
  if (take_busy_flag(engine)) return SX_STATUS_SUCCESS;
  SX_PUSH(SX_ERR_ENGINE_BUSY);
  return SX_STATUS_INVALID_STATE;
}

void sx_vesk_engine_wait(sx_vesk_t* engine) {
  while (!take_busy_flag(engine)) std::this_thread::yield();
}

void sx_vesk_engine_leave(sx_vesk_t* engine) {
#if defined(_MSC_VER)
  _InterlockedExchange(reinterpret_cast<volatile long*>(&engine->busy), 0);
#else
  __atomic_store_n(&engine->busy, 0, __ATOMIC_RELEASE);
#endif
}

// An engine in use by another thread is freed once that call has returned.
void sx_vesk_delete(sx_vesk_t* engine) {
  if (engine == nullptr) return;
  sx_vesk_engine_wait(engine);
  sx_vesk_stream_free(engine->stream);  // a stream still open goes with its engine
  sx_dru_context_t* context = engine->context;
  sx_phonemizer_free(engine->phonemizer);
  sx_lexicon_sequences_free(engine->sequences);
  sx_lexicon_value_tree_free(engine->value_tree);
  sx_lexicon_word_lists_free(engine->word_lists);
  sx_lexicon_word_list_free(engine->word_list);
  sx_vesk_g2p_free(engine->g2p);
  sx_text_frontend_free(engine->frontend);
  sx_vesk_langinf_free(engine->langinf);
  sx_vesk_network_delete(context, engine->network);
  sx_vesk_synthesis_state_free(context, engine->synthesis_state);
  free(engine->header);
  sx_vesk_acoustic_params_free(context, engine->acoustic_params);
  sx_dru_memory_free(context, engine);
  sx_dru_context_release(context);
}

}  // extern "C"
