/* English unit and fraction rules: 5 KM, 5KM, KM/H, 1/2. */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/en/en_tables.h"

using namespace sx_en;

// Tries six patterns in order on one token, the first that fits ending the search, and records a
// unit by setting the token's type and storing its table row in word_index. The early patterns
// look at the tokens before this one, so those must be classified first. The later ones split text
// written together and run the classifier rules again on the first part. Lookups use -1 for "not a
// unit", and a failed lookup or split is passed straight up.
static bool is_number_type(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
         type == SX_NORM_EN_DECIMAL_DIGITS;
}

/* Whether an upper-cased text is a unit abbreviation or a unit word. */
static bool is_unit_text(const char* upper) {
  // The three tables are read side by side, so they must all have SX_NORM_EN_UNIT_WORD_COUNT rows.
  // The text must already be in upper case.
  for (int32_t i = 0; i < SX_NORM_EN_UNIT_WORD_COUNT; ++i) {
    if (strcmp(upper, sx_norm_en_unit_abbreviation_rows[i]) == 0 ||
        strcmp(upper, sx_norm_en_unit_words[i]) == 0 ||
        strcmp(upper, sx_norm_en_unit_words_plural[i]) == 0) {
      return true;
    }
  }
  return false;
}

// On failure *unit is not written, so callers give it a value first.
static sx_status_t unit_text_of(const sx_text_token_t* token, bool* unit) {
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  *unit = is_unit_text(upper);
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Splits "<first>/<unit>" after its first part: the "/" becomes type 14 and
 * the rest a unit of `row`. */
static sx_status_t split_per_unit(sx_text_token_t* slash, sx_text_token_list_t* list,
                                  int32_t row) {
  // From "/H" this leaves "/" in the token and puts "H" in the next one, which takes the row the
  // caller has already looked up.
  sx_status_t status = sx_text_token_split_first(slash, list);
  if (status != SX_STATUS_SUCCESS) return status;
  slash->type = SX_NORM_EN_UNIT_SLASH;
  slash->next->type = SX_NORM_EN_UNIT;
  slash->next->word_index = row;
  return SX_STATUS_SUCCESS;
}

static sx_status_t classify_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* p = before(token);
  int32_t row = -1;
  sx_status_t status = unit_row(classifier, text, &row);
  if (status != SX_STATUS_SUCCESS) return status;

  /* 1: a unit after a number. */
  if (p != NULL && is_number_type(p->type) && row >= 0) {
    token->type = SX_NORM_EN_UNIT;
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  /* 2: two units in a row after a word (KM H), or around a web dot. */
  if (p != NULL && row >= 0) {
    // The earlier word was not known to be a unit when it was classified, so it is retyped now.
    // Both texts must have a row: in "KM H" both become units, but an ordinary word before "H"
    // changes nothing here.
    sx_text_token_t* other = NULL;
    if (p->type == SX_TEXT_TOKEN_TYPE_WORD) {
      other = p;
    } else if (p->type == SX_NORM_EN_WEB_DOT) {
      sx_text_token_t* q = before(p);
      if (q != NULL && q->type == SX_TEXT_TOKEN_TYPE_WORD) other = q;
    }
    if (other != NULL) {
      int32_t other_row = -1;
      status = unit_row(classifier, other->text, &other_row);
      if (status != SX_STATUS_SUCCESS) return status;
      if (other_row >= 0) {
        token->type = SX_NORM_EN_UNIT;
        token->word_index = row;
        other->type = SX_NORM_EN_UNIT;
        other->word_index = other_row;
        return SX_STATUS_SUCCESS;
      }
    }
  }
  /* 3: a unit after a unit. */
  if (p != NULL && row >= 0) {
    // Carries on a chain begun above: once two tokens are units, a third one finds a unit before
    // it, directly or across a web dot.
    sx_text_token_t* q = p->type == SX_NORM_EN_WEB_DOT ? before(p) : NULL;
    if (p->type == SX_NORM_EN_UNIT || (q != NULL && q->type == SX_NORM_EN_UNIT)) {
      token->type = SX_NORM_EN_UNIT;
      token->word_index = row;
      return SX_STATUS_SUCCESS;
    }
  }
  /* 4: a number with its unit written together (5KM, -5KM). */
  size_t lead = text[0] == '-' ? 1 : 0;
  size_t count = 0;
  while (text[lead + count] >= '0' && text[lead + count] <= '9') ++count;
  // Something must follow the digits. In "-5KM" lead is 1 and count is 1, so the lookup starts at
  // "KM"; a plain "5" has nothing left and is skipped.
  if (n >= 2 && count > 0 && lead + count < n) {
    int32_t unit = -1;
    status = unit_row(classifier, text + lead + count, &unit);
    if (status != SX_STATUS_SUCCESS) return status;
    if (unit >= 0) {
      // The split comes first so that the rules see only the number. If they lead back here,
      // nothing follows the digits and this block is not entered again.
      status = sx_text_token_split((int32_t)(lead + count), token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      status = sx_norm_classify_rules(classifier, token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      // Three digits may be the last group of a number with commas. In "1,234KM" the token is now
      // "234" and the earlier groups are merged into it.
      if (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL && strlen(token->text) == 3) {
        status = sx_norm_en_merge_digit_groups(token, list);
        if (status != SX_STATUS_SUCCESS) return status;
      }
      if (is_number_type(token->type)) {
        // The rest becomes a unit only if the first part really came out as a number; otherwise
        // the split stays but the second token gets no type here.
        token->next->type = SX_NORM_EN_UNIT;
        token->next->word_index = unit;
      }
      return SX_STATUS_SUCCESS;
    }
  }
  /* 5: units per unit written together (KM/H). */
  const char* slash = n >= 3 ? strchr(text + 1, '/') : NULL;
  // The search began at the second character, so a leading "/" is ignored, and "KM/" is refused
  // because nothing follows the slash.
  if (slash != NULL && slash[1] != '\0') {
    int32_t unit = -1;
    status = unit_row(classifier, slash + 1, &unit);
    if (status != SX_STATUS_SUCCESS) return status;
    if (unit >= 0) {
      status = sx_text_token_split((int32_t)(slash - text), token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      // Kept before the rules run, since they can split the token again and put another one after
      // it.
      sx_text_token_t* rest = token->next;
      status = sx_norm_classify_rules(classifier, token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      // In "5 KM/H" the rules already make "KM" a unit because of the number before it, so only
      // "/H" is left to handle.
      if (token->type == SX_NORM_EN_UNIT) return split_per_unit(rest, list, unit);
      int32_t first = -1;
      // Reads token->text afresh, because text was taken before the split and stood for the whole
      // "KM/H".
      status = unit_row(classifier, token->text, &first);
      if (status != SX_STATUS_SUCCESS) return status;
      if (first >= 0) {
        token->type = SX_NORM_EN_UNIT;
        token->word_index = first;
        return split_per_unit(rest, list, unit);
      }
      return SX_STATUS_SUCCESS;
    }
  }
  /* 6: a "/" between two units (KM / H). */
  if (sx_norm_class_below(classifier, token, 2.0f) && strcmp(text, "/") == 0 &&
      token->prev != NULL && token->next != NULL) {
    // Both start false, and the right side is looked up only if the left lookup succeeded. Only
    // the slash is retyped here; its neighbours keep their types.
    bool left = false, right = false;
    status = unit_text_of(token->prev, &left);
    if (status == SX_STATUS_SUCCESS) status = unit_text_of(token->next, &right);
    if (status != SX_STATUS_SUCCESS) return status;
    if (left && right) token->type = SX_NORM_EN_UNIT_SLASH;
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 10: units. */
sx_status_t sx_norm_en_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  // A class of 4.0 or more means the token is left alone, with success as the result.
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_units(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("83668b7");
  return status;
}

