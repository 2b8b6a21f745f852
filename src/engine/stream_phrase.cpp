#include "engine/stream_phrase.h"

#include <string.h>

#include <initializer_list>

#include "engine/error.h"
#include "text/language.h"
#include "text/normalizer_helpers.h"

namespace {

using token_t = sx_text_token_t;

struct rules_t {
  const uint32_t* ids;
  int32_t count;
  bool listed(uint32_t id) const {
    for (int32_t i = 0; i < count; ++i)
      if (ids[i] == id) return true;
    return false;
  }
  bool any(std::initializer_list<uint32_t> list) const {
    for (uint32_t id : list)
      if (listed(id)) return true;
    return false;
  }
};

bool is(const token_t* t, const char* text) { return t != nullptr && strcmp(t->text, text) == 0; }

bool is_any(const token_t* t, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (is(t, text)) return true;
  return false;
}

bool type_in(const token_t* t, std::initializer_list<int32_t> types) {
  if (t == nullptr) return false;
  for (int32_t type : types)
    if (t->type == type) return true;
  return false;
}

bool is_number(const token_t* t) { return type_in(t, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL}); }

bool is_small_cardinal(const token_t* t) {
  return t != nullptr && t->type == SX_TEXT_TOKEN_TYPE_CARDINAL && !sx_text_digits_exceed(t->text, 24);
}

bool is_digit_initial(const token_t* t) { return t != nullptr && t->text[0] >= '0' && t->text[0] <= '9'; }

bool is_separator(const token_t* t) { return t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR; }

// The nearest token at or before `t` that is not a separator.
const token_t* non_separator_at_or_before(const token_t* t) {
  while (t != nullptr && is_separator(t)) t = t->prev;
  return t;
}

const token_t* non_separator_before(const token_t* t) {
  return t == nullptr ? nullptr : non_separator_at_or_before(t->prev);
}

bool not_after_minus(const token_t* number) { return number->prev == nullptr || !is(number->prev, "-"); }

// ---------------------------------------------------------------------------
// Exemptions of punctuation tokens.

// A clock-time colon: ":" after a small cardinal.
bool t24(const token_t* t, const token_t* prev) { return is(t, ":") && is_small_cardinal(prev); }

// The "." of "a.m."/"p.m." after a time: prev is a/A/p/P and prev itself or
// the nearest non-separator before it is a small cardinal, of a type in
// `types`, or of type `short_type` with a text shorter than 4 bytes.
bool am_pm(const token_t* t, const token_t* prev, std::initializer_list<int32_t> types, int32_t short_type) {
  if (!is(t, ".") || !is_any(prev, {"a", "A", "p", "P"})) return false;
  for (const token_t* c : {prev, non_separator_before(prev)}) {
    if (c == nullptr) continue;
    if (is_small_cardinal(c) || type_in(c, types) || (c->type == short_type && strlen(c->text) < 4)) return true;
  }
  return false;
}

bool comma_after_number(const token_t* t, const token_t* prev) { return is(t, ",") && is_number(prev); }
bool dot_after_number(const token_t* t, const token_t* prev) { return is(t, ".") && is_number(prev); }

bool punctuation_exempt(int32_t language, const token_t* t, const rules_t& rules) {
  const token_t* prev = t->prev;
  const bool ns = sx_text_is_number_separator(t->text, prev) != 0;
  switch (language) {
    case SX_TEXT_LANGUAGE_EN:
      return (rules.any({14, 16}) && ns) ||
             (rules.listed(12) && (t24(t, prev) || am_pm(t, prev, {16, 17}, 10))) ||
             (rules.any({3, 4}) && comma_after_number(t, prev)) || (rules.listed(9) && dot_after_number(t, prev));
    case SX_TEXT_LANGUAGE_DE:
      return (rules.any({13, 15}) && ns) ||
             (rules.listed(11) && (t24(t, prev) || am_pm(t, prev, {20, 21}, 14))) ||
             (rules.any({3, 4, 6}) && dot_after_number(t, prev)) ||
             (rules.listed(8) && comma_after_number(t, prev) && not_after_minus(prev));
    case SX_TEXT_LANGUAGE_FR:
    case SX_TEXT_LANGUAGE_ES: {
      // Checked before the rules: a comma after a number or a digit-initial
      // token, and any colon, never end a phrase.
      if (is(t, ",") && (is_number(prev) || is_digit_initial(prev))) return true;
      if (is(t, ":")) return true;
      bool time_mark = false;
      if (rules.listed(12)) {
        const token_t* z = non_separator_at_or_before(prev);
        time_mark = (is(t, "h") && is_small_cardinal(prev)) ||
                    (is_any(t, {".", "'", "m"}) && z != nullptr &&
                     (is_small_cardinal(z) || type_in(z, {16, 17}) || (z->type == 10 && strlen(z->text) < 4)));
      }
      return (rules.any({14, 16}) && ns) || time_mark || (rules.any({3, 4}) && dot_after_number(t, prev)) ||
             (rules.listed(9) && sx_text_is_comma_after_number(t));
    }
    case SX_TEXT_LANGUAGE_IT:
      return (rules.any({14, 16}) && ns) ||
             (rules.listed(12) && is(t, ":") && type_in(prev, {4, 42}) && !sx_text_digits_exceed(prev->text, 24)) ||
             (rules.any({3, 4}) && is(t, ".") && type_in(prev, {4, 5, 42, 43})) ||
             (rules.listed(9) && is(t, ",") && type_in(prev, {4, 5, 42, 43}));
    case SX_TEXT_LANGUAGE_PT:
      return (rules.any({12, 14}) && ns) || (rules.listed(10) && t24(t, prev)) ||
             (rules.any({3, 4, 18, 19}) && dot_after_number(t, prev)) ||
             (rules.listed(6) && comma_after_number(t, prev));
    case SX_TEXT_LANGUAGE_KO:
      return (rules.listed(12) && ns) ||
             (rules.listed(10) && (t24(t, prev) || am_pm(t, prev, {14, 15}, 8))) ||
             (rules.any({3, 4}) && comma_after_number(t, prev)) ||
             (rules.listed(7) && dot_after_number(t, prev) && not_after_minus(prev));
    case SX_TEXT_LANGUAGE_JA:
      return (rules.any({12, 14}) && ns) ||
             (rules.listed(10) && (t24(t, prev) || am_pm(t, prev, {14, 15, 16}, 8))) ||
             (rules.any({3, 4}) && is(t, ",") && (is_number(prev) || type_in(prev, {0}))) ||
             (rules.listed(7) && dot_after_number(t, prev));
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The whole-token symbol test: a symbol ends a phrase unless it is the "("
// of a telephone number or the "/" of a fraction (and, in Portuguese, an
// ordinal indicator) while that rule is active.
struct symbol_rule_t {
  int32_t type;
  uint32_t paren_rule;
  uint32_t slash_rule;
};

const symbol_rule_t kSymbolRules[] = {
    {9, 17, 13},   // en
    {13, 16, 12},  // de
    {9, 17, 13},   // fr
    {9, 17, 13},   // es
    {9, 17, 13},   // it
    {19, 15, 8},   // pt
    {7, 14, 11},   // ko
    {7, 15, 11},   // ja
};
static_assert(sizeof kSymbolRules / sizeof kSymbolRules[0] == 8, "one row per language");

bool symbol_ends(int32_t language, const token_t* t, const rules_t& rules) {
  const symbol_rule_t& r = kSymbolRules[language];
  if (is(t, "(") && rules.listed(r.paren_rule)) return false;
  if (is(t, "/") && rules.listed(r.slash_rule)) return false;
  if (language == SX_TEXT_LANGUAGE_PT && is_any(t, {"ª", "º"}) && rules.any({18, 19})) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Per-language decisions: does the phrase end after token `t`?

bool ends_en(const token_t* t, const rules_t& rules) {
  const token_t* prev = t->prev;
  switch (t->type) {
    case 9: return symbol_ends(SX_TEXT_LANGUAGE_EN, t, rules);
    case 2: case 25: case 27: return true;
    case 3: return !punctuation_exempt(SX_TEXT_LANGUAGE_EN, t, rules);
    case 40: return !type_in(prev, {4, 13, 32, 33});
    default: return false;
  }
}

bool ends_de(const token_t* t, const rules_t& rules) {
  const token_t* prev = t->prev;
  switch (t->type) {
    case 13: return symbol_ends(SX_TEXT_LANGUAGE_DE, t, rules);
    case 29:
      return is_number(prev) || type_in(prev, {16}) || (type_in(prev, {45}) && is_number(prev->prev));
    case 31: case 2: return true;
    case 3: return !punctuation_exempt(SX_TEXT_LANGUAGE_DE, t, rules);
    case 45:
      if (is(prev, ".")) {
        const token_t* before = prev->prev;
        return before != nullptr && !is_number(before) && is(before, ".");
      }
      return !type_in(prev, {17});
    default: return false;
  }
}

bool ends_fr_es(int32_t language, const token_t* t, const rules_t& rules) {
  switch (t->type) {
    case 9: return symbol_ends(language, t, rules);
    case 2: case 28: return true;
    case 3: return !punctuation_exempt(language, t, rules);
    case 41: {
      // A separator right after a number (or one word after it) may still
      // be followed by its unit or noun.
      const token_t* x = non_separator_before(t);
      if (x == nullptr) return true;
      if (is_number(x) || is_digit_initial(x) || x->type == 13) return false;
      const token_t* y = non_separator_before(x);
      if (y == nullptr) return true;
      return !(is_number(y) || is_digit_initial(y) || y->type == 13);
    }
    default: return false;
  }
}

bool ends_it(const token_t* t, const rules_t& rules) {
  const token_t* prev = t->prev;
  if (t->type == 9) return symbol_ends(SX_TEXT_LANGUAGE_IT, t, rules);
  if (t->type == 25) return false;
  if (t->type == 2 || t->type == 27) return true;
  if (t->next != nullptr && t->space_follows) return true;
  if (t->type == 39) {
    if (prev == nullptr) return true;
    return !(type_in(non_separator_before(t), {42, 43}) || prev->type == 13);
  }
  if (t->type == 3) return !punctuation_exempt(SX_TEXT_LANGUAGE_IT, t, rules);
  return false;
}

bool ends_pt(const token_t* t, const rules_t& rules) {
  const token_t* prev = t->prev;
  switch (t->type) {
    case 19: return symbol_ends(SX_TEXT_LANGUAGE_PT, t, rules);
    case 2: case 27: return true;
    case 3: return !punctuation_exempt(SX_TEXT_LANGUAGE_PT, t, rules);
    case 25: return is_number(prev) || type_in(prev, {8}) || (type_in(prev, {40}) && is_number(prev->prev));
    case 40:
      if (prev == nullptr) return true;
      return !((rules.listed(3) && is_number(prev)) || (rules.listed(10) && prev->type == 17) ||
               (rules.listed(9) && prev->type == 13));
    default: return false;
  }
}

bool ends_ko(const token_t* t, const rules_t& rules) {
  const token_t* prev = t->prev;
  if (t->type == 7) return symbol_ends(SX_TEXT_LANGUAGE_KO, t, rules);
  if (type_in(t, {2, 16, 23, 25})) return true;
  if (type_in(t, {14, 15, 35})) return false;
  if (t->next != nullptr) {
    if (t->type == 4) return false;
    if (t->space_follows) return true;
  }
  if (t->type == 3) return !punctuation_exempt(SX_TEXT_LANGUAGE_KO, t, rules);
  if (t->type == 37) {
    if (prev == nullptr) return true;
    return !(type_in(prev, {4, 11, 14, 15}) || (is(prev, ".") && type_in(prev->prev, {4})));
  }
  return false;
}

bool ends_ja(const token_t* t, const rules_t& rules) {
  switch (t->type) {
    case 7: return symbol_ends(SX_TEXT_LANGUAGE_JA, t, rules);
    case 1: case 2: case 17: case 24: case 26: return true;
    case 3: return !punctuation_exempt(SX_TEXT_LANGUAGE_JA, t, rules);
    case 37: return !type_in(t->prev, {4, 11, 15, 16, 31, 32});
    default: return false;
  }
}

bool ends_phrase(int32_t language, const token_t* t, const rules_t& rules) {
  switch (language) {
    case SX_TEXT_LANGUAGE_EN: return ends_en(t, rules);
    case SX_TEXT_LANGUAGE_DE: return ends_de(t, rules);
    case SX_TEXT_LANGUAGE_FR:
    case SX_TEXT_LANGUAGE_ES: return ends_fr_es(language, t, rules);
    case SX_TEXT_LANGUAGE_IT: return ends_it(t, rules);
    case SX_TEXT_LANGUAGE_PT: return ends_pt(t, rules);
    case SX_TEXT_LANGUAGE_KO: return ends_ko(t, rules);
    case SX_TEXT_LANGUAGE_JA: return ends_ja(t, rules);
    default: return false;
  }
}

}  // namespace

extern "C" {

int sx_text_is_number_separator(const char* text, const sx_text_token_t* prev) {
  if (strcmp(text, ".") == 0) return prev == nullptr || !is(prev, ".");
  if (strcmp(text, ":") == 0) return prev == nullptr || prev->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  return 0;
}

int sx_text_is_comma_after_number(const sx_text_token_t* token) {
  return is(token, ",") && is_number(token->prev) && not_after_minus(token->prev);
}

sx_status_t sx_vesk_phrase_end_search(sx_text_token_list_t* pending, const uint32_t* rule_order,
                                      int32_t rule_count, int32_t language,
                                      sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  if (pending == nullptr || pending->tail == nullptr) return SX_STATUS_SUCCESS;
  if (pending->tail->phrase_end) return SX_STATUS_SUCCESS;  // everything was handed on

  sx_text_token_t* start = pending->head;
  for (sx_text_token_t* t = pending->tail; t != nullptr; t = t->prev) {
    if (t->phrase_end) {
      start = t->next;
      break;
    }
  }
  if (language < 0 || language > SX_TEXT_LANGUAGE_JA) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    SX_PUSH_TAG("bd98568");
    return SX_STATUS_INVALID_ARGUMENT;
  }

  const rules_t rules{rule_order, rule_order != nullptr ? rule_count : 0};
  sx_text_token_t* last_end = nullptr;
  for (sx_text_token_t* t = start; t != nullptr; t = t->next) {
    if (ends_phrase(language, t, rules)) {
      t->phrase_end = 1;
      last_end = t;
    }
  }
  if (last_end == nullptr) return SX_STATUS_SUCCESS;
  const sx_status_t status = sx_text_token_list_copy_range(start, last_end->next, out_list);
  if (status != SX_STATUS_SUCCESS) {
    *out_list = nullptr;
    SX_PUSH_TAG("3cb09f8");
  }
  return status;
}

}  // extern "C"
