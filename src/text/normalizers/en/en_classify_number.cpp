/* English number rules: cardinals (with comma groups), ranges, ordinals. */
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/en/en_rules.h"
#include "text/strings.h"

using namespace sx_en;

/* Rule 3: all digits. A three-digit group at the end of a number written
 * with commas merges the groups. */
sx_status_t sx_norm_en_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (strlen(token->text) == 3 && at_group_end(token)) {
    sx_status_t status = sx_norm_en_merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("73cff54");
      return status;
    }
  }
  return SX_STATUS_SUCCESS;
}

static bool first_group_fits(const sx_text_token_t* group) {
  size_t n = strlen(group->text);
  switch (group->type) {
    case SX_TEXT_TOKEN_TYPE_CARDINAL:
      return n >= 1 && n <= 3;
    case SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL:
      return n <= 4;
    case SX_NORM_EN_MONEY:
    case SX_NORM_EN_NEGATIVE_MONEY:
      return true;
    default:
      return false;
  }
}

static bool is_group(int32_t type) { return type == SX_TEXT_TOKEN_TYPE_CARDINAL; }

static int32_t merged_type(int32_t last, int32_t first) {
  if (last == SX_NORM_EN_ORDINAL) {
    return first == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ? SX_NORM_EN_NEGATIVE_ORDINAL
                                                         : SX_NORM_EN_ORDINAL;
  }
  if (last == SX_NORM_EN_MONEY) {
    return first == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_EN_MONEY : SX_NORM_EN_NEGATIVE_MONEY;
  }
  return first;
}

/* Comma groups: "1", ",", "234", ",", "567". */
static const sx_norm::digit_groups_t kDigitGroups = {
    .separator = ",", .is_group = is_group, .first_fits = first_group_fits, .merged_type = merged_type,
    .first_gives_gender = nullptr};

sx_status_t sx_norm_en_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return sx_norm::merge_digit_groups(&sx_norm_en_settings, &kDigitGroups, token, list);
}

/* A decade: 1990s, or 80s after an apostrophe or a word that names one
 * (the 80s, her 30s); it reads as a year whose last word is plural. */
static bool is_decade(const sx_text_token_t* token) {
  static const char* const kNamers[] = {"THE", "HER", "HIS", "THEIR", "MY", "YOUR", "OUR",
                                        "EARLY", "LATE", "MID"};
  const char* text = token->text;
  const size_t n = strlen(text);
  if ((n != 3 && n != 5) || text[n - 1] != 's' || text[n - 2] != '0' || !digits_n(text, n - 1)) {
    return false;
  }
  if (n == 5) {
    const int64_t value = small_value(std::string(text, 4).c_str());
    return value >= 1100 && value <= 2090;
  }
  if (text_is(token->prev, "'") || text_is(token->prev, "\xE2\x80\x99")) return true;
  const sx_text_token_t* p = before(token);
  char upper[8];
  return p != NULL && sx_norm::upper_word(p, upper, sizeof(upper) - 1) &&
         sx_norm_table_find(kNamers, (int32_t)(sizeof(kNamers) / sizeof(kNamers[0])), upper) >= 0;
}

/* Tens, hundreds or thousands counted with a plural "s" (1000s of
 * options, 100s of people, 10s of thousands): 100s and 1000s before OF;
 * 10s, which also counts seconds (10s of rest), only before OF and a
 * scale word or a plural that is counted in tens (10s of seconds, of
 * people). It reads as a decade does, its number's last word plural. */
static bool plural_of_tens(const sx_text_token_t* token) {
  const char* text = token->text;
  const bool ten = strcmp(text, "10s") == 0;
  if (!ten && strcmp(text, "100s") != 0 && strcmp(text, "1000s") != 0) return false;
  char upper[16];
  const sx_text_token_t* of = after(token);
  if (!sx_norm::upper_word(of, upper, sizeof(upper) - 1) || strcmp(upper, "OF") != 0) return false;
  if (!ten) return true;
  static const char* const kScales[] = {"HUNDREDS", "THOUSANDS", "MILLIONS", "BILLIONS", "SECONDS",
                                        "MINUTES",  "HOURS",     "YEARS",    "PEOPLE",   "DOLLARS"};
  if (!sx_norm::upper_word(after(of), upper, sizeof(upper) - 1)) return false;
  /* the marks a later split cuts off the word ("thousands)") */
  upper[strlen(upper) - sx_norm::trailing_marks(upper)] = '\0';
  return sx_norm_table_find(kScales, (int32_t)(sizeof(kScales) / sizeof(kScales[0])), upper) >= 0;
}

bool sx_norm_en_plural_reads_on(const sx_text_token_t* token) {
  static const char* const kCounts[] = {"10s", "100s", "1000s"};
  if (sx_norm_table_find(kCounts, 3, token->text) >= 0) return true;
  char upper[4];
  const sx_text_token_t* count = before(token);
  return sx_norm::upper_word(token, upper, sizeof(upper) - 1) && strcmp(upper, "OF") == 0 && count != NULL &&
         strcmp(count->text, "10s") == 0;
}

static sx_status_t classify_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list,
                                    bool negative) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  if (!negative && plural_of_tens(token)) {
    token->type = SX_NORM_EN_DATE_YEAR;
    return SX_STATUS_SUCCESS;
  }
  if (!negative && is_decade(token)) {
    /* '80s: the apostrophe is part of the decade and says nothing. */
    sx_text_token_t* mark = token->prev;
    if (mark != NULL && (text_is(mark, "'") || text_is(mark, "\xE2\x80\x99"))) {
      const std::string joined = std::string("'") + token->text;
      sx_text_token_t* merged = NULL;
      sx_status_t status = sx_text_token_list_join(list, joined.c_str(), mark, token, &merged);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("0d066c1");
        return status;
      }
    }
    token->type = SX_NORM_EN_DATE_YEAR;
    return SX_STATUS_SUCCESS;
  }
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    SX_PUSH_TAG(negative ? "872ee06" : "0d066c1");
    return status;
  }
  bool ordinal = is_ordinal_text(upper, negative);
  free(upper);
  if (!ordinal) return SX_STATUS_SUCCESS;
  token->type = negative ? SX_NORM_EN_NEGATIVE_ORDINAL : SX_NORM_EN_ORDINAL;
  if (!negative && strlen(token->text) == 5 &&
      (token->space_follows || token->next == NULL || text_is(token->next, "'"))) {
    status = sx_norm_en_merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("c9a295d");
      SX_PUSH_TAG("0d066c1");
      return status;
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 6: digits and a fitting suffix (21ST, 12TH). */
sx_status_t sx_norm_en_rule_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  return classify_ordinal(classifier, token, list, false);
}

/* Rule 7: the same after "-". */
sx_status_t sx_norm_en_rule_negative_ordinal(const sx_norm_classifier_t* classifier,
                                             sx_text_token_t* token, sx_text_token_list_t* list) {
  return classify_ordinal(classifier, token, list, true);
}
