/*
 * Turns one whole text into 16-bit audio samples and a list of word alignments. The text is
 * brought to a plain form, tokenised, classified, verbalised and tokenised again; the tokens that
 * remain are phonemised into ids, and the network turns the ids into samples and durations. The
 * tokens then serve a second time: they get back the caller's spelling, and with the ids and
 * durations they give the alignments. Each stage frees what it took over when it fails and pushes
 * its own tag before those of the stages around it. The engine must be in its one-shot state, and
 * the four results are written only once every stage has succeeded.
 */
#include "engine/synthesize.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "acoustic/forward.h"
#include "acoustic/params.h"
#include "acoustic/synthesis_state.h"
#include "base/error.h"
#include "base/memory.h"
#include "engine/alignment.h"
#include "model/params.h"
#include "text/check_input.h"
#include "text/frontend.h"
#include "text/language_profile.h"
#include "text/plain_text.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace {

// The tests' observer of the ids handed on (sx_vesk_set_id_observer).
std::atomic<sx_vesk_id_observer_t> id_observer{nullptr};
std::atomic<void*> id_observer_context{nullptr};

// Tags of the driver's stages, pushed on the way out.
const char kFrontEndTag[] = "c5b5538";
const char kNormalizeTag[] = "904ec36";
const char kAlignmentTag[] = "bb6ae4b";

// Shared by the three places where nothing speakable is left: an empty plain text, no token list,
// or a list emptied by the filters. It counts as a bad argument, not as a success with no samples.
sx_status_t unpronounceable() {
  SX_PUSH(SX_ERR_UNPRONOUNCEABLE);
  SX_PUSH_TAG(kFrontEndTag);
  return SX_STATUS_INVALID_ARGUMENT;
}

// Pushes a failed normalisation step's tag and the stage tags after it.
sx_status_t normalize_failed(sx_status_t status, const char* tag) {
  // Tags go from the innermost step outwards, so a failed classification leaves "c9482e9", then
  // "904ec36", then "c5b5538".
  SX_PUSH_TAG(tag);
  SX_PUSH_TAG(kNormalizeTag);
  SX_PUSH_TAG(kFrontEndTag);
  return status;
}

void remove_if(sx_text_token_list_t* list, bool (*drop)(const sx_text_token_t*)) {
  sx_text_token_t* token = list->head;
  while (token != nullptr) {
    // The successor is read first, because the token may be freed before the loop moves on.
    sx_text_token_t* next = token->next;
    if (drop(token)) {
      sx_text_token_list_unlink(list, token);
      sx_text_token_free(token);
    }
    token = next;
  }
}

// True for a token with neither a normalised text nor a reading. A plain " " is spared, as the
// second tokenising still gets it, and so is a custom pronunciation, whatever its two fields hold.
bool is_silent(const sx_text_token_t* token) {
  return token->normalized_text == nullptr && token->reading == nullptr && strcmp(token->text, " ") != 0 &&
         token->kind != SX_TEXT_TOKEN_KIND_CUSTOM;
}

bool is_separator(const sx_text_token_t* token) { return token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR; }

// The plain form of a request (text/plain_text.h) and where each of its
// bytes was written, to name the words of the alignments as the caller
// wrote them.
struct PlainRequest {
  char* text = nullptr;
  int32_t* origins = nullptr;
  PlainRequest() = default;
  PlainRequest(const PlainRequest&) = delete;
  PlainRequest& operator=(const PlainRequest&) = delete;
  // Both arrays belong to the request and go with it, so the early returns of the synthesis need
  // no clean-up for them.
  ~PlainRequest() {
    free(text);
    free(origins);
  }
};

// The front end from the request text to the tokens to phonemise.
sx_status_t normalize(const sx_vesk_t* engine, const char* text, PlainRequest* plain, sx_text_token_list_t** out) {
  *out = nullptr;
  sx_status_t status = sx_text_plain_text(engine->frontend->language, text, &plain->text, &plain->origins);
  if (status != SX_STATUS_SUCCESS) {
    // Running out of memory gets no "30ce4bb"; the tags pushed below are common to both cases.
    if (status != SX_STATUS_OUT_OF_MEMORY) SX_PUSH_TAG("30ce4bb");
    return normalize_failed(status, "169703d");
  }
  const char* cleaned = plain->text;
  if (cleaned[0] == '\0') return unpronounceable();

  const sx_text_frontend_t* frontend = engine->frontend;
  const char separator = sx_text_language_profile(frontend->language)->word_separator;
  sx_text_token_list_t* list = nullptr;
  status = sx_text_tokenizer_tokenize(frontend->tokenizer, cleaned, separator, 1, 0, 0, 1, &list);
  if (status != SX_STATUS_SUCCESS) return normalize_failed(status, "9b4af73");
  if (list == nullptr) return unpronounceable();

  status = sx_text_token_list_drop_dashes(list);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_list_free(list);
    return normalize_failed(status, "4d1c7a2");
  }
  sx_text_token_list_strip_braces(list->head);

  status = sx_text_classifier_classify(frontend->classifier, list, 0, 1);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_list_free(list);
    return normalize_failed(status, "c9482e9");
  }
  status = sx_text_verbalizer_verbalize(frontend->verbalizer, list, 0);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_list_free(list);
    return normalize_failed(status, "88be026");
  }
  // Must come after the verbaliser: the test reads the normalised text and the reading, and run
  // earlier it could drop tokens that had yet to be given one.
  remove_if(list, is_silent);

  sx_text_token_list_t* words = nullptr;
  status = sx_text_tokenizer_retokenize(frontend->tokenizer, list, &words);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_list_free(list);
    return normalize_failed(status, "2af00e8");
  }
  // No new list means that the old one stays in use; otherwise the new list replaces it and the
  // old one is freed here. Either way exactly one list is owned from here on.
  if (words != nullptr) {
    sx_text_token_list_free(list);
    list = words;
  }
  // Separators stay until the second tokenising has seen them. The count is checked after they go,
  // so a successful return hands over at least one token, and the caller must free the list.
  remove_if(list, is_separator);
  if (list->count == 0) {
    sx_text_token_list_free(list);
    return unpronounceable();
  }
  *out = list;
  return SX_STATUS_SUCCESS;
}

// Names each token's source text as the caller wrote it. The source texts
// are pieces of the plain request, found one after the other (a custom
// pronunciation's word before its phonemes); a later piece of a run takes
// the name of the run. A source text not found stays as it is. Out of
// memory: 200, status 1, with the names given so far kept.
sx_status_t name_as_written(const char* text, const PlainRequest& plain, sx_text_token_t** tokens, int32_t count) {
  sx_text_plain_finder_t finder = {text, plain.text, plain.origins, 0, 0};
  const char* previous_plain = nullptr;  // the plain source text of the token before
  char* replaced = nullptr;              // that text, once the token's name took its place
  sx_status_t status = SX_STATUS_SUCCESS;
  for (int32_t t = 0; t < count && status == SX_STATUS_SUCCESS; ++t) {
    sx_text_token_t* token = tokens[t];
    const char* source = token->source_text;
    char* written = nullptr;
    // A later piece of the same run shares the name given to the piece before it and does not
    // search again. For a run cut into two pieces, the first is searched for and the second holds
    // the same string. The comparison uses the remembered plain text, since the token before may
    // already carry its written name.
    if (source != nullptr && t > 0 && token->pieces_before > 0 && previous_plain != nullptr &&
        (previous_plain == source || strcmp(previous_plain, source) == 0)) {
      written = sx_text_source_hold(tokens[t - 1]->source_text);
    } else if (source != nullptr) {
      char* found = nullptr;
      // Success with nothing found is possible: the token then keeps its plain source text and the
      // loop goes on.
      status = sx_text_plain_find(&finder, source, token->kind == SX_TEXT_TOKEN_KIND_CUSTOM, &found);
      if (found != nullptr) {
        written = sx_text_source_create(found, strlen(found));
        free(found);
        if (written == nullptr) status = sx_text_report_out_of_memory();
      }
    }
    // Only now can the text replaced in the round before be released, since the comparison above
    // may have read it through previous_plain.
    sx_text_source_release(replaced);
    replaced = nullptr;
    previous_plain = source;
    if (written != nullptr) {
      // The token's hold on its plain text is kept for one more round instead of being released
      // here, for the next token to compare with.
      replaced = token->source_text;
      token->source_text = written;
    }
  }
  // Releases the last replaced text, also when the loop stopped early on a failure.
  sx_text_source_release(replaced);
  return status;
}

void free_tokens(sx_text_token_t** tokens, int32_t count) {
  if (tokens == nullptr) return;
  for (int32_t i = 0; i < count; ++i) sx_text_token_free(tokens[i]);
  free(tokens);
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_synthesize_text(sx_vesk_t* engine, const char* text, const sx_vesk_synthesize_params_t* params,
                                    int32_t* num_samples, int16_t** pcm, int32_t* num_alignments,
                                    sx_vesk_word_alignment_t*** alignments) {
  // All pointers are checked before the results are cleared, so a null argument leaves the
  // caller's variables untouched; any later failure leaves them at zero and null.
  SX_CHECK_ARG_NOT_NULL(engine, "object");
  SX_CHECK_ARG_NOT_NULL(text, "text");
  SX_CHECK_ARG_NOT_NULL(params, "synthesize_params");
  SX_CHECK_ARG_NOT_NULL(num_samples, "num_samples");
  SX_CHECK_ARG_NOT_NULL(pcm, "pcm");
  SX_CHECK_ARG_NOT_NULL(num_alignments, "num_alignments");
  SX_CHECK_ARG_NOT_NULL(alignments, "alignments");
  *num_samples = 0;
  *pcm = nullptr;
  *num_alignments = 0;
  *alignments = nullptr;

  const size_t length = strlen(text);
  if (length == 0) {
    SX_PUSH(SX_ERR_ARG_INVALID, "text");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // The limit is compared with bytes, not characters: under a limit of 10, four Japanese
  // characters of three bytes each make 12 and are refused. A length equal to the limit passes.
  if (length > static_cast<size_t>(engine->max_character_limit)) {
    SX_PUSH(SX_ERR_CHARACTER_LIMIT, static_cast<int>(engine->max_character_limit));
    return SX_STATUS_INVALID_ARGUMENT;
  }
  if (engine->synthesis_state->one_shot != 1) {
    SX_PUSH(SX_ERR_STREAM_OPEN);
    return SX_STATUS_INVALID_STATE;
  }

  // Lives until the function returns, because the alignments need the plain text and its origins
  // long after the front end is done.
  PlainRequest plain;
  sx_text_token_list_t* list = nullptr;
  sx_status_t status = normalize(engine, text, &plain, &list);
  if (status != SX_STATUS_SUCCESS) return status;

  // The tokens move into an array; the list record goes.
  const int32_t token_count = list->count;
  // The count is at least 1 here, so a null result can only mean that memory ran out.
  auto** tokens = static_cast<sx_text_token_t**>(sx_vesk_calloc(static_cast<size_t>(token_count), sizeof(sx_text_token_t*)));
  if (tokens == nullptr) {
    sx_text_token_list_free(list);
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("9344e63");
    SX_PUSH_TAG(kFrontEndTag);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  int32_t i = 0;
  // Unlinking from the head keeps the order and empties the record, so that freeing it below
  // leaves the tokens alone; the array owns them from here.
  while (list->head != nullptr) {
    sx_text_token_t* token = list->head;
    sx_text_token_list_unlink(list, token);
    tokens[i++] = token;
  }
  sx_text_token_list_free(list);

  int32_t id_count = 0;
  int32_t* ids = nullptr;
  int32_t* token_ids = nullptr;
  status = sx_phonemizer_phonemize_words(engine->phonemizer, token_count, tokens, 0, nullptr,
                                         engine->header->flags[SX_VESK_MODEL_FLAG_END_MARK] != 0, 1, 1, &id_count,
                                         &ids, &token_ids);
  if (status != SX_STATUS_SUCCESS) {
    free_tokens(tokens, token_count);
    SX_PUSH_TAG("17013f5");
    SX_PUSH_TAG(kFrontEndTag);
    return status;
  }

  // Reported before the network runs, so an observer sees the ids even when the synthesis then
  // fails.
  sx_vesk_observe_ids(id_count, ids);
  int32_t* durations = nullptr;
  int32_t sample_count = 0;
  int16_t* samples = nullptr;
  status = sx_vesk_network_synthesize(engine->context, engine->network, params, id_count, ids, &durations,
                                      &sample_count, &samples);
  if (status != SX_STATUS_SUCCESS) {
    free(ids);
    free(token_ids);
    free_tokens(tokens, token_count);
    SX_PUSH_TAG("73e6079");
    return status;
  }

  int32_t sample_rate = engine->acoustic_params->sample_rate;
  int32_t word_count = 0;
  sx_vesk_word_alignment_t** words = nullptr;
  auto* alignment_tokens = static_cast<sx_vesk_alignment_token_t*>(
      sx_vesk_calloc(static_cast<size_t>(token_count), sizeof(sx_vesk_alignment_token_t)));
  // From here on a failure does not return at once: it sets the status and falls through to the
  // clean-up shared with the successful path.
  if (alignment_tokens == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("978fac6");
    status = SX_STATUS_OUT_OF_MEMORY;
  } else {
    // Done only after phonemising, which therefore still worked with the plain source texts.
    status = name_as_written(text, plain, tokens, token_count);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("5e81c3a");
    } else {
      for (int32_t t = 0; t < token_count; ++t) {
        // The strings are borrowed from the tokens, so the tokens may be freed only after the
        // alignments are built. A token without a source text is named by its own text.
        alignment_tokens[t].source_text =
            tokens[t]->source_text != nullptr ? tokens[t]->source_text : tokens[t]->text;
        alignment_tokens[t].pieces_before = tokens[t]->pieces_before;
        alignment_tokens[t].id_count = token_ids != nullptr ? token_ids[t] : 0;
        alignment_tokens[t].punctuation = tokens[t]->kind == SX_TEXT_TOKEN_KIND_SYMBOL;
      }
      status = sx_vesk_alignments_build(alignment_tokens, token_count, ids, durations, id_count,
                                        engine->header->count, engine->langinf->symbols, sample_rate,
                                        &word_count, &words);
    }
    free(alignment_tokens);
  }
  // The durations go back through the engine's context, unlike the ids and counts, which are
  // released with free.
  sx_dru_memory_free(engine->context, durations);
  free(ids);
  free(token_ids);
  free_tokens(tokens, token_count);
  // Samples without alignments are not handed out: when the alignments fail, the finished audio is
  // dropped too.
  if (status != SX_STATUS_SUCCESS) {
    free(samples);
    SX_PUSH_TAG(kAlignmentTag);
    return status;
  }
  *num_samples = sample_count;
  *pcm = samples;
  *num_alignments = word_count;
  *alignments = words;
  return SX_STATUS_SUCCESS;
}

// A null observer turns the reporting off.
void sx_vesk_set_id_observer(sx_vesk_id_observer_t observer, void* context) {
  id_observer_context.store(context);
  id_observer.store(observer);
}

// The observer runs inside the call, before the network starts, and the ids remain the caller's,
// to be freed later.
void sx_vesk_observe_ids(int32_t count, const int32_t* ids) {
  if (const sx_vesk_id_observer_t observer = id_observer.load(std::memory_order_relaxed))
    observer(id_observer_context.load(std::memory_order_relaxed), count, ids);
}

sx_status_t sx_vesk_synthesize(sx_vesk_t* engine, const char* text, const sx_vesk_synthesize_params_t* params,
                               int32_t* num_samples, int16_t** pcm, int32_t* num_alignments,
                               sx_vesk_word_alignment_t*** alignments) {
  // Comes before the engine is entered, so it also precedes the argument checks and whatever
  // errors they push.
  sx_error_stack_begin_call();
  return sx_vesk_engine_run(
      engine, [&] { return sx_vesk_synthesize_text(engine, text, params, num_samples, pcm, num_alignments, alignments); },
      num_samples, pcm, num_alignments, alignments);
}

}  // extern "C"
