// Where a stream may cut its pending text: the checks that a phrase end the
// language's search proposed keeps the reading of the text, for the spaced
// languages (the pending tokens) and for Japanese (the held written text).
#include "engine/stream_cut.h"

#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/error.h"
#include "text/frontend.h"
#include "text/language_profile.h"
#include "text/language_tables.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/engine.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;

sx_status_t out_of_memory() {
  SX_PUSH(SX_ERR_NO_MEMORY);
  return SX_STATUS_OUT_OF_MEMORY;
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
//   as its phrase ends. The pending tokens are typed with the text after
//   the phrase in view, so the phrase must read as plain text alone too (a
//   code before a number, "PHP 8", is a word; alone, a currency). Plain
//   text holds nothing but plain words and such marks, as the phrase is
//   read alone; marks alone are plain after a plain word ("dit : "). A
//   number, a date or any other typed token in it may be read with the
//   words after the plain word ("May 3 and 2020");
// - any other phrase waits for at least one whole token after the cut and
//   stands only when the phrase read alone and then the tokens after it
//   read with the phrase as left context say the words and pauses that
//   reading both together says.

using Spoken = std::vector<std::string>;

bool reads_plain(int32_t language, const sx_text_token_t* first, const sx_text_token_t* last, bool unclassified,
                 bool spoken_marks = false, bool closed = false);

// The words of a normalised list as the phonemiser gets them, with what
// decides how it reads a word besides its text: spelled letter by letter,
// or a word no rule typed (which it spells when it is written in capitals,
// "CHF" before a word, and reads otherwise when a rule typed it, "CHF" as
// a currency code).
sx_status_t spoken_words(const sx_text_token_list_t* list, Spoken* words) {
  try {
    for (const sx_text_token_t* t = list != nullptr ? list->head : nullptr; t != nullptr; t = t->next) {
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(t->text, " ") == 0) continue;
      std::string word = t->normalized_text != nullptr ? t->normalized_text : t->text;
      if (t->custom_phonemes != nullptr) (word += '|') += t->custom_phonemes;
      if (t->kind == SX_TEXT_TOKEN_KIND_SPELL) word += "|spelled";
      if (t->type == SX_TEXT_TOKEN_TYPE_WORD) word += "|word";
      words->push_back(std::move(word));
    }
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
  return kOk;
}

// A chunker that the cut checks read with: a copy of the stream's, with
// its own left context, which grows by every range read. `key` names what
// it has read after the stream's left context, as the readings keep it.
struct Scratch {
  sx_vesk_text_chunker_t chunker = {};
  sx_vesk_stream_readings_t* readings = nullptr;  // the stream's, or NULL
  std::string key;
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() { sx_text_token_list_free(chunker.normalized_tokens); }
};

}  // namespace

struct sx_vesk_stream_readings_t {
  // A range read after a left context: the words it added, whether it read
  // as plain text, and the left context it left.
  struct Reading {
    Spoken words;
    bool plain = false;
    sx_text_token_list_t* context = nullptr;
    Reading() = default;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() { sx_text_token_list_free(context); }
  };
  // Keyed by what the scratch read before the range, and the range's own
  // text with how it was judged.
  std::unordered_map<std::string, std::unique_ptr<Reading>> kept;
};

namespace {

using Reading = sx_vesk_stream_readings_t::Reading;

// Readings kept at the most: some calls' candidate ends, each read apart
// and together; past it they are all dropped and read again.
constexpr size_t kMostReadings = 256;

// Normalises the tokens from `first` up to `end` (not included) as the
// stream would with `scratch`'s left context, which grows by them, and adds
// their words to `words`; `plain`, when given, tells whether the range
// reads as plain text (with `spoken_marks`, words no rule typed may be
// marks read aloud; with `closed`, the range ends in a closing mark that
// its reading may drop). A range read after the same text before has the
// reading kept then.
sx_status_t read_range(Scratch* scratch, const sx_text_token_t* first, const sx_text_token_t* end, Spoken* words,
                       bool* plain = nullptr, bool spoken_marks = false, bool closed = false) {
  if (plain != nullptr) *plain = false;
  if (first == end) return kOk;
  sx_status_t status = kOk;
  std::string key;
  sx_vesk_stream_readings_t* readings = scratch->readings;
  if (readings != nullptr) {
    char* written = nullptr;
    status = sx_vesk_stream_written_text(first, end, &written);
    if (status != kOk) return status;
    try {
      // Each range as its length, how it is judged and its text: no two
      // ways of reading a text in ranges share a key.
      key = scratch->key;
      ((key += std::to_string(strlen(written))) += static_cast<char>('a' + (plain != nullptr) + 2 * spoken_marks +
                                                                        4 * closed)) += written;
    } catch (const std::bad_alloc&) {
      status = out_of_memory();
    }
    free(written);
    if (status != kOk) return status;
    const auto found = readings->kept.find(key);
    if (found != readings->kept.end()) {
      const Reading& kept = *found->second;
      sx_text_token_list_t* context = nullptr;
      status = kept.context->head != nullptr ? sx_text_token_list_copy_range(kept.context->head, nullptr, &context)
                                             : sx_text_token_list_create(&context);
      if (status != kOk) return status;
      try {
        words->insert(words->end(), kept.words.begin(), kept.words.end());
      } catch (const std::bad_alloc&) {
        sx_text_token_list_free(context);
        return out_of_memory();
      }
      sx_text_token_list_free(scratch->chunker.normalized_tokens);
      scratch->chunker.normalized_tokens = context;
      scratch->key.swap(key);
      if (plain != nullptr) *plain = kept.plain;
      return kOk;
    }
  }
  sx_text_token_list_t* range = nullptr;
  status = sx_text_token_list_copy_range(first, end, &range);
  if (status != kOk) return status;
  const size_t said = words->size();
  sx_text_token_list_t* normalized = nullptr;
  sx_text_token_list_t* phrase = nullptr;
  status = sx_vesk_stream_normalize_tokens(&scratch->chunker, range, &normalized, plain != nullptr ? &phrase : nullptr);
  sx_text_token_list_free(range);
  if (status == kOk) status = spoken_words(normalized, words);
  // Judged on the phrase's tokens as the rules typed them, silent ones
  // included: the words of a typed token's reading ("(BRL" is REAL
  // BRASILEIRO) are no marks read aloud, and a sign that reads nothing
  // alone ("“$") is read with an amount after it.
  if (status == kOk && plain != nullptr && phrase != nullptr && normalized != nullptr)
    *plain = reads_plain(scratch->chunker.language, phrase->head, phrase->tail, false, spoken_marks, closed);
  sx_text_token_list_free(phrase);
  sx_text_token_list_free(normalized);
  if (status != kOk || readings == nullptr) return status;
  // Kept for the calls after this one.
  auto reading = std::unique_ptr<Reading>(new (std::nothrow) Reading);
  if (reading == nullptr) return out_of_memory();
  const sx_text_token_list_t* left = scratch->chunker.normalized_tokens;
  status = left->head != nullptr ? sx_text_token_list_copy_range(left->head, nullptr, &reading->context)
                                 : sx_text_token_list_create(&reading->context);
  if (status != kOk) return status;
  reading->plain = plain != nullptr && *plain;
  try {
    reading->words.assign(words->begin() + static_cast<std::ptrdiff_t>(said), words->end());
    if (readings->kept.size() >= kMostReadings) readings->kept.clear();
    scratch->key = key;
    readings->kept.emplace(std::move(key), std::move(reading));
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
  return kOk;
}

// A chunker that reads like `chunker` with a copy of its left context,
// and then the pending tokens from `before` up to `first` (not included)
// read as more left context: a phrase that stands before `first`.
sx_status_t scratch_chunker(const sx_vesk_text_chunker_t* chunker, Scratch* scratch,
                            const sx_text_token_t* before = nullptr, const sx_text_token_t* first = nullptr) {
  scratch->chunker = *chunker;
  scratch->chunker.normalized_tokens = nullptr;
  scratch->chunker.pending_tokens = nullptr;
  scratch->chunker.readings = nullptr;
  scratch->readings = chunker->readings;
  scratch->key.clear();
  const sx_text_token_list_t* left = chunker->normalized_tokens;
  sx_status_t status = left->head != nullptr
                           ? sx_text_token_list_copy_range(left->head, nullptr, &scratch->chunker.normalized_tokens)
                           : sx_text_token_list_create(&scratch->chunker.normalized_tokens);
  if (status != kOk || before == nullptr) return status;
  Spoken ignored;
  return read_range(scratch, before, first, &ignored);
}

bool is_space(const sx_text_token_t* t) {
  return t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(t->text, " ") == 0;
}

// A word that the apostrophe join made of a straight single quote and the
// word written right after it ("'um", "'CHF"). The rules read the word
// without the quote while the text after it is in view (um 12.58 is a
// time, CHF 20 an amount); once a phrase ends at it, the left context of
// the next phrase holds the joined word, which no rule reads.
bool joined_after_quote(const sx_text_token_t* t) {
  const unsigned char next = static_cast<unsigned char>(t->text[0] == '\'' ? t->text[1] : '\0');
  return next >= 0x80 || (next >= '0' && next <= '9') || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

// A word no rule typed. A unit's abbreviation standing alone is not plain:
// the unit rules read it with the number around it; nor is a word joined
// after a quote (joined_after_quote), which a rule may still read with
// what follows it.
bool is_plain_word(const sx_text_token_t* t, const sx_text_language_tables_t* tables) {
  if (t == nullptr || t->kind != SX_TEXT_TOKEN_KIND_WORD || t->type != SX_TEXT_TOKEN_TYPE_WORD) return false;
  if (joined_after_quote(t)) return false;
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

// Whether `text` is one or more of `marks` written together ("…”").
bool made_of(const char* text, std::initializer_list<const char*> marks) {
  if (*text == '\0') return false;
  while (*text != '\0') {
    size_t n = 0;
    for (const char* mark : marks)
      if (strncmp(text, mark, strlen(mark)) == 0) n = strlen(mark);
    if (n == 0) return false;
    text += n;
  }
  return true;
}

// Marks that end a sentence or close a quote or bracket, written together
// after a word or dots ("…”", "?)"): nothing after them joins them.
bool ends_and_closes(const char* text) {
  return made_of(text, {"…", "?", "!", ")", "]", "\"", "”", "’", "'", "»", "›"});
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
  return t->kind == SX_TEXT_TOKEN_KIND_WORD && t->type == SX_TEXT_TOKEN_TYPE_NONE && t->normalized_text != nullptr;
}

// Whether `text` ends in a comparison sign ("(>=", "“<").
bool ends_in_comparison(const char* text) {
  const size_t n = strlen(text);
  for (const char* sign : {">", "<", ">=", "<=", "≥", "≤"}) {
    const size_t m = strlen(sign);
    if (n >= m && strcmp(text + n - m, sign) == 0) return true;
  }
  return false;
}

// A comparison sign, as written or as the pause it reads where no term
// follows it, alone or the last piece of a word that opening quotes and
// brackets begin ("(>=", "“<"), with nothing but spaces and line feeds
// after it yet: the term that follows decides whether it reads as a
// comparison.
bool comparison_awaits_term(const sx_text_token_t* t) {
  static const std::initializer_list<const char*> kSigns = {">", "<", ">=", "<=", "≥", "≤"};
  const bool whole = t->pieces_before == 0 && t->pieces_after == 0 && t->source_text != nullptr;
  const bool last_piece = t->pieces_after == 0 && t->source_text != nullptr;
  if (!text_in(t->text, kSigns) && !(whole && text_in(t->source_text, kSigns)) &&
      !(last_piece && strcmp(t->text, ",") == 0 && ends_in_comparison(t->source_text)))
    return false;
  const sx_text_token_t* next = t->next;
  while (next != nullptr && is_break(next)) next = next->next;
  return next == nullptr;
}

size_t opening_marks_before_word(const char* text);

// Whether `sign`, written `written`, is the sign of a size set apart ("x",
// "X", "×") after a number or after a short unit that follows one ("1920 x",
// "10 cm x"): the number after it, still to come, makes it the size's word
// ("10 cm x " + "20 cm" BY).
bool size_sign_after_measure(const sx_text_token_t* sign, const char* written) {
  if (strcmp(written, "x") != 0 && strcmp(written, "X") != 0 && strcmp(written, "\xC3\x97") != 0) return false;
  const auto ends_in_digit = [](const sx_text_token_t* t) {
    const size_t n = t != nullptr ? strlen(t->text) : 0;
    return n > 0 && isdigit(static_cast<unsigned char>(t->text[n - 1])) != 0;
  };
  const sx_text_token_t* term = sign->prev != nullptr && is_space(sign->prev) ? word_at_or_before(sign->prev) : nullptr;
  if (term == nullptr || ends_in_digit(term)) return term != nullptr;
  const size_t n = strlen(term->text);
  if (n > 4 || term->prev == nullptr || !is_space(term->prev)) return false;
  for (size_t i = 0; i < n; ++i)
    if (!isalpha(static_cast<unsigned char>(term->text[i]))) return false;
  return ends_in_digit(word_at_or_before(term->prev));
}

// A "~" that ends the text with nothing after it, as written or as the
// pause it reads where no number follows it glued ("~" + "5": ABOUT FIVE;
// "~" + " ok": a pause): the next character decides how it reads. So does
// a "+", "≈", "·" or "^" written last (+ 12% PLUS, 플러스; mc^ + 2 SQUARED;
// N· + m), and a "·" or "^" set apart before the text's last space, where
// the term after the space decides ("a · " + "b" TIMES, "x ^ " + "y"), as
// it does after the sign of a size (size_sign_after_measure).
bool sign_awaits_next(const sx_text_token_t* t) {
  const sx_text_token_t* sign = t;
  bool apart = false;
  if (t->next == nullptr && is_space(t) && t->prev != nullptr) {
    sign = t->prev;
    apart = true;
  } else if (t->next != nullptr && is_space(t->next) && t->next->next == nullptr) {
    apart = true;
  } else if (t->next != nullptr || t->pieces_after != 0) {
    return false;
  }
  const char* written = sign->source_text != nullptr ? sign->source_text : sign->text;
  const size_t n = strlen(written);
  if (apart && size_sign_after_measure(sign, written)) return true;
  for (const char* mark : {"~", "+", "\xE2\x89\x88", "\xC2\xB7", "^"}) {
    const size_t m = strlen(mark);
    if (n < m || strcmp(written + n - m, mark) != 0) continue;
    if (apart) return n == m && (mark[0] == '^' || strcmp(mark, "\xC2\xB7") == 0);
    if (mark[0] == '~') {
      // Opening quotes and brackets the piece keeps glued before it count
      // for nothing ("“~").
      const char* text = sign->text + opening_marks_before_word(sign->text);
      return strcmp(text, "~") == 0 || strcmp(text, ",") == 0;
    }
    return true;
  }
  return false;
}

// A mark that plain text may hold, which no rule reads with the words
// around it once they are plain: punctuation; quotes, brackets, dashes and
// ellipses standing alone; a "." that the address rule took for part of an
// address though no word follows it in its run ("met.)", "met.”", "항상...",
// "정말요...? ", "lisait.]" where the bracket is read aloud, "매일...\""
// where the quote is not read, `closed`): what comes after the run cannot
// change that).
bool is_plain_mark(const sx_text_token_t* t, const sx_text_language_profile_t* profile, bool closed = false) {
  if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) return false;
  if (comparison_awaits_term(t) || sign_awaits_next(t)) return false;
  if (t->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) return true;
  if (text_in(t->text, {"(", ")", "[", "]", "\"", "“", "”", "„", "‘", "’", "'", "«", "»", "‹", "›", "¿", "¡", "—",
                        "–", "―", "-", "…", ";", ":"}) ||
      ends_and_closes(t->text))
    return true;
  if (t->type != profile->settings->types.web_dot || strcmp(t->text, ".") != 0) return false;
  // Dots, and the marks that may end their run ("...?", "...…”"), which a
  // space or a closing mark parts from what follows as the marks alone.
  const sx_text_token_t* next = t->next;
  while (next != nullptr && strcmp(next->text, ".") == 0) next = next->next;
  while (next != nullptr && made_of(next->text, {"?", "!", "…"})) next = next->next;
  if (next == nullptr) return closed;
  return is_break(next) || is_closing(next) || ends_and_closes(next->text) || is_spoken_mark(next);
}


// Whether `t` is one of the language's money scales written apart after a
// number ("5 Mio") that a sign or code may still follow: the classifier may
// have written the pending token out already, so its written text decides.
// A comma or a line feed right after the scale, or a full stop after one
// written as a word ("5 Millionen."), parts it from anything that follows.
// Whether `t` is a scale written with its "." ("Mio.", as one token or as
// "Mio" and ".") right after a number.
bool dotted_scale_after_number(const sx_text_language_profile_t* profile, const sx_text_token_t* t) {
  if (profile == nullptr || profile->settings == nullptr) return false;
  if (strcmp(t->text, ".") == 0 && t->prev != nullptr && !is_space(t->prev)) t = t->prev;
  const size_t n = strlen(t->text);
  char undotted[16] = {0};
  if (n > 1 && n <= sizeof(undotted) && t->text[n - 1] == '.') {
    memcpy(undotted, t->text, n - 1);
  } else if (n < sizeof(undotted)) {
    memcpy(undotted, t->text, n);
  } else {
    return false;
  }
  const sx_norm_money_scale_t* scale = sx_norm::money_scale(&profile->settings->money, undotted);
  const sx_text_token_t* before = word_at_or_before(t->prev);
  return scale != nullptr && scale->dotted && before != nullptr && before->text[0] >= '0' && before->text[0] <= '9';
}

bool scale_after_number(const sx_text_language_profile_t* profile, const sx_text_token_t* t) {
  if (profile == nullptr || profile->settings == nullptr) return false;
  const char* written = t->source_text != nullptr && t->pieces_before == 0 && t->pieces_after == 0 ? t->source_text
                                                                                                   : t->text;
  const sx_norm_money_scale_t* scale = sx_norm::money_scale(&profile->settings->money, written);
  if (scale == nullptr) return false;
  const sx_text_token_t* after = t->next;
  const bool word = scale->one == nullptr && scale->many == nullptr && !scale->dotted;
  if (after != nullptr && (text_in(after->text, {",", "\n"}) || (word && strcmp(after->text, ".") == 0)))
    return false;
  // The number may keep opening marks glued before it ("(5 Mio"), a
  // single quote too ("'57 bn").
  const sx_text_token_t* before = word_at_or_before(t->prev);
  if (before == nullptr) return false;
  const char* digit = before->text + opening_marks_before_word(before->text);
  if (digit[0] == '\'') ++digit;
  return digit[0] >= '0' && digit[0] <= '9';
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
      // A scale after a number reads with the currency after it.
      if (scale_after_number(profile, t)) return false;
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


// The first word of the plain text that ends the phrase at `end` right
// after a list number and its mark ("1. ", "2) ") or a heading's "##"
// opening a line: NULL when the phrase ends otherwise.
const sx_text_token_t* plain_after_line_opener(int32_t language, const sx_text_token_t* first,
                                               const sx_text_token_t* end) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == nullptr || profile->settings == nullptr) return nullptr;
  const sx_text_language_tables_t* tables = sx_text_language_tables(language);
  // Plain words, words no rule typed that are letters in marks ("einfach…",
  // read with the marks' pauses), marks, spaces and line feeds; the last
  // word reads on with nothing after it.
  const bool closed = end->next == nullptr && sx_vesk_stream_ends_in_closing_mark(end);
  const sx_text_token_t* start = nullptr;
  const sx_text_token_t* last_word = nullptr;
  for (const sx_text_token_t* t = end; t != nullptr && t != first; t = t->prev) {
    const bool untyped = t->kind == SX_TEXT_TOKEN_KIND_WORD && t->type == SX_TEXT_TOKEN_TYPE_NONE &&
                         wraps_plain_word(language, t, t);
    const bool word = untyped || is_plain_word(t, tables);
    if (!word && !is_break(t) && !is_plain_mark(t, profile, closed)) break;
    if (word && last_word == nullptr) last_word = t;
    if (!is_break(t) && t->prev != nullptr && is_break(t->prev)) start = t;
  }
  if (start == nullptr || last_word == nullptr || (profile->reads_on != nullptr && profile->reads_on(last_word)))
    return nullptr;
  const sx_text_token_t* opener = word_before_break(start->prev);
  const auto all_of = [](const char* text, const char* characters) {
    return text[0] != '\0' && strspn(text, characters) == strlen(text);
  };
  // The number and its mark are one token or two ("1)" where ")" is no
  // mark of the language's own).
  const auto is_number = [&](const char* text, size_t mark) {
    const size_t n = strlen(text);
    return n > mark && n <= 3 + mark && strspn(text, "0123456789") == n - mark;
  };
  if (opener == nullptr) return nullptr;
  const size_t length = strlen(opener->text);
  const bool one_token =
      length > 0 && strchr(".)", opener->text[length - 1]) != nullptr && is_number(opener->text, 1);
  if (one_token) {
    // "1)" is the whole opener.
  } else if (text_in(opener->text, {".", ")"}) && opener->prev != nullptr && is_number(opener->prev->text, 0)) {
    opener = opener->prev;
  } else {
    while (opener->prev != nullptr && all_of(opener->text, "#") && all_of(opener->prev->text, "#"))
      opener = opener->prev;
    if (!all_of(opener->text, "#")) return nullptr;
  }
  const sx_text_token_t* before = opener->prev;
  while (before != nullptr && is_space(before)) before = before->prev;
  return before == nullptr || strcmp(before->text, "\n") == 0 ? start : nullptr;
}

// Whether the phrase from `first` to `end`, a list item or a heading
// (plain_after_line_opener), reads as its text up to the plain text and
// then the plain text read one after the other: the number waits for that
// one whole word ("1. Mai" is a date, "1. Haus" ERSTES HAUS), and nothing
// after the plain text can change it.
sx_status_t list_item_keeps_reading(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                                    const sx_text_token_t* end, bool* keeps, const sx_text_token_t* before);

// The length of the opening quotes and brackets that `text` begins with,
// when letters or digits follow them ("(Dez", "“Mar", "\"CHF"); else 0.
size_t opening_marks_before_word(const char* text) {
  size_t at = 0;
  for (bool more = true; more;) {
    more = false;
    // The first bytes the marks begin with: most words begin with none.
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead != '(' && lead != '[' && lead != '"' && lead != 0xC2 && lead != 0xE2 && lead != 0xE3 && lead != 0xEF)
      break;
    for (const char* mark : {"(", "[", "\"", "“", "‘", "„", "«", "¿", "¡", "「", "『", "（"}) {
      const size_t n = strlen(mark);
      if (strncmp(text + at, mark, n) == 0) {
        at += n;
        more = true;
        break;
      }
    }
  }
  return at > 0 && text[at] != '\0' && opening_marks_before_word(text + at) == 0 ? at : 0;
}

// The length of the marks a pending token keeps glued before its word, as
// the rules do not see them: opening quotes and brackets
// (opening_marks_before_word), and a straight single quote the apostrophe
// join took with the word, alone ("'z" of "‚z. B.") or after them ("('12").
size_t glued_marks(const sx_text_token_t* t) {
  const size_t marks = opening_marks_before_word(t->text);
  sx_text_token_t rest = *t;
  rest.text = t->text + marks;
  return joined_after_quote(&rest) ? marks + 1 : marks;
}

// A copy of the pending tokens with the marks glued before their words
// left out (glued_marks): the words as the rules see them once the text is
// normalised. Token for token, in order.
sx_status_t copy_without_glued_marks(const sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** out_copy) {
  sx_text_token_list_t* copy = nullptr;
  sx_status_t status = sx_text_token_list_copy_range(chunker->pending_tokens->head, nullptr, &copy);
  if (status != kOk) return status;
  for (sx_text_token_t* c = copy->head; c != nullptr; c = c->next) {
    const size_t marks = glued_marks(c);
    if (marks == 0) continue;
    char* word = sx_text_strdup(c->text + marks);
    if (word == nullptr) {
      sx_text_token_list_free(copy);
      return out_of_memory();
    }
    free(c->text);
    c->text = word;
  }
  *out_copy = copy;
  return kOk;
}

size_t digits_in_marks(const char* text);

// Whether the language reads the pending token `last` on into the words
// after it, and `after` (the last whole token after the cut) may still be
// read with it and what follows: it reads on too (Dez de ...), or it is a
// number, which a scale still to come may make an amount with the code
// before it ("PHP 8" + " bn"). Judged on the words as the rules see them
// (copy_without_glued_marks: "(Dez", "“Mar" + "e").
sx_status_t reads_on_both(const sx_vesk_text_chunker_t* chunker, const sx_text_language_profile_t* profile,
                          const sx_text_token_t* last, const sx_text_token_t* after, bool* both) {
  *both = false;
  sx_text_token_list_t* copy = nullptr;
  sx_status_t status = copy_without_glued_marks(chunker, &copy);
  if (status != kOk) return status;
  const sx_text_token_t* copied_last = nullptr;
  const sx_text_token_t* copied_after = nullptr;
  const sx_text_token_t* t = chunker->pending_tokens->head;
  for (sx_text_token_t* c = copy->head; c != nullptr && t != nullptr; c = c->next, t = t->next) {
    if (t == last) copied_last = c;
    if (t == after) copied_after = c;
  }
  // A number that closing marks end ("5”)") takes no scale after it.
  const auto open_number = [](const char* text) {
    const size_t n = strlen(text);
    return digits_in_marks(text) > 0 && n > 0 && text[n - 1] >= '0' && text[n - 1] <= '9';
  };
  *both = copied_last != nullptr && copied_after != nullptr && profile->reads_on(copied_last) &&
          (profile->reads_on(copied_after) || open_number(copied_after->text));
  sx_text_token_list_free(copy);
  return kOk;
}

// Marks the phrase ends that the language's search finds among the pending
// tokens from `first` on once the marks glued before their words are left
// out: the pending tokens were typed with them on ("(z", "'z"), so no rule
// joined the words after them ("z. B." is one abbreviation, after which a
// phrase may end). The copy is typed again without the marks, and its ends
// are put on the pending tokens counted from the end, up to the first
// token a rule joined or wrote otherwise. Each end stands only where its
// cut keeps the reading, as any other.
sx_status_t mark_ends_without_glued_marks(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first) {
  bool glued = false;
  for (const sx_text_token_t* t = first; t != nullptr && !glued; t = t->next)
    glued = t->kind == SX_TEXT_TOKEN_KIND_WORD && glued_marks(t) > 0;
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  if (!glued || profile == nullptr || profile->phrase_end == nullptr) return kOk;
  sx_text_token_list_t* copy = nullptr;
  sx_status_t status = copy_without_glued_marks(chunker, &copy);
  if (status != kOk) return status;
  status = sx_text_classifier_classify(chunker->frontend->classifier, copy, 0, 0);
  if (status != kOk) {
    sx_text_token_list_free(copy);
    return status;
  }
  const sx_norm_rule_set_t rules{chunker->rule_order, chunker->rule_order != nullptr ? chunker->rule_count : 0};
  sx_text_token_t* t = chunker->pending_tokens->tail;
  for (const sx_text_token_t* c = copy->tail; c != nullptr && t != nullptr && t != first->prev;
       c = c->prev, t = t->prev) {
    if (strcmp(c->text, t->text + glued_marks(t)) != 0) break;
    if (profile->phrase_end(c, &rules)) t->phrase_end = 1;
  }
  sx_text_token_list_free(copy);
  return kOk;
}

// Whether `text` holds a letter: an ASCII one, or a character past the
// Latin-1 marks (from "À" on).
bool holds_letter(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    const unsigned char b = static_cast<unsigned char>(*c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0xC3) return true;
  }
  return false;
}

// Whether a cut after `end` falls among the pieces of a written run where
// the pieces after it would read otherwise on their own. The phrase is
// written again from the pieces before the cut, and the next one from the
// others: wrong where a rule made the pieces other than the run's text
// ("\"1 677" read as "\"" and one number "1677"), and where a word no rule
// typed follows, which the phonemiser reads by the run it is written in
// ("\"CHF" is no word in capitals it spells, "CHF" is): any word of letters,
// or an ordinal or degree sign ("N." + "º"), after the cut, whatever it is typed as yet, since the pieces after it may
// still make it one no rule types or read it otherwise ("\"ILS" alone is a
// currency, "\"ILS 5" a word; "¡CAD" + " 3" reads the code before its
// amount).
// Between the pieces of a run cut as written before marks or numbers
// ("libro." + "\n" + "2)") a cut keeps the reading.
bool cut_splits_run(const sx_text_token_t* end) {
  if (end->next == nullptr || !sx_text_token_continues_run(end->next)) return false;
  const sx_text_token_t* start = end;
  while (sx_text_token_continues_run(start)) start = start->prev;
  const char* source = start->source_text != nullptr ? start->source_text : "";
  size_t at = 0;
  bool after = false;
  for (const sx_text_token_t* t = start; t == start || (t != nullptr && sx_text_token_continues_run(t)); t = t->next) {
    const size_t n = strlen(t->text);
    if (strncmp(source + at, t->text, n) != 0) return true;
    if (after && t->kind == SX_TEXT_TOKEN_KIND_WORD &&
        (t->type == SX_TEXT_TOKEN_TYPE_WORD || holds_letter(t->text) || made_of(t->text, {"º", "ª", "°"})))
      return true;
    after = after || t == end;
    at += n;
  }
  return source[at] != '\0';
}

// The number of digits of `text` when it is a number written in digits
// alone, with the opening quotes and brackets a piece keeps glued before it
// and the closing ones after it ("(555", "4567)", a single quote the
// apostrophe join took: "'283", "6565'"); else 0.
size_t digits_in_marks(const char* text) {
  text += opening_marks_before_word(text);
  if (text[0] == '\'') ++text;
  const size_t n = strspn(text, "0123456789");
  return n > 0 && (text[n] == '\0' || made_of(text + n, {")", "]", "\"", "”", "’", "'", "»"})) ? n : 0;
}

// digits_in_marks, a "+" glued before the digits too: the country code that
// opens a telephone number (+44), or a number's sign, which the groups
// after it decide.
size_t signed_digits(const char* text) { return digits_in_marks(text[0] == '+' ? text + 1 : text); }

// The first token after `t` that is no space.
const sx_text_token_t* after_spaces(const sx_text_token_t* t) {
  t = t->next;
  while (t != nullptr && is_space(t)) t = t->next;
  return t;
}

// The number of the run of numbers that `t` ends that stands one space
// before it, or NULL.
const sx_text_token_t* number_before(const sx_text_token_t* t) {
  const sx_text_token_t* space = t->prev;
  if (space == nullptr || !is_space(space) || space->prev == nullptr) return nullptr;
  return signed_digits(space->prev->text) ? space->prev : nullptr;
}

// Whether groups still to come may make the run of numbers that begins at
// `first` and holds `digits` digits so far a telephone number, which reads
// every digit (01 23 45 67 8901, 555 123 4567): a last group of four digits
// still fits in the digits such a number has (up to 13 after a leading
// "0", up to 11 otherwise).
bool may_become_telephone(const sx_text_token_t* first, size_t digits) {
  const char* text = first->text + opening_marks_before_word(first->text);
  if (text[0] == '\'' || text[0] == '+') ++text;
  const size_t length = signed_digits(first->text);
  const bool zero = text[0] == '0';
  return length >= 2 && length <= (zero ? 5u : 4u) && digits + 4 <= (zero ? 13u : 11u);
}

// Whether `t` is a country code as a telephone number opens with one: a
// "+" and one to three digits, with the opening marks glued before it
// ("+33", "(+33").
bool country_code(const sx_text_token_t* t) {
  const char* text = t->text + opening_marks_before_word(t->text);
  if (text[0] != '+') return false;
  const size_t n = strspn(text + 1, "0123456789");
  return n >= 1 && n <= 3 && text[1 + n] == '\0';
}

// Whether a cut after `end` falls between a country code that ends its line
// and what decides it: the code and the line end that the text was pasted
// with, then the first token of the next line, which the rules read with
// it as a telephone number's groups when it is a group of seven digits or
// more, one written with a telephone's marks, or a group with one space
// and a digit after it ("+33\n6 12 34 56 78"); otherwise the code is a
// number ("+33\n12 %"). The cut waits until the next line's first token is
// whole and, when that is a shorter group, the token after its space too
// (a token still typed is not read with the text before the cut).
bool code_before_line_end_open(const sx_text_token_t* end) {
  const sx_text_token_t* t = word_before_break(end);
  if (t == nullptr) return false;
  const sx_text_token_t* code = t;
  if (t->prev != nullptr && strcmp(t->prev->text, "\n") == 0 && t->prev->prev != nullptr &&
      country_code(t->prev->prev))
    code = t->prev->prev;
  if (!country_code(code) || code->next == nullptr || strcmp(code->next->text, "\n") != 0) return false;
  const sx_text_token_t* group = code->next->next;
  if (group == nullptr) return true;
  if (!isdigit(static_cast<unsigned char>(group->text[0])) && group->text[0] != '(') return false;
  const sx_text_token_t* after = group->next;
  if (after == nullptr) return true;
  if (!is_space(after) || strpbrk(group->text, "-.()/") != nullptr) return false;
  return strspn(group->text, "0123456789") < 7 && (after->next == nullptr || after->next->next == nullptr);
}

// Whether a cut after `end` falls inside a run of numbers written in digits
// parted by spaces whose shape is not in view yet: a number before the cut
// and one after it, and not two whole tokens after the cut (a number, then
// a number or whatever ends the run). The numbers after the cut may still
// make one shape with the number before it (555 123 4567, 10 000, 101 102
// 103), which a piece to come may change ("555 123" + " 4567"). Once three
// numbers of three digits or more are in view, the last of them after the
// cut, or three stand before it, the run's shape is settled (a row of
// numbers, or one number that no cut inside keeps; too many digits for a
// telephone number to come) and one whole number after the cut is enough;
// so is a number of four digits or more after the cut. While the run has
// not ended, groups to come may still make it a telephone number
// (may_become_telephone).
bool inside_open_number_run(const sx_text_token_t* end) {
  if (code_before_line_end_open(end)) return true;
  const sx_text_token_t* last = word_at_or_before(end);
  if (last == nullptr || !signed_digits(last->text)) return false;
  const sx_text_token_t* next = after_spaces(last);
  if (next == nullptr || !digits_in_marks(next->text)) return false;
  const sx_text_token_t* first = last;
  size_t digits = 0;
  int before = 0, long_before = 0;
  for (const sx_text_token_t* t = last; t != nullptr; t = number_before(t), ++before) {
    first = t;
    digits += signed_digits(t->text);
    if (signed_digits(t->text) >= 3) ++long_before;
  }
  // The whole numbers after the cut, up to what ends the run or may go on.
  int whole = 0;
  const sx_text_token_t* t = next;
  for (; t != nullptr && digits_in_marks(t->text) && t->next != nullptr && is_break(t->next); t = after_spaces(t)) {
    ++whole;
    digits += digits_in_marks(t->text);
    if (strcmp(t->next->text, "\n") == 0) return false;
  }
  if (t != nullptr && whole > 0 && (strcmp(t->text, "\n") == 0 || (t->next != nullptr && is_break(t->next))))
    return false;
  // A number of four digits or more is no group of thousands: after the
  // cut it joins the numbers before it as nothing but the last group of a
  // telephone number, which the cut's reading shows, or one that groups to
  // come may make (may_become_telephone).
  const bool apart = whole == 1 && digits_in_marks(next->text) >= 4;
  const bool settled = whole >= 2 || apart || (whole == 1 && before >= 3 && long_before >= 3) ||
                       (whole == 1 && before >= 2 && long_before >= 2 && digits_in_marks(next->text) >= 3);
  return !settled || may_become_telephone(first, digits);
}

// Whether a cut after `end` comes before the words after a number of the
// phrase that the language reads it with have all come: a number that may
// be a year, asked of the profile's reads_on with its digits alone, the
// opening marks glued to them before it and the whole tokens after it in
// view (a piece may still continue the tokens from `whole_end` on: the
// first of them is shown marked as still typed). The
// rule reads only as far as the words before the number leave it open
// ("Since 2019 I" goes on after "I"; "wurde 1749 in" waits for "Frankfurt
// geboren"). Until then the phrase read apart and with the words in view
// may agree and still differ from the text to come.
bool year_words_pending(const sx_text_language_profile_t* profile, const sx_text_token_t* first,
                        const sx_text_token_t* end, const sx_text_token_t* whole_end) {
  if (profile == nullptr || profile->reads_on == nullptr) return false;
  for (const sx_text_token_t* t = first; t != nullptr && t != end->next; t = t->next) {
    const size_t lead = opening_marks_before_word(t->text);
    if (digits_in_marks(t->text) != 4 || t->text[lead + 4] != '\0') continue;
    // The opening marks as tokens of their own, one character each.
    constexpr size_t kMostMarks = 4;
    sx_text_token_t marks[kMostMarks];
    char mark_text[kMostMarks][5] = {};
    const sx_text_token_t* prev = t->prev;
    size_t count = 0;
    for (size_t at = 0; at < lead && count < kMostMarks; ++count) {
      const unsigned char c = static_cast<unsigned char>(t->text[at]);
      const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      marks[count] = *t;
      memcpy(mark_text[count], t->text + at, n);
      marks[count].text = mark_text[count];
      marks[count].kind = SX_TEXT_TOKEN_KIND_SYMBOL;
      marks[count].space_follows = false;
      marks[count].prev = const_cast<sx_text_token_t*>(prev);
      prev = &marks[count];
      at += n;
    }
    sx_text_token_t digits = *t;
    char text[5];
    memcpy(text, t->text + lead, 5);
    digits.text = text;
    digits.prev = const_cast<sx_text_token_t*>(prev);
    for (size_t i = 0; i + 1 < count; ++i) marks[i].next = &marks[i + 1];
    if (count > 0) marks[count - 1].next = &digits;
    // The whole tokens after it, the last one ending the view.
    constexpr size_t kMostAfter = 16;
    sx_text_token_t after[kMostAfter];
    size_t shown = 0;
    sx_text_token_t* last = &digits;
    last->next = nullptr;
    const sx_text_token_t* w = t->next;
    for (; w != whole_end && w != nullptr && shown < kMostAfter; w = w->next) {
      after[shown] = *w;
      after[shown].prev = last;
      after[shown].next = nullptr;
      last->next = &after[shown];
      last = &after[shown++];
    }
    // The token a piece may still continue, marked so: the rule reads no
    // more of it than its first character.
    if (w != nullptr && w == whole_end && shown < kMostAfter) {
      after[shown] = *w;
      after[shown].word_index = SX_NORM_STILL_TYPED;
      after[shown].prev = last;
      after[shown].next = nullptr;
      last->next = &after[shown];
      last = &after[shown++];
    }
    if (profile->reads_on(&digits)) return true;
  }
  return false;
}

// Whether the word `text` may be a term of a formula on the side of a dash
// set apart by spaces, the marks glued around it aside: a number, one
// letter, a number glued to one letter (3x), or a bracket that closes
// before the dash or opens after it.
bool formula_term(const char* text, bool before) {
  const size_t n = strlen(text);
  if (n == 0) return false;
  if (before ? text[n - 1] == ')' : text[0] == '(') return true;
  // The letters and digits next to the dash, after the marks glued to them
  // ("8%(x" before it, "7," after it).
  size_t from = 0, to = n;
  if (before) {
    while (to > 0 && !isalnum(static_cast<unsigned char>(text[to - 1]))) --to;
    from = to;
    while (from > 0 && isalnum(static_cast<unsigned char>(text[from - 1]))) --from;
  } else {
    while (from < n && !isalnum(static_cast<unsigned char>(text[from]))) ++from;
    to = from;
    while (to < n && isalnum(static_cast<unsigned char>(text[to]))) ++to;
  }
  if (from == to) return false;
  size_t digits = from;
  while (digits < to && isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits > from && (!before || digits == to)) return true;
  // One letter standing alone: not the last or first ASCII letter of a
  // word with letters beyond ASCII ("sûr", "debería", "año"). Marks and signs
  // beyond ASCII may stand beside it ("x≤", "l’", "、x", "「x", "：x"): U+0080
  // to U+00BF, U+2000 to U+303F (general punctuation to the Japanese marks)
  // and the full-width marks.
  const auto letter_lead = [text, n](size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    const int32_t length = sx_text_utf8_char_length_in(text + at, text + n);
    if (length <= 1) return false;
    const uint32_t c = sx_text_utf8_decode(text + at, length);
    const bool full_width_mark = (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                                 (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
    return c >= 0xC0 && !(c >= 0x2000 && c <= 0x303F) && !full_width_mark;
  };
  if ((from > 0 && static_cast<unsigned char>(text[from - 1]) >= 0x80 && letter_lead(from - 1)) ||
      (to < n && static_cast<unsigned char>(text[to]) >= 0x80 && letter_lead(to)))
    return false;
  return to - digits == 1 && isalpha(static_cast<unsigned char>(text[digits])) != 0;
}

// Whether `t` was written as a dash of its own, though it may already read
// as the minus word.
bool written_as_dash(const sx_text_token_t* t) {
  const char* written =
      t->pieces_before == 0 && t->pieces_after == 0 && t->source_text != nullptr ? t->source_text : t->text;
  return made_of(written, {"-", "–", "−"});
}

// The written word that `t` is a piece of ("l" of "Excel", which the
// language spells letter by letter), or its own text when it is whole.
const char* word_written(const sx_text_token_t* t) {
  return (t->pieces_before > 0 || t->pieces_after > 0) && t->source_text != nullptr ? t->source_text : t->text;
}

// Whether `t` is a dash set apart by spaces after a term of a formula
// (formula_term, "x - ", "4 - ", "(a+b) - "): a dash token as written (it may
// already read as the minus word), or the space before a dash that the
// tokeniser dropped and flagged on it. `*left` is that term.
bool dash_after_term(const sx_text_token_t* t, const sx_text_token_t** left) {
  if (is_space(t) && t->dash_follows) {
    *left = t->prev;
  } else {
    if (!written_as_dash(t) || t->prev == nullptr || !is_space(t->prev)) return false;
    *left = word_at_or_before(t->prev);
  }
  return *left != nullptr && !is_break(*left) && formula_term(word_written((*left)), true);
}

// The first token after the dash `t` that is neither a space nor a dash.
const sx_text_token_t* after_dash(const sx_text_token_t* t) {
  t = t->next;
  while (t != nullptr && (is_space(t) || sx_text_token_is_dash(t))) t = t->next;
  return t;
}

// Whether a cut after `end` comes before the words that tell whether a dash
// set apart by spaces between two terms is a minus, a range or a pause: the
// dash, the term after it and the token right after that term, which the
// rules read it with ("4 - 2" + " = 2", "10 - 20" + " minutes", "5 - a" +
// " safe"); where another such dash and term follow, the token after the
// last term of the chain ("x - 5 - 3" + " = 0"). No cut falls between the
// two terms ("x" + " - 5 > 0", "x - " + "5 > 0"), nor between a word of the
// language that links a calculation to its answer and the answer ("12 - 4は"
// + "8です"). `whole_end` is the first token a piece may still continue
// (NULL: every token is whole).
bool formula_words_pending(const sx_norm_language_t* settings, const sx_text_token_t* first,
                           const sx_text_token_t* end, const sx_text_token_t* whole_end) {
  constexpr int kMostLinks = 5;
  const sx_text_token_t* left = nullptr;
  const sx_text_token_t* term = word_at_or_before(end);
  // A dash the rules read as the minus already is settled once the terms
  // of its chain are whole ("x - 6 =" + " 10"), not before ("≤5 - 10 - 2"
  // + "0"): the cut would read the rest without the term before the dash.
  const auto chain_open = [whole_end](const sx_text_token_t* dash) {
    const sx_text_token_t* link = nullptr;
    for (int links = 0; links < kMostLinks; ++links) {
      const sx_text_token_t* right = after_dash(dash);
      if (right == whole_end || right == nullptr) return true;
      if (!formula_term(right->text, false)) return false;
      const sx_text_token_t* after = right->next;
      while (after != nullptr && is_space(after) && !after->dash_follows) after = after->next;
      if (after == whole_end || after == nullptr) return true;
      if (!dash_after_term(after, &link)) return false;
      dash = after;
    }
    return false;
  };
  for (const sx_text_token_t* t = term != nullptr ? term->next : nullptr;
       t != nullptr && (is_space(t) || sx_text_token_is_dash(t) || written_as_dash(t)); t = t->next) {
    if (!dash_after_term(t, &left) || left != term) continue;
    const bool read_as_minus = !is_space(t) && !sx_text_token_is_dash(t);
    if (!read_as_minus || chain_open(t)) return true;
  }
  // `past_end` tells whether the walk along the chain has gone past `end`:
  // every link is a step forward from the dash the walk starts at, which
  // lies at or before `end`, so it is known from the tokens stepped over.
  const auto steps_over_end = [end](const sx_text_token_t* from, const sx_text_token_t* to) {
    for (const sx_text_token_t* u = from; u != nullptr && u != to; u = u->next)
      if (u == end) return true;
    return false;
  };
  // A term right after a dash, glued ("$10-$3") or set apart ("$10 - $3"),
  // is the second of a calculation where a word of result and a number
  // follow it ("$10 - $3" + " is $7", "$10-$3 is" + " $7"): the dash is read
  // with them.
  for (const sx_text_token_t* t = first; settings != nullptr && t != nullptr && t != end->next; t = t->next) {
    const sx_text_token_t* dash = t->prev;
    while (dash != nullptr && is_space(dash) && !dash->dash_follows) dash = dash->prev;
    const char* written = word_written(t);
    // or the dash inside the word, between two amounts written together
    const char* inner = strchr(written, '-');
    const bool glued = inner != nullptr && inner > written && isdigit(static_cast<unsigned char>(inner[-1]));
    if (!glued && (dash == nullptr || !(dash->dash_follows || written_as_dash(dash)) || !formula_term(written, false)))
      continue;
    // the term's last token: its cents glued after it ($3.50)
    const sx_text_token_t* second = t;
    while (!second->space_follows && second->next != nullptr && second->next != whole_end && !is_space(second->next))
      second = second->next;
    if (sx_norm_result_pending(settings, t, second, whole_end)) return true;
  }
  for (const sx_text_token_t* t = first; t != nullptr && t != end->next; t = t->next) {
    if (!dash_after_term(t, &left)) continue;
    const sx_text_token_t* dash = t;
    bool past_end = false;
    for (int links = 0; links < kMostLinks; ++links) {
      const sx_text_token_t* right = after_dash(dash);
      if (right == whole_end || right == nullptr) return true;
      // The term after the dash comes after the cut: it is still to be
      // read with the phrase.
      past_end = past_end || steps_over_end(dash, right);
      if (past_end) return true;
      if (!formula_term(word_written(right), false)) break;
      const sx_text_token_t* after = right->next;
      while (after != nullptr && is_space(after) && !after->dash_follows) after = after->next;
      if (after == whole_end || after == nullptr) return true;
      past_end = steps_over_end(right, after);
      // Two numbers may yet be a calculation by the words after the second
      // ("12 - 4" + ", which is 8"), whatever opening marks the first keeps
      // glued before it ("'12", "‘12"): the rules read it without them.
      if (links == 0 && settings != nullptr) {
        sx_text_token_t bare = *left;
        bare.text = left->text + glued_marks(left);
        const sx_norm_calculation_t whole = sx_norm_spaced_calculation(settings, &bare, right, whole_end);
        if (whole == SX_NORM_CALCULATION_PENDING) return true;
        // Words after the cut that make the calculation ("12 - 4, ou
        // seja," + " 8"): the phrase read alone would read the range.
        if (whole == SX_NORM_CALCULATION_YES &&
            sx_norm_spaced_calculation(settings, &bare, right, end->next) == SX_NORM_CALCULATION_PENDING) {
          return true;
        }
      }
      // A sign there reads as a pause until its own term comes ("x - 3 >"
      // + " 0"), and as a sign of the formula after that.
      const char* written = after->pieces_before == 0 && after->pieces_after == 0 && after->source_text != nullptr
                                ? after->source_text
                                : after->text;
      if (made_of(written, {"=", "<", ">", "≤", "≥", "+", "*", "×", "^", "−"})) {
        const sx_text_token_t* term_after = after_spaces(after);
        if (term_after == whole_end || term_after == nullptr) return true;
      }
      if (settings != nullptr && sx_norm_answer_link(settings, written)) {
        const sx_text_token_t* answer = after_spaces(after);
        if (answer == whole_end || answer == nullptr) return true;
      }
      if (!dash_after_term(after, &left)) break;
      dash = after;
    }
  }
  return false;
}

bool written_roman(const sx_text_token_t* t);

// Whether `end` is the space right after a Roman numeral ("World War II ")
// and the pending text ends in the token after it with a mark that ends a
// sentence or closes ("ended.", "régna!", "century)"): that token is whole
// as far as the numeral reads with it, though a piece may still add marks
// to it, so the numeral waits for nothing more.
bool roman_before_last_word(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* end) {
  if (end == nullptr || !is_space(end) || end->prev == nullptr) return false;
  const sx_text_token_t* numeral = strcmp(end->prev->text, ".") == 0 ? end->prev->prev : end->prev;
  const sx_text_token_t* tail = chunker->pending_tokens->tail;
  const sx_text_token_t* word = after_spaces(end);
  if (!written_roman(numeral) || tail == nullptr || word == nullptr || word == end) return false;
  // The marks after the word are tokens of their own or glued to it.
  for (const sx_text_token_t* t = word; t != tail; t = t->next)
    if (t == nullptr || is_break(t->next)) return false;
  if (word != tail && sx_vesk_stream_ends_in_closing_mark(tail)) return true;
  const char* text = tail->text;
  const size_t n = strlen(text);
  // A full stop after a word of one or two letters may end an abbreviation
  // that reads with what follows (p. 5).
  const bool short_word = strlen(word->text) < (word == tail ? 4u : 3u);
  for (const char* mark : {".", "!", "?", "\xE2\x80\xA6"}) {
    const size_t m = strlen(mark);
    if (n < m || strcmp(text + n - m, mark) != 0 || (short_word && strcmp(mark, ".") == 0)) continue;
    if (n > m && strchr(".!?", text[n - m - 1]) == nullptr) return true;
    if (n == m && word != tail) return true;
  }
  return word == tail && sx_vesk_stream_ends_in_closing_mark(tail);
}

// Whether the pending text ends at `end` in a Roman numeral's last token:
// the word after the numeral with its end or closing mark
// (roman_before_last_word), or the numeral itself with a closing mark glued
// to it ("(World War II)"). Nothing after it can change how the phrase
// reads.
bool roman_ends_text(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* end) {
  if (end == nullptr || end != chunker->pending_tokens->tail) return false;
  const sx_text_token_t* t = end;
  while (t->prev != nullptr && !is_break(t->prev)) t = t->prev;
  if (t->prev != nullptr && roman_before_last_word(chunker, t->prev)) return true;
  if (!sx_vesk_stream_ends_in_closing_mark(end)) return false;
  size_t n = 0;
  while (t->text[n] >= 'A' && t->text[n] <= 'Z') ++n;
  char numeral[16] = {0};
  if (n == 0 || n >= sizeof(numeral)) return false;
  for (const sx_text_token_t* u = t;; u = u->next) {
    for (const char* c = u == t ? t->text + n : u->text; *c != '\0'; ++c)
      if (static_cast<unsigned char>(*c) < 0x80 && strchr(")]\"'!?", *c) == nullptr) return false;
    if (u == end) break;
  }
  memcpy(numeral, t->text, n);
  sx_text_token_t copy = *t;
  copy.text = numeral;
  copy.source_text = nullptr;
  return written_roman(&copy);
}

// Whether the text may be cut after `end` (the phrase runs from `first`).
// `before`, when given, is the first token of a phrase that stands before
// `first` and is read as its left context.
// Whether `end` is "!" or "?" (one or more, full width too) written right
// after a word or a closing mark, or "," or ";" right after a word of
// letters ("Gemälde,"), with no space before it.
bool ends_clause_after_word(const sx_text_token_t* end) {
  const sx_text_token_t* t = end;
  while (t != nullptr && made_of(t->text, {"!", "?", "！", "？"})) t = t->prev;
  if (t != end) return t != nullptr && !is_break(t) && !t->space_follows;
  if (!text_in(end->text, {",", ";"})) return false;
  t = end->prev;
  if (t == nullptr || is_break(t) || t->space_follows || t->kind != SX_TEXT_TOKEN_KIND_WORD) return false;
  const size_t n = strlen(t->text);
  return n > 0 && holds_letter(t->text) && !isdigit(static_cast<unsigned char>(t->text[n - 1]));
}

// Whether the run that ends the text begins with a word the phonemiser
// spells as it is written now: two or more characters, all letters of the
// language, in capitals, its written run nothing but them ("NASA" of
// "NASA?", the "?" split off where the text ends). A mark written right
// after the end marks joins them to the run ("NASA?" + ")"), and a run
// that holds marks is read as a word: the next character decides.
bool spelled_before_end_marks(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* end) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  if (profile == nullptr || profile->letter_count == 0 || is_break(end) ||
      !sx_vesk_stream_ends_in_closing_mark(end)) {
    return false;
  }
  const sx_text_token_t* word = end;
  while (word->prev != nullptr && !is_break(word->prev)) word = word->prev;
  if (word == end || word->kind != SX_TEXT_TOKEN_KIND_WORD) return false;
  const char* source = word->source_text != nullptr ? word->source_text : word->text;
  if (strcmp(source, word->text) != 0) return false;
  char upper[64] = {0};
  const size_t length = strlen(source);
  if (length >= sizeof(upper) || sx_text_upper_copy(source, upper) != kOk || strcmp(upper, source) != 0) return false;
  int32_t characters = 0;
  for (size_t at = 0; at < length; ++characters) {
    const int32_t n = sx_text_utf8_char_length(source + at);
    char character[5] = {0};
    int letter = 0;
    if (n <= 0 || n > 4) return false;
    memcpy(character, source + at, static_cast<size_t>(n));
    if (sx_text_is_letter(static_cast<sx_text_language_t>(chunker->language), character, &letter) != kOk ||
        letter == 0) {
      return false;
    }
    at += static_cast<size_t>(n);
  }
  return characters >= 2;
}

// Whether `text` begins with a currency sign or code, the language's own
// among them (R$), after any opening marks (($5).
bool sign_first(const sx_norm_language_t* settings, const char* text) {
  text += opening_marks_before_word(text);
  int32_t length = 0;
  if (sx_norm_table_prefix(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, text, &length) >= 0) return true;
  for (const char* const* own = settings->money.own_signs; own != nullptr && *own != nullptr; ++own) {
    if (strncmp(text, *own, strlen(*own)) == 0) return true;
  }
  return false;
}

// Whether `word` is the language's word for "to" set apart after an amount
// with its sign ("$1.5 to" + " $2 million", "R$ 5 a" + " 10 milhões"): a
// scale after the second end may be the first end's too.
bool range_word_after_amount(const sx_norm_language_t* settings, const sx_text_token_t* word) {
  const char* const* words = settings != nullptr ? settings->money.range_words : nullptr;
  if (words == nullptr || word == nullptr || word->prev == nullptr || !is_space(word->prev)) return false;
  bool listed = false;
  for (; *words != nullptr && !listed; ++words) listed = sx_norm::same_letters(word->text, *words);
  const sx_text_token_t* run = word_at_or_before(word->prev);
  if (!listed || run == nullptr) return false;
  // The amount's run as written: the rules may have moved its sign already
  // ($5 read as 5 with "$" in view, $61.8 as 61 . 8 $).
  while (run->prev != nullptr && !is_break(run->prev)) run = run->prev;
  const char* written = run->source_text != nullptr ? run->source_text : run->text;
  if (strpbrk(written, "0123456789") == nullptr) return false;
  if (sign_first(settings, written)) return true;
  const sx_text_token_t* sign = run->prev != nullptr ? word_at_or_before(run->prev) : nullptr;
  return sign != nullptr && sign_first(settings, sign->source_text != nullptr ? sign->source_text : sign->text);
}

sx_status_t cut_keeps_reading(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                              const sx_text_token_t* end, bool* keeps, const sx_text_token_t* before = nullptr) {
  *keeps = false;
  if (cut_splits_run(end) || inside_open_number_run(end)) return kOk;
  // A word that links two numbers (the sign of a size, 10 cm x 20 cm, read
  // as its word) is read with both: no cut falls right before or after it.
  // The pending token already holds the word, which a phrase read apart
  // would take for a plain one.
  for (const sx_text_token_t* link : {word_at_or_before(end), after_spaces(end)}) {
    if (link != nullptr && link->type == SX_TEXT_TOKEN_TYPE_WORD && link->word_index == SX_NORM_NUMBER_LINK) return kOk;
  }
  // A dash standing alone after an amount may open a range ("€ 88 –" +
  // " € 828", "10 €" + " – 20 €"), which is read whole: no cut falls right
  // before or after it. A dash opening a line marks a list item, never a
  // range ("12,000원\n- 호텔").
  const sx_text_token_t* dash = word_at_or_before(end);
  if (dash == nullptr || !sx_text_token_is_dash(dash)) {
    dash = end->next;
    while (dash != nullptr && is_space(dash)) dash = dash->next;
  }
  const sx_text_token_t* before_dash = dash != nullptr ? word_at_or_before(dash->prev) : nullptr;
  if (dash != nullptr && sx_text_token_is_dash(dash) &&
      (before_dash == nullptr || strcmp(before_dash->text, "\n") != 0)) {
    const sx_text_token_t* word = word_at_or_before(dash->prev);
    const sx_text_language_profile_t* language = sx_text_language_profile(chunker->language);
    for (int k = 0; k < 2 && word != nullptr; ++k, word = word_at_or_before(word->prev)) {
      if (strpbrk(word->text, "0123456789") != nullptr) return kOk;
      // the scale word between the amount's number and its sign ("10 Mio. €
      // -"), with the "." it is written with
      if (dotted_scale_after_number(language, word)) return kOk;
    }
  }
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  // Likewise the language's word for "to" after an amount ("$1.5 to" + "
  // $2 million"): no cut falls right before or after it.
  const sx_norm_language_t* settings = profile != nullptr ? profile->settings : nullptr;
  for (const sx_text_token_t* word : {word_at_or_before(end), after_spaces(end)}) {
    if (range_word_after_amount(settings, word)) return kOk;
  }
  const bool analysed = profile != nullptr && profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL;
  const sx_text_language_tables_t* tables = sx_text_language_tables(chunker->language);
  if (!analysed && end == chunker->pending_tokens->tail && spelled_before_end_marks(chunker, end)) return kOk;
  const sx_text_token_t* last = word_before_break(end);
  if (last != nullptr && last == end && closes_plain_phrase(last, tables) &&
      reads_plain(chunker->language, first, end, false)) {
    *keeps = true;
    return kOk;
  }
  // A Roman numeral's last token ends the text: nothing after it changes
  // how the phrase reads, but for a year in it that still waits.
  if (!analysed && roman_ends_text(chunker, end)) {
    *keeps = !year_words_pending(sx_text_language_profile(chunker->language), first, end, nullptr);
    return kOk;
  }
  // Text that ends in a closing mark after its last word ("(met)", "hi\"",
  // "met…"): the phrase read alone tells whether it is plain text.
  if (!analysed && end == chunker->pending_tokens->tail && sx_vesk_stream_ends_in_closing_mark(end)) {
    // A dash set apart by spaces between two terms reads as the text after
    // the last term shows ("(x - y)" + " - x × 2" reads the minus): the
    // closing mark glued to that term does not settle it.
    if (formula_words_pending(profile != nullptr ? profile->settings : nullptr, first, end, nullptr)) return kOk;
    Scratch alone;
    Spoken words;
    bool plain = false;
    sx_status_t status = scratch_chunker(chunker, &alone, before, first);
    const bool spoken_marks = wraps_plain_word(chunker->language, first, end);
    if (status == kOk) status = read_range(&alone, first, end->next, &words, &plain, spoken_marks, true);
    // "!" or "?" right after the last word ends its sentence, whatever the
    // phrase holds: no piece can join what follows to the words before it.
    *keeps = status == kOk && (plain || ends_clause_after_word(end));
    if (status != kOk || *keeps) return status;
    return list_item_keeps_reading(chunker, first, end, keeps, before);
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
    if (roman_before_last_word(chunker, end)) whole_end = nullptr;
    if (formula_words_pending(profile != nullptr ? profile->settings : nullptr, first, end, whole_end)) return kOk;
    // "!", "?", or "," and ";" after a word of letters, right before the
    // break the cut follows ("Gemälde, "): the mark ends the clause, as it
    // does where it ends the text.
    if (last != nullptr && last == end->prev && last->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION &&
        ends_clause_after_word(last)) {
      *keeps = true;
      return kOk;
    }
    if (year_words_pending(profile, first, end, whole_end)) return kOk;
  }
  if (last == nullptr) {
    *keeps = true;
    return kOk;
  }
  if (reads_plain(chunker->language, first, end, false)) {
    // The pending tokens were typed with the text after the cut in view,
    // but the phrase is handed on and read without it: it stands at once
    // only where it reads as plain text alone too ("PHP" before "8" is a
    // word, "PHP" at the end of a phrase a currency code).
    Scratch alone;
    Spoken words;
    bool plain = false;
    sx_status_t status = scratch_chunker(chunker, &alone, before, first);
    if (status == kOk) status = read_range(&alone, first, end->next, &words, &plain);
    if (status != kOk || plain) {
      *keeps = status == kOk;
      return status;
    }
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
  if (!word_follows) {
    sx_status_t status = list_item_keeps_reading(chunker, first, end, keeps, before);
    if (status != kOk || *keeps || !may_be_plain) return status;
  }
  // A scale word after a number ("5 Mio", "2,5 mln", "5.4 bn") is read
  // with the currency that may follow it, and so is the number: a cut
  // between them waits for the token after the scale. A cut before the
  // number leaves nothing the currency can change ("좋아요" + " 20 k m").
  // A scale written with its "." after the second end of a range ("10 € -
  // 2 Mio." + " €"): the sign after it tells whether the dash joins two
  // amounts, so no cut falls before it.
  if (last_after != nullptr && dotted_scale_after_number(profile, last_after)) {
    const sx_text_token_t* scale = strcmp(last_after->text, ".") == 0 ? last_after->prev : last_after;
    const sx_text_token_t* number = word_at_or_before(scale->prev);
    const sx_text_token_t* opens = number != nullptr ? number->prev : nullptr;
    while (opens != nullptr && is_space(opens) && !opens->dash_follows) opens = opens->prev;
    if (opens != nullptr && (opens->dash_follows || written_as_dash(opens))) return kOk;
  }
  if (last_after != nullptr && scale_after_number(profile, last_after)) {
    const sx_text_token_t* number = word_at_or_before(last_after->prev);
    const sx_text_token_t* t = end->next;
    while (t != nullptr && t != number && t != last_after) t = t->next;
    if (t != number) return kOk;
  }
  // A word before the cut that reads on, followed by words that read on
  // too (Dez de ...) or by a number (PHP 8), may still be read with what
  // comes after them: that must show first.
  if (last != nullptr && last_after != nullptr && profile != nullptr && profile->reads_on != nullptr) {
    bool both = false;
    const sx_status_t status = reads_on_both(chunker, profile, last, last_after, &both);
    if (status != kOk || both) return status;
  }
  // A number before the cut counts the words after it: where they begin an
  // abbreviation written with spaces ("1 c." before "à s."), the measure
  // they may make gives the number its gender, so the cut waits until the
  // last word after it no longer reads on.
  if (last != nullptr && last_after != nullptr && profile != nullptr && profile->reads_on != nullptr &&
      digits_in_marks(last->text) > 0) {
    const sx_text_token_t* word =
        strcmp(last_after->text, ".") == 0 && last_after->prev != nullptr ? last_after->prev : last_after;
    if (word->kind == SX_TEXT_TOKEN_KIND_WORD && holds_letter(word->text) && profile->reads_on(word)) return kOk;
  }

  Scratch apart, together;
  Spoken cut, whole;
  bool plain = false;
  sx_status_t status = scratch_chunker(chunker, &apart, before, first);
  const bool spoken_marks = may_be_plain && wraps_plain_word(chunker->language, first, end);
  if (status == kOk) status = read_range(&apart, first, end->next, &cut, may_be_plain ? &plain : nullptr, spoken_marks);
  if (status != kOk || plain || !word_follows) {
    *keeps = status == kOk && plain;
    return status;
  }
  // The tokens after the cut must say something: a sign that reads nothing
  // until its amount comes ("€ 88 – €" + " 828") proves nothing about the
  // cut, which waits for them to be read.
  const size_t said = cut.size();
  status = read_range(&apart, end->next, whole_end, &cut);
  if (status == kOk && cut.size() == said) {
    return kOk;
  }
  if (status == kOk) status = scratch_chunker(chunker, &together, before, first);
  if (status == kOk) status = read_range(&together, first, whole_end, &whole);
  if (status != kOk) return status;
  *keeps = cut == whole;
  return kOk;
}

sx_status_t list_item_keeps_reading(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                                    const sx_text_token_t* end, bool* keeps, const sx_text_token_t* before) {
  *keeps = false;
  const sx_text_token_t* start = plain_after_line_opener(chunker->language, first, end);
  if (start == nullptr) return kOk;
  Scratch apart, together;
  Spoken cut, whole;
  // The plain text was found plain on the pending tokens, typed with the
  // text after the cut in view: it must read as plain text alone too
  // ("2. PHP" + " 8").
  bool plain = false;
  sx_status_t status = scratch_chunker(chunker, &apart, before, first);
  if (status == kOk) status = read_range(&apart, first, start, &cut);
  if (status == kOk) status = read_range(&apart, start, end->next, &cut, &plain, true);
  if (status == kOk) status = scratch_chunker(chunker, &together, before, first);
  if (status == kOk) status = read_range(&together, first, end->next, &whole);
  *keeps = status == kOk && plain && cut == whole;
  return status;
}

}  // namespace

namespace {

// Whether `t` is a number written in digits alone (digits_in_marks),
// followed by a space or a line feed (no piece can go on with it).
bool whole_digits(const sx_text_token_t* t) {
  return digits_in_marks(t->text) && t->next != nullptr && is_break(t->next);
}

// The spaces after the numbers of a run of numbers written in digits
// ("Zimmer 101 102 103"), which the language's search leaves open (a unit
// may follow a number), once the shape the numbers may make together (a
// telephone number in groups, grouped thousands, a row) is in view: between
// two numbers where no cut falls inside the open run
// (inside_open_number_run), and after the run's last number once a whole
// token that is no number follows it (555 123 4567 today, 101 102 m2). A
// cut there stands only where the numbers read apart as together. Marks
// them as proposed ends when `mark`; tells whether there is one among the
// pending tokens from `first` on.
bool number_run_ends(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first, bool mark) {
  bool any = false;
  for (sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && t != first; t = t->prev) {
    if (!is_space(t) || t->prev == nullptr || !whole_digits(t->prev)) continue;
    const sx_text_token_t* next = after_spaces(t->prev);
    if (next == nullptr || next->next == nullptr || !is_break(next->next)) continue;
    if (digits_in_marks(next->text) ? inside_open_number_run(t) : number_before(t->prev) == nullptr) continue;
    any = true;
    if (mark) t->phrase_end = 1;
  }
  return any;
}

// Whether `t` was written as a Roman numeral (but the word I), with or
// without a full stop after it ("XIV."): the rules wrote it as a number.
bool written_roman(const sx_text_token_t* t) {
  if (t == nullptr || t->pieces_before != 0) return false;
  const char* written = t->source_text != nullptr ? t->source_text : t->text;
  char numeral[16] = {0};
  size_t n = strlen(written);
  if (n > 0 && written[n - 1] == '.') --n;
  if (n == 0 || n >= sizeof(numeral) || (n == 1 && written[0] == 'I')) return false;
  memcpy(numeral, written, n);
  size_t suffix = 0;
  return sx_norm::roman_value(numeral, nullptr, &suffix) > 0;
}

// The spaces right after a Roman numeral ("World War II ended"), which the
// language's search leaves open as after any number (a unit may follow
// one), once a whole token follows, or the token that ends the pending text
// with an end or closing mark (roman_before_last_word): the century word or
// name that may read with the numeral is in view, and the cut there stands
// where the numeral reads alike apart. Marks them as proposed ends when `mark`; tells whether
// there is one among the pending tokens from `first` on.
bool roman_numeral_ends(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first, bool mark) {
  bool any = false;
  for (sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && t != first; t = t->prev) {
    if (!is_space(t) || t->prev == nullptr) continue;
    const sx_text_token_t* numeral = strcmp(t->prev->text, ".") == 0 ? t->prev->prev : t->prev;
    if (!written_roman(numeral)) continue;
    const sx_text_token_t* next = after_spaces(t);
    if (next == nullptr) continue;
    if ((next->next == nullptr || !is_break(next->next)) && !roman_before_last_word(chunker, t)) continue;
    any = true;
    if (mark) t->phrase_end = 1;
  }
  return any;
}

// The spaces right after a four-digit number and after the word that
// follows it ("en 1889 et il"), which some languages' searches leave open
// (a unit or a counted noun may follow a number), in a language with no
// rule of its own for the words after a year: the cut there stands where
// the phrase reads alike apart and with the whole token after it, so the
// year and its joining word go on once the word after them is in view.
// Marks them as proposed ends.
void year_spaces(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  if (profile == nullptr || profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL) return;
  // A language that reads the words after a year with it (a year standing
  // alone reads on) keeps these spaces to its own rule.
  if (profile->reads_on != nullptr) {
    char digits[] = "1889";
    sx_text_token_t lone = {};
    lone.text = digits;
    lone.kind = SX_TEXT_TOKEN_KIND_WORD;
    lone.type = SX_TEXT_TOKEN_TYPE_CARDINAL;
    if (profile->reads_on(&lone)) return;
  }
  const auto year = [](const sx_text_token_t* t) {
    return t != nullptr && strlen(t->text) == 4 && digits_in_marks(t->text) == 4;
  };
  for (sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && t != first->prev; t = t->prev) {
    if (!is_space(t) || t->phrase_end) continue;
    const sx_text_token_t* x = word_at_or_before(t->prev);
    if (x == nullptr || is_break(x)) continue;
    if (year(x) || (is_plain_word(x, nullptr) && year(word_at_or_before(x->prev)))) t->phrase_end = 1;
  }
}

}  // namespace

bool sx_vesk_stream_ends_in_closing_mark(const sx_text_token_t* tail) {
  const char* text = tail->text;
  const size_t length = strlen(text);
  const bool after_word = tail->prev != nullptr && !is_break(tail->prev);
  for (const char* mark : {")", "]", "\"", "”", "»", "…", ",", ";", "!", "?"}) {
    const size_t n = strlen(mark);
    if (length > n && strcmp(text + length - n, mark) == 0) return true;
    if (length == n && strcmp(text, mark) == 0 && after_word) return true;
  }
  // A single quote right after an end mark closes a quote: no word goes
  // on from it ("really?’", "we.’").
  if (text_in(text, {"'", "’"}) && after_word) {
    const char* before = tail->prev->text;
    const size_t n = strlen(before);
    for (const char* mark : {"?", "!", ".", "…"}) {
      const size_t m = strlen(mark);
      if (n >= m && strcmp(before + n - m, mark) == 0) return true;
    }
  }
  return false;
}

bool sx_vesk_stream_tail_may_end(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first) {
  const sx_text_token_t* tail = chunker->pending_tokens->tail;
  if (tail == nullptr) return false;
  if (sx_vesk_stream_ends_in_closing_mark(tail)) return true;
  if (first != nullptr && (number_run_ends(chunker, first, false) || roman_numeral_ends(chunker, first, false) ||
                           roman_ends_text(chunker, tail)))
    return true;
  return first != nullptr && is_break(tail) && plain_after_line_opener(chunker->language, first, tail) != nullptr;
}

namespace {

// Whether the word `t` ends in a Hangul syllable: a Korean word, whatever
// is glued before its ending (a number, a counter, the copula: "5,000원입니다",
// "3개입니다"). No rule reads such a word with the sentence after its end
// mark.
bool ends_in_hangul(const sx_text_token_t* t) {
  if (t->kind != SX_TEXT_TOKEN_KIND_WORD) return false;
  const size_t n = strlen(t->text);
  if (n < 3) return false;
  const int32_t length = sx_text_utf8_char_length(t->text + n - 3);
  if (length != 3) return false;
  const uint32_t c = sx_text_utf8_decode(t->text + n - 3, length);
  return c >= 0xAC00 && c <= 0xD7A3;
}

// Whether the token is a word with an ellipsis glued after its last letter
// ("pense…", "realmente…"), as the tokeniser keeps them together.
bool ellipsis_glued_to_word(const sx_text_token_t* t) {
  static const char kEllipsis[] = "\xE2\x80\xA6";
  size_t n = strlen(t->text);
  if (n < 4 || strcmp(t->text + n - 3, kEllipsis) != 0) return false;
  while (n >= 3 && strncmp(t->text + n - 3, kEllipsis, 3) == 0) n -= 3;
  const unsigned char last = n > 0 ? static_cast<unsigned char>(t->text[n - 1]) : 0;
  return (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || last >= 0x80;
}

// Whether the cut at `end`, the space or line feed right after a sentence's
// end mark that follows a plain word ("졌다. ") or after a closing bracket
// glued to a four-digit number ("1367] "), stands though no whole token
// after it is in view yet: no rule reads a word after such a mark with the
// words before it, so once nothing in the phrase waits for words of its own
// (a year, a formula's terms) and the cut splits no written run, the
// phrase goes on.
bool sentence_settled(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                      const sx_text_token_t* end) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  if (profile == nullptr || profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL || !is_break(end)) return false;
  const sx_text_token_t* mark = end->prev;
  if (mark == nullptr) return false;
  // A four-digit number that a closing bracket glued after it ends
  // ("1367] "): the bracket ends what the number is read with.
  const size_t n = strlen(mark->text);
  const bool closed_number =
      (n == 5 && digits_in_marks(mark->text) == 4 && strchr(")]", mark->text[4]) != nullptr) ||
      (text_in(mark->text, {")", "]"}) && mark->prev != nullptr && digits_in_marks(mark->prev->text) == 4 &&
       strlen(mark->prev->text) == 4);
  if (!closed_number && ellipsis_glued_to_word(mark)) {
    // The word and its ellipsis are one token ("pense…"): no rule typed it.
    if (mark->kind != SX_TEXT_TOKEN_KIND_WORD || mark->type != SX_TEXT_TOKEN_TYPE_NONE ||
        !wraps_plain_word(chunker->language, mark, mark))
      return false;
  } else if (!closed_number) {
    if (!made_of(mark->text, {".", "!", "?"})) return false;
    const sx_text_token_t* word = mark->prev;
    if (word == nullptr || (!is_plain_word(word, sx_text_language_tables(chunker->language)) &&
                            !ends_in_hangul(word)) ||
        (profile->reads_on != nullptr && profile->reads_on(word)))
      return false;
  }
  if (cut_splits_run(end) || inside_open_number_run(end)) return false;
  const sx_text_token_t* space = chunker->pending_tokens->tail;
  while (space != nullptr && !is_break(space)) space = space->prev;
  if (space == nullptr) return false;
  const sx_text_token_t* whole_end = space->next;
  return !year_words_pending(profile, first, end, whole_end) && !formula_words_pending(profile->settings, first, end, whole_end);
}

// Whether `t` follows a sentence's end mark written right after a word,
// with nothing but spaces and line feeds between ("gut. ", "입니다.\n"), or
// an ellipsis glued to the sentence's last word ("pense… ").
bool after_sentence_mark(const sx_text_token_t* t) {
  const sx_text_token_t* mark = word_before_break(t);
  if (mark != nullptr && mark != t && ellipsis_glued_to_word(mark)) return true;
  return mark != nullptr && mark != t && mark->prev != nullptr &&
         made_of(mark->text, {".", "!", "?", "。", "！", "？"}) && !is_break(mark->prev);
}

}  // namespace

sx_status_t sx_vesk_stream_settle_phrase_end(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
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
  // So may a list item or a heading whose plain text a space or a line
  // feed ends, where the search waits for more words after a number.
  if (end != nullptr && sx_vesk_stream_tail_may_end(chunker, first)) end->phrase_end = 1;
  if (first != nullptr) {
    number_run_ends(chunker, first, true);
    roman_numeral_ends(chunker, first, true);
    year_spaces(chunker, first);
    const sx_status_t status = mark_ends_without_glued_marks(chunker, first);
    if (status != kOk) return status;
    // The break after a word with its ellipsis glued ("pense… ") ends the
    // sentence there, though the search sees the two as one word.
    for (sx_text_token_t* t = const_cast<sx_text_token_t*>(first); t != nullptr; t = t->next)
      if (is_break(t) && t->prev != nullptr && t->prev != first->prev && ellipsis_glued_to_word(t->prev))
        t->phrase_end = 1;
  }
  for (; end != nullptr && end != first->prev; end = end->prev) {
    if (!end->phrase_end || sign_awaits_next(end)) continue;
    bool keeps = false;
    if (tried++ < kMostTried) {
      const sx_status_t status = cut_keeps_reading(chunker, first, end, &keeps);
      if (status != kOk) return status;
    }
    if (keeps) break;
  }
  // Past the ends tried, the last few that follow a sentence's end mark
  // after a word still stand where their cut keeps the reading: a finished
  // sentence goes on whatever the text after it still waits for.
  if (end == nullptr || end == first->prev) {
    int more = 0;
    sx_text_token_t* found = first->prev;
    for (sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && t != first->prev && more < 3;
         t = t->prev) {
      if (!t->phrase_end || sign_awaits_next(t)) continue;
      const sx_text_token_t* mark = word_before_break(t);
      if (mark == nullptr || mark == t || mark->prev == nullptr) continue;
      const size_t length = strlen(mark->text);
      const bool sentence = after_sentence_mark(t);
      if (!sentence && (length == 0 || strchr(")]", mark->text[length - 1]) == nullptr)) continue;
      ++more;
      bool keeps = false;
      const sx_status_t status = cut_keeps_reading(chunker, first, t, &keeps);
      if (status != kOk) return status;
      if (keeps || sentence_settled(chunker, first, t)) {
        found = t;
        break;
      }
    }
    end = found;
  }
  // A phrase that holds a typed token stands once a whole token after that
  // token reads as it does with the rest ("1. " + "Open"); the text after
  // such an end goes with it as soon as it would after a plain phrase.
  if (end != nullptr && end != first->prev) {
    tried = 0;
    for (sx_text_token_t* t = chunker->pending_tokens->tail; t != end; t = t->prev) {
      if (!t->phrase_end || sign_awaits_next(t) || tried++ >= kMostTried) continue;
      bool keeps = false;
      const sx_status_t status = cut_keeps_reading(chunker, end->next, t, &keeps, first);
      if (status != kOk) return status;
      if (keeps || (after_sentence_mark(t) && sentence_settled(chunker, end->next, t))) {
        end = t;
        break;
      }
    }
  }
  sx_text_token_t* kept = end != nullptr && end != first->prev ? end : first->prev;
  for (sx_text_token_t* t = chunker->pending_tokens->tail; t != kept; t = t->prev) t->phrase_end = 0;
  if (kept == first->prev) return kOk;
  return sx_text_token_list_copy_range(first, end->next, out_list);
}


namespace {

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
// except that "、", "。", "!" or "?" right after a word of the analyser's
// stands at once: the next piece cannot change how the words before the
// mark read, and what follows the mark is analysed after it. A sentence mark
// followed by nothing but closing brackets, quotes and line feeds
// ("人...？）\n"), and a colon ending a line after a word or a closing mark
// (a pause whatever the next line holds; the cut falls before its line
// feed, which is read with the blank lines after it), need no word after
// them: the reading apart still has to match. An end may
// fall between the pieces of a run of marks and other text the analyser
// keeps together ("！10", "）:\n-"), each piece placed by its own text in the
// run.

constexpr size_t kNoOffset = std::string::npos;

// Reads `text` after `context` (the text before it, not spoken) as the next
// phrase of `scratch`, whose left context grows by it, and adds its words to
// `words`. A text that ends in a line feed is read as followed by `after`
// (the rest of the held text), as the stream hands it on.
sx_status_t read_written(sx_vesk_text_chunker_t* scratch, const std::string& context, const std::string& text,
                         Spoken* words, const std::string& after = std::string()) {
  sx_text_token_list_t* tokens = nullptr;
  const bool line_end = !text.empty() && text.back() == '\n' && !after.empty();
  sx_status_t status = sx_vesk_stream_analyze_japanese(scratch->tokenizer.tokenizer, context.c_str(), text.c_str(),
                                                       line_end ? after.c_str() : nullptr, &tokens);
  if (status != kOk || tokens == nullptr) return status;
  sx_text_token_list_t* normalized = nullptr;
  status = sx_vesk_stream_normalize_fresh(scratch, tokens, &normalized, nullptr);
  if (status == kOk) status = spoken_words(normalized, words);
  sx_text_token_list_free(normalized);
  return status;
}

// A sentence or phrase mark right after a word of the analyser's, read
// from its dictionary or not ("朝。" where the dictionary lacks 朝): the
// mark ends the word, whatever follows.
bool closes_read_word(const sx_text_token_t* end) {
  static const char* const kMarks[] = {"、", "。", "!", "?"};
  const sx_text_token_t* mark = word_at_or_before(end);
  if (mark == nullptr) return false;
  const sx_text_token_t* word = word_at_or_before(mark->prev);
  if (word == nullptr || word->kind != SX_TEXT_TOKEN_KIND_WORD || word->type != SX_TEXT_TOKEN_TYPE_WORD) return false;
  for (const char* m : kMarks)
    if (strcmp(mark->text, m) == 0) return true;
  return false;
}

// A colon ending a line, right after a word of the analyser's or a closing
// bracket or quote: read as a pause whatever the next line holds, so it may
// end a phrase before its line feed, which goes with the next line.
bool colon_ending_line(const sx_text_token_t* t) {
  if (!text_in(t->text, {":", "："}) || t->next == nullptr || t->next->text[0] != '\n') return false;
  const sx_text_token_t* before = word_at_or_before(t->prev);
  if (before == nullptr) return false;
  return before->type == SX_TEXT_TOKEN_TYPE_WORD ||
         made_of(before->text, {")", "]", "」", "』", "】", "〕", "〉", "》", "\"", "”", "’", "»", "）"});
}

// Whether everything after `end` is closing brackets or quotes and line
// feeds, and `end` a sentence mark: those close what the mark ended and read
// alike whatever follows them ("人...？）\n").
bool only_closers_after(const sx_text_token_t* end) {
  if (!text_in(end->text, {"!", "?", "。", "！", "？"})) return false;
  bool any = false;
  for (const sx_text_token_t* t = end->next; t != nullptr; t = t->next) {
    if (is_space(t)) continue;
    if (!made_of(t->text, {")", "]", "」", "』", "】", "〕", "〉", "》", "\"", "”", "’", "»", "）", "\n"})) return false;
    any = true;
  }
  return any;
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

// Whether `text` is ASCII letters and digits only.
bool alnum_only(const char* text) {
  if (*text == '\0') return false;
  for (const char* c = text; *c != '\0'; ++c)
    if (!isalnum(static_cast<unsigned char>(*c))) return false;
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
    if (!text_in(last->text, {")", "]", "」", "』", "】", "〕", "〉", "》", "\"", "”", "’", "»", "!", "?", "。", "、"}) &&
        !colon_ending_line(last))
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
  // Not before the words that tell what a dash set apart by spaces between
  // two terms is ("x - 2" + " > 4").
  const sx_text_language_profile_t* profile = sx_text_language_profile(chunker->language);
  if (formula_words_pending(profile != nullptr ? profile->settings : nullptr, first, end, nullptr)) return kOk;
  // A mark that closes a word of the analyser's stands whatever came after
  // it in the same piece ("会う、" + "水"): the rest is analysed after it.
  if (closes_read_word(end)) {
    *cut = at;
    return kOk;
  }
  int words_after = 0;
  for (const sx_text_token_t* t = end->next; t != nullptr; t = t->next)
    if (!is_space(t)) ++words_after;
  // Latin letters or digits that the held text ends in are one word the
  // next piece may go on with, however the analyser parts them ("10 US" +
  // "D", where the code is read with the number before it).
  if (!held.empty() && isalnum(static_cast<unsigned char>(held.back()))) {
    int open_tokens = 0;
    for (const sx_text_token_t* t = chunker->pending_tokens->tail; t != nullptr && t != end && alnum_only(t->text);
         t = t->prev)
      ++open_tokens;
    if (open_tokens > 1) words_after -= open_tokens - 1;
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
  // Latin letters that the held text ends in, after kana or an ideograph
  // at the cut and nothing but marks, spaces or line feeds between, are a
  // word of their own however the next piece goes on with them ("会議は" +
  // "LI" + "NE", "配送\n- " + "Goo" + "gle"): the analyser joins no letter
  // to the word before the cut.
  size_t letters = held.size();
  while (letters > at && isalpha(static_cast<unsigned char>(held[letters - 1]))) --letters;
  const bool letters_after = letters < held.size() && at >= 3 && script_of(held.c_str() + at - 3) != 0 &&
                             marks_only(held.substr(at, letters - at).c_str());
  const bool parted = (word_next && marks && (next > at || held[at - 1] == '\n')) || letters_after;
  const bool closed = end == last && (colon_ending_line(end) || only_closers_after(end));
  if ((words_after < (parted ? 1 : 2) && !closed) || inside_open_run(held, at)) return kOk;
  ++*tried;
  // Nothing below throws: the scratch lists are freed on every path.
  const std::string phrase = held.substr(0, at);
  const std::string rest = held.substr(at);
  Spoken cut_words;
  Scratch apart, together;
  status = scratch_chunker(chunker, &apart);
  if (status == kOk) status = read_written(&apart.chunker, context, phrase, &cut_words, rest);
  if (status == kOk) status = read_written(&apart.chunker, phrase, rest, &cut_words);
  if (status == kOk && !*whole_read) {
    status = scratch_chunker(chunker, &together);
    if (status == kOk) status = read_written(&together.chunker, context, held, whole);
    *whole_read = status == kOk;
  }
  if (status != kOk) return status;
  if (cut_words == *whole) *cut = at;
  return kOk;
}

// The Japanese counterpart of sx_vesk_stream_settle_phrase_end: keeps the last proposed
// end at which the held text may be cut, clears the marks after it, copies
// the phrase's tokens (NULL when no end stands) and gives the bytes of the
// held text the phrase was analysed from.
}  // namespace

sx_status_t sx_vesk_stream_settle_japanese_phrase_end(const sx_vesk_text_chunker_t* chunker,
                                                      const sx_text_token_t* first, sx_text_token_list_t** out_list,
                                                      size_t* out_bytes) {
  *out_list = nullptr;
  *out_bytes = 0;
  constexpr int kMostTried = 8;
  int tried = 0;
  bool whole_read = false;
  Spoken whole;
  size_t cut = kNoOffset;
  sx_text_token_t* end = chunker->pending_tokens->tail;
  for (; end != nullptr && end != first->prev; end = end->prev) {
    if (!end->phrase_end && !colon_ending_line(end)) continue;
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

extern "C" {

sx_status_t sx_vesk_stream_readings_create(sx_vesk_stream_readings_t** out) {
  *out = new (std::nothrow) sx_vesk_stream_readings_t;
  return *out != nullptr ? kOk : out_of_memory();
}

void sx_vesk_stream_readings_forget(sx_vesk_stream_readings_t* readings) {
  if (readings != nullptr) readings->kept.clear();
}

void sx_vesk_stream_readings_free(sx_vesk_stream_readings_t* readings) { delete readings; }

}  // extern "C"
