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
#include "engine/stream_phrase.h"
#include "engine/stream_undo.h"
#include "engine/synthesize.h"
#include "model/params.h"
#include "text/check_input.h"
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
    const char* run = tail->source_text != nullptr ? tail->source_text : tail->text;
    char* joined = static_cast<char*>(sx_vesk_malloc(strlen(run) + strlen(more) + 1));
    if (joined == nullptr) {
      sx_text_token_list_free(tokens);
      return out_of_memory();
    }
    strcpy(joined, run);
    strcat(joined, more);
    free(tail->source_text);
    tail->source_text = joined;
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
sx_status_t rebuild_text(const sx_text_token_list_t* list, std::string* text) {
  try {
    for (const sx_text_token_t* t = list->head; t != nullptr;) {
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
      while (last->next != nullptr && sx_text_token_continues_run(last->next) &&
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

bool is_sentence_mark(int32_t language, const char* text) {
  const char* const* marks = nullptr;
  const char* const* phrase = nullptr;
  int32_t count = 0, phrase_count = 0;
  if (sx_vesk_synthesis_marks(language, &marks, &count, &phrase, &phrase_count) != kOk) return false;
  for (int32_t i = 0; i < count; ++i)
    if (strcmp(marks[i], text) == 0) return true;
  return false;
}

bool is_silent(const sx_text_token_t* t) {
  return t->normalized_text == nullptr && t->reading == nullptr && strcmp(t->text, " ") != 0 &&
         t->kind != SX_TEXT_TOKEN_KIND_CUSTOM;
}

// ---------------------------------------------------------------------------
// Whether a phrase end keeps the reading of the text.
//
// The language's search ends a phrase where its steps allow; a cut is kept
// only where what follows can no longer change how the phrase is read:
// - no cut falls among the tokens after the last space or line feed, which
//   the next piece may continue (but ",", ";", "!" or "?" after a plain
//   word may end a phrase there, and so may the end of text that ends in a
//   closing mark right after its word: "(met)", "hi\"", "met…");
// - a phrase of plain text, whose last word is plain (no rule typed it, it
//   is no unit's abbreviation and no rule of the language reads it with the
//   words after it) and may be followed by marks, quotes, brackets, dashes,
//   ellipses and line feeds, stands at once: plain text is spoken as soon
//   as its phrase ends. Plain text holds nothing but plain words and such
//   marks, as the phrase is read alone; marks alone are plain after a plain
//   word ("dit : "). A number, a date or any other typed token in it may be
//   read with the words after the plain word ("May 3 and 2020");
// - any other phrase waits for at least one whole token after the cut and
//   stands only when the phrase read alone and then the tokens after it
//   read with the phrase as left context say the words and pauses that
//   reading both together says.

using Spoken = std::vector<std::string>;

bool reads_plain(int32_t language, const sx_text_token_t* first, const sx_text_token_t* last, bool unclassified,
                 bool spoken_marks = false, bool closed = false);

// The words of a normalised list as the phonemiser gets them.
sx_status_t spoken_words(const sx_text_token_list_t* list, Spoken* words) {
  try {
    for (const sx_text_token_t* t = list != nullptr ? list->head : nullptr; t != nullptr; t = t->next) {
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(t->text, " ") == 0) continue;
      std::string word = t->normalized_text != nullptr ? t->normalized_text : t->text;
      if (t->custom_phonemes != nullptr) (word += '|') += t->custom_phonemes;
      words->push_back(std::move(word));
    }
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
  return kOk;
}

// Normalises the tokens from `first` up to `end` (not included) as the
// stream would with `scratch`'s left context, which grows by them, and adds
// their words to `words`; `plain`, when given, tells whether the range
// reads as plain text (with `spoken_marks`, words no rule typed may be
// marks read aloud; with `closed`, the range ends in a closing mark that
// its reading may drop).
sx_status_t read_range(sx_vesk_text_chunker_t* scratch, const sx_text_token_t* first, const sx_text_token_t* end,
                       Spoken* words, bool* plain = nullptr, bool spoken_marks = false, bool closed = false) {
  if (plain != nullptr) *plain = false;
  if (first == end) return kOk;
  sx_text_token_list_t* range = nullptr;
  sx_status_t status = sx_text_token_list_copy_range(first, end, &range);
  if (status != kOk) return status;
  sx_text_token_list_t* normalized = nullptr;
  status = sx_vesk_stream_normalize_tokens(scratch, range, &normalized);
  sx_text_token_list_free(range);
  if (status == kOk) status = spoken_words(normalized, words);
  if (status == kOk && plain != nullptr && normalized != nullptr)
    *plain = reads_plain(scratch->language, normalized->head, normalized->tail, false, spoken_marks, closed);
  sx_text_token_list_free(normalized);
  return status;
}

// A chunker that reads like `chunker` with a copy of its left context.
sx_status_t scratch_chunker(const sx_vesk_text_chunker_t* chunker, sx_vesk_text_chunker_t* scratch) {
  *scratch = *chunker;
  scratch->normalized_tokens = nullptr;
  scratch->pending_tokens = nullptr;
  const sx_text_token_list_t* left = chunker->normalized_tokens;
  if (left->head != nullptr) return sx_text_token_list_copy_range(left->head, nullptr, &scratch->normalized_tokens);
  return sx_text_token_list_create(&scratch->normalized_tokens);
}

bool is_space(const sx_text_token_t* t) {
  return t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(t->text, " ") == 0;
}

// A word no rule typed. A unit's abbreviation standing alone is not plain:
// the unit rules read it with the number around it.
bool is_plain_word(const sx_text_token_t* t, const sx_text_language_tables_t* tables) {
  if (t == nullptr || t->kind != SX_TEXT_TOKEN_KIND_WORD || t->type != SX_TEXT_TOKEN_TYPE_WORD) return false;
  if (tables == nullptr || tables->unit_abbreviations.count == 0) return true;
  char upper[64] = {0};
  if (strlen(t->text) >= sizeof(upper) || sx_text_upper_copy(t->text, upper) != kOk) return false;
  return sx_text_string_table_contains(&tables->unit_abbreviations, upper) == 0;
}

// A space or a line feed: what follows either is a word of its own.
bool is_break(const sx_text_token_t* t) { return is_space(t) || strcmp(t->text, "\n") == 0; }

const sx_text_token_t* word_at_or_before(const sx_text_token_t* t) {
  while (t != nullptr && is_space(t)) t = t->prev;
  return t;
}

// The nearest token at or before `t` that is neither a space nor a line
// feed.
const sx_text_token_t* word_before_break(const sx_text_token_t* t) {
  while (t != nullptr && is_break(t)) t = t->prev;
  return t;
}

bool text_in(const char* text, std::initializer_list<const char*> marks) {
  for (const char* mark : marks)
    if (strcmp(text, mark) == 0) return true;
  return false;
}

// A mark a piece cannot join to what follows, after a plain word.
bool closes_plain_phrase(const sx_text_token_t* t, const sx_text_language_tables_t* tables) {
  return t->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION && is_plain_word(word_before_break(t->prev), tables) &&
         text_in(t->text, {",", ";", "!", "?"});
}

// A closing quote or bracket.
bool is_closing(const sx_text_token_t* t) { return text_in(t->text, {")", "]", "\"", "”", "’", "'", "»", "›"}); }

// A word the normaliser wrote and no rule typed: in a phrase whose typed
// words are all plain and whose other words are plain words in marks
// (wraps_plain_word), the name of a mark it reads aloud (French "[" is
// CROCHET OUVRANT).
bool is_spoken_mark(const sx_text_token_t* t) {
  return t->kind == SX_TEXT_TOKEN_KIND_WORD && t->type == SX_TEXT_TOKEN_TYPE_NONE && t->normalized_text != nullptr &&
         strcmp(t->text, t->normalized_text) == 0;
}

// A mark that plain text may hold, which no rule reads with the words
// around it once they are plain: punctuation; quotes, brackets, dashes and
// ellipses standing alone; a "." that the address rule took for part of an
// address though no word follows it in its run ("met.)", "met.”", "항상...",
// "lisait.]" where the bracket is read aloud, "매일...\"" where the quote
// is not read, `closed`): what comes after the run cannot change that).
bool is_plain_mark(const sx_text_token_t* t, const sx_text_language_profile_t* profile, bool closed = false) {
  if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) return false;
  if (t->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) return true;
  if (text_in(t->text, {"(", ")", "[", "]", "\"", "“", "”", "„", "‘", "’", "'", "«", "»", "‹", "›", "¿", "¡", "—",
                        "–", "―", "-", "…", ";", ":"}))
    return true;
  if (t->type != profile->settings->types.web_dot || strcmp(t->text, ".") != 0) return false;
  const sx_text_token_t* next = t->next;
  while (next != nullptr && strcmp(next->text, ".") == 0) next = next->next;
  if (next == nullptr) return closed;
  return is_break(next) || is_closing(next) || is_spoken_mark(next);
}

// Whether the tokens from `first` through `last` are plain text: plain
// words, marks (is_plain_mark), spaces and line feeds, the last word plain
// and no rule of the language reading on after it. Marks alone are plain
// text after a plain word ("dit : ", "nuit ! "). Either the pending tokens
// or a phrase as it is normalised (where quotes and brackets are tokens of
// their own). With `unclassified`, a word no rule could type as it stands
// ("“the", "always)") may be plain too: whether the text may read as plain.
bool reads_plain(int32_t language, const sx_text_token_t* first, const sx_text_token_t* last, bool unclassified,
                 bool spoken_marks, bool closed) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == nullptr || profile->settings == nullptr) return false;
  const sx_text_language_tables_t* tables = sx_text_language_tables(language);
  const sx_text_token_t* word = nullptr;
  for (const sx_text_token_t* t = first; t != nullptr; t = t->next) {
    if (t->kind == SX_TEXT_TOKEN_KIND_WORD &&
        (t->type == SX_TEXT_TOKEN_TYPE_WORD || (unclassified && t->type == SX_TEXT_TOKEN_TYPE_NONE))) {
      word = t;
    } else if (!is_break(t) && !is_plain_mark(t, profile, closed) && !(spoken_marks && is_spoken_mark(t))) {
      return false;
    }
    if (t == last) break;
  }
  if (word == nullptr) {
    // Marks alone: plain after a plain word, or after a word handed on with
    // its quotes or brackets ("good”"), or at the start of the text.
    if (unclassified) return false;
    word = first->prev;
    while (word != nullptr &&
           (is_break(word) || is_plain_mark(word, profile) || (spoken_marks && is_spoken_mark(word))))
      word = word->prev;
    if (word == nullptr) return true;
    if (word->kind == SX_TEXT_TOKEN_KIND_WORD && word->type == SX_TEXT_TOKEN_TYPE_NONE) return true;
  }
  if (unclassified) return true;
  return is_plain_word(word, tables) && (profile->reads_on == nullptr || !profile->reads_on(word));
}

// Whether the pending tokens from `first` through `last` are plain words,
// marks, spaces and line feeds and words no rule typed that are letters in
// marks ("[jardin]", "“s’est”", "(l’école"): no digit or sign a rule
// reads, so what the normaliser writes for them besides their words names
// the marks.
bool wraps_plain_word(int32_t language, const sx_text_token_t* first, const sx_text_token_t* last) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == nullptr || profile->settings == nullptr) return false;
  for (const sx_text_token_t* t = first; t != nullptr; t = t->next) {
    if (t->kind == SX_TEXT_TOKEN_KIND_WORD && t->type == SX_TEXT_TOKEN_TYPE_NONE) {
      bool letters = false;
      for (const char* c = t->text; *c != '\0'; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
          letters = true;
        } else if (strchr("'-.,;:!?()[]\"", b) == nullptr) {
          return false;
        }
      }
      if (!letters) return false;
    } else if (!is_break(t) && !is_plain_mark(t, profile) &&
               (t->kind != SX_TEXT_TOKEN_KIND_WORD || t->type != SX_TEXT_TOKEN_TYPE_WORD)) {
      return false;
    }
    if (t == last) break;
  }
  return true;
}

// Whether the pending text ends in a mark right after a word that nothing
// after it can join to the words before it or read with them: a closing
// bracket or quote (not an apostrophe, which may go on into a word), an
// ellipsis, ",", ";", "!" or "?". Not "." or ":" (an address may go on),
// nor a mark after a space: an opening quote or bracket, "(" of a
// telephone number, a dash that may be a minus sign, read with what is
// written right after them ("“" + "Mr. Smith”").
bool ends_in_closing_mark(const sx_text_token_t* tail) {
  const char* text = tail->text;
  const size_t length = strlen(text);
  const bool after_word = tail->prev != nullptr && !is_break(tail->prev);
  for (const char* mark : {")", "]", "\"", "”", "»", "…", ",", ";", "!", "?"}) {
    const size_t n = strlen(mark);
    if (length > n && strcmp(text + length - n, mark) == 0) return true;
    if (length == n && strcmp(text, mark) == 0 && after_word) return true;
  }
  return false;
}

// Whether the text may be cut after `end` (the phrase runs from `first`).
sx_status_t cut_keeps_reading(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                              const sx_text_token_t* end, bool* keeps) {
  *keeps = false;
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  const bool analysed = profile != nullptr && profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL;
  const sx_text_language_tables_t* tables = sx_text_language_tables(chunker->language);
  const sx_text_token_t* last = word_before_break(end);
  if (last != nullptr && last == end && closes_plain_phrase(last, tables) &&
      reads_plain(chunker->language, first, end, false)) {
    *keeps = true;
    return kOk;
  }
  // Text that ends in a closing mark after its last word ("(met)", "hi\"",
  // "met…"): the phrase read alone tells whether it is plain text.
  if (!analysed && end == chunker->pending_tokens->tail && ends_in_closing_mark(end)) {
    sx_vesk_text_chunker_t alone = {};
    Spoken words;
    bool plain = false;
    sx_status_t status = scratch_chunker(chunker, &alone);
    const bool spoken_marks = wraps_plain_word(chunker->language, first, end);
    if (status == kOk) status = read_range(&alone, first, end->next, &words, &plain, spoken_marks, true);
    sx_text_token_list_free(alone.normalized_tokens);
    *keeps = status == kOk && plain;
    return status;
  }
  // The tokens after the last space or line feed may still be continued by
  // a piece (the analyser's tokens are final): no cut among them, and they
  // do not count as read after a cut.
  const sx_text_token_t* whole_end = nullptr;
  if (!analysed) {
    const sx_text_token_t* space = chunker->pending_tokens->tail;
    while (space != nullptr && !is_break(space)) space = space->prev;
    if (space == nullptr) return kOk;
    whole_end = space->next;
    for (const sx_text_token_t* t = whole_end; t != nullptr; t = t->next)
      if (t == end) return kOk;
  }
  if (last == nullptr || reads_plain(chunker->language, first, end, false)) {
    *keeps = true;
    return kOk;
  }
  // The pending tokens keep quotes and brackets on their words ("“the"):
  // where that may be plain text, the phrase as it is normalised tells.
  const bool may_be_plain = reads_plain(chunker->language, first, end, true);
  // A dash standing alone reads as nothing: it is no word after the cut.
  bool word_follows = false;
  const sx_text_token_t* last_after = nullptr;
  for (const sx_text_token_t* t = end->next; t != whole_end && t != nullptr; t = t->next) {
    if (!is_space(t) && !sx_text_token_is_dash(t)) {
      word_follows = true;
      last_after = t;
    }
  }
  if (!word_follows && !may_be_plain) return kOk;
  // A word before the cut that reads on, followed by words that read on
  // too (Dez de ...), may still be read with what comes after them: that
  // must show first.
  if (last != nullptr && last_after != nullptr && profile != nullptr && profile->reads_on != nullptr &&
      profile->reads_on(last) && profile->reads_on(last_after))
    return kOk;

  sx_vesk_text_chunker_t apart = {}, together = {};
  Spoken cut, whole;
  bool plain = false;
  sx_status_t status = scratch_chunker(chunker, &apart);
  const bool spoken_marks = may_be_plain && wraps_plain_word(chunker->language, first, end);
  if (status == kOk) status = read_range(&apart, first, end->next, &cut, may_be_plain ? &plain : nullptr, spoken_marks);
  if (status != kOk || plain || !word_follows) {
    sx_text_token_list_free(apart.normalized_tokens);
    *keeps = status == kOk && plain;
    return status;
  }
  status = read_range(&apart, end->next, whole_end, &cut);
  if (status == kOk) status = scratch_chunker(chunker, &together);
  if (status == kOk) status = read_range(&together, first, whole_end, &whole);
  sx_text_token_list_free(apart.normalized_tokens);
  sx_text_token_list_free(together.normalized_tokens);
  if (status != kOk) return status;
  *keeps = cut == whole;
  return kOk;
}

// Keeps the last phrase end the search marked whose cut keeps the reading,
// clears the marks after it, and copies the phrase up to it (NULL when no
// end stands).
sx_status_t settle_phrase_end(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                              sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  // Each end tried reads the pending text again; a few are enough, and the
  // ends before them wait for the next call or the flush.
  constexpr int kMostTried = 8;
  int tried = 0;
  sx_text_token_t* end = chunker->pending_tokens->tail;
  // Text that ends in a closing mark may end a phrase where the language's
  // search sees no end: a word keeps its brackets and quotes as one token
  // until the text is normalised ("(met)").
  if (end != nullptr && ends_in_closing_mark(end)) end->phrase_end = 1;
  for (; end != nullptr && end != first->prev; end = end->prev) {
    if (!end->phrase_end) continue;
    bool keeps = false;
    if (tried++ < kMostTried) {
      const sx_status_t status = cut_keeps_reading(chunker, first, end, &keeps);
      if (status != kOk) return status;
    }
    if (keeps) break;
    end->phrase_end = 0;
  }
  if (end == nullptr || end == first->prev) return kOk;
  return sx_text_token_list_copy_range(first, end->next, out_list);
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

// ---------------------------------------------------------------------------
// Japanese phrases.
//
// The text no phrase has taken is held as written and analysed again,
// whole, with each piece (sx_vesk_stream_tokenize), after the text of the
// last phrase handed on, which the analyser reads as the left context of
// the held text and which is not spoken again: the pending tokens after the
// last phrase end are that analysis. A phrase is handed on as the text it
// was analysed from, and that text is analysed after the same context,
// classified and verbalised again with the phrases before it as left
// context, as one-shot synthesis takes a request. The language's search
// proposes the ends; one stands only when
// - the text up to it and the text after it, read apart, say the words and
//   marks that reading them together says,
// - two whole words follow it (the analyser may still join the last word
//   with the next piece, and the word before it with both); one is enough
//   after marks that a space or a line feed parts from it, or that end in a
//   line feed before kana or an ideograph, where no word can reach back
//   over the cut; a mark the analysis leaves out ("・") counts as a word;
// - it does not fall inside a run of kana or ideographs of one script that
//   the held text ends in, which the analyser may still cut otherwise;
// except that "、", "。", "!" or "?" right after a word the analyser read
// stands at once: the next piece cannot change how the words before the
// mark read, and what follows the mark is analysed after it. An end may
// fall between the pieces of a run of marks and other text the analyser
// keeps together ("！10", "）:\n-"), each piece placed by its own text in the
// run.

constexpr size_t kNoOffset = std::string::npos;

// Reads `text` after `context` (the text before it, not spoken) as the next
// phrase of `scratch`, whose left context grows by it, and adds its words to
// `words`.
sx_status_t read_written(sx_vesk_text_chunker_t* scratch, const std::string& context, const std::string& text,
                         Spoken* words) {
  sx_text_token_list_t* tokens = nullptr;
  sx_status_t status =
      sx_vesk_stream_analyze_japanese(scratch->tokenizer.tokenizer, context.c_str(), text.c_str(), &tokens);
  if (status != kOk || tokens == nullptr) return status;
  sx_text_token_list_t* normalized = nullptr;
  status = sx_vesk_stream_normalize_fresh(scratch, tokens, &normalized);
  if (status == kOk) status = spoken_words(normalized, words);
  sx_text_token_list_free(normalized);
  return status;
}

// A sentence or phrase mark right after a word the analyser read.
bool closes_read_word(const sx_text_token_t* end) {
  static const char* const kMarks[] = {"、", "。", "!", "?"};
  const sx_text_token_t* mark = word_at_or_before(end);
  if (mark == nullptr) return false;
  const sx_text_token_t* word = word_at_or_before(mark->prev);
  if (word == nullptr || word->type != SX_TEXT_TOKEN_TYPE_WORD || word->reading == nullptr) return false;
  for (const char* m : kMarks)
    if (strcmp(mark->text, m) == 0) return true;
  return false;
}

// Whether the script of a three-byte character is hiragana (1), katakana
// (2) or ideographs (3); 0 for anything else.
int script_of(const char* p) {
  const int32_t n = sx_text_utf8_char_length(p);
  if (n != 3) return 0;
  const uint32_t c = sx_text_utf8_decode(p, n);
  if (c >= 0x3040 && c <= 0x309F) return 1;
  if (c >= 0x30A0 && c <= 0x30FF) return 2;
  if (c >= 0x4E00 && c <= 0x9FFF) return 3;
  return 0;
}

// Whether `text` holds no letter, digit, kana or ideograph (full-width
// forms included): marks, brackets, line feeds.
bool marks_only(const char* text) {
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n <= 0) return false;
    const uint32_t c = sx_text_utf8_decode(p, n);
    const char ascii = n == 1 ? *p : n == 3 ? sx_text_fullwidth_ascii(c) : 0;
    if ((ascii >= '0' && ascii <= '9') || (ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z')) return false;
    if (script_of(p) != 0 || (n > 1 && ascii == 0 && c < 0x2000)) return false;
    p += n;
  }
  return true;
}

// Whether `text` is only spaces and line feeds (an ideographic space
// included).
bool blank(const std::string& text) {
  for (size_t p = 0; p < text.size(); ++p) {
    if (text.compare(p, 3, "\xE3\x80\x80") == 0) {
      p += 2;
    } else if (strchr(" \t\r\n", text[p]) == nullptr) {
      return false;
    }
  }
  return true;
}

// Whether `at` falls inside a run of kana or ideographs of one script that
// goes on to the end of `text`: the analyser may still cut such a run
// otherwise once the next piece ends it ("65軒学校新幹" + "線で").
bool inside_open_run(const std::string& text, size_t at) {
  size_t before = at;
  do {
    --before;
  } while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80);
  const int script = script_of(text.c_str() + before);
  if (script == 0) return false;
  for (size_t p = at; p < text.size();) {
    if (script_of(text.c_str() + p) != script) return false;
    const int32_t n = sx_text_utf8_char_length(text.c_str() + p);
    p += n > 0 ? static_cast<size_t>(n) : 1;
  }
  return true;
}

// Whether the held text may be cut after the pending token `end`: `*cut`
// becomes the bytes of the held text up to it, or kNoOffset. `whole` holds
// the words of the whole held text once read (reading it on first need);
// `tried` counts the cuts read.
sx_status_t japanese_cut(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                         const sx_text_token_t* end, bool* whole_read, Spoken* whole, int* tried, size_t* cut);

sx_status_t japanese_cut_checked(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                                 const sx_text_token_t* end, bool* whole_read, Spoken* whole, int* tried,
                                 size_t* cut) {
  try {
    return japanese_cut(chunker, first, end, whole_read, whole, tried, cut);
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

sx_status_t japanese_cut(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                         const sx_text_token_t* end, bool* whole_read, Spoken* whole, int* tried, size_t* cut) {
  *cut = kNoOffset;
  const sx_text_stream_tokenizer_t* holder = &chunker->tokenizer;
  const std::string context = holder->held_context != nullptr ? holder->held_context : "";
  const std::string held = holder->held_written != nullptr ? holder->held_written : "";
  size_t at = kNoOffset, next = kNoOffset;
  sx_status_t status = sx_vesk_stream_written_end((context + held).c_str(), context.size(), first, end, &at, &next);
  if (status != kOk) return status;
  if (at == kNoOffset || at == 0 || at > held.size()) return kOk;
  // Inside a run the analyser keeps together, only after a closing bracket
  // or quote or a sentence mark, which read alike whatever follows them (a
  // "." or ":" there may yet be read as part of an address, a "-" as a
  // minus sign); and where the rest of the run holds more than marks, only
  // once something after the run ends it: the rest of the run is analysed
  // alone after the cut, and a run of digits or letters the next piece may
  // go on with could be cut into other pieces than the whole text's
  // ("！12:" + "30").
  const sx_text_token_t* last = word_at_or_before(end);
  if (last != nullptr && last->pieces_after != 0) {
    if (!text_in(last->text, {")", "]", "」", "』", "】", "〕", "〉", "》", "\"", "”", "’", "»", "!", "?", "。", "、"}))
      return kOk;
    bool marks_rest = true;
    const sx_text_token_t* after = last->next;
    for (; after != nullptr && (is_space(after) || after->pieces_before > 0); after = after->next)
      marks_rest = marks_rest && marks_only(after->text);
    if (after == nullptr && !marks_rest) return kOk;
  }
  // Never inside a custom pronunciation, read as text when malformed: its
  // halves would not be read at all.
  const size_t open = held.rfind('{', at - 1);
  if (open != std::string::npos) {
    const size_t close = held.find('}', open);
    if (close == std::string::npos || close >= at) return kOk;
  }
  int words_after = 0;
  for (const sx_text_token_t* t = end->next; t != nullptr; t = t->next)
    if (!is_space(t)) ++words_after;
  if (words_after == 0 && closes_read_word(end)) {
    *cut = at;
    return kOk;
  }
  // Where kana or an ideograph follows the cut, a mark the analysis leaves
  // out between ("・", a dash standing alone) after kana, an ideograph or
  // marks is a word of the analyser's all the same, which no word after it
  // can take back; and marks parted from it by such text, a space or a line
  // feed, or ending in a line feed, need only that one whole word after
  // them: no word the next piece may make can reach back over the cut.
  // (After letters or digits the rules may still read on over such a mark.)
  const bool word_next = next != kNoOffset && next < held.size() && script_of(held.c_str() + next) != 0;
  const bool marks = last != nullptr && marks_only(last->text);
  if (word_next && next > at && (marks || (at >= 3 && script_of(held.c_str() + at - 3) != 0)) &&
      !blank(held.substr(at, next - at)))
    ++words_after;
  const bool parted = word_next && marks && (next > at || held[at - 1] == '\n');
  if (words_after < (parted ? 1 : 2) || inside_open_run(held, at)) return kOk;
  ++*tried;
  // Nothing below throws: the scratch lists are freed on every path.
  const std::string phrase = held.substr(0, at);
  const std::string rest = held.substr(at);
  Spoken cut_words;
  sx_vesk_text_chunker_t apart = {}, together = {};
  status = scratch_chunker(chunker, &apart);
  if (status == kOk) status = read_written(&apart, context, phrase, &cut_words);
  if (status == kOk) status = read_written(&apart, phrase, rest, &cut_words);
  if (status == kOk && !*whole_read) {
    status = scratch_chunker(chunker, &together);
    if (status == kOk) status = read_written(&together, context, held, whole);
    *whole_read = status == kOk;
  }
  sx_text_token_list_free(apart.normalized_tokens);
  sx_text_token_list_free(together.normalized_tokens);
  if (status != kOk) return status;
  if (cut_words == *whole) *cut = at;
  return kOk;
}

// The Japanese counterpart of settle_phrase_end: keeps the last proposed
// end at which the held text may be cut, clears the marks after it, copies
// the phrase's tokens (NULL when no end stands) and gives the bytes of the
// held text the phrase was analysed from.
sx_status_t settle_japanese_phrase_end(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                                       sx_text_token_list_t** out_list, size_t* out_bytes) {
  *out_list = nullptr;
  *out_bytes = 0;
  constexpr int kMostTried = 8;
  int tried = 0;
  bool whole_read = false;
  Spoken whole;
  size_t cut = kNoOffset;
  sx_text_token_t* end = chunker->pending_tokens->tail;
  for (; end != nullptr && end != first->prev; end = end->prev) {
    if (!end->phrase_end) continue;
    if (tried < kMostTried) {
      const sx_status_t status = japanese_cut_checked(chunker, first, end, &whole_read, &whole, &tried, &cut);
      if (status != kOk) return status;
    }
    if (cut != kNoOffset) break;
    end->phrase_end = 0;
  }
  if (end == nullptr || end == first->prev) return kOk;
  *out_bytes = cut;
  return sx_text_token_list_copy_range(first, end->next, out_list);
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
    const std::string phrase(held, std::min(bytes, strlen(held)));
    status = sx_vesk_stream_analyze_japanese(chunker->tokenizer.tokenizer, chunker->tokenizer.held_context,
                                             phrase.c_str(), &tokens);
  } catch (const std::bad_alloc&) {
    status = out_of_memory();
  }
  if (status != kOk) return failed(status, {"e6fd2d2", "5fb0798"});
  if (tokens != nullptr) status = sx_vesk_stream_normalize_fresh(chunker, tokens, out_list);
  if (status == kOk) status = sx_vesk_stream_drop_held(&chunker->tokenizer, bytes);
  if (status != kOk) {
    sx_text_token_list_free(*out_list);
    *out_list = nullptr;
  }
  return status;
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
      sx_text_token_list_create(&chunker->normalized_tokens) != kOk) {
    sx_vesk_text_chunker_free(chunker);
    return failed(SX_STATUS_OUT_OF_MEMORY, {"dd2160b"});
  }
  *out = chunker;
  return kOk;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Chunker.

sx_status_t sx_vesk_stream_find_phrase_end(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** out_list) {
  return sx_vesk_phrase_end_search(chunker->pending_tokens, chunker->rule_order, chunker->rule_count,
                                   chunker->language, out_list);
}

void sx_vesk_text_chunker_free(sx_vesk_text_chunker_t* chunker) {
  if (chunker == nullptr) return;
  sx_text_token_list_free(chunker->pending_tokens);
  sx_text_token_list_free(chunker->normalized_tokens);
  sx_vesk_pending_text_clear(&chunker->pending_text);
  sx_vesk_stream_tokenizer_clear(&chunker->tokenizer);
  free(chunker);
}

sx_status_t sx_vesk_stream_normalize_tokens(sx_vesk_text_chunker_t* chunker, const sx_text_token_list_t* list,
                                            sx_text_token_list_t** out_list) {
  *out_list = nullptr;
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
  } else {
    std::string text;
    status = rebuild_text(list, &text);
    if (status != kOk) return failed(status, {"0a3e783", "e6fd2d2", "5fb0798"});
    status = sx_text_tokenizer_tokenize(chunker->tokenizer.tokenizer, text.c_str(), ' ', 1, 1, 0, 1, &tokens);
    if (status != kOk) return failed(status, {"e6fd2d2", "5fb0798"});
  }
  if (tokens == nullptr) return kOk;
  sx_text_token_list_drop_hyphens(tokens);
  return sx_vesk_stream_normalize_fresh(chunker, tokens, out_list);
}

sx_status_t sx_vesk_stream_normalize_fresh(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t* tokens,
                                           sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  const sx_text_frontend_t* frontend = chunker->frontend;
  sx_status_t status = kOk;
  sx_text_token_list_strip_braces(tokens->head);

  sx_text_token_list_t* normalized = chunker->normalized_tokens;
  if (normalized->count == 0) {
    while (tokens->head != nullptr &&
           (strcmp(tokens->head->text, " ") == 0 || is_sentence_mark(chunker->language, tokens->head->text))) {
      remove_token(tokens, tokens->head);
    }
  }
  if (tokens->count == 0) {
    sx_text_token_list_free(tokens);
    return kOk;
  }
  // A phrase that begins with a space: the word before it is followed by one.
  if (normalized->tail != nullptr && strcmp(tokens->head->text, " ") == 0) normalized->tail->space_follows = 1;
  const int32_t start = normalized->count;
  sx_text_token_list_move_all(normalized, tokens);
  sx_text_token_list_free(tokens);
  status = sx_text_classifier_classify(frontend->classifier, normalized, start, 1);
  if (status != kOk) return failed(status, {"c9482e9"});
  status = sx_text_verbalizer_verbalize(frontend->verbalizer, normalized, start);
  if (status != kOk) return failed(status, {"88be026"});

  const sx_text_token_t* first = normalized->head;
  for (int32_t i = 0; i < start && first != nullptr; ++i) first = first->next;
  sx_text_token_list_t* phrase = nullptr;
  if (first != nullptr) {
    status = sx_text_token_list_copy_range(first, nullptr, &phrase);
    if (status != kOk) return failed(status, {"3cb09f8"});
  }
  forget_before(normalized, normalized->tail, SX_VESK_STREAM_CONTEXT_TOKENS);
  if (phrase == nullptr) return kOk;

  for (sx_text_token_t* t = phrase->head; t != nullptr;) {
    sx_text_token_t* next = t->next;
    if (is_silent(t)) remove_token(phrase, t);
    t = next;
  }
  sx_text_token_list_t* words = nullptr;
  status = sx_text_tokenizer_retokenize(frontend->tokenizer, phrase, &words);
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

// ---------------------------------------------------------------------------
// The stream functions.

}  // extern "C"

namespace {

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
  sx_vesk_t* engine = stream->engine;
  sx_vesk_synthesis_state_t* state = stream->state;
  sx_vesk_text_chunker_t* chunker = stream->chunker;
  if (!state->last_chunk && text[0] == '\0') return kOk;
  // Everything below changes the stream only through `undo`'s saved parts:
  // a failing step leaves the stream as it found it.
  CallUndo undo(stream);
  sx_text_token_list_t* spoken = nullptr;
  sx_status_t status = kOk;

  if (!state->last_chunk) {
    // The text of one call, and the text held without a phrase end, each
    // stay within the model's limit; a call over it changes nothing.
    const size_t limit = static_cast<size_t>(engine->max_character_limit);
    const size_t length = strlen(text);
    if (length > limit || pending_bytes(chunker) + length > limit) {
      SX_PUSH(SX_ERR_CHARACTER_LIMIT, static_cast<int>(engine->max_character_limit));
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const sx_string_list_t* symbols = engine->langinf->symbols;
    sx_vesk_pending_text_t next = {};
    char* now = nullptr;
    status = sx_vesk_stream_scan_text(&chunker->pending_text, chunker->language,
                                      symbols != nullptr ? symbols->strings : nullptr,
                                      symbols != nullptr ? symbols->count : 0, text, &next, &now);
    if (status != kOk) return status;
    undo.set_next_pending_text(next);
    if (now[0] != '\0') status = add_text(undo, chunker, now, nullptr);
    const bool added = now[0] != '\0';
    free(now);
    if (status != kOk) return status;
    // Without new text the pending tokens are as the last call's search
    // left them: nothing new can end a phrase.
    if (!added) return commit(undo);

    sx_text_token_list_t* phrase = nullptr;
    status = undo.save_pending_tokens();
    const sx_text_token_t* before = last_phrase_end(chunker->pending_tokens);
    if (status == kOk) status = sx_vesk_stream_find_phrase_end(chunker, &phrase);
    if (status != kOk) return failed(status, {"f9e34a6"});
    const sx_text_token_t* tail = chunker->pending_tokens->tail;
    if (phrase == nullptr && (is_analysed(chunker) || tail == nullptr || tail->phrase_end || !ends_in_closing_mark(tail)))
      return commit(undo);
    sx_text_token_list_free(phrase);
    const sx_text_token_t* first = before != nullptr ? before->next : chunker->pending_tokens->head;
    size_t phrase_bytes = 0;
    status = is_analysed(chunker) ? settle_japanese_phrase_end(chunker, first, &phrase, &phrase_bytes)
                                  : settle_phrase_end(chunker, first, &phrase);
    if (status != kOk) return failed(status, {"f9e34a6"});
    if (phrase == nullptr) return commit(undo);
    forget_before(chunker->pending_tokens, last_phrase_end(chunker->pending_tokens), SX_VESK_STREAM_CONTEXT_TOKENS);
    status = undo.save_normalized_tokens();
    if (status == kOk) {
      status = is_analysed(chunker) ? hand_on_japanese(chunker, phrase_bytes, &spoken)
                                    : sx_vesk_stream_normalize_tokens(chunker, phrase, &spoken);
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
    // Japanese: the text no phrase has taken is the last phrase.
    if (is_analysed(chunker)) {
      status = undo.save_tokenizer();
      if (status == kOk) status = undo.save_normalized_tokens();
      if (status == kOk) status = hand_on_japanese(chunker, SIZE_MAX, &spoken);
      if (status != kOk) return failed(status, {"4a875cf", "32d44d4", "15a43ab", "e9bca44"});
    }
    const sx_text_token_t* last = last_phrase_end(chunker->pending_tokens);
    const sx_text_token_t* first = last != nullptr ? last->next : chunker->pending_tokens->head;
    if (first != nullptr && !is_analysed(chunker)) {
      sx_text_token_list_t* rest = nullptr;
      status = sx_text_token_list_copy_range(first, nullptr, &rest);
      if (status != kOk) return failed(status, {"3cb09f8", "15a43ab", "e9bca44"});
      status = undo.save_normalized_tokens();
      if (status == kOk) status = sx_vesk_stream_normalize_tokens(chunker, rest, &spoken);
      sx_text_token_list_free(rest);
      if (status != kOk) return failed(status, {"6accbec", "15a43ab", "e9bca44"});
    }
  }

  const int32_t new_before = state->new_ids;
  if (spoken != nullptr) {
    status = collect_ids(undo, stream, spoken);
    sx_text_token_list_free(spoken);
    if (status != kOk) return status;
  }
  if (state->last_chunk) {
    status = add_run_end(undo, stream);
    if (status != kOk) return status;
  }
  const int32_t added = state->new_ids - new_before;
  status = emit_audio(stream, num_samples, pcm);
  if (status != kOk) return status;
  sx_vesk_observe_ids(added, state->pending_ids->data + state->pending_ids->count - added);
  return commit(undo);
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
