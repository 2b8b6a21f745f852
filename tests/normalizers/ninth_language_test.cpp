// A made-up ninth language, defined only here: its types, tables, two rules
// of its own, a phrase-end decision and its profile, registered with one
// line. It goes through the same entry points as the built-in languages:
// the front end's builder, tokeniser, classifier and verbaliser, and the
// stream's phrase-end search. Nothing outside this file knows it.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "engine/stream_phrase.h"
#include "model/langinf.h"
#include "phonemizer/phonemizer.h"
#include "text/frontend.h"
#include "text/language_profile.h"
#include "text/normalizers/engine.h"

namespace {

// ---- Types and rule ids of the ninth language.
enum {
  // Types 1 and 3 in the expected output below are the engine's own word and punctuation types, so
  // this language numbers its types from 7. kTypeCount is one past the last type and sizes
  // kClasses: a new type goes before it and needs its own entry there.
  kNumber = 7,      // digits, spoken digit by digit
  kApostrophe = 8,  // a lone "'"
  kSeparator = 9,   // a single space
  kLetter = 10,     // a spelled letter
  kDigit = 11,      // a spelled digit
  kTypeCount = 12
};
// The number rule takes the engine's id, while its classifier and verbaliser are the ones defined
// here. kRuleCount has to equal the length of kClassify, kVerbalize and kRuleOrder.
enum { kRuleNumber = SX_NORM_RULE_NUMBER, kRuleCount = 4 };

// ---- Character tables.
const char* const kValid[] = {"a", "b", "e", "i", "l", "o", "r", "u", "z", "0", "1", "2", "3", " ", ".", "'"};
// Serves as both the letter table and the word-character table. The apostrophe is valid input but
// absent here, so it does not count as part of a word.
const char* const kLetters[] = {"a", "b", "e", "i", "l", "o", "r", "u", "z"};
const char* const kPunctuation[] = {"."};
// Neither "@" nor the "ZZZ" below can be written with the characters of kValid, so these entries
// match no valid text. They are there because a C++ array needs at least one element.
const char* const kNoSymbols[] = {"@"};
const char* const kNoUnits[] = {"ZZZ"};
// The rules stand in the same sequence as in kClassify and kVerbalize; a rule added or moved here
// has to be added or moved there too.
const uint32_t kRuleOrder[] = {SX_NORM_RULE_WORD, SX_NORM_RULE_CUSTOM, SX_NORM_RULE_PUNCTUATION, kRuleNumber};

// The table lengths travel with SX_TEXT_TABLE, but rule_count is written by hand and must follow
// kRuleOrder.
const sx_text_language_tables_t kTables = {
    .valid_characters = SX_TEXT_TABLE(kValid),
    .rule_order = kRuleOrder,
    .rule_count = 4,
    .unit_rule = 0xFFFFFFFFu,  // no unit rule: no unit trie
    .unit_abbreviations = SX_TEXT_TABLE(kNoUnits),
    .symbols = SX_TEXT_TABLE(kNoSymbols),
    .letters = SX_TEXT_TABLE(kLetters),
    .word_characters = SX_TEXT_TABLE(kLetters),
    .punctuation = SX_TEXT_TABLE(kPunctuation),
};

// ---- Its two rules (classifier and verbaliser of each).
sx_status_t rule_punctuation(const sx_norm_classifier_t* classifier, sx_text_token_t* token, sx_text_token_list_t*) {
  // The 0.5 is the class kClasses gives to punctuation, type 3. Text that does not match keeps its
  // type and still returns success, because a rule that does not apply is not an error.
  if (sx_norm_class_below(classifier, token, 0.5f) && strcmp(token->text, ".") == 0) {
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t rule_number(const sx_norm_classifier_t* classifier, sx_text_token_t* token, sx_text_token_list_t*) {
  // The empty text has to be turned away here: the digit loop below would run zero times and let
  // it through as a number.
  if (!sx_norm_class_below(classifier, token, 1.0f) || token->text[0] == '\0') return SX_STATUS_SUCCESS;
  // One character outside 0 to 9 is enough to leave the token alone, so "12" becomes a number and
  // "1a" does not. Bytes of multibyte characters fall outside the range whether char is signed or
  // not.
  for (const char* p = token->text; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return SX_STATUS_SUCCESS;
  token->type = kNumber;
  return SX_STATUS_SUCCESS;
}

sx_status_t speak_punctuation(const sx_norm_verbalizer_t*, sx_text_token_t* token, sx_text_token_list_t*) {
  // The verbaliser relies on the type set by rule_punctuation; a token of another type passes
  // through untouched. The mark is spoken as itself, which gives the "." in the expected reading.
  if (token->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION) return SX_STATUS_SUCCESS;
  return sx_norm_set_spoken_copy(token, token->text);
}

// Builds one word per digit with single spaces between them: "12" gives "UNU", then "UNU DUO".
sx_status_t speak_number(const sx_norm_verbalizer_t*, sx_text_token_t* token, sx_text_token_list_t*) {
  static const char* const kDigits[] = {"NUL", "UNU", "DUO", "TRI"};
  if (token->type != kNumber) return SX_STATUS_SUCCESS;
  std::string words;
  for (const char* p = token->text; *p != '\0'; ++p) {
    if (!words.empty()) words += ' ';
    // kDigits has names for 0 to 3 only, so the comparison keeps the index inside the array and 4
    // to 9 become "MULT". There is no lower check: rule_number gives this type only to text made
    // of digits, and a character below "0" would index before the array.
    words += *p <= '3' ? kDigits[*p - '0'] : "MULT";
  }
  return sx_norm_set_spoken_copy(token, words.c_str());
}

// Words and custom pronunciations use the engine's shared rules; only punctuation and numbers are
// this language's own.
const sx_norm_classify_rule_t kClassify[] = {sx_norm_rule_word, sx_norm_rule_custom, rule_punctuation, rule_number};
const sx_norm_verbalize_rule_t kVerbalize[] = {sx_norm_speak_word, sx_norm_speak_custom, speak_punctuation,
                                               speak_number};
// Indexed by token type: entry 3 is punctuation with 0.5, entry 7 is kNumber with 1, and entry 9
// is kSeparator with 0.5. The thresholds passed in rule_punctuation and rule_number repeat these
// values, so change both together.
const float kClasses[kTypeCount] = {0, 1, 100, 0.5f, 1, 1, 1, 1, 2, 0.5f, 2, 2};

// A type this language lacks is given as -1, and a feature it lacks as a null pointer, false or a
// zero count. The domain spelling range runs from 0 to -1 and is therefore empty.
const sx_norm_language_t kSettings = {
    .language = SX_TEXT_LANGUAGE_COUNT,  // the first index after the built-in ones
    .rule_count = kRuleCount,
    .classify_rules = kClassify,
    .verbalize_rules = kVerbalize,
    .type_count = kTypeCount,
    .type_classes = kClasses,
    .apostrophe_type = kApostrophe,
    .separator_type = kSeparator,
    .spelled_letter_type = kLetter,
    .spelled_digit_type = kDigit,
    .join_after_apostrophe_type = -1,
    .types = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    .units = {.count = 0,
              .abbreviations = nullptr,
              .singular = nullptr,
              .plural = nullptr,
              .per_word = nullptr,
              .merge_digit_groups = nullptr,
              .number_may_be_phone_group = false,
              .pair_needs_whole_word = false,
              .units_two_back = false,
              .also_words = nullptr,
              .also_words_unit_before = nullptr},
    .symbol_scan = SX_NORM_SYMBOL_SCAN_AT_POSITION,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = 0,
    .spelled_types = nullptr,
    .domain_type = -1,
    .domain_spell_first = 0,
    .domain_spell_last = -1,
    .kind_spelling_type = -1,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "9999991", .split = "9999992", .join = "9999993", .passes = "9999994"},
    .split_choice = nullptr,
    .spelled_piece = nullptr,
    .no_apostrophe_join = false,
    .pieces_space_follows = false,
    .ascii_letters_only = false,
    .domain_spelled = nullptr,
    .domain_spelled_count = 0,
    .language_data = nullptr,
    .money = {},
    .multiplier_word = nullptr,
    .size_word = nullptr,
    .x_writes_scores = false,
    .round_the_clock_word = nullptr,
    .opening_comparison =
        {
            .more = nullptr,
            .less = nullptr,
            .more_percent = nullptr,
            .less_percent = nullptr,
            .elidable = nullptr,
            .elided = nullptr,
            .elides_before = nullptr,
        },
    .minus_word = nullptr,
    .spaced_dash =
        {
            .one_letter_words = nullptr,
            .calculating_verbs = nullptr,
            .questions = nullptr,
            .results = nullptr,
            .which_is = nullptr,
            .falling_pair_scores = false,
            .range_nouns = nullptr,
            .range_words_before = nullptr,
            .answer_links = nullptr,
        },
    .h_writes_clock_times = false,
    .score_word = nullptr,
    .verse_books = nullptr,
    .service_numbers = nullptr,
    .dial_words = nullptr,
    .colon_scores = {.words = nullptr, .stems = nullptr, .times_before = nullptr},
    .written_without_spaces = false,
    .currency_word_at = NULL,
    .ratings =
        {
            .out_of = nullptr,
            .total_first = false,
            .words_before = nullptr,
            .words_after = nullptr,
            .any_over = 0,
            .objects = nullptr,
            .judging = nullptr,
            .even_split = nullptr,
            .verdicts = nullptr,
            .marks_over = 0,
        },
    .slash_pairs = {},
    .sign_words = {},
    .references = nullptr,
};

// The profile's function pointers have no parameter for settings, so this wrapper and the next one
// bind kSettings to the shared engine and pass everything else through unchanged.
sx_status_t classify(const sx_text_classifier_context_t* context, sx_text_token_list_t* list, int32_t start,
                     bool split) {
  return sx_norm_classify(&kSettings, context, list, start, split);
}

sx_status_t verbalize(const sx_text_verbalizer_context_t* context, sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&kSettings, context, list, start);
}

// ---- Phrase ends: after a full stop, and after a space unless a number
// stands before it (its counted word may still follow).
bool phrase_end(const sx_text_token_t* token, const sx_norm_rule_set_t* rules) {
  // In "zio 12 bar." the space after "zio" ends a phrase, while the one after "12" does not, so
  // "12 bar" stays together. A space at the very start of a list has no token before it and counts
  // as an end.
  if (token->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) return true;
  if (token->type != kSeparator) return false;
  return token->prev == nullptr || token->prev->type != kNumber;
}

const sx_phonemizer_letter_t kLetterNames[] = {{"A", "a"}, {"B", "b e"}};
const char* const kSentenceEnd[] = {"."};

// Ties tables, settings, rules and phrase ends together by pointer. These objects have static
// storage, so the pointers stay valid after registration. letter_count must follow the length of
// kLetterNames.
const sx_text_language_profile_t kProfile = {
    .code = "xx",
    .name = "Ninth",
    .tables = &kTables,
    .valid_character = nullptr,
    .word_character = nullptr,
    .letter = nullptr,
    .fullwidth_forms = false,
    .single_quotes_join = false,
    .apostrophe_after_vowel = false,
    .clipped_ending = nullptr,
    .settings = &kSettings,
    .normalizer =
        {
            .classify = classify,
            .verbalize = verbalize,
            .classify_tag = nullptr,
            .verbalize_tag = nullptr,
            .classifier_tag = "9999995",
            .verbalizer_tag = "9999996",
            .classifier_word_lists = false,
            .verbalizer_word_lists = false,
        },
    .phrase_end = phrase_end,
    .reads_on = nullptr,
    .letters = kLetterNames,
    .letter_count = 2,
    .sentence_end_marks = SX_TEXT_TABLE(kSentenceEnd),
    .phrase_marks = SX_TEXT_NO_TABLE,
    .word_separator = ' ',
    .tokenizer = SX_TEXT_TOKENIZER_BASIC,
    .g2p_input = SX_TEXT_G2P_INPUT_LETTERS,
    .plain_forms = nullptr,
    .plain_form_count = 0,
};

// ---- The one registration line.
sx_text_language_t register_ninth() {
  // Starts at -1, which is no valid index, so that a failed registration that leaves it alone is
  // caught by the caller's ASSERT_EQ. EXPECT_EQ is used here because the fatal ASSERT macros only
  // work in functions returning void.
  sx_text_language_t language = -1;
  EXPECT_EQ(sx_text_language_register(&kProfile, &language), SX_STATUS_SUCCESS);
  return language;
}

TEST(NinthLanguage, RunsThroughTheEngineEntryPoints) {
  // A function-local static is initialised once per process, so repeating the test in one run does
  // not register the profile again.
  static const sx_text_language_t language = register_ninth();
  // kSettings carries a fixed index, the first after the built-in languages, and the registry has
  // to hand out that same one. Another language registered earlier in the process would shift it
  // and stop the test here.
  ASSERT_EQ(language, kSettings.language);

  sx_vesk_langinf_t langinf{};
  // Three bytes: the two letters and the terminating zero.
  memcpy(langinf.code, "xx", 3);
  langinf.name = const_cast<char*>("Ninth");
  sx_text_frontend_t* frontend = nullptr;
  ASSERT_EQ(sx_text_frontend_create(&langinf, nullptr, nullptr, 0, &frontend), SX_STATUS_SUCCESS);
  EXPECT_EQ(frontend->language, language);

  // Tokenised, classified and verbalised as the synthesis driver does.
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_tokenizer_tokenize(frontend->tokenizer, "zio 12 bar. lo", kProfile.word_separator, 1, 0, 0, 1,
                                       &list),
            SX_STATUS_SUCCESS);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(sx_text_classifier_classify(frontend->classifier, list, 0, 1), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_text_verbalizer_verbalize(frontend->verbalizer, list, 0), SX_STATUS_SUCCESS);
  std::string spoken;
  std::string types;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    types += std::to_string(t->type) + " ";
    // Separators get no normalised text, so they add nothing between the bars, though their type 9
    // does appear in the types string.
    if (t->normalized_text != nullptr) spoken += std::string(spoken.empty() ? "" : "|") + t->normalized_text;
  }
  EXPECT_EQ(types, "1 9 7 9 1 3 9 1 ");
  EXPECT_EQ(spoken, "ZIO|UNU DUO|BAR|.|LO");
  EXPECT_EQ(list->head->next->kind, SX_TEXT_TOKEN_KIND_SEPARATOR);

  // The stream's phrase-end search: the space after "zio" and the full stop
  // end phrases; the space after the number does not; "lo" is still open.
  sx_text_token_list_t* phrases = nullptr;
  ASSERT_EQ(sx_vesk_phrase_end_search(list, frontend->rule_order, frontend->rule_count, language, &phrases),
            SX_STATUS_SUCCESS);
  ASSERT_NE(phrases, nullptr);
  std::string ends;
  // The search marks the ends on the tokens of the list it was given, so they are read from list
  // and not from phrases.
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) ends += t->phrase_end ? '1' : '0';
  EXPECT_EQ(ends, "01000110");
  // The last end is the space after the full stop, the seventh of eight tokens; everything up to
  // it is handed over and "lo" is held back.
  EXPECT_EQ(phrases->count, 7);
  sx_text_token_list_free(phrases);
  sx_text_token_list_free(list);
  sx_text_frontend_free(frontend);

  // Its letter names are the phonemiser's spelling table.
  int32_t count = 0;
  // Compares addresses, so the lookup must return the profile's own array and not a copy with
  // equal contents.
  EXPECT_EQ(sx_phonemizer_letter_table(language, &count), kLetterNames);
  EXPECT_EQ(count, 2);
}

}  // namespace
