#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "engine/stream_phrase.h"
#include "support/error_stack.h"
#include "text/language_tables.h"
#include "text/normalizers/de/de_types.h"
#include "text/normalizers/en/en_types.h"
#include "text/normalizers/fr/fr_types.h"
#include "text/normalizers/it/it_types.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/ko/ko_types.h"
#include "text/normalizers/pt/pt_types.h"
#include "text/token.h"

namespace {

constexpr int SEP = -1;  // marker for a separator token in a case row

struct tok {
  const char* text;
  int type;  // SEP: a single-space separator of the language's separator type
  bool space_follows = false;
};

// The type a classifier gives a separator in each language.
int separator_type(int language) {
  switch (language) {
    case SX_TEXT_LANGUAGE_EN: return SX_NORM_EN_SEPARATOR;
    case SX_TEXT_LANGUAGE_DE: return SX_NORM_DE_SEPARATOR;
    case SX_TEXT_LANGUAGE_FR: case SX_TEXT_LANGUAGE_ES: return SX_NORM_FR_SEPARATOR;
    case SX_TEXT_LANGUAGE_IT: return SX_NORM_IT_TYPE_SEPARATOR_SPACE;
    case SX_TEXT_LANGUAGE_PT: return SX_NORM_PT_TYPE_SEPARATOR_SPACE;
    case SX_TEXT_LANGUAGE_KO: return SX_NORM_KO_TYPE_SEPARATOR_SPACE;
    default: return SX_NORM_JA_TYPE_SEPARATOR_SPACE;
  }
}

sx_text_token_list_t* make_list(int language, const std::vector<tok>& toks) {
  sx_text_token_list_t* list = nullptr;
  EXPECT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  for (const tok& t : toks) {
    const std::string text = t.type == SEP ? " " : t.text;
    sx_text_token_t* token = nullptr;
    EXPECT_EQ(sx_text_token_create(0, static_cast<int32_t>(text.size()) - 1, text.c_str(), 0, 0,
                                   t.space_follows, &token),
              SX_STATUS_SUCCESS);
    token->type = t.type == SEP ? separator_type(language) : t.type;
    if (t.type == SEP) token->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    sx_text_token_list_append(list, token);
  }
  return list;
}

std::string texts(const sx_text_token_list_t* list) {
  std::string out;
  if (list == nullptr) return "<none>";
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) out += std::string("[") + t->text + "]";
  return out;
}

// Runs the search with the language's own rule order and returns the
// handed-on tokens as "[a][ ][b]" (or "<none>").
std::string search(int language, sx_text_token_list_t* pending) {
  const sx_text_language_tables_t* tables = sx_text_language_tables(static_cast<sx_text_language_t>(language));
  sx_text_token_list_t* out = nullptr;
  EXPECT_EQ(sx_vesk_phrase_end_search(pending, tables->rule_order, tables->rule_count, language, &out),
            SX_STATUS_SUCCESS);
  std::string result = texts(out);
  sx_text_token_list_free(out);
  return result;
}

struct phrase_case {
  int language;
  std::vector<tok> tokens;
  const char* handed_on;
};

TEST(PhraseEnd, LanguageTables) {
  const phrase_case cases[] = {
      // English: a separator ends a phrase unless it follows a number, a
      // unit, a day or a month.
      {SX_TEXT_LANGUAGE_EN, {{"Hello", 1}, {"", SEP}, {"world", 1}}, "[Hello][ ]"},
      {SX_TEXT_LANGUAGE_EN, {{"It", 1}, {"", SEP}, {"is", 1}, {"", SEP}, {"5", 4}, {"", SEP}}, "[It][ ][is][ ]"},
      {SX_TEXT_LANGUAGE_EN, {{"at", 1}, {"", SEP}, {"10", 4}, {"", SEP}, {"a", 1}, {".", 3}}, "[at][ ]"},
      {SX_TEXT_LANGUAGE_EN, {{"3", 4}, {",", 3}}, "<none>"},
      {SX_TEXT_LANGUAGE_EN, {{"word", 1}, {".", 3}}, "<none>"},
      {SX_TEXT_LANGUAGE_EN, {{"word", 1}, {".", 3}, {"", SEP}}, "[word][.][ ]"},
      {SX_TEXT_LANGUAGE_EN, {{"word", 1}, {"!", 3}}, "[word][!]"},
      {SX_TEXT_LANGUAGE_EN, {{"(", 9}}, "<none>"},  // telephone rule listed
      {SX_TEXT_LANGUAGE_EN, {{"#", 9}}, "[#]"},
      {SX_TEXT_LANGUAGE_EN, {{"Dr", 27}}, "[Dr]"},
      // German: a separator after "." ends after a second "." or a plain
      // word, never after an ordinal's number or an unread token.
      {SX_TEXT_LANGUAGE_DE, {{"Satz", 1}, {".", 3}, {"", SEP}, {"Mehr", 1}, {"", SEP}}, "[Satz][.][ ][Mehr][ ]"},
      {SX_TEXT_LANGUAGE_DE, {{"Satz", 1}, {".", 3}, {"", SEP}}, "[Satz][.][ ]"},
      {SX_TEXT_LANGUAGE_DE, {{"5", 4}, {".", 3}, {"", SEP}}, "<none>"},
      {SX_TEXT_LANGUAGE_DE, {{"x)", 0}, {".", 3}, {"", SEP}}, "<none>"},
      {SX_TEXT_LANGUAGE_DE, {{"x", 1}, {".", 3}, {".", 3}, {"", SEP}}, "[x][.][.][ ]"},
      {SX_TEXT_LANGUAGE_DE, {{"5", 4}, {"€", 29}}, "[5][€]"},
      {SX_TEXT_LANGUAGE_DE, {{"€", 29}}, "<none>"},
      // French and Spanish: a separator within two words of a number waits.
      {SX_TEXT_LANGUAGE_FR, {{"3", 4}, {"", SEP}, {"pommes", 1}, {"", SEP}, {"de", 1}, {"", SEP}, {"plus", 1}},
       "[3][ ][pommes][ ][de][ ]"},
      {SX_TEXT_LANGUAGE_FR, {{"3", 4}, {"", SEP}, {"pommes", 1}, {"", SEP}}, "<none>"},
      {SX_TEXT_LANGUAGE_ES, {{"a", 1}, {":", 3}}, "<none>"},
      {SX_TEXT_LANGUAGE_ES, {{"12", 4}, {",", 3}}, "<none>"},
      {SX_TEXT_LANGUAGE_ES, {{"sí", 1}, {",", 3}}, "[sí][,]"},
      // Italian: a token followed by a space ends a phrase once more follows.
      {SX_TEXT_LANGUAGE_IT, {{"ciao", 1, true}, {"", SEP}, {"a", 1}}, "[ciao][ ]"},
      {SX_TEXT_LANGUAGE_IT, {{"5", 4}, {".", 3}}, "<none>"},
      // ... but not after a "1" that waits for its noun.
      {SX_TEXT_LANGUAGE_IT, {{"1", SX_NORM_IT_TYPE_ONE}, {"", SEP}, {"casa", 1}}, "<none>"},
      // Portuguese: ordinal indicators stay with their number.
      {SX_TEXT_LANGUAGE_PT, {{"1", 4}, {"ª", SX_NORM_PT_TYPE_SYMBOL}}, "<none>"},
      {SX_TEXT_LANGUAGE_PT, {{"olá", 1}, {"", SEP}}, "[olá][ ]"},
      {SX_TEXT_LANGUAGE_PT, {{"5", 4}, {"", SEP}}, "<none>"},
      // A currency after its amount ends the phrase; a space after a unit
      // waits for what the unit belongs to.
      {SX_TEXT_LANGUAGE_PT, {{"5", SX_TEXT_TOKEN_TYPE_CARDINAL}, {"EUR", SX_NORM_PT_TYPE_CURRENCY}}, "[5][EUR]"},
      {SX_TEXT_LANGUAGE_PT, {{"EUR", SX_NORM_PT_TYPE_CURRENCY}}, "<none>"},
      {SX_TEXT_LANGUAGE_PT,
       {{"10", SX_TEXT_TOKEN_TYPE_CARDINAL}, {"", SEP}, {"km", SX_NORM_PT_TYPE_UNIT}, {"", SEP}},
       "<none>"},
      // Korean: a number with a next token never ends a phrase.
      {SX_TEXT_LANGUAGE_KO, {{"5", 4, true}, {"", SEP}}, "<none>"},
      {SX_TEXT_LANGUAGE_KO, {{"안녕", 1, true}, {"", SEP}}, "[안녕][ ]"},
      // Korean: an AM/PM marker and a currency after its amount end a
      // phrase; a unit waits for what may follow it.
      {SX_TEXT_LANGUAGE_KO, {{"3", SX_NORM_KO_TYPE_TIME_HOUR}, {"PM", SX_NORM_KO_TYPE_AM_PM}}, "[3][PM]"},
      {SX_TEXT_LANGUAGE_KO, {{"5", 4, true}, {"", SEP}, {"₩", SX_NORM_KO_TYPE_CURRENCY}}, "[5][ ][₩]"},
      {SX_TEXT_LANGUAGE_KO, {{"5", 4, true}, {"", SEP}, {"km", SX_NORM_KO_TYPE_UNIT}}, "<none>"},
      // Japanese: every word ends a phrase.
      {SX_TEXT_LANGUAGE_JA, {{"今日", 1}, {"は", 1}, {"5", 4}}, "[今日][は]"},
      {SX_TEXT_LANGUAGE_JA, {{"3", 4}, {",", 3}}, "<none>"},
      // ... but a space after a decimal amount waits for its currency.
      {SX_TEXT_LANGUAGE_JA,
       {{"10", 4}, {".", SX_NORM_JA_TYPE_DECIMAL_POINT}, {"50", SX_NORM_JA_TYPE_DECIMAL_DIGITS}, {"", SEP}},
       "<none>"},
  };
  for (const auto& c : cases) {
    sx_text_token_list_t* pending = make_list(c.language, c.tokens);
    EXPECT_EQ(search(c.language, pending), c.handed_on) << "language " << c.language << ": " << texts(pending);
    sx_text_token_list_free(pending);
  }
}

TEST(PhraseEnd, EachTokenIsHandedOnOnce) {
  sx_text_token_list_t* pending = make_list(SX_TEXT_LANGUAGE_EN, {{"Hello", 1}, {"", SEP}, {"big", 1}});
  EXPECT_EQ(search(SX_TEXT_LANGUAGE_EN, pending), "[Hello][ ]");
  EXPECT_EQ(search(SX_TEXT_LANGUAGE_EN, pending), "<none>");  // "big" still open
  // More text arrives: only the new phrase is handed on.
  sx_text_token_list_t* more = make_list(SX_TEXT_LANGUAGE_EN, {{"", SEP}, {"world", 1}});
  sx_text_token_list_move_all(pending, more);
  sx_text_token_list_free(more);
  EXPECT_EQ(search(SX_TEXT_LANGUAGE_EN, pending), "[big][ ]");
  sx_text_token_list_free(pending);
}

TEST(PhraseEnd, EmptyAndFinishedLists) {
  sx_text_token_list_t* pending = make_list(SX_TEXT_LANGUAGE_EN, {});
  EXPECT_EQ(search(SX_TEXT_LANGUAGE_EN, pending), "<none>");
  sx_text_token_list_free(pending);
  pending = make_list(SX_TEXT_LANGUAGE_EN, {{"Hi", 1}, {"!", 3}});
  EXPECT_EQ(search(SX_TEXT_LANGUAGE_EN, pending), "[Hi][!]");
  EXPECT_EQ(search(SX_TEXT_LANGUAGE_EN, pending), "<none>");  // tail already marked
  sx_text_token_list_free(pending);
}

TEST(PhraseEnd, EmptyRuleOrderExemptsNothing) {
  sx_text_token_list_t* pending = make_list(SX_TEXT_LANGUAGE_EN, {{"3", 4}, {",", 3}});
  sx_text_token_list_t* out = nullptr;
  ASSERT_EQ(sx_vesk_phrase_end_search(pending, nullptr, 0, SX_TEXT_LANGUAGE_EN, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(texts(out), "[3][,]");
  sx_text_token_list_free(out);
  sx_text_token_list_free(pending);
}

TEST(PhraseEnd, LanguageOutOfRange) {
  sx_error_stack_begin_call();
  sx_test::take_error_messages();
  sx_error_stack_begin_call();
  sx_text_token_list_t* pending = make_list(SX_TEXT_LANGUAGE_EN, {{"Hi", 1}, {"!", 3}});
  sx_text_token_list_t* out = reinterpret_cast<sx_text_token_list_t*>(1);
  EXPECT_EQ(sx_vesk_phrase_end_search(pending, nullptr, 0, 8, &out), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(out, nullptr);
  for (const sx_text_token_t* t = pending->head; t != nullptr; t = t->next) EXPECT_EQ(t->phrase_end, 0);
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{sx_test::message(111, "Sorvantix Error."), sx_test::tag("bd98568")}));
  sx_text_token_list_free(pending);
}

TEST(PhraseEnd, NumberSeparatorAndCommaTests) {
  sx_text_token_list_t* list = make_list(SX_TEXT_LANGUAGE_EN, {{"-", 3}, {"5", 4}, {",", 3}, {".", 3}, {":", 3}});
  const sx_text_token_t* minus = list->head;
  const sx_text_token_t* five = minus->next;
  const sx_text_token_t* comma = five->next;
  const sx_text_token_t* dot = comma->next;
  EXPECT_TRUE(sx_text_is_number_separator(".", nullptr));
  EXPECT_TRUE(sx_text_is_number_separator(".", five));
  EXPECT_FALSE(sx_text_is_number_separator(".", dot));
  EXPECT_TRUE(sx_text_is_number_separator(":", five));
  EXPECT_FALSE(sx_text_is_number_separator(":", comma));  // punctuation before
  EXPECT_FALSE(sx_text_is_number_separator(",", nullptr));
  EXPECT_FALSE(sx_text_is_comma_after_number(comma));  // "-" before the number
  sx_text_token_list_free(list);
}

}  // namespace
