#include "text/tokenizer.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/check_input.h"
#include "text/language_profile.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

const char* const* inventory(const sx_text_basic_tokenizer_t* context, int32_t* count) {
  const sx_vesk_langinf_t* langinf = context->langinf;
  if (langinf == NULL || langinf->symbols == NULL) {
    *count = 0;
    return NULL;
  }
  *count = langinf->symbols->count;
  return langinf->symbols->strings;
}

/* How the character (or symbol) at a position cuts words. */
struct CharClass {
  int32_t length;   /* bytes of the character, or of the matched symbol */
  bool punctuation; /* sentence or phrase punctuation: a SYMBOL token */
  bool special;     /* punctuation, a split-off symbol or a quote */
};

bool ascii_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/* Whether the letters right before `p`, after the start of the word at
 * `word`, are `ending` (lower case) with a letter before them. */
bool clipped_word(const char* ending, const char* word, const char* p) {
  if (ending == NULL) return false;
  const ptrdiff_t n = (ptrdiff_t)strlen(ending);
  if (p - word <= n || !ascii_letter_or_digit(p[-n - 1])) return false;
  for (ptrdiff_t i = 0; i < n; ++i) {
    char c = p[i - n];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

/* Whether text[..p) holds an opening "‘" that no "’" after it closes: the
 * last curly single quote that is no apostrophe inside a word (don’t,
 * rock‘n‘roll) is a "‘". */
bool open_quote_before(const char* text, const char* p) {
  static const char kOpen[] = "\xE2\x80\x98", kClose[] = "\xE2\x80\x99";
  for (const char* q = p - 3; q >= text; --q) {
    const bool close = memcmp(q, kClose, 3) == 0;
    if (!close && memcmp(q, kOpen, 3) != 0) continue;
    const bool inside = q > text && ascii_letter_or_digit(q[-1]) && ascii_letter_or_digit(q[3]);
    if (!inside) return !close;
  }
  return false;
}

/* Whether the single curly quote of `n` bytes at `p`, in the word that
 * begins at `word` and ends by `end` (exclusive), quotes rather than joins
 * (a pause, not a part of the word). "‘" quotes unless it stands between
 * two letters or digits (rock‘n‘roll). "’" quotes where it ends a word
 * (only closing and clause marks after it) after a letter or digit, save
 * where it is the apostrophe that word ends keep: after the "s" of a word
 * (the students’ books; not the 1990s’), a word it also begins (’n’),
 * after a vowel where the language elides so (Italian po’, di’), and after
 * the ending of a word clipped in speech (goin’) unless it closes a "‘"
 * still open in the text, which begins at `text`. */
bool single_quote_mark(sx_text_language_t language, const char* text, const char* word, const char* p,
                       int32_t n, const char* end) {
  static const char kOpen[] = "\xE2\x80\x98", kClose[] = "\xE2\x80\x99";
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (n != 3 || (profile != NULL && profile->single_quotes_join)) return false;
  const bool open = memcmp(p, kOpen, 3) == 0;
  if (!open && memcmp(p, kClose, 3) != 0) return false;
  const char before = p > word ? p[-1] : '\0';
  const char* after = p + 3;
  if (open) return !(ascii_letter_or_digit(before) && after < end && ascii_letter_or_digit(*after));
  if (p == word || memcmp(word, kClose, 3) == 0) return false;
  const unsigned char b = (unsigned char)before;
  if (b < 0x80 && !ascii_letter_or_digit(before)) return false;
  const bool after_word = p - 1 > word && !(p[-2] >= '0' && p[-2] <= '9');
  if ((before == 's' || before == 'S') && after_word) return false;
  if (profile != NULL && profile->apostrophe_after_vowel && strchr("aeiouAEIOU", before) != NULL) return false;
  static const char* const kAfter[] = {")", "]", "\"", "'", ".", ",", ";", ":", "!", "?", "\xE2\x80\x9D",
                                       "\xE2\x80\x99", "\xC2\xBB", "\xE2\x80\xA6"};
  while (after < end && *after != ' ' && *after != '\n') {
    size_t m = 0;
    for (const char* mark : kAfter) {
      if (m == 0 && strncmp(after, mark, strlen(mark)) == 0 && after + strlen(mark) <= end) m = strlen(mark);
    }
    if (m == 0) return false;
    after += m;
  }
  return !(profile != NULL && clipped_word(profile->clipped_ending, word, p) && !open_quote_before(text, p));
}

/* Classifies the character of `n` bytes at `p`; a split-off symbol must end
 * by `limit` (exclusive) to count. Failures push their tag. */
sx_status_t classify(const sx_text_basic_tokenizer_t* context, const char* text, const char* word,
                     const char* p, int32_t n, const char* limit, bool split_symbols, bool quotes,
                     CharClass* out) {
  out->length = n;
  out->punctuation = false;
  out->special = false;
  bool symbol = false;
  if (split_symbols) {
    int found = 0;
    int32_t length = 0;
    sx_status_t status = sx_text_match_symbol_span(context->language, p, &found, &length);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("125460a");
      return status;
    }
    if (found && length > 0 && length <= limit - p) {
      symbol = true;
      out->length = length;
    }
  }
  bool quote = false;
  if (quotes) {
    quote = (n == 1 && p[0] == '\'') ||
            (n == 3 && (memcmp(p, "\xE2\x80\x98", 3) == 0 || memcmp(p, "\xE2\x80\x99", 3) == 0));
  }
  char one[5] = {0};
  memcpy(one, p, (size_t)n);
  int punctuation = 0;
  sx_status_t status = sx_text_is_punctuation(context->language, one, &punctuation);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("3cc8da0");
    return status;
  }
  out->punctuation = punctuation != 0 || (quote && single_quote_mark(context->language, text, word, p, n, limit));
  out->special = out->punctuation || symbol || quote;
  return SX_STATUS_SUCCESS;
}

/* Appends one piece of a run: text after typographic clean-up, the run's
 * shared source text. */
sx_status_t append_piece(const char* start, int32_t length, char* source, int kind,
                         sx_text_token_list_t* list, sx_text_token_t** out_piece) {
  sx_text_token_t* piece = (sx_text_token_t*)sx_text_calloc(1, sizeof(sx_text_token_t));
  if (piece == NULL) return sx_text_report_out_of_memory();
  char* raw = sx_text_strndup(start, (size_t)length);
  piece->source_text = sx_text_source_hold(source);
  if (raw == NULL) {
    free(raw);
    sx_text_token_free(piece);
    return sx_text_report_out_of_memory();
  }
  sx_status_t status = sx_text_normalize_typography_alloc(raw, &piece->text);
  free(raw);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("0472198");
    sx_text_token_free(piece);
    return status;
  }
  piece->kind = kind;
  piece->type = SX_TEXT_TOKEN_TYPE_NONE;
  piece->word_index = -1;
  sx_text_token_list_append(list, piece);
  *out_piece = piece;
  return SX_STATUS_SUCCESS;
}

/* Cuts the run text[first..last] at punctuation, symbols and quotes and
 * appends the pieces, which share the run as source text and count their
 * positions in it. `*out_last` is the last piece appended. */
sx_status_t split_run(const sx_text_basic_tokenizer_t* context, const char* text, int32_t first,
                      int32_t last, bool split_symbols, bool quotes, sx_text_token_list_t* list,
                      sx_text_token_t** out_last) {
  char* source = sx_text_source_create(text + first, (size_t)(last - first + 1));
  if (source == NULL) return sx_text_report_out_of_memory();
  sx_text_token_t* before = list->tail;
  sx_status_t status = SX_STATUS_SUCCESS;
  sx_text_token_t* piece = NULL;
  int32_t s = first;
  int32_t q = first;
  while (q <= last && status == SX_STATUS_SUCCESS) {
    const int32_t n = sx_text_utf8_char_length_in(text + q, text + last + 1);
    if (n == 0) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      status = SX_STATUS_INVALID_ARGUMENT;
      break;
    }
    CharClass cls;
    status = classify(context, text, text + first, text + q, n, text + last + 1, split_symbols, quotes, &cls);
    if (status != SX_STATUS_SUCCESS) break;
    if (!cls.special) {
      q += n;
      continue;
    }
    if (s < q) {
      status = append_piece(text + s, q - s, source, SX_TEXT_TOKEN_KIND_WORD, list, &piece);
      if (status != SX_STATUS_SUCCESS) break;
    }
    status = append_piece(text + q, cls.length, source,
                          cls.punctuation ? SX_TEXT_TOKEN_KIND_SYMBOL : SX_TEXT_TOKEN_KIND_WORD,
                          list, &piece);
    if (status != SX_STATUS_SUCCESS) break;
    if (q < last) {
      int dash = 0;
      status = sx_text_is_dash_at(q + cls.length, text, &dash);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("b17d78a");
        break;
      }
      piece->dash_follows = (uint8_t)dash;
    }
    q += cls.length;
    s = q;
  }
  if (status == SX_STATUS_SUCCESS && s <= last) {
    status = append_piece(text + s, last - s + 1, source, SX_TEXT_TOKEN_KIND_WORD, list, &piece);
  }
  sx_text_source_release(source);
  /* Count the pieces and number them; on failure drop them again. */
  sx_text_token_t* first_piece = before != NULL ? before->next : list->head;
  if (status != SX_STATUS_SUCCESS) {
    while (first_piece != NULL) {
      sx_text_token_t* next = first_piece->next;
      sx_text_token_list_unlink(list, first_piece);
      sx_text_token_free(first_piece);
      first_piece = next;
    }
    return status;
  }
  int32_t count = 0;
  for (sx_text_token_t* t = first_piece; t != NULL; t = t->next) ++count;
  int32_t i = 0;
  for (sx_text_token_t* t = first_piece; t != NULL; t = t->next, ++i) {
    t->pieces_before = i;
    t->pieces_after = count - 1 - i;
  }
  *out_last = list->tail;
  return SX_STATUS_SUCCESS;
}

/* Whether text[start..end) is one or more opening quotes or brackets (or
 * the Spanish opening marks): such marks before a custom pronunciation
 * are tokens of their own, as before a word ("“{Nguyen|N UW IH N}”"). */
bool opening_marks_only(const char* text, int32_t start, int32_t end) {
  static const char* const kOpening[] = {"(", "[", "\"", "'", "\xE2\x80\x9C", "\xE2\x80\x98", "\xE2\x80\x9E",
                                         "\xE2\x80\x9A", "\xC2\xAB", "\xE2\x80\xB9", "\xC2\xBF", "\xC2\xA1"};
  if (start >= end) return false;
  for (int32_t p = start; p < end;) {
    const int32_t n = sx_text_utf8_char_length(text + p);
    if (n <= 0 || p + n > end) return false;
    bool opening = false;
    for (const char* mark : kOpening)
      opening = opening || (strlen(mark) == (size_t)n && memcmp(text + p, mark, (size_t)n) == 0);
    if (!opening) return false;
    p += n;
  }
  return true;
}

/* Appends a token of text[start..end] (inclusive). */
sx_status_t append_token(const char* text, int32_t start, int32_t end, int symbol, int custom,
                         uint8_t space_follows, sx_text_token_list_t* list,
                         sx_text_token_t** out_token) {
  sx_text_token_t* token = NULL;
  sx_status_t status = sx_text_token_create(start, end, text, symbol, custom, space_follows, &token);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_list_append(list, token);
  if (out_token != NULL) *out_token = token;
  return SX_STATUS_SUCCESS;
}

class BasicTokenizer {
 public:
  BasicTokenizer(const sx_text_basic_tokenizer_t* context, const char* text, char separator,
                 bool keep_separators, bool lenient, bool split_symbols, bool quotes,
                 sx_text_token_list_t* list)
      : context_(context),
        text_(text),
        length_((int32_t)strlen(text)),
        separator_(separator),
        keep_separators_(keep_separators),
        lenient_(lenient),
        split_symbols_(split_symbols),
        quotes_(quotes),
        list_(list) {}

  sx_status_t run() {
    int32_t p = 0;
    int32_t r = 0;
    bool in_group = false;
    int32_t opens = 0, closes = 0, bars = 0;
    while (p <= length_) {
      const char c = text_[p];
      const bool end = p == length_;
      int32_t n = end ? 1 : sx_text_utf8_char_length(text_ + p);
      if (n == 0) {
        SX_PUSH_TAG("88ddee3");
        return SX_STATUS_INVALID_ARGUMENT;
      }
      const bool sep = separator_ != 0 && c == separator_;
      bool flush = false;
      bool close = false;
      bool stop = sep;
      if (c == '{') {
        ++opens;
        const int32_t marks = r < p && !in_group ? opening_marks_from(r, p) : p;
        if (marks < p) {
          /* Opening marks before the group end their run there, and the
           * word before them is a run of its own ("app({GIF|...})"). */
          sx_status_t status = marks > r ? emit_run(r, marks, false, false) : SX_STATUS_SUCCESS;
          if (status == SX_STATUS_SUCCESS) status = emit_run(marks, p, false, false);
          if (status != SX_STATUS_SUCCESS) return status;
          r = p;
        } else if (r < p && !in_group && text_[p - 1] == '\n') {
          /* A line feed before the group ends the run as a space would
           * ("Try this:\n{GIF|...}"); the run keeps it as its last mark. */
          sx_status_t status = emit_run(r, p, false, false);
          if (status != SX_STATUS_SUCCESS) return status;
          r = p;
        }
        if (r == p) {
          in_group = true;
          p += 1; /* the run now starts at "{" */
          continue;
        }
        flush = true;
        in_group = true;
      } else if (c == '}') {
        ++closes;
        in_group = false;
        close = true;
        stop = true;
      } else if ((unsigned char)c < 0x80 && in_group) {
        if (c == '|') ++bars;
        if (!end) {
          p += 1; /* belongs to the group */
          continue;
        }
        if (r < p) flush = true;
      } else if (c == '|') {
        ++bars;
      }
      if (!in_group && !end && r < p && c != '\n' && !sep && text_[p - 1] == '\n') {
        /* A line feed ends the run as a space would ("Hi.\nOK": "OK" is
         * a word of its own); the run keeps it as its last mark. */
        sx_status_t status = emit_run(r, p, false, false);
        if (status != SX_STATUS_SUCCESS) return status;
        r = p;
      }
      CharClass cls = {n, false, false};
      if (!end) {
        sx_status_t status =
            classify(context_, text_, text_ + r, text_ + p, n, text_ + length_, split_symbols_, quotes_, &cls);
        if (status != SX_STATUS_SUCCESS) return status;
        n = cls.length;
      }
      bool stays;
      if (cls.special) {
        /* The character after the whole character (or symbol) decides. */
        const char after = end ? '\0' : text_[p + n];
        stays = after != ' ' && after != '\0' && !end && !flush && !stop;
      } else {
        stays = !end && !flush && !stop;
      }
      if (stays) {
        p += n;
        continue;
      }
      sx_status_t status = emit_run(r, p, flush, close);
      if (status != SX_STATUS_SUCCESS) return status;
      if (!end) {
        status = emit_character(p, n, sep, cls);
        if (status != SX_STATUS_SUCCESS) return status;
      }
      p += n > 0 ? n : 1;
      r = p;
    }
    if (!lenient_ && (opens != closes || opens != bars)) {
      SX_PUSH(SX_ERR_CUSTOM_FORMAT);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    return SX_STATUS_SUCCESS;
  }

 private:
  /* Where the opening marks that text[r..p-1] ends in begin (p when it
   * ends in none). */
  int32_t opening_marks_from(int32_t r, int32_t p) const {
    for (int32_t q = r; q < p;) {
      if (opening_marks_only(text_, q, p)) return q;
      const int32_t n = sx_text_utf8_char_length(text_ + q);
      q += n > 0 ? n : 1;
    }
    return p;
  }

  /* Emits the pending run text[r..p-1] that the character at p ends. */
  sx_status_t emit_run(int32_t r, int32_t p, bool flush, bool close) {
    if (flush) {
      if (!lenient_) {
        SX_PUSH(SX_ERR_ARG_INVALID, "text");
        return SX_STATUS_INVALID_ARGUMENT;
      }
      return append_range(r, p);
    }
    if (r >= p) return SX_STATUS_SUCCESS;
    const bool inside = p < length_;
    const uint8_t space_after = inside && text_[p] == ' ';
    int dash_after = 0;
    if (inside) {
      sx_status_t status = sx_text_is_dash_at(p, text_, &dash_after);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("b17d78a");
        return status;
      }
    }
    if (close) {
      sx_status_t status = append_token(text_, r, p - 1, 0, 1, 0, list_, NULL);
      /* Plain-text fallback. The run's opening "{" is left out: without its
       * "}" the cleaning would see a group left open and fail. */
      if (status == SX_STATUS_INVALID_ARGUMENT && lenient_) {
        return append_range(text_[r] == '{' ? r + 1 : r, p);
      }
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("6e17dea");
      return status;
    }
    sx_text_token_t* last = NULL;
    sx_status_t status =
        split_run(context_, text_, r, p - 1, split_symbols_, quotes_, list_, &last);
    if (status != SX_STATUS_SUCCESS) return status;
    last->space_follows = space_after;
    last->dash_follows = (uint8_t)dash_after;
    return SX_STATUS_SUCCESS;
  }

  /* The cutting character (or symbol) of n bytes at p itself. A run of
   * separators reads as one: only its first becomes a token, and it looks
   * past the run for what follows it. */
  sx_status_t emit_character(int32_t p, int32_t n, bool sep, const CharClass& cls) {
    if (sep && p > 0 && text_[p - 1] == separator_) return SX_STATUS_SUCCESS;
    int32_t next = p + n;
    if (sep) {
      while (next < length_ && text_[next] == separator_) ++next;
    }
    const bool inside = next < length_;
    const uint8_t space_after = inside && text_[next] == ' ';
    int dash_after = 0;
    if (inside) {
      sx_status_t status = sx_text_is_dash_at(next, text_, &dash_after);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("b17d78a");
        return status;
      }
    }
    if (keep_separators_ && sep) {
      sx_text_token_t* token = NULL;
      sx_status_t status = append_token(text_, p, p, 0, 0, space_after, list_, &token);
      /* A dash set apart by spaces (10 € – 20 €) is dropped as a token of
       * its own; the space before it keeps that it was there. A dash glued
       * to what follows it (5 -3) is that word's. */
      if (status == SX_STATUS_SUCCESS && dash_after) {
        const int32_t after = next + sx_text_utf8_char_length(text_ + next);
        token->dash_follows = (uint8_t)(after >= length_ || text_[after] == separator_);
      }
      if (status == SX_STATUS_SUCCESS && next - p > 1) {
        /* The token of a run of separators is written as the run, so that
         * a word joined across it covers the text as written. */
        status = sx_text_token_set_source(token, text_ + p, (size_t)(next - p));
      }
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("6e17dea");
        return status;
      }
    }
    if (cls.special) {
      sx_text_token_t* token = NULL;
      sx_status_t status =
          append_token(text_, p, p + n - 1, cls.punctuation ? 1 : 0, 0, space_after, list_, &token);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("6e17dea");
        return status;
      }
      token->dash_follows = (uint8_t)dash_after;
      /* Written like a piece cut from a run ("’" reads as "'"); the source
       * text stays as written. */
      char* typed = NULL;
      status = sx_text_normalize_typography_alloc(token->text, &typed);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("0472198");
        return status;
      }
      free(token->text);
      token->text = typed;
    }
    return SX_STATUS_SUCCESS;
  }

  sx_status_t append_range(int32_t start, int32_t end) {
    sx_status_t status = sx_text_tokenize_range_append(context_, start, end, text_, separator_,
                                                       keep_separators_, split_symbols_, list_);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("027d6bd");
    return status;
  }

  const sx_text_basic_tokenizer_t* const context_;
  const char* const text_;
  const int32_t length_;
  const char separator_;
  const bool keep_separators_;
  const bool lenient_;
  const bool split_symbols_;
  const bool quotes_;
  sx_text_token_list_t* const list_;
};

}  // namespace

namespace {

/* The basic tokeniser; `spoken` (strict, keeping separators) checks the
 * text as a verbaliser's spoken words, in which every well-formed character
 * passes, instead of as input text. */
sx_status_t tokenize_basic(const sx_text_basic_tokenizer_t* context, const char* text,
                           char separator, int keep_separators, int lenient, int split_symbols,
                           int quotes, bool spoken, sx_text_token_list_t** out_list) {
  *out_list = NULL;
  int32_t symbol_count = 0;
  const char* const* symbols = inventory(context, &symbol_count);
  char* cleaned = NULL;
  sx_status_t status =
      spoken ? sx_text_check_spoken_words(context->language, symbols, symbol_count, text)
      : lenient == SX_TEXT_TOKENIZE_CHECKED
          ? sx_text_check_input_again(context->language, symbols, symbol_count, text,
                                      keep_separators, 1, &cleaned)
          : sx_text_check_input(context->language, symbols, symbol_count, text, keep_separators, 1,
                                lenient ? &cleaned : NULL);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b14100d");
    return status;
  }
  const char* work = lenient ? cleaned : text;
  if (work == NULL || work[0] == '\0') {
    free(cleaned);
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_list_t* list = NULL;
  status = sx_text_token_list_create(&list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("dd2160b");
    free(cleaned);
    return status;
  }
  BasicTokenizer tokenizer(context, work, separator, keep_separators != 0,
                           lenient != 0 && lenient != SX_TEXT_TOKENIZE_CLEAN_ONLY,
                           split_symbols != 0, quotes != 0, list);
  status = tokenizer.run();
  free(cleaned);
  if (status != SX_STATUS_SUCCESS || list->count == 0) {
    sx_text_token_list_free(list);
    return status;
  }
  *out_list = list;
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_tokenize_basic(const sx_text_basic_tokenizer_t* context, const char* text,
                                   char separator, int keep_separators, int lenient,
                                   int split_symbols, int quotes, sx_text_token_list_t** out_list) {
  return tokenize_basic(context, text, separator, keep_separators, lenient, split_symbols, quotes,
                        false, out_list);
}

sx_status_t sx_text_tokenize_range_append(const sx_text_basic_tokenizer_t* context, int32_t start,
                                          int32_t end, const char* text, char separator,
                                          int keep_separators, int split_symbols,
                                          sx_text_token_list_t* list) {
  if (start < 0 || end < start || (size_t)end > strlen(text)) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  char* range = sx_text_strndup(text + start, (size_t)(end - start));
  if (range == NULL) return sx_text_report_out_of_memory();
  int32_t symbol_count = 0;
  const char* const* symbols = inventory(context, &symbol_count);
  char* cleaned = NULL;
  sx_status_t status = sx_text_check_input(context->language, symbols, symbol_count, range,
                                           keep_separators, 0, &cleaned);
  free(range);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b14100d");
    return status;
  }
  if (cleaned == NULL) return SX_STATUS_SUCCESS;
  sx_text_token_list_t* pieces = NULL;
  status = sx_text_tokenize_basic(context, cleaned, separator, keep_separators, 1, split_symbols,
                                  0, &pieces);
  free(cleaned);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("7787467");
    return status;
  }
  if (pieces != NULL) {
    sx_text_token_list_move_all(list, pieces);
    sx_text_token_list_free(pieces);
  }
  return SX_STATUS_SUCCESS;
}

void sx_text_token_list_drop_trailing_space(sx_text_token_list_t** list) {
  sx_text_token_list_t* l = *list;
  if (l == NULL || l->tail == NULL || strcmp(l->tail->text, " ") != 0) return;
  sx_text_token_t* space = l->tail;
  sx_text_token_list_unlink(l, space);
  sx_text_token_free(space);
  if (l->tail != NULL) {
    l->tail->space_follows = 0;
  } else {
    sx_text_token_list_free(l);
    *list = NULL;
  }
}

sx_status_t sx_text_tokenizer_tokenize_morphological(const sx_text_tokenizer_t* tokenizer, const char* text,
                                                     int spacing, int clean, int convert,
                                                     sx_text_token_list_t** out_list) {
  *out_list = NULL;
  if (tokenizer->japanese_tokenize == NULL) {
    /* The front end was built without the Japanese morphological tokeniser. */
    SX_PUSH(SX_ERR_ARG_INVALID, "tokenizer");
    SX_PUSH_TAG("e2b965b");
    return SX_STATUS_INVALID_STATE;
  }
  sx_text_token_list_t* list = NULL;
  sx_status_t status = tokenizer->japanese_tokenize(tokenizer->japanese, text, spacing, clean, convert, &list);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_list_free(list);
    SX_PUSH_TAG("e2b965b");
    return status;
  }
  *out_list = list;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_tokenizer_tokenize(const sx_text_tokenizer_t* tokenizer, const char* text,
                                       char separator, int keep_separators, int lenient,
                                       int split_symbols, int quotes,
                                       sx_text_token_list_t** out_list) {
  *out_list = NULL;
  const sx_text_language_profile_t* profile =
      sx_text_language_profile((sx_text_language_t)tokenizer->language);
  if (profile == NULL) return SX_STATUS_INVALID_STATE;
  if (profile->tokenizer == SX_TEXT_TOKENIZER_BASIC) {
    sx_status_t status = sx_text_tokenize_basic(&tokenizer->basic, text, separator,
                                                keep_separators, lenient, split_symbols, quotes,
                                                out_list);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("7787467");
    return status;
  }
  if (separator != 0) {
    sx_status_t status = sx_text_tokenize_basic(&tokenizer->basic, text, separator,
                                                keep_separators, lenient, split_symbols, 0,
                                                out_list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("7787467");
      SX_PUSH_TAG("e2b965b");
    }
    return status;
  }
  sx_status_t status =
      sx_text_tokenizer_tokenize_morphological(tokenizer, text, keep_separators, lenient, 1, out_list);
  if (status == SX_STATUS_SUCCESS) sx_text_token_list_drop_trailing_space(out_list);
  return status;
}

namespace {

sx_status_t append_copy(const sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_text_token_t* copy = NULL;
  sx_status_t status = sx_text_token_copy(token, &copy);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9120525");
    return status;
  }
  sx_text_token_list_append(list, copy);
  return SX_STATUS_SUCCESS;
}

/* Appends the spoken-word pieces of one verbalised token. */
sx_status_t retokenize_token(const sx_text_basic_tokenizer_t* context, const sx_text_token_t* t,
                             sx_text_token_list_t* out) {
  if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM || strcmp(t->text, " ") == 0) {
    return append_copy(t, out);
  }
  if (t->normalized_text == NULL) return SX_STATUS_SUCCESS;
  sx_text_token_list_t* pieces = NULL;
  /* The spoken words may hold letters of the word tables that input text
   * may not (ZŁOTY, ØRE). */
  sx_status_t status = tokenize_basic(context, t->normalized_text, ' ', 1, 0, 0, 0, true, &pieces);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("7787467");
    return status;
  }
  if (pieces == NULL) return SX_STATUS_SUCCESS;
  if (pieces->count == 1) {
    sx_text_token_list_free(pieces);
    return append_copy(t, out);
  }
  const int32_t m = pieces->count;
  int32_t i = 0;
  for (sx_text_token_t* piece = pieces->head; piece != NULL; piece = piece->next, ++i) {
    char* spoken = sx_text_strdup(piece->text);
    if (spoken == NULL) {
      sx_text_token_list_free(pieces);
      return sx_text_report_out_of_memory();
    }
    sx_text_token_share_source(piece, t);
    free(piece->normalized_text);
    piece->normalized_text = spoken;
    if (piece->custom_phonemes != NULL) piece->kind = SX_TEXT_TOKEN_KIND_CUSTOM;
    piece->pieces_before = t->pieces_before + i;
    piece->pieces_after = t->pieces_after + m - 1 - i;
  }
  sx_text_token_list_move_all(out, pieces);
  sx_text_token_list_free(pieces);
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_token_list_retokenize(const sx_text_basic_tokenizer_t* context,
                                          const sx_text_token_list_t* list,
                                          sx_text_token_list_t** out_list) {
  *out_list = NULL;
  sx_text_token_list_t* out = NULL;
  sx_status_t status = sx_text_token_list_create(&out);
  if (status != SX_STATUS_SUCCESS) return status;
  for (const sx_text_token_t* t = list != NULL ? list->head : NULL; t != NULL; t = t->next) {
    status = retokenize_token(context, t, out);
    if (status != SX_STATUS_SUCCESS) {
      sx_text_token_list_free(out);
      return status;
    }
  }
  *out_list = out;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_tokenizer_retokenize(const sx_text_tokenizer_t* tokenizer,
                                         const sx_text_token_list_t* list,
                                         sx_text_token_list_t** out_list) {
  *out_list = NULL;
  const sx_text_language_profile_t* profile =
      sx_text_language_profile((sx_text_language_t)tokenizer->language);
  if (profile == NULL) return SX_STATUS_INVALID_STATE;
  sx_status_t status = sx_text_token_list_retokenize(&tokenizer->basic, list, out_list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("4cbd0fd");
    if (profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL) SX_PUSH_TAG("2055503");
  }
  return status;
}
