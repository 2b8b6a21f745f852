#include "text/normalizers/ja/ja_tokenizer.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "analyzer/morph.h"
#include "base/error.h"
#include "base/memory.h"
#include "text/check_input.h"
#include "text/kana.h"
#include "text/language.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

// Character categories of the analyser data: ideographs 2 and 8, kana 6 and 7.
bool ideograph_category(int category) { return category == 2 || category == 8; }
bool kana_category(int category) { return category == 6 || category == 7; }

bool is_end(const morph_node_t* node) { return node == nullptr || node->kind == MORPH_EOS_NODE; }

// A copy of the characters of text[0..length) that the kana converter reads;
// the others (U+30A0, or letters and symbols the analyser put in one word
// with kana) would make it refuse the whole reading. NULL: out of memory.
char* readable_copy(const char* text, size_t length) {
  char* copy = static_cast<char*>(sx_vesk_malloc(length + 1));
  if (copy == nullptr) return nullptr;
  size_t written = 0;
  for (size_t at = 0; at < length;) {
    const int32_t n = sx_text_utf8_char_length_in(text + at, text + length);
    if (n == 0) break;
    if (sx_phonemizer_kana_reads(text + at, n)) {
      memcpy(copy + written, text + at, (size_t)n);
      written += (size_t)n;
    }
    at += (size_t)n;
  }
  copy[written] = '\0';
  return copy;
}

// Opening brackets, written half- or full-width. A run of non-Japanese text
// ends before one, so that what it opens never sticks to the text before it
// ("¥1,234,567（税抜）": the amount is a token of its own), however the
// analyser groups the symbols.
const char* const kOpeningBrackets[] = {"(", "[", "\xEF\xBC\x88" /* （ */, "\xEF\xBC\xBB" /* ［ */,
                                        "\xE3\x80\x8C" /* 「 */, "\xE3\x80\x8E" /* 『 */,
                                        "\xE3\x80\x90" /* 【 */, "\xE3\x80\x94" /* 〔 */,
                                        "\xE3\x80\x88" /* 〈 */, "\xE3\x80\x8A" /* 《 */};

// Bytes of the opening bracket at `p` (before `end`), else 0.
size_t opening_bracket_at(const char* p, const char* end) {
  for (const char* bracket : kOpeningBrackets) {
    const size_t n = strlen(bracket);
    if ((size_t)(end - p) >= n && memcmp(p, bracket, n) == 0) return n;
  }
  return 0;
}

// The first opening bracket in [from, end), or `end`.
const char* next_opening_bracket(const char* from, const char* end) {
  for (const char* p = from; p < end; ++p) {
    if (opening_bracket_at(p, end) != 0) return p;
  }
  return end;
}

// The byte length of the dash that begins `text` ("-", U+2212, U+2013,
// U+2012), or 0.
size_t spaced_dash_at(const char* text) {
  static const char* const kDashes[] = {"-", "\xE2\x88\x92", "\xE2\x80\x93", "\xE2\x80\x92"};
  for (const char* dash : kDashes) {
    if (strncmp(text, dash, strlen(dash)) == 0) return strlen(dash);
  }
  return 0;
}

struct Walk {
  const sx_norm_ja_tokenizer_t* context;
  const char* work;
  const char* work_end;
  bool spaces;
  bool clean;
  bool convert;
  sx_text_token_list_t* list;
  // The text before this point has been read. A group or a run may end
  // inside an analyser node (the analyser puts "}{", "}」" or "。{" into
  // one node), whose rest is read next.
  const char* consumed;

  // Bytes of a node's surface inside the work text.
  int32_t length_of(const morph_node_t* node) const {
    if (node->surface < work || node->surface > work_end) return 0;
    return (int32_t)std::min<ptrdiff_t>(node->length, work_end - node->surface);
  }

  sx_status_t scan(const morph_node_t* node, int* kana, int* ideograph) const {
    sx_status_t status = sx_text_scan_japanese(node->surface, length_of(node), kana, ideograph);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("5a18080");
    return status;
  }

  sx_status_t finish_unit() {
    if (!spaces) return SX_STATUS_SUCCESS;
    list->tail->space_follows = 1;
    sx_status_t status = sx_norm_ja_append_space_token(list);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("a9ff573");
    return status;
  }

  // The reading of a Japanese node: the ninth feature field, else (no
  // ideograph) the node's own text, each kept to what the kana converter
  // reads. `*reading` stays NULL when there is none; it is empty when the
  // node has nothing the converter can sound.
  sx_status_t reading_of(const morph_node_t* node, int ideograph, char** reading) const {
    *reading = nullptr;
    const char* field = node->feature;
    for (int commas = 0; field != nullptr && commas < 8; ++commas) {
      field = strchr(field, ',');
      if (field != nullptr) ++field;
    }
    if (field != nullptr && *field != '\0' && *field != ',') {
      *reading = readable_copy(field, strcspn(field, ","));
      if (*reading == nullptr) return sx_text_report_out_of_memory();
      if (**reading != '\0') return SX_STATUS_SUCCESS;
      free(*reading);
      *reading = nullptr;
    }
    if (ideograph) return SX_STATUS_SUCCESS;
    *reading = readable_copy(node->surface, (size_t)length_of(node));
    return *reading != nullptr ? SX_STATUS_SUCCESS : sx_text_report_out_of_memory();
  }

  // A word token from the node. A node dropped without a token: "゠" or "・"
  // after conversion, and a Japanese node the kana converter cannot read at
  // all (a run of "゠", or kana-block marks with symbols), which would say
  // nothing.
  sx_status_t word(const morph_node_t* node, int32_t first_length, bool japanese, int ideograph) {
    const int32_t length = length_of(node);
    // A wave dash ("〜", "～") is kept as written, whatever reading the
    // dictionary gives it: between two times, days or amounts (9時〜17時)
    // the classifier reads a range.
    if (length == 3 && (memcmp(node->surface, "\xE3\x80\x9C", 3) == 0 || memcmp(node->surface, "\xEF\xBD\x9E", 3) == 0)) {
      japanese = false;
    }
    int punctuation = 0;
    if (length == first_length) {
      char one[5] = {0};
      memcpy(one, node->surface, (size_t)length);
      sx_status_t status = sx_text_is_punctuation(context->language, one, &punctuation);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("3cc8da0");
        return status;
      }
    }
    char* reading = nullptr;
    if (japanese) {
      sx_status_t status = reading_of(node, ideograph, &reading);
      if (status != SX_STATUS_SUCCESS) return status;
      if (reading != nullptr && *reading == '\0') {
        free(reading);
        return SX_STATUS_SUCCESS;
      }
    }
    char* source = sx_text_source_create(node->surface, (size_t)length);
    if (source == nullptr) {
      free(reading);
      return sx_text_report_out_of_memory();
    }
    char* text = nullptr;
    if (convert) {
      char* ascii = nullptr;
      sx_status_t status = sx_text_fullwidth_to_ascii(source, &ascii);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("add755d");
        sx_text_source_release(source);
        free(reading);
        return status;
      }
      if (strcmp(ascii, "\xE3\x82\xA0") == 0 || strcmp(ascii, "\xE3\x83\xBB") == 0) {
        free(ascii);
        sx_text_source_release(source);
        free(reading);
        return SX_STATUS_SUCCESS;
      }
      status = sx_text_normalize_typography_alloc(ascii, &text);
      free(ascii);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("0472198");
        sx_text_source_release(source);
        free(reading);
        return status;
      }
    } else {
      text = sx_text_strdup(source);
    }
    auto* token = static_cast<sx_text_token_t*>(sx_vesk_calloc(1, sizeof(sx_text_token_t)));
    if (token == nullptr || text == nullptr) {
      free(token);
      free(text);
      sx_text_source_release(source);
      free(reading);
      SX_PUSH(SX_ERR_NO_MEMORY);
      SX_PUSH_TAG("455e3ec");
      return SX_STATUS_OUT_OF_MEMORY;
    }
    token->text = text;
    token->source_text = source;
    token->kind = punctuation ? SX_TEXT_TOKEN_KIND_SYMBOL : SX_TEXT_TOKEN_KIND_WORD;
    token->type = reading != nullptr ? SX_TEXT_TOKEN_TYPE_WORD : SX_TEXT_TOKEN_TYPE_NONE;
    token->word_index = -1;
    token->reading = reading;
    sx_text_token_list_append(list, token);
    return finish_unit();
  }

  // A custom group whose "{" is at `open`; the walk goes on after its "}".
  sx_status_t custom(const char* open) {
    const char* p = open + 1;
    int bars = 0;
    const char* close = nullptr;
    while (p < work_end) {
      const int32_t n = sx_text_utf8_char_length_in(p, work_end);
      if (n == 0 || *p == '{' || (*p == '|' && bars == 1) || (*p == '}' && bars == 0)) break;
      if (*p == '|') ++bars;
      if (*p == '}') {
        close = p;
        break;
      }
      p += n;
    }
    if (close == nullptr) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      SX_PUSH_TAG("99cfcba");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const int32_t start = (int32_t)(open - work);
    consumed = close + 1;
    sx_text_token_t* token = nullptr;
    sx_status_t status = sx_text_token_create(start, (int32_t)(close - 1 - work), work, 0, 1, 0, &token);
    if (status == SX_STATUS_INVALID_ARGUMENT && clean) {
      // Lenient, as the basic tokeniser: a malformed group ("{|t}") is read
      // as plain text, its "{" left out.
      const int32_t count = list->count;
      status = sx_text_tokenize_range_append(&context->secondary, start + 1, (int32_t)(close - work), work, ' ',
                                             spaces, 0, list);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("027d6bd");
        SX_PUSH_TAG("99cfcba");
        return status;
      }
      return list->count > count ? finish_unit() : SX_STATUS_SUCCESS;
    }
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("6e17dea");
      SX_PUSH_TAG("99cfcba");
      return status;
    }
    sx_text_token_list_append(list, token);
    return finish_unit();
  }

  // Whether a node ends a non-Japanese run.
  sx_status_t looks_japanese(const morph_node_t* node, bool* out) const {
    if (ideograph_category(node->category) || kana_category(node->category)) {
      *out = true;
      return SX_STATUS_SUCCESS;
    }
    int kana = 0;
    int ideograph = 0;
    sx_status_t status = scan(node, &kana, &ideograph);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("27bb7c2");
      return status;
    }
    *out = kana || ideograph;
    return SX_STATUS_SUCCESS;
  }

  // Whether text[start, end) ends in a digit, half- or full-width.
  static bool ends_in_digit(const char* start, const char* end) {
    if (end > start && end[-1] >= '0' && end[-1] <= '9') return true;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(end);
    return end - start >= 3 && u[-3] == 0xEF && u[-2] == 0xBC && u[-1] >= 0x90 && u[-1] <= 0x99;
  }

  // A run of non-Japanese text from `start` inside `node` over the
  // following non-Japanese nodes, cut by the basic tokeniser. It ends before
  // the next Japanese node, before a "{", which opens a group of its own,
  // and before a line feed after a digit, which ends a number as a
  // sentence mark does ("¥12,000\n", "(045)1234-5678\n").
  sx_status_t run(const morph_node_t* node, const char* start) {
    const morph_node_t* last = node;
    while (!is_end(last->next)) {
      bool japanese = false;
      sx_status_t status = looks_japanese(last->next, &japanese);
      if (status != SX_STATUS_SUCCESS) return status;
      if (japanese) break;
      last = last->next;
    }
    const char* stop = is_end(last->next) ? work_end : std::min(work_end, last->next->surface);
    if (stop < start) stop = start;
    const char* group = static_cast<const char*>(memchr(start, '{', (size_t)(stop - start)));
    if (group != nullptr && group > start) stop = group;
    // Every line feed counts, not only the first: the run may begin on an
    // earlier line ("。\n- ¥12,000\n- 次"). The line feed stays with the
    // number, its pause, when text follows it.
    for (const char* line_feed = start + 1; line_feed < stop; ++line_feed) {
      line_feed = static_cast<const char*>(memchr(line_feed, '\n', (size_t)(stop - line_feed)));
      if (line_feed == nullptr) break;
      if (ends_in_digit(start, line_feed)) {
        const char* after = line_feed + 1;
        while (after < work_end && (*after == ' ' || *after == '\n' || *after == '\r' || *after == '\t')) ++after;
        stop = after < work_end ? line_feed + 1 : line_feed;
        break;
      }
    }
    stop = next_opening_bracket(start + opening_bracket_at(start, stop), stop);
    consumed = stop;
    char* text = sx_text_strndup(start, (size_t)(stop - start));
    if (text == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      SX_PUSH_TAG("27bb7c2");
      return SX_STATUS_OUT_OF_MEMORY;
    }
    sx_text_token_list_t* pieces = nullptr;
    sx_status_t status =
        sx_text_tokenize_basic(&context->secondary, text, ' ', spaces, clean, 0, 0, &pieces);
    free(text);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("7787467");
      return status;
    }
    if (pieces == nullptr) return SX_STATUS_SUCCESS;
    if (convert) {
      for (sx_text_token_t* t = pieces->head; t != nullptr; t = t->next) {
        char* ascii = nullptr;
        status = sx_text_fullwidth_to_ascii(t->text, &ascii);
        if (status != SX_STATUS_SUCCESS) {
          SX_PUSH_TAG("add755d");
          sx_text_token_list_free(pieces);
          return status;
        }
        free(t->text);
        t->text = ascii;
      }
    }
    // A dash set apart by spaces that opens the run ("- 20" of "10円 - 20円")
    // is kept as the flag of the run's space token after it, and in that
    // space's source text as written before its own: that token is the
    // run's own, wherever the text before the run was cut off. (Inside a
    // run, "10 - 20", the tokeniser flags the space before the dash.) The
    // dash's own token, where the tokeniser keeps one, goes.
    const size_t dash = spaced_dash_at(start);
    if (dash > 0 && start > work && start[-1] == ' ' && pieces->head != nullptr) {
      sx_text_token_t* space = pieces->head;
      if (sx_text_token_is_dash(space) && space->next != nullptr && strcmp(space->next->text, " ") == 0) {
        sx_text_token_list_unlink(pieces, space);
        sx_text_token_free(space);
        space = pieces->head;
      }
      if (space->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(space->text, " ") == 0) {
        space->dash_follows = 1;
        status = sx_text_token_join_source(space, start, dash, true);
        if (status != SX_STATUS_SUCCESS) {
          sx_text_token_list_free(pieces);
          return status;
        }
      }
    }
    const bool any = pieces->count > 0;
    sx_text_token_list_move_all(list, pieces);
    sx_text_token_list_free(pieces);
    return any ? finish_unit() : SX_STATUS_SUCCESS;
  }

  // Reads the part of `node` not read yet; `*next` is the node to read
  // after it (the same node while a group in it is left to read).
  sx_status_t node_unit(const morph_node_t* node, const morph_node_t** next) {
    *next = node->next;
    const int32_t length = length_of(node);
    if (length == 0) return SX_STATUS_SUCCESS;  // trailing spaces, clamped to the text's end
    const char* node_end = node->surface + length;
    if (node_end <= consumed) return SX_STATUS_SUCCESS;
    if (node->surface < consumed) {
      // A run ended before a "{" inside this node, or a group ended in it: a
      // "{" that follows opens the next group; the rest of a node that
      // begins with the group's "}" ("}」") is text after the group. A node
      // that began inside the group belongs to it as a whole.
      if (*consumed == '{') return group_in(node, consumed, next);
      const bool bracket = opening_bracket_at(consumed, node_end) != 0;
      if (!bracket && (*node->surface != '}' || node->surface + 1 != consumed)) return SX_STATUS_SUCCESS;
      const char* from = consumed;
      sx_status_t status = run(node, from);
      if (status == SX_STATUS_SUCCESS && consumed > from && consumed < node_end) *next = node;
      return status;
    }
    const int32_t first = sx_text_utf8_char_length_in(node->surface, node_end);
    if (first == 0 || *node->surface == '|' || *node->surface == '}') {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    if (*node->surface == '{') return group_in(node, node->surface, next);
    return whole_node(node, first, next);
  }

  // The group whose "{" is at `open` inside `node`.
  sx_status_t group_in(const morph_node_t* node, const char* open, const morph_node_t** next) {
    sx_status_t status = custom(open);
    if (status == SX_STATUS_SUCCESS && consumed < node->surface + length_of(node)) *next = node;
    return status;
  }

  sx_status_t whole_node(const morph_node_t* node, int32_t first, const morph_node_t** next) {
    int kana = 0;
    int ideograph = 0;
    sx_status_t status = scan(node, &kana, &ideograph);
    if (status != SX_STATUS_SUCCESS) return status;
    if (ideograph_category(node->category)) return word(node, first, node->kind == MORPH_NORMAL_NODE, ideograph);
    if (kana_category(node->category) || kana || ideograph) return word(node, first, true, ideograph);
    status = run(node, node->surface);
    // A run that ended before a "{" inside this node leaves its group.
    if (status == SX_STATUS_SUCCESS && consumed > node->surface && consumed < node->surface + length_of(node)) {
      *next = node;
    }
    return status;
  }
};

}  // namespace

extern "C" {

sx_status_t sx_norm_ja_tokenizer_create(sx_text_language_t language, const sx_vesk_langinf_t* langinf,
                                        const char** cursor, const char* end,
                                        sx_norm_ja_tokenizer_t** out) {
  *out = nullptr;
  auto* context = static_cast<sx_norm_ja_tokenizer_t*>(sx_vesk_calloc(1, sizeof(sx_norm_ja_tokenizer_t)));
  if (context == nullptr) return sx_text_report_out_of_memory();
  Morph::Tagger* tagger = nullptr;
  if (cursor != nullptr && *cursor != nullptr && end != nullptr && *cursor < end) {
    tagger = Morph::create_tagger_from_data(cursor, end);
  }
  if (tagger == nullptr) {
    free(context);
    if (strcmp(Morph::global_error, Morph::kOutOfMemory) == 0) return sx_text_report_out_of_memory();
    SX_PUSH(SX_ERR_NOTHING_USABLE);
    return SX_STATUS_IO_ERROR;
  }
  context->language = language;
  context->langinf = langinf;
  context->tagger = tagger;
  context->secondary.language = language;
  context->secondary.langinf = langinf;
  *out = context;
  return SX_STATUS_SUCCESS;
}

void sx_norm_ja_tokenizer_free(sx_norm_ja_tokenizer_t* context) {
  if (context == nullptr) return;
  delete context->tagger;
  free(context);
}

sx_status_t sx_text_scan_japanese(const char* text, int32_t length, int* out_kana, int* out_ideograph) {
  *out_kana = 0;
  *out_ideograph = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + (length > 0 ? length : 0);
  while (p < end) {
    int32_t n = 0;
    if (*p < 0x80) n = 1;
    else if ((*p & 0xE0) == 0xC0) n = 2;
    else if ((*p & 0xF0) == 0xE0) n = 3;
    else if ((*p & 0xF8) == 0xF0) n = 4;
    if (n == 0) {
      SX_PUSH_TAG("88ddee3");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    if (n == 3 && end - p >= 3) {
      const uint32_t c = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      if (c >= 0x3040 && c <= 0x30FF) *out_kana = 1;
      if (c >= 0x4E00 && c <= 0x9FFF) *out_ideograph = 1;
    }
    p += std::min<ptrdiff_t>(n, end - p);
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_append_space_token(sx_text_token_list_t* list) {
  if (list->tail != nullptr && strcmp(list->tail->text, " ") == 0) return SX_STATUS_SUCCESS;
  sx_text_token_t* token = nullptr;
  sx_status_t status = sx_text_token_create(0, 0, " ", 0, 0, 0, &token);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6e17dea");
    return status;
  }
  token->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
  sx_text_token_list_append(list, token);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_convert_token_texts(sx_text_token_list_t* list) {
  sx_text_token_t* token = list->head;
  while (token != nullptr) {
    sx_text_token_t* next = token->next;
    char* ascii = nullptr;
    sx_status_t status = sx_text_fullwidth_to_ascii(token->text, &ascii);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("add755d");
      return status;
    }
    char* plain = nullptr;
    status = sx_text_normalize_typography_alloc(ascii, &plain);
    free(ascii);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("0472198");
      return status;
    }
    if (strcmp(plain, "\xE3\x82\xA0") == 0 || strcmp(plain, "\xE3\x83\xBB") == 0) {
      free(plain);
      sx_text_token_list_unlink(list, token);
      sx_text_token_free(token);
    } else {
      free(token->text);
      token->text = plain;
    }
    token = next;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_tokenize_nodes(const sx_norm_ja_tokenizer_t* context, const char* work,
                                      const morph_node_t* first, int spaces, int clean, int convert,
                                      sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  sx_text_token_list_t* list = nullptr;
  sx_status_t status = sx_text_token_list_create(&list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("dd2160b");
    return status;
  }
  Walk walk{context, work, work + strlen(work), spaces != 0, clean != 0, convert != 0, list, work};
  const morph_node_t* node = first;
  while (node != nullptr && status == SX_STATUS_SUCCESS) {
    const morph_node_t* next = node->next;
    if (node->kind != MORPH_BOS_NODE && node->kind != MORPH_EOS_NODE) status = walk.node_unit(node, &next);
    node = next;
  }
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_list_free(list);
    return status;
  }
  *out_list = list;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_tokenize(void* opaque, const char* text, int spaces, int clean, int convert,
                                sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  const auto* context = static_cast<const sx_norm_ja_tokenizer_t*>(opaque);
  const sx_string_list_t* symbols = context->langinf != nullptr ? context->langinf->symbols : nullptr;
  char* work = nullptr;
  sx_status_t status = sx_text_check_input(context->language, symbols ? symbols->strings : nullptr,
                                           symbols ? symbols->count : 0, text, spaces, 1,
                                           clean ? &work : nullptr);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b14100d");
    return status;
  }
  if (!clean) {
    work = sx_text_strdup(text);
    if (work == nullptr) return sx_text_report_out_of_memory();
  }
  if (work == nullptr) return SX_STATUS_SUCCESS;
  // Each ideographic space becomes one ASCII space.
  char* w = work;
  for (const char* r = work; *r != '\0';) {
    if (strncmp(r, "\xE3\x80\x80", 3) == 0) {
      *w++ = ' ';
      r += 3;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
  if (*work == '\0') {
    free(work);
    return SX_STATUS_SUCCESS;
  }
  const morph_node_t* bos = context->tagger->parse_to_nodes(work, strlen(work));
  if (bos == nullptr) {
    free(work);
    if (strcmp(context->tagger->what(), Morph::kOutOfMemory) == 0) return sx_text_report_out_of_memory();
    SX_PUSH(SX_ERR_NOTHING_USABLE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  status = sx_norm_ja_tokenize_nodes(context, work, bos, spaces, clean, convert, out_list);
  free(work);
  return status;
}

}  // extern "C"
