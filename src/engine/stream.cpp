#include "engine/stream.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "acoustic/forward.h"
#include "base/error.h"
#include "base/memory.h"
#include "engine/engine.h"
#include "engine/stream_cut.h"
#include "engine/stream_phrase.h"
#include "engine/stream_undo.h"
#include "engine/synthesize.h"
#include "model/params.h"
#include "text/check_input.h"
#include "text/language.h"
#include "text/language_profile.h"
#include "text/language_tables.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace {

using sx_vesk_stream::CallUndo;

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;

sx_status_t out_of_memory() {
  SX_PUSH(SX_ERR_NO_MEMORY);
  return SX_STATUS_OUT_OF_MEMORY;
}

// Pushes the tags of a failing step, innermost first, and passes the status on.
sx_status_t failed(sx_status_t status, std::initializer_list<const char*> tags) {
  for (const char* tag : tags) SX_PUSH_TAG(tag);
  return status;
}

void remove_token(sx_text_token_list_t* list, sx_text_token_t* token) {
  sx_text_token_list_unlink(list, token);
  sx_text_token_free(token);
}

void empty_list(sx_text_token_list_t* list) {
  while (list->head != nullptr) remove_token(list, list->head);
}

// Frees tokens at the front of the list until at most `keep` of the tokens
// up to and including `last` remain.
void forget_before(sx_text_token_list_t* list, const sx_text_token_t* last, int32_t keep) {
  int32_t through = 0;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    ++through;
    if (t == last) break;
  }
  while (through > keep && list->head != nullptr && list->head != last) {
    remove_token(list, list->head);
    --through;
  }
}

// The tokens up to the last one marked as handed on (phrase_end): the left
// context of the phrase that follows them.
int32_t context_count(const sx_text_token_list_t* list) {
  int32_t count = list->count;
  for (const sx_text_token_t* t = list->tail; t != nullptr && !t->phrase_end; t = t->prev) --count;
  return count;
}

const sx_text_token_t* last_phrase_end(const sx_text_token_list_t* list) {
  for (const sx_text_token_t* t = list->tail; t != nullptr; t = t->prev)
    if (t->phrase_end) return t;
  return nullptr;
}

sx_status_t commit(CallUndo& undo) {
  undo.commit();
  return kOk;
}

bool is_open(const sx_vesk_stream_t* stream) {
  return stream->engine->stream == stream && stream->state->one_shot == 0;
}

// ---------------------------------------------------------------------------
// Text to pending tokens.

// Appends tokens to the pending tokens and classifies them (`tokens` is
// freed). `flush_tag` is pushed after the step's own tags on the flush path.
sx_status_t add_tokens(CallUndo& undo, sx_vesk_text_chunker_t* chunker, sx_text_token_list_t* tokens,
                       const char* flush_tag) {
  if (tokens == nullptr) return kOk;
  sx_status_t status = undo.save_pending_tokens();
  if (status != kOk) {
    sx_text_token_list_free(tokens);
    return status;
  }
  sx_text_token_list_strip_braces(tokens->head);
  // A piece that begins with its space: the word before it is followed by
  // one. A run of spaces reads as one space, across pieces too.
  sx_text_token_t* tail = chunker->pending_tokens->tail;
  if (tail != nullptr && tokens->head != nullptr && tail->kind == SX_TEXT_TOKEN_KIND_SEPARATOR &&
      tokens->head->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) {
    // The first separator stands for the run, written as the run.
    const char* more = tokens->head->source_text != nullptr ? tokens->head->source_text : tokens->head->text;
    const sx_status_t joined = sx_text_token_join_source(tail, more, strlen(more), false);
    if (joined != kOk) {
      sx_text_token_list_free(tokens);
      return joined;
    }
    remove_token(tokens, tokens->head);
  }
  if (tail != nullptr && tokens->head != nullptr && strcmp(tokens->head->text, " ") == 0) tail->space_follows = 1;
  const int32_t start = chunker->pending_tokens->count;
  sx_text_token_list_move_all(chunker->pending_tokens, tokens);
  sx_text_token_list_free(tokens);
  status = sx_text_classifier_classify(chunker->frontend->classifier, chunker->pending_tokens, start, 0);
  if (status != kOk) {
    SX_PUSH_TAG("c9482e9");
    SX_PUSH_TAG("b3275a2");
    if (flush_tag != nullptr) SX_PUSH_TAG(flush_tag);
    return status;
  }
  return kOk;
}

sx_status_t rebuild_text(const sx_text_token_list_t* list, std::string* text);

// Whether the stream's language is cut by the analyser (Japanese).
bool is_analysed(const sx_vesk_text_chunker_t* chunker) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  return profile != nullptr && profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL;
}

// The first pending token that no phrase has taken (NULL when there is
// none), for a language whose pending text is tokenised again with each
// piece from its tokens; the analyser's holder keeps Japanese text as
// written and analyses it again itself.
sx_text_token_t* first_unhanded(const sx_vesk_text_chunker_t* chunker) {
  if (sx_text_language_profile(chunker->language) == nullptr || is_analysed(chunker)) return nullptr;
  sx_text_token_t* first = nullptr;
  for (sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && !t->phrase_end; t = t->prev) first = t;
  return first;
}

// Tokenises new text, appends what is final of it to the pending tokens and
// classifies it. The text no phrase has taken yet is tokenised and
// classified again with the new text, so that the pending tokens are cut
// and typed as the whole text is (a word a piece left open included).
sx_status_t add_text(CallUndo& undo, sx_vesk_text_chunker_t* chunker, const char* text, const char* flush_tag) {
  sx_status_t status = undo.save_tokenizer();
  if (status != kOk) return status;
  std::string joined;
  if (sx_text_token_t* open = first_unhanded(chunker)) {
    status = undo.save_pending_tokens();
    if (status != kOk) return status;
    sx_text_token_list_t* word = nullptr;
    status = sx_text_token_list_copy_range(open, nullptr, &word);
    if (status != kOk) return status;
    status = rebuild_text(word, &joined);
    sx_text_token_list_free(word);
    if (status != kOk) return status;
    try {
      joined += text;
    } catch (const std::bad_alloc&) {
      return out_of_memory();
    }
    const sx_text_token_t* kept = open->prev;
    while (chunker->pending_tokens->tail != kept) remove_token(chunker->pending_tokens, chunker->pending_tokens->tail);
    text = joined.c_str();
  }
  sx_text_token_list_t* tokens = nullptr;
  status = sx_vesk_stream_tokenize(&chunker->tokenizer, text, &tokens);
  if (status != kOk) {
    SX_PUSH_TAG("1370ff2");
    if (flush_tag != nullptr) SX_PUSH_TAG(flush_tag);
    return status;
  }
  // Japanese: the analysis of all the text no phrase has taken replaces the
  // last one.
  if (is_analysed(chunker)) {
    status = undo.save_pending_tokens();
    if (status != kOk) {
      sx_text_token_list_free(tokens);
      return status;
    }
    const sx_text_token_t* kept = last_phrase_end(chunker->pending_tokens);
    while (chunker->pending_tokens->tail != kept) remove_token(chunker->pending_tokens, chunker->pending_tokens->tail);
  }
  return add_tokens(undo, chunker, tokens, flush_tag);
}

// Bytes of text the stream holds that no phrase end has released yet.
size_t pending_bytes(const sx_vesk_text_chunker_t* chunker) {
  size_t bytes = 0;
  for (const sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && !t->phrase_end; t = t->prev)
    bytes += strlen(t->text) + (t->custom_phonemes != nullptr ? strlen(t->custom_phonemes) + 3 : 0);
  if (chunker->pending_text.fragment != nullptr) bytes += strlen(chunker->pending_text.fragment);
  bytes += strlen(chunker->pending_text.partial);
  return bytes;
}

// ---------------------------------------------------------------------------
// Normalising a handed-on phrase.

// The phrase's text as the caller wrote it: each source run once, so the
// phrase is tokenised again from what was written, not from what the
// classification of the pending tokens made of it. A run the phrase holds
// only part of, and a custom pronunciation, are written from the tokens.
sx_status_t rebuild_text_from(const sx_text_token_t* first, std::string* text, const sx_text_token_t* stop = nullptr) {
  try {
    for (const sx_text_token_t* t = first; t != stop;) {
      if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM && t->custom_phonemes != nullptr) {
        *text += '{';
        *text += t->text;
        *text += '|';
        *text += t->custom_phonemes;
        *text += '}';
        t = t->next;
        continue;
      }
      const sx_text_token_t* last = t;
      while (last->next != stop && last->next != nullptr && sx_text_token_continues_run(last->next) &&
             last->next->kind != SX_TEXT_TOKEN_KIND_CUSTOM) {
        last = last->next;
      }
      if (t->source_text != nullptr && t->pieces_before == 0 && last->pieces_after == 0) {
        *text += t->source_text;
        t = last->next;
      } else {
        *text += t->text;
        t = t->next;
      }
    }
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
  return kOk;
}

sx_status_t rebuild_text(const sx_text_token_list_t* list, std::string* text) {
  return rebuild_text_from(list->head, text);
}

bool is_space(const sx_text_token_t* t) {
  return t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(t->text, " ") == 0;
}

bool is_silent(const sx_text_token_t* t) {
  return t->normalized_text == nullptr && t->reading == nullptr && strcmp(t->text, " ") != 0 &&
         t->kind != SX_TEXT_TOKEN_KIND_CUSTOM;
}

// ---------------------------------------------------------------------------
// Ids and audio.

sx_status_t check_custom_tokens(const sx_phonemizer_t* phonemizer, sx_text_token_list_t* list) {
  sx_text_token_t* t = list->head;
  while (t != nullptr) {
    sx_text_token_t* next = t->next;
    if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) {
      int32_t count = 0;
      int32_t* ids = nullptr;
      const sx_status_t status =
          sx_phonemizer_parse_phonemes(phonemizer, t->custom_phonemes != nullptr ? t->custom_phonemes : "", &count, &ids);
      free(ids);
      if (status == SX_STATUS_OUT_OF_MEMORY) return failed(status, {"1c6fd58", "8a7e300"});
      if (status != kOk) {
        // An invalid pronunciation is dropped with its message; the call goes on.
        SX_PUSH_TAG("1c6fd58");
        remove_token(list, t);
      }
    }
    t = next;
  }
  return kOk;
}

// Appends ids to the id buffer after trimming its front.
sx_status_t append_ids(sx_vesk_stream_t* stream, const int32_t* ids, int32_t id_count) {
  sx_vesk_synthesis_state_t* state = stream->state;
  sx_vesk_int_buffer_t* pending = state->pending_ids;
  const sx_vesk_synthesis_window_t* w = state->window;
  const sx_vesk_id_trim_rule_t rule = {w->sentence_end_ids, w->sentence_end_count, w->phrase_mark_ids,
                                       w->phrase_mark_count, w->extra_symbol_id, w->keep_min_ids,
                                       w->keep_max_ids, w->keep_phrase_ids};
  int32_t trim = sx_vesk_stream_trim_count(&rule, pending->data, pending->count);
  // Where no sentence end or mark gives a cut, one trim takes one step of
  // ids, so ids that come in lumps larger than a step (held text handed on
  // whole at the character limit) would leave more with every lump: the
  // rule is applied again to what stays while that passes its most.
  while (pending->count - trim > w->keep_max_ids) {
    const int32_t more = sx_vesk_stream_trim_count(&rule, pending->data + trim, pending->count - trim);
    if (more <= 0) break;
    trim += more;
  }
  // Ids the forward pass still reads (the tokens not voiced yet and the
  // duration context before them) always stay.
  int64_t voiced = state->first_chunk ? 0 : static_cast<int64_t>(state->token_limit) - 2LL * w->duration_context;
  if (voiced < 0) voiced = 0;
  if (trim > voiced) trim = static_cast<int32_t>(voiced);

  const sx_status_t status = sx_vesk_int_buffer_append(pending, ids, id_count);
  if (status != kOk) return failed(status, {"a3e6dc8", "a3864c7", "a08c39b"});
  sx_vesk_int_buffer_drop_front(pending, trim);
  state->token_limit -= trim;
  state->new_ids += id_count;
  return kOk;
}

// Phonemises the tokens and appends their ids as the middle of the run's
// ids: a run's ids are one-shot synthesis's ids of its whole text, so a
// separator joins the ids of two calls as it joins two words, a separator
// at a call's end waits for the next word (a run ends without one), and the
// end ids wait for the flush (add_run_end).
sx_status_t collect_ids(CallUndo& undo, sx_vesk_stream_t* stream, sx_text_token_list_t* list) {
  sx_vesk_t* engine = stream->engine;
  sx_status_t status = check_custom_tokens(engine->phonemizer, list);
  if (status != kOk) return status;
  if (list->count == 0) return kOk;

  const int32_t token_count = list->count;
  auto** tokens = static_cast<sx_text_token_t**>(sx_vesk_calloc(static_cast<size_t>(token_count), sizeof(sx_text_token_t*)));
  if (tokens == nullptr) return failed(out_of_memory(), {"9344e63"});
  int32_t i = 0;
  int32_t last_kind = stream->last_kind;
  for (sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    tokens[i++] = t;
    if (!is_space(t)) last_kind = t->kind;
  }
  int32_t id_count = 0;
  int32_t* ids = nullptr;
  int32_t* per_token = nullptr;
  status = sx_phonemizer_phonemize_words(engine->phonemizer, token_count, tokens, 0, nullptr, 0,
                                         stream->start_written ? 0 : 1, 0, &id_count, &ids, &per_token);
  free(tokens);
  free(per_token);
  if (status != kOk) return failed(status, {"17013f5"});
  stream->last_kind = last_kind;
  const int32_t separator = engine->phonemizer->separator_id;
  while (separator >= 1 && id_count > 0 && ids[id_count - 1] == separator) --id_count;
  if (id_count == 0) {
    free(ids);
    return kOk;
  }
  status = undo.save_ids();
  if (status == kOk && stream->start_written && separator >= 1 && ids[0] != separator)
    status = append_ids(stream, &separator, 1);
  if (status == kOk) status = append_ids(stream, ids, id_count);
  free(ids);
  if (status != kOk) return status;
  stream->start_written = 1;
  return kOk;
}

// The flush: the ids that end the run, decided on its last spoken token.
sx_status_t add_run_end(CallUndo& undo, sx_vesk_stream_t* stream) {
  const sx_vesk_t* engine = stream->engine;
  int32_t ids[SX_PHONEMIZER_RUN_END_IDS];
  const int32_t count = sx_phonemizer_run_end_ids(
      engine->phonemizer, stream->last_kind, engine->header->flags[SX_VESK_MODEL_FLAG_END_MARK] != 0, 1,
      stream->start_written, ids);
  if (count == 0) return kOk;
  sx_status_t status = undo.save_ids();
  if (status == kOk) status = append_ids(stream, ids, count);
  if (status != kOk) return status;
  stream->start_written = 1;
  return kOk;
}

sx_status_t emit_audio(sx_vesk_stream_t* stream, int32_t* num_samples, int16_t** pcm) {
  sx_vesk_t* engine = stream->engine;
  sx_vesk_synthesis_state_t* state = stream->state;
  const sx_vesk_int_buffer_t* pending = state->pending_ids;
  if (pending->count == 0) return kOk;
  const sx_vesk_synthesis_window_t* w = state->window;
  const bool run = state->last_chunk ||
                   (state->chunk_index == 0 && state->new_ids >= w->first_chunk_min_ids) ||
                   (state->chunk_index > 0 &&
                    static_cast<int64_t>(state->new_ids) > static_cast<int64_t>(w->token_lookahead) + w->duration_context);
  if (!run) return kOk;
  const uint8_t was_first = state->first_chunk;
  // A run of text starts from silence: no audio context of an earlier run.
  // Cleared here rather than when a run ends, so that a failure leaves the
  // stream able to try the call again.
  if (was_first) {
    const sx_status_t status = sx_vesk_synthesis_state_clear_contexts(engine->context, state);
    if (status != kOk) return failed(status, {"34debcc", "73e6079"});
  }
  int32_t* durations = nullptr;
  int32_t sample_count = 0;
  int16_t* samples = nullptr;
  const sx_status_t status = sx_vesk_network_synthesize(engine->context, engine->network, state->params,
                                                        pending->count, pending->data, &durations, &sample_count,
                                                        &samples);
  if (status != kOk) return failed(status, {"73e6079"});
  if (durations != nullptr) {
    // The chunk voices the tokens mean_start..token_count; their durations
    // follow the dur_skip context durations.
    const int32_t voiced = state->token_count - state->mean_start;
    for (int32_t t = 0; t < voiced; ++t) stream->voiced_frames += durations[state->dur_skip + t];
  }
  sx_dru_memory_free(engine->context, durations);
  // A first chunk too short to voice anything leaves the state as it was;
  // it is tried again once more ids have come.
  if (!(was_first && state->first_chunk && !state->last_chunk)) {
    state->chunk_index += 1;
    state->new_ids = 0;
  }
  *num_samples = sample_count;
  *pcm = samples;
  return kOk;
}

// Normalises the first `bytes` bytes of the held Japanese text as the next
// phrase, after the context, and hands them on: they become the context.
sx_status_t hand_on_japanese(sx_vesk_text_chunker_t* chunker, size_t bytes, sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  const char* held = chunker->tokenizer.held_written;
  if (held == nullptr) return kOk;
  sx_text_token_list_t* tokens = nullptr;
  sx_status_t status = kOk;
  try {
    const size_t length = std::min(bytes, strlen(held));
    const std::string phrase(held, length);
    // A phrase that ends in a line feed is read as followed by the rest of
    // the held text, as the cut was checked (sx_vesk_stream_settle_japanese_phrase_end).
    const bool line_end = length > 0 && held[length - 1] == '\n' && held[length] != '\0';
    status = sx_vesk_stream_analyze_japanese(chunker->tokenizer.tokenizer, chunker->tokenizer.held_context,
                                             phrase.c_str(), line_end ? held + length : nullptr, &tokens);
  } catch (const std::bad_alloc&) {
    status = out_of_memory();
  }
  if (status != kOk) return failed(status, {"e6fd2d2", "5fb0798"});
  if (tokens != nullptr) status = sx_vesk_stream_normalize_fresh(chunker, tokens, out_list, nullptr);
  if (status == kOk) status = sx_vesk_stream_drop_held(&chunker->tokenizer, bytes);
  if (status != kOk) {
    sx_text_token_list_free(*out_list);
    *out_list = nullptr;
  }
  return status;
}

// Hands on all the text no phrase has taken, as it stands (the flush, or
// held text that would pass the model's character limit with the next
// piece): `*spoken` gets its normalised words (NULL when nothing is left to
// speak) and the pending tokens are all taken. Failures push the step's
// tags.
sx_status_t hand_on_held(CallUndo& undo, sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** spoken) {
  *spoken = nullptr;
  sx_status_t status = undo.save_pending_tokens();
  if (status == kOk) status = undo.save_normalized_tokens();
  if (status != kOk) return status;
  // Japanese: the text no phrase has taken is the phrase.
  if (is_analysed(chunker)) {
    status = undo.save_tokenizer();
    if (status == kOk) status = hand_on_japanese(chunker, SIZE_MAX, spoken);
    if (status != kOk) return failed(status, {"4a875cf", "32d44d4"});
  }
  sx_text_token_t* tail = chunker->pending_tokens->tail;
  const sx_text_token_t* last = last_phrase_end(chunker->pending_tokens);
  const sx_text_token_t* first = last != nullptr ? last->next : chunker->pending_tokens->head;
  if (first != nullptr && !is_analysed(chunker)) {
    sx_text_token_list_t* rest = nullptr;
    status = sx_text_token_list_copy_range(first, nullptr, &rest);
    if (status != kOk) return failed(status, {"3cb09f8"});
    status = sx_vesk_stream_normalize_tokens(chunker, rest, spoken, nullptr);
    sx_text_token_list_free(rest);
    if (status != kOk) return failed(status, {"6accbec"});
  }
  if (tail != nullptr) {
    tail->phrase_end = 1;
    // Only the left context stays of what was handed on, as after a phrase
    // end the search found: a stream that keeps handing on held text never
    // settles a cut of its own, and what it keeps would grow with
    // everything fed to it (every later call copies, walks and reads it).
    forget_before(chunker->pending_tokens, tail, SX_VESK_STREAM_CONTEXT_TOKENS);
  }
  return kOk;
}

// Hands on the held text that a piece would take past the limit, as
// hand_on_held does, but where the piece may go on with the word the held
// text ends in (neither ends nor begins with a space or a line feed), only
// up to the space or line feed before that word: a word cut there would be
// read twice, its first part now and the whole of it with the next phrase,
// which reads the end of the text before it again. That word stays held;
// *spoken is NULL when nothing comes before it.
sx_status_t hand_on_held_before_word(CallUndo& undo, sx_vesk_text_chunker_t* chunker, const char* piece,
                                     sx_text_token_list_t** spoken) {
  const auto is_break = [](const sx_text_token_t* t) { return is_space(t) || strcmp(t->text, "\n") == 0; };
  sx_text_token_t* tail = chunker->pending_tokens->tail;
  const bool open = tail != nullptr && !is_break(tail) && strchr(" \t\r\n", piece[0]) == nullptr;
  if (!open || is_analysed(chunker)) return hand_on_held(undo, chunker, spoken);
  *spoken = nullptr;
  const sx_text_token_t* last = last_phrase_end(chunker->pending_tokens);
  sx_text_token_t* end = tail;
  while (end != nullptr && end != last && !is_break(end)) end = end->prev;
  if (end == nullptr || end == last) return kOk;
  sx_status_t status = undo.save_pending_tokens();
  if (status == kOk) status = undo.save_normalized_tokens();
  if (status != kOk) return status;
  sx_text_token_t* first = last != nullptr ? last->next : chunker->pending_tokens->head;
  sx_text_token_list_t* phrase = nullptr;
  status = sx_text_token_list_copy_range(first, end->next, &phrase);
  if (status != kOk) return failed(status, {"3cb09f8"});
  status = sx_vesk_stream_normalize_tokens(chunker, phrase, spoken, nullptr);
  sx_text_token_list_free(phrase);
  if (status != kOk) return failed(status, {"6accbec"});
  end->phrase_end = 1;
  forget_before(chunker->pending_tokens, end, SX_VESK_STREAM_CONTEXT_TOKENS);  // as hand_on_held does
  return kOk;
}

// Hands on all the held text, as hand_on_held does, where the piece goes on
// with a run that alone leaves no room for it: the run is cut there. What
// comes after the cut is read as the start of a text, with no left context
// to read again, so that the part handed on never joins it.
sx_status_t hand_on_held_at_cut(CallUndo& undo, sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** spoken) {
  const sx_status_t status = hand_on_held(undo, chunker, spoken);
  if (status != kOk) return status;
  empty_list(chunker->pending_tokens);
  empty_list(chunker->normalized_tokens);
  return kOk;
}

// Starts a new run of text: empty ids and lists, the state's bookkeeping
// back to a first chunk. Nothing is allocated.
void reset_run(sx_vesk_stream_t* stream) {
  sx_vesk_synthesis_state_t* state = stream->state;
  if (state->pending_ids != nullptr) state->pending_ids->count = 0;
  state->first_chunk = 1;
  state->last_chunk = 0;
  state->chunk_index = 0;
  state->new_ids = 0;
  state->dur_start = 0;
  state->token_limit = 0;
  state->dur_skip = 0;
  state->mean_start = 0;
  state->token_count = 0;
  stream->start_written = 0;
  stream->last_kind = -1;
  if (stream->chunker != nullptr) {
    empty_list(stream->chunker->pending_tokens);
    empty_list(stream->chunker->normalized_tokens);
    sx_vesk_stream_readings_forget(stream->chunker->readings);
    sx_vesk_pending_text_clear(&stream->chunker->pending_text);
    sx_vesk_stream_tokenizer_clear(&stream->chunker->tokenizer);
  }
}

// Closes the stream's hold on the engine: the state is idle again.
void release_state(sx_vesk_synthesis_state_t* state) {
  if (state->pending_ids != nullptr) {
    free(state->pending_ids->data);
    state->pending_ids->data = nullptr;
    state->pending_ids->rows = 0;
    state->pending_ids->count = 0;
  }
  sx_vesk_synthesize_params_delete(state->params);
  state->params = nullptr;
  state->one_shot = 1;
}

sx_status_t chunker_create(const sx_vesk_t* engine, sx_vesk_text_chunker_t** out) {
  *out = nullptr;
  const sx_text_frontend_t* frontend = engine->frontend;
  const sx_text_language_tables_t* tables = sx_text_language_tables(frontend->language);
  if (tables == nullptr) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return failed(SX_STATUS_INVALID_ARGUMENT, {"7f680b9"});
  }
  auto* chunker = static_cast<sx_vesk_text_chunker_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_text_chunker_t)));
  if (chunker == nullptr) return out_of_memory();
  chunker->frontend = frontend;
  chunker->rule_order = tables->rule_order;
  chunker->rule_count = tables->rule_count;
  chunker->language = frontend->language;
  chunker->tokenizer.language = frontend->language;
  chunker->tokenizer.tokenizer = frontend->tokenizer;
  if (sx_text_token_list_create(&chunker->pending_tokens) != kOk ||
      sx_text_token_list_create(&chunker->normalized_tokens) != kOk ||
      (!is_analysed(chunker) && sx_vesk_stream_readings_create(&chunker->readings) != kOk)) {
    sx_vesk_text_chunker_free(chunker);
    return failed(SX_STATUS_OUT_OF_MEMORY, {"dd2160b"});
  }
  *out = chunker;
  return kOk;
}

// Tokenises a phrase's written text as a stream reads it.
sx_status_t tokenize_phrase(const sx_vesk_text_chunker_t* chunker, const std::string& text,
                            sx_text_token_list_t** tokens) {
  // The text is rebuilt from tokens whose characters the stream's own
  // tokenising let through: the check's character look-up is not repeated.
  sx_status_t status = sx_text_tokenizer_tokenize(chunker->tokenizer.tokenizer, text.c_str(), ' ', 1,
                                                  SX_TEXT_TOKENIZE_CHECKED, 0, 1, tokens);
  if (status == kOk && *tokens != nullptr) status = sx_text_token_list_drop_hyphens(*tokens);
  if (status != kOk) {
    sx_text_token_list_free(*tokens);
    *tokens = nullptr;
  }
  return status;
}

// Whether the phrase tokeniser's hyphen drop removes `t`.
bool dropped_hyphen(const sx_text_token_t* t) {
  return sx_text_token_is_dash(t) && t->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH;
}

// Whether the tokeniser cuts `run`, written text it read as one run, as
// other runs where the text ends right after it: a mark that ends a text
// (punctuation, a single quote, a line feed) is cut off the word before it
// there, while text after the mark may keep the two one run ("Mr." + ", ",
// "really?" + "’", "Liste:\n" + "- ").
bool cut_at_text_end(sx_text_language_t language, const char* run) {
  size_t at = strlen(run);
  while (at > 0 && (static_cast<unsigned char>(run[at - 1]) & 0xC0) == 0x80) --at;
  if (at <= 1) return false;
  const char* mark = run + at - 1;
  if (strcmp(mark, "\n") == 0 || strcmp(mark, "'") == 0 || strcmp(mark, "\xE2\x80\x98") == 0 ||
      strcmp(mark, "\xE2\x80\x99") == 0)
    return true;
  int punctuation = 0;
  return sx_text_is_punctuation(language, mark, &punctuation) != kOk || punctuation != 0;
}

// Whether the context's written text `context` ends in a line feed that
// the tokeniser keeps, with the phrase's `text` after it, as the last mark
// of a run begun before it ("day.\n" before "Next"): that run is cut
// otherwise where the context ends (cut_at_text_end), so the context's
// tokens cannot begin the joint ones, which need not be made. The line
// feed ends its run at the phrase's first character, and the character
// before it, neither a space nor a group's brace, stays in the run with it
// (a mark does as no space follows it); no group is open in the context.
bool ends_run_at_line_feed(const std::string& context, const std::string& text) {
  const size_t n = context.size();
  if (n < 2 || context[n - 1] != '\n') return false;
  const char before = context[n - 2];
  if (before == ' ' || before == '{' || before == '}') return false;
  if (text.empty() || strchr(" {|}", text[0]) != nullptr) return false;
  return context.find('{') == std::string::npos;
}

// The words of the context that are tokenised again with each phrase: the
// rules may read them otherwise with the phrase's text in view (a quote
// glued to them that the phrase's closing quote cuts off: 'zum, 'schön am).
constexpr int32_t kRereadWords = 2;

// Where the context's last kRereadWords words begin: after a space, where
// the tokeniser begins a run whatever stands before; the context's first
// token when a curly opening quote stands before them, which decides how
// the tokeniser cuts a curly closing quote after them.
const sx_text_token_t* reread_from(const sx_text_token_list_t* left) {
  int32_t words = 0;
  const sx_text_token_t* from = left->head;
  for (const sx_text_token_t* t = left->tail; t != nullptr; t = t->prev) {
    if (strcmp(t->text, " ") != 0) {
      if (t->prev == nullptr || strcmp(t->prev->text, " ") == 0) ++words;
    } else if (words >= kRereadWords) {
      from = t->next;
      break;
    }
  }
  for (const sx_text_token_t* t = left->head; t != from; t = t->next) {
    const char* written = t->source_text != nullptr ? t->source_text : t->text;
    if (strstr(written, "\xE2\x80\x98") != nullptr) return left->head;
  }
  return from;
}

// The last token of the run `t` begins or continues.
const sx_text_token_t* run_end(const sx_text_token_t* t) {
  while (t->next != nullptr && sx_text_token_continues_run(t->next)) t = t->next;
  return t;
}

// How many of the tokens from `read` on (their rules' reading) stand for
// the first `count` tokens of `joint` (the same text tokenised again),
// taken from the start as far as they cut each piece of `joint` into one
// or more tokens ("1)" into "1" and ")", a line feed off its run) and
// never join two ("'" and "zum", which the phrase's closing quote keeps
// apart), whole runs of `joint` at a time; *replaced gets the tokens of
// `joint` they stand for.
int32_t read_alike(const sx_text_token_t* read, const sx_text_token_t* joint, int32_t count, int32_t* replaced) {
  int32_t kept = 0;
  *replaced = 0;
  const sx_text_token_t* r = read;
  const sx_text_token_t* j = joint;
  while (r != nullptr && j != nullptr) {
    const sx_text_token_t* end = run_end(j)->next;
    int32_t run_kept = 0, run_replaced = 0;
    const sx_text_token_t* q = r;
    for (const sx_text_token_t* piece = j; piece != end; piece = piece->next, ++run_replaced) {
      const size_t length = strlen(piece->text);
      size_t covered = 0;
      while (q != nullptr && covered < length) {
        const size_t m = strlen(q->text);
        if (m == 0 || m > length - covered || strncmp(piece->text + covered, q->text, m) != 0) break;
        if ((q->kind == SX_TEXT_TOKEN_KIND_CUSTOM) != (piece->kind == SX_TEXT_TOKEN_KIND_CUSTOM)) break;
        if (q->kind == SX_TEXT_TOKEN_KIND_CUSTOM &&
            (q->custom_phonemes == nullptr || piece->custom_phonemes == nullptr ||
             strcmp(q->custom_phonemes, piece->custom_phonemes) != 0))
          break;
        covered += m;
        ++run_kept;
        q = q->next;
      }
      if (covered != length) return kept;
    }
    if (*replaced + run_replaced > count) return kept;
    kept += run_kept;
    *replaced += run_replaced;
    r = q;
    j = end;
  }
  return kept;
}

// The tokens `first` .. `stop` (not included) as the rules read them:
// copies that keep what the rules wrote on them.
sx_status_t copy_read(const sx_text_token_t* first, const sx_text_token_t* stop, sx_text_token_list_t** copies) {
  *copies = nullptr;
  sx_status_t status = sx_text_token_list_copy_range(first, stop, copies);
  if (status != kOk) return status;
  const sx_text_token_t* from = first;
  for (sx_text_token_t* c = (*copies)->head; c != nullptr; c = c->next, from = from->next) {
    c->noun_mark = from->noun_mark;
    c->short_form = from->short_form;
    c->gender = from->gender;
    c->dash_follows = from->dash_follows;
  }
  return kOk;
}

// The chunker's left context, then the phrase's `text`, as one-shot
// synthesis tokenises them together, for the rules to read the phrase
// after the context (*joint NULL when there is no context, or when the cut
// parts a run of the context and the phrase). The context stands as the
// rules read it, but for its last words, which are written again and
// tokenised with the phrase: a run's cut depends on the text before it
// only through a curly opening quote (reread_from) and on the text after
// it only where the text ends (cut_at_text_end), so the runs that cover
// the context's text exactly, each whole, are its tokens as it would be
// cut alone. Of those, the tokens that the rules' reading cuts alike stand
// as read too. *context counts the context's tokens in *joint, and *start
// the tokens before the first one to read again.
sx_status_t tokenize_with_context(const sx_vesk_text_chunker_t* chunker, const std::string& text,
                                  sx_text_token_list_t** joint, int32_t* context, int32_t* start) {
  *joint = nullptr;
  *context = 0;
  *start = 0;
  const sx_text_token_list_t* left = chunker->normalized_tokens;
  if (left->head == nullptr) return kOk;
  const sx_text_token_t* from = reread_from(left);
  std::string written;
  sx_status_t status = rebuild_text_from(from, &written);
  if (status != kOk) return status;
  const size_t context_bytes = written.size();
  if (ends_run_at_line_feed(written, text)) return kOk;
  try {
    written += text;
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
  sx_text_token_list_t* both = nullptr;
  status = sx_text_tokenizer_tokenize(chunker->tokenizer.tokenizer, written.c_str(), ' ', 1, SX_TEXT_TOKENIZE_CHECKED,
                                      0, 1, &both);
  if (status != kOk || both == nullptr) return status;
  // The runs that make up the context's written text, each whole (a
  // separator stands for its run of spaces, which the tokeniser's cleaning
  // may shorten; a custom pronunciation for its group), then a token the
  // hyphen drop keeps.
  size_t covered = 0;
  int32_t count = 0;
  bool whole = true;
  const sx_text_token_t* t = both->head;
  try {
    while (t != nullptr && covered < context_bytes) {
      const sx_text_token_t* last = run_end(t);
      if (t->source_text == nullptr || t->pieces_before != 0 || last->pieces_after != 0) break;
      if (t == last && strcmp(t->text, " ") == 0 && written[covered] == ' ') {
        while (covered < context_bytes && written[covered] == ' ') ++covered;
      } else {
        const std::string run = t == last && t->kind == SX_TEXT_TOKEN_KIND_CUSTOM && t->custom_phonemes != nullptr
                                    ? std::string("{") + t->text + "|" + t->custom_phonemes + "}"
                                    : std::string(t->source_text);
        if (run.size() > context_bytes - covered || written.compare(covered, run.size(), run) != 0) break;
        covered += run.size();
        if (covered == context_bytes && t->kind != SX_TEXT_TOKEN_KIND_CUSTOM)
          whole = !cut_at_text_end(chunker->language, run.c_str());
      }
      for (const sx_text_token_t* piece = t; piece != last->next; piece = piece->next)
        if (!dropped_hyphen(piece)) ++count;
      t = last->next;
    }
  } catch (const std::bad_alloc&) {
    sx_text_token_list_free(both);
    return out_of_memory();
  }
  while (t != nullptr && dropped_hyphen(t)) t = t->next;
  const bool begins = whole && covered == context_bytes && t != nullptr;
  if (!begins) {
    sx_text_token_list_free(both);
    return kOk;
  }
  status = sx_text_token_list_drop_hyphens(both);
  if (status != kOk) {
    sx_text_token_list_free(both);
    return status;
  }
  sx_text_token_list_strip_braces(both->head);
  // The context as read: the tokens before its last words, and those of
  // its last words that the reading cut alike.
  int32_t replaced = 0;
  const int32_t alike = read_alike(from, both->head, count, &replaced);
  const sx_text_token_t* stop = from;
  for (int32_t n = 0; n < alike; ++n) stop = stop->next;
  sx_text_token_list_t* read = nullptr;
  if (left->head != stop) {
    status = copy_read(left->head, stop, &read);
    if (status != kOk) {
      sx_text_token_list_free(both);
      return status;
    }
    if (replaced > 0) {
      sx_text_token_t* raw = both->head;
      for (int32_t n = 1; n < replaced; ++n) raw = raw->next;
      read->tail->space_follows = raw->space_follows;
      read->tail->dash_follows = raw->dash_follows;
    }
    for (int32_t n = 0; n < replaced; ++n) remove_token(both, both->head);
    *start = read->count;
    sx_text_token_list_move_all(read, both);
    sx_text_token_list_move_all(both, read);
    sx_text_token_list_free(read);
  }
  *context = *start + count - replaced;
  *joint = both;
  return kOk;
}

// Whether `token`, read, still begins where `first`, tokenised alone,
// began: its written run is `first`'s or one that a rule joined to words
// after it ("COP" + " 99"), never to words before it.
bool begins_at(const sx_text_token_t* token, const sx_text_token_t* first) {
  const char* run = token->source_text != nullptr ? token->source_text : token->text;
  const char* alone = first->source_text != nullptr ? first->source_text : first->text;
  return token->pieces_before == first->pieces_before && strncmp(run, alone, strlen(alone)) == 0;
}

// Takes the phrase that the chunker's normalised tokens end in (the tokens
// after the last one marked as context) and cuts it into the words to
// phonemise; the marks are cleared and the context trimmed.
sx_status_t take_phrase(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** out_list,
                        sx_text_token_list_t** out_phrase) {
  sx_text_token_list_t* normalized = chunker->normalized_tokens;
  const sx_text_token_t* first = normalized->head;
  for (int32_t i = context_count(normalized); i > 0; --i) first = first->next;
  for (sx_text_token_t* t = normalized->head; t != nullptr; t = t->next) t->phrase_end = 0;

  sx_text_token_list_t* phrase = nullptr;
  if (first != nullptr) {
    sx_status_t status = sx_text_token_list_copy_range(first, nullptr, &phrase);
    if (status == kOk && out_phrase != nullptr) status = sx_text_token_list_copy_range(first, nullptr, out_phrase);
    if (status != kOk) {
      sx_text_token_list_free(phrase);
      return failed(status, {"3cb09f8"});
    }
  }
  forget_before(normalized, normalized->tail, SX_VESK_STREAM_CONTEXT_TOKENS);
  if (phrase == nullptr) return kOk;

  for (sx_text_token_t* t = phrase->head; t != nullptr;) {
    sx_text_token_t* next = t->next;
    if (is_silent(t)) remove_token(phrase, t);
    t = next;
  }
  sx_text_token_list_t* words = nullptr;
  sx_status_t status = sx_text_tokenizer_retokenize(chunker->frontend->tokenizer, phrase, &words);
  sx_text_token_list_free(phrase);
  if (status != kOk) return failed(status, {"2af00e8"});
  for (sx_text_token_t* t = words->head; t != nullptr;) {
    sx_text_token_t* next = t->next;
    if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR && t->prev != nullptr && t->prev->kind == SX_TEXT_TOKEN_KIND_SEPARATOR)
      remove_token(words, t);
    t = next;
  }
  if (words->count == 0) {
    sx_text_token_list_free(words);
    return kOk;
  }
  *out_list = words;
  return kOk;
}

// Reads `joint`, the left context's `context` tokens and then the phrase's
// (tokenised together by tokenize_with_context), as one-shot synthesis
// reads them, and hands on the phrase's part. A rule that joins a word of
// the context with one of the phrase, or re-cuts the phrase's first word,
// would say again or lose what was handed on: then nothing is kept
// (*kept false, `joint` freed) and the phrase is read after the context as
// it stands. The rules read again from the `start`th token on.
sx_status_t normalize_in_context(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t* joint, int32_t context,
                                 int32_t start, sx_text_token_list_t** out_list, sx_text_token_list_t** out_phrase,
                                 bool* kept) {
  *kept = false;
  const sx_text_frontend_t* frontend = chunker->frontend;
  int32_t i = 0;
  sx_text_token_t* first_cut = nullptr;
  for (sx_text_token_t* t = joint->head; t != nullptr; t = t->next) {
    if (i == context) first_cut = t;
    t->phrase_end = i++ < context ? 1 : 0;
  }
  if (first_cut == nullptr) {
    sx_text_token_list_free(joint);
    return kOk;
  }
  // The phrase's first token as the tokeniser cut it, before any rule.
  sx_text_token_t* phrase = nullptr;
  sx_status_t status = sx_text_token_copy(first_cut, &phrase);
  if (status != kOk) {
    sx_text_token_list_free(joint);
    return failed(status, {"873cfa4"});
  }
  const char* tag = "c9482e9";
  status = sx_text_classifier_classify(frontend->classifier, joint, start, 1);
  if (status == kOk) {
    tag = "88be026";
    status = sx_text_verbalizer_verbalize(frontend->verbalizer, joint, start);
  }
  if (status != kOk) {
    sx_text_token_free(phrase);
    sx_text_token_list_free(joint);
    return failed(status, {tag});
  }
  const sx_text_token_t* first = joint->head;
  for (int32_t n = context_count(joint); n > 0 && first != nullptr; --n) first = first->next;
  const bool begins = first != nullptr && begins_at(first, phrase);
  sx_text_token_free(phrase);
  if (!begins) {
    sx_text_token_list_free(joint);
    return kOk;
  }
  empty_list(chunker->normalized_tokens);
  sx_text_token_list_move_all(chunker->normalized_tokens, joint);
  sx_text_token_list_free(joint);
  *kept = true;
  return take_phrase(chunker, out_list, out_phrase);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Chunker.

sx_status_t sx_vesk_stream_find_phrase_end(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** out_list) {
  return sx_vesk_phrase_end_search(chunker->pending_tokens, chunker->rule_order, chunker->rule_count,
                                   chunker->language, out_list);
}

sx_status_t sx_vesk_stream_written_text(const sx_text_token_t* first, const sx_text_token_t* end, char** out_text) {
  *out_text = nullptr;
  std::string text;
  const sx_status_t status = rebuild_text_from(first, &text, end);
  if (status != kOk) return status;
  *out_text = static_cast<char*>(sx_vesk_malloc(text.size() + 1));
  if (*out_text == nullptr) return out_of_memory();
  memcpy(*out_text, text.c_str(), text.size() + 1);
  return kOk;
}

void sx_vesk_text_chunker_free(sx_vesk_text_chunker_t* chunker) {
  if (chunker == nullptr) return;
  sx_vesk_stream_readings_free(chunker->readings);
  sx_text_token_list_free(chunker->pending_tokens);
  sx_text_token_list_free(chunker->normalized_tokens);
  sx_vesk_pending_text_clear(&chunker->pending_text);
  sx_vesk_stream_tokenizer_clear(&chunker->tokenizer);
  free(chunker);
}

sx_status_t sx_vesk_stream_normalize_tokens(sx_vesk_text_chunker_t* chunker, const sx_text_token_list_t* list,
                                            sx_text_token_list_t** out_list, sx_text_token_list_t** out_phrase) {
  *out_list = nullptr;
  if (out_phrase != nullptr) *out_phrase = nullptr;
  sx_text_token_list_t* tokens = nullptr;
  sx_status_t status = kOk;
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->tokenizer.language);
  if (profile == nullptr) {
    return failed(SX_STATUS_INVALID_STATE, {"5fb0798"});
  } else if (profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL) {
    // A stream hands Japanese phrases on as their written text
    // (hand_on_japanese); tokens given here are normalised as a copy.
    status = sx_text_token_list_copy_range(list->head, nullptr, &tokens);
    if (status != kOk) return failed(status, {"cd65f82", "5fb0798"});
    return sx_vesk_stream_normalize_fresh(chunker, tokens, out_list, out_phrase);
  }
  std::string text;
  status = rebuild_text(list, &text);
  if (status != kOk) return failed(status, {"0a3e783", "e6fd2d2", "5fb0798"});
  // The phrase is read after its left context, whose last words are
  // tokenised again with it from the text as written, as one-shot synthesis
  // tokenises and types the two together: a quote or bracket glued to the
  // context's last word is then cut off it as in the whole text ("'zum" +
  // "13. Mal'"), and the rules read those words again with the phrase.
  sx_text_token_list_t* joint = nullptr;
  int32_t context = 0, start = 0;
  status = tokenize_with_context(chunker, text, &joint, &context, &start);
  if (status != kOk) return failed(status, {"e6fd2d2", "5fb0798"});
  if (joint != nullptr) {
    bool kept = false;
    status = normalize_in_context(chunker, joint, context, start, out_list, out_phrase, &kept);
    if (status != kOk || kept) return status;
  }
  status = tokenize_phrase(chunker, text, &tokens);
  if (status != kOk) return failed(status, {"e6fd2d2", "5fb0798"});
  if (tokens == nullptr) return kOk;
  return sx_vesk_stream_normalize_fresh(chunker, tokens, out_list, out_phrase);
}

sx_status_t sx_vesk_stream_normalize_fresh(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t* tokens,
                                           sx_text_token_list_t** out_list, sx_text_token_list_t** out_phrase) {
  *out_list = nullptr;
  if (out_phrase != nullptr) *out_phrase = nullptr;
  const sx_text_frontend_t* frontend = chunker->frontend;
  sx_status_t status = kOk;
  sx_text_token_list_strip_braces(tokens->head);

  // The run's first phrase begins with its first word or mark: a mark that
  // opens the text is read, as one-shot synthesis reads it ("。東京").
  sx_text_token_list_t* normalized = chunker->normalized_tokens;
  if (normalized->count == 0) {
    while (tokens->head != nullptr && strcmp(tokens->head->text, " ") == 0) remove_token(tokens, tokens->head);
  }
  if (tokens->count == 0) {
    sx_text_token_list_free(tokens);
    return kOk;
  }
  // A phrase that begins with a space: the word before it is followed by one.
  if (normalized->tail != nullptr && strcmp(tokens->head->text, " ") == 0) normalized->tail->space_follows = 1;
  // The context's tokens are marked as handed on: a rule may join a token
  // of the phrase with context tokens before it ("$" + " 5" is "$5"), and
  // the joined token, the phrase's, takes the place of the tokens it
  // joins, so the phrase begins after the last marked token, wherever that
  // now stands.
  for (sx_text_token_t* t = normalized->head; t != nullptr; t = t->next) t->phrase_end = 1;
  for (sx_text_token_t* t = tokens->head; t != nullptr; t = t->next) t->phrase_end = 0;
  sx_text_token_list_move_all(normalized, tokens);
  sx_text_token_list_free(tokens);
  const char* tag = "c9482e9";
  status = sx_text_classifier_classify(frontend->classifier, normalized, context_count(normalized), 1);
  if (status == kOk) {
    tag = "88be026";
    status = sx_text_verbalizer_verbalize(frontend->verbalizer, normalized, context_count(normalized));
  }
  if (status != kOk) {
    for (sx_text_token_t* t = normalized->head; t != nullptr; t = t->next) t->phrase_end = 0;
    return failed(status, {tag});
  }
  return take_phrase(chunker, out_list, out_phrase);
}

// ---------------------------------------------------------------------------
// The stream functions.

}  // extern "C"

namespace {

// Drops the text no phrase has taken when it cannot be spoken even alone,
// as the flush would speak it (*dropped tells): no piece after it can make
// it speakable. The trial is undone; its entries stay on the error stack.
// Out of memory: status 1, nothing dropped.
sx_status_t drop_unspeakable_held(sx_vesk_stream_t* stream, bool* dropped) {
  *dropped = false;
  sx_vesk_text_chunker_t* chunker = stream->chunker;
  const sx_text_token_t* last = last_phrase_end(chunker->pending_tokens);
  if (chunker->pending_tokens->tail == last && chunker->tokenizer.held_written == nullptr) return kOk;
  sx_status_t status = kOk;
  {
    CallUndo trial(stream);
    sx_text_token_list_t* held = nullptr;
    status = hand_on_held(trial, chunker, &held);
    if (status == kOk && held != nullptr) status = collect_ids(trial, stream, held);
    sx_text_token_list_free(held);
  }
  if (status == kOk || status == SX_STATUS_OUT_OF_MEMORY) return status;
  status = sx_vesk_stream_drop_held(&chunker->tokenizer, SIZE_MAX);
  if (status != kOk) return status;
  // The trial's undo put back copies of the lists.
  last = last_phrase_end(chunker->pending_tokens);
  while (chunker->pending_tokens->tail != last) remove_token(chunker->pending_tokens, chunker->pending_tokens->tail);
  *dropped = true;
  return kOk;
}

// One stream step (a call's text, or the flush's when last_chunk is set)
// on an open stream, all or nothing.
// *reading tells that a failure came from reading the text (tokenising,
// cutting, normalising, phonemising) rather than from the piece as given.
sx_status_t stream_step(sx_vesk_stream_t* stream, const char* text, int32_t* num_samples, int16_t** pcm,
                        bool* reading) {
  *reading = false;
  sx_vesk_t* engine = stream->engine;
  sx_vesk_synthesis_state_t* state = stream->state;
  sx_vesk_text_chunker_t* chunker = stream->chunker;
  if (!state->last_chunk && text[0] == '\0') return kOk;
  // Everything below changes the stream only through `undo`'s saved parts:
  // a failing step leaves the stream as it found it.
  CallUndo undo(stream);
  sx_text_token_list_t* spoken = nullptr;
  sx_status_t status = kOk;
  const int32_t new_before = state->new_ids;
  // Voices what the call added and keeps the call's changes.
  auto finish = [&]() -> sx_status_t {
    const int32_t added = state->new_ids - new_before;
    if (added == 0 && !state->last_chunk) return commit(undo);
    status = emit_audio(stream, num_samples, pcm);
    if (status != kOk) return status;
    sx_vesk_observe_ids(added, state->pending_ids->data + state->pending_ids->count - added);
    return commit(undo);
  };

  if (!state->last_chunk) {
    // The text of one call, and the text held without a phrase end, each
    // stay within the model's limit; a call over it changes nothing.
    // Held text that the piece would take past the limit is spoken as it
    // stands first: a stream never stops on text it holds. The words before
    // an open word go first; when the open word alone still leaves no room
    // (a run with no space as long as the limit), it is cut where the held
    // text ends and the piece begins a new word.
    const size_t limit = static_cast<size_t>(engine->max_character_limit);
    const size_t length = strlen(text);
    for (int attempt = 0; attempt < 2 && length <= limit && pending_bytes(chunker) + length > limit; ++attempt) {
      *reading = true;
      sx_text_token_list_t* held = nullptr;
      status = attempt == 0 ? hand_on_held_before_word(undo, chunker, text, &held)
                            : hand_on_held_at_cut(undo, chunker, &held);
      if (status == kOk && held != nullptr) status = collect_ids(undo, stream, held);
      sx_text_token_list_free(held);
      if (status != kOk) return failed(status, {"6accbec"});
      *reading = false;
    }
    if (length > limit || pending_bytes(chunker) + length > limit) {
      SX_PUSH(SX_ERR_CHARACTER_LIMIT, static_cast<int>(engine->max_character_limit));
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const sx_string_list_t* symbols = engine->langinf->symbols;
    sx_vesk_pending_text_t next = {};
    char* now = nullptr;
    int forget = 0;
    status = sx_vesk_stream_scan_text(&chunker->pending_text, chunker->language,
                                      symbols != nullptr ? symbols->strings : nullptr,
                                      symbols != nullptr ? symbols->count : 0, text, &next, &now, &forget);
    // What the refused piece shows can never be read goes with it (the
    // undo keeps the pending text as it is), so the calls after it go on.
    sx_vesk_pending_text_forget(&chunker->pending_text, forget);
    if (status != kOk) return status;
    undo.set_next_pending_text(next);
    *reading = true;
    if (now[0] != '\0') status = add_text(undo, chunker, now, nullptr);
    const bool added = now[0] != '\0';
    free(now);
    if (status != kOk) return status;
    // Without new text the pending tokens are as the last call's search
    // left them: nothing new can end a phrase.
    if (!added) return finish();

    sx_text_token_list_t* phrase = nullptr;
    status = undo.save_pending_tokens();
    const sx_text_token_t* before = last_phrase_end(chunker->pending_tokens);
    if (status == kOk) status = sx_vesk_stream_find_phrase_end(chunker, &phrase);
    if (status != kOk) return failed(status, {"f9e34a6"});
    const sx_text_token_t* tail = chunker->pending_tokens->tail;
    const sx_text_token_t* first = before != nullptr ? before->next : chunker->pending_tokens->head;
    if (phrase == nullptr && (is_analysed(chunker) || tail == nullptr || tail->phrase_end ||
                              !sx_vesk_stream_tail_may_end(chunker, first)))
      return finish();
    sx_text_token_list_free(phrase);
    size_t phrase_bytes = 0;
    status = is_analysed(chunker) ? sx_vesk_stream_settle_japanese_phrase_end(chunker, first, &phrase, &phrase_bytes)
                                  : sx_vesk_stream_settle_phrase_end(chunker, first, &phrase);
    if (status != kOk) return failed(status, {"f9e34a6"});
    if (phrase == nullptr) return finish();
    forget_before(chunker->pending_tokens, last_phrase_end(chunker->pending_tokens), SX_VESK_STREAM_CONTEXT_TOKENS);
    status = undo.save_normalized_tokens();
    if (status == kOk) {
      status = is_analysed(chunker) ? hand_on_japanese(chunker, phrase_bytes, &spoken)
                                    : sx_vesk_stream_normalize_tokens(chunker, phrase, &spoken, nullptr);
    }
    sx_text_token_list_free(phrase);
    if (status != kOk) return failed(status, {"6accbec"});
  } else {
    // The flush. A character cut short by the last call cannot be spoken:
    // the flush fails and keeps it, so a call with its last bytes may
    // follow.
    if (chunker->pending_text.partial[0] != '\0') {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      return failed(SX_STATUS_INVALID_ARGUMENT, {"70051a6", "15a43ab", "e9bca44"});
    }
    // An open custom pronunciation is taken as plain text, and everything
    // after the last phrase end is spoken.
    if (chunker->pending_text.fragment != nullptr) {
      status = add_text(undo, chunker, chunker->pending_text.fragment, "bc12ff5");
      if (status != kOk) return failed(status, {"15a43ab", "e9bca44"});
    }
    undo.set_next_pending_text(sx_vesk_pending_text_t{});
    *reading = true;
    status = hand_on_held(undo, chunker, &spoken);
    if (status != kOk) return failed(status, {"15a43ab", "e9bca44"});
  }

  if (spoken != nullptr) {
    status = collect_ids(undo, stream, spoken);
    sx_text_token_list_free(spoken);
    if (status != kOk) return status;
  }
  if (state->last_chunk) {
    status = add_run_end(undo, stream);
    if (status != kOk) return status;
  }
  return finish();
}


sx_status_t stream_open(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, sx_vesk_stream_t** stream) {
  SX_CHECK_ARG_NOT_NULL(engine, "object");
  SX_CHECK_ARG_NOT_NULL(params, "synthesize_params");
  SX_CHECK_ARG_NOT_NULL(stream, "stream");
  *stream = nullptr;
  sx_vesk_synthesis_state_t* state = engine->synthesis_state;
  if (engine->stream != nullptr || state->one_shot != 1) {
    SX_PUSH(SX_ERR_STREAM_OPEN);
    return SX_STATUS_INVALID_STATE;
  }
  auto* opened = static_cast<sx_vesk_stream_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_stream_t)));
  if (opened == nullptr) return out_of_memory();
  opened->engine = engine;
  opened->state = state;

  reset_run(opened);
  sx_status_t status = sx_vesk_int_buffer_resize(state->pending_ids, 0, 0);
  if (status == kOk) status = sx_vesk_int_buffer_resize(state->pending_ids, 1, 1);
  if (status != kOk) {
    free(opened);
    return failed(status, {"a3e6dc8", "34debcc", "1c3a3d2"});
  }
  if (state->params == nullptr) {
    status = sx_vesk_synthesize_params_init(&state->params);
    if (status != kOk) {
      release_state(state);
      free(opened);
      return failed(status, {"f80fe25", "5d6393d", "1c3a3d2"});
    }
  }
  state->params->speech_rate = params->speech_rate;
  state->params->random_state = params->random_state;
  state->one_shot = 0;

  status = chunker_create(engine, &opened->chunker);
  if (status != kOk) {
    sx_vesk_text_chunker_free(opened->chunker);
    SX_PUSH_TAG("5a3acdc");
    release_state(state);
    free(opened);
    return status;
  }
  engine->stream = opened;
  *stream = opened;
  return kOk;
}

sx_status_t stream_flush(sx_vesk_stream_t* stream, int32_t* num_samples, int16_t** pcm) {
  SX_CHECK_ARG_NOT_NULL(stream, "object");
  SX_CHECK_ARG_NOT_NULL(num_samples, "num_samples");
  SX_CHECK_ARG_NOT_NULL(pcm, "pcm");
  *num_samples = 0;
  *pcm = nullptr;
  if (!is_open(stream)) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_STATE;
  }
  sx_vesk_synthesis_state_t* state = stream->state;
  state->last_chunk = 1;
  int32_t sample_count = 0;
  int16_t* samples = nullptr;
  sx_status_t status = sx_vesk_stream_synthesize_text(stream, "", &sample_count, &samples);
  if (status != kOk) {
    // The step changed nothing, so the flush can be tried again.
    state->last_chunk = 0;
    return failed(status, {"bd0e76d"});
  }
  reset_run(stream);
  *num_samples = sample_count;
  *pcm = samples;
  return kOk;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_stream_open(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                sx_vesk_stream_t** stream) {
  sx_error_stack_begin_call();
  return sx_vesk_engine_run(engine, [&] { return stream_open(engine, params, stream); }, stream);
}

sx_status_t sx_vesk_stream_synthesize_text(sx_vesk_stream_t* stream, const char* text, int32_t* num_samples,
                                           int16_t** pcm) {
  SX_CHECK_ARG_NOT_NULL(stream, "object");
  SX_CHECK_ARG_NOT_NULL(text, "text");
  SX_CHECK_ARG_NOT_NULL(num_samples, "num_samples");
  SX_CHECK_ARG_NOT_NULL(pcm, "pcm");
  *num_samples = 0;
  *pcm = nullptr;
  if (!is_open(stream)) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_STATE;
  }
  // A step that fails leaves the stream as it was. Where it failed on
  // held text that cannot be spoken whatever follows it (one-shot synthesis
  // refuses it as well), that text is dropped with its message, so that the
  // calls after it, and the flush, go on with what follows.
  const bool flush = stream->state->last_chunk != 0;
  bool reading = false;
  sx_status_t status = stream_step(stream, text, num_samples, pcm, &reading);
  if (status == kOk || status == SX_STATUS_OUT_OF_MEMORY || !reading) return status;
  bool dropped = false;
  if (drop_unspeakable_held(stream, &dropped) != kOk || !dropped || !flush) return status;
  return stream_step(stream, text, num_samples, pcm, &reading);
}

sx_status_t sx_vesk_stream_synthesize(sx_vesk_stream_t* stream, const char* text, int32_t* num_samples,
                                      int16_t** pcm) {
  sx_error_stack_begin_call();
  return sx_vesk_engine_run(
      stream != nullptr ? stream->engine : nullptr,
      [&] { return sx_vesk_stream_synthesize_text(stream, text, num_samples, pcm); }, num_samples, pcm);
}

sx_status_t sx_vesk_stream_flush(sx_vesk_stream_t* stream, int32_t* num_samples, int16_t** pcm) {
  sx_error_stack_begin_call();
  return sx_vesk_engine_run(
      stream != nullptr ? stream->engine : nullptr, [&] { return stream_flush(stream, num_samples, pcm); },
      num_samples, pcm);
}

// Waits for a call running on the stream's engine, so the stream is never
// freed under it.
void sx_vesk_stream_close(sx_vesk_stream_t* stream) {
  if (stream == nullptr) return;
  sx_vesk_t* engine = stream->engine;
  sx_vesk_engine_wait(engine);
  sx_vesk_stream_free(stream);
  sx_vesk_engine_leave(engine);
}

void sx_vesk_stream_free(sx_vesk_stream_t* stream) {
  if (stream == nullptr) return;
  sx_vesk_text_chunker_free(stream->chunker);
  stream->chunker = nullptr;
  reset_run(stream);
  release_state(stream->state);
  if (stream->engine->stream == stream) stream->engine->stream = nullptr;
  free(stream);
}

}  // extern "C"
