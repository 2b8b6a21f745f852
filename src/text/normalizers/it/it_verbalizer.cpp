/* Italian verbaliser rules from rule 3 on, the word for one that agrees
 * with the noun after it, and the writers that work on tokens: fractions
 * and money. */
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "base/error.h"
#include "text/lexicon.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/it/it_numbers.h"
#include "text/normalizers/it/it_rules.h"
#include "text/normalizers/it/it_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

// Turns typed tokens into Italian words. The rules pick a token by its type, read its text and the
// tokens before it, and store the spoken form in the token, so tokens are the only state they
// share. A 1 or -1 is left waiting, because UN, UNO, UNA or UN' depends on what follows: the rule
// for the next word, unit or currency calls agree_waiting_one, and sx_norm_it_resolve_waiting_one
// writes UNO where nothing agreed. A token must have its own words before the agreement runs, as
// UN' is joined to them. Fractions, money and dates also let one token speak for its neighbours.
const sx_norm_language_t* italian() { return &sx_norm_it_settings; }

// Accepts NULL so that the result of before() can be passed straight in. It tests the type only;
// whether the token has words already is a separate question, which sx_norm_it_resolve_waiting_one
// asks through normalized_text.
bool is_waiting_one(const sx_text_token_t* t) {
  return t != NULL && (t->type == SX_NORM_IT_TYPE_ONE || t->type == SX_NORM_IT_TYPE_MINUS_ONE);
}

/* Words of a cardinal into the token; "MENO" first when `negative`. */
sx_status_t speak_cardinal(sx_text_token_t* token, const char* digits_text, const char* prefix,
                           bool digit_mode, const char* tag) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The prefix brings its own trailing space ("MENO ", "E "), as none is added here.
  if (prefix != NULL) sx_norm_buffer_append(&words, prefix);
  // Digit mode is on for decimals, lone digits and telephone groups, and off for values read as
  // one number.
  sx_norm_it_write_cardinal(&words, digits_text, strlen(digits_text), digit_mode);
  return speak(token, &words, tag);
}

/* A two-byte number with a leading "0" loses it ("05" is 5). */
const char* without_leading_zero(const char* text) {
  // Returns a pointer into the same text, so there is nothing to free. "00" becomes "0"; a text of
  // any other length is returned whole.
  return strlen(text) == 2 && text[0] == '0' ? text + 1 : text;
}

/* The agreement of a waiting one before `token` with `noun`: UN' joins the
 * noun's own text, any other form becomes the waiting token's text. */
sx_status_t agree_waiting_one(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                              const char* noun, const char* tag) {
  // With no waiting one before the token this does nothing, so the rules can call it without
  // checking first.
  sx_text_token_t* waiting = before(italian(), token);
  if (!is_waiting_one(waiting)) return SX_STATUS_SUCCESS;
  char* form = NULL;
  bool elided = false;
  sx_status_t status = sx_norm_it_agree_one(verbalizer->context, noun,
                                            waiting->type == SX_NORM_IT_TYPE_MINUS_ONE, &form,
                                            &elided);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("4671fbe");
    SX_PUSH_TAG(tag);
    return status;
  }
  // For ORA the form is UN', which goes in front of the token's words to give UN'ORA, and the
  // waiting token keeps no text. For LIBBRA the form is UNA and becomes the waiting token's own
  // text. Either callee takes over `form`, so it is not freed here.
  status = elided ? sx_norm_it_append_text(token, &form, true) : sx_norm_it_set_prev_text(token, &form);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(elided ? "538c708" : "db92cd4");
    SX_PUSH_TAG(tag);
  }
  return status;
}

/* Whether `token` speaks the waiting one before it itself: it agreed with
 * it (a word but one that parts two numbers, a unit, a currency sign), or it is a silent fraction slash
 * whose denominator reads UN / MENO UN. */
bool speaks_waiting_one(const sx_text_token_t* token) {
  // An elided one leaves the waiting token without text although it has been spoken, so missing
  // text alone doesn't prove that it still needs words. Without this test the resolver would add
  // UNO before UN'ORA.
  switch (token->type) {
    case SX_TEXT_TOKEN_TYPE_WORD:
      // sx_norm_it_speak_word skips the agreement for a number link, so the one before it still
      // needs UNO.
      return token->word_index != SX_NORM_NUMBER_LINK;
    case SX_NORM_IT_TYPE_UNIT:
      return true;
    case SX_NORM_IT_TYPE_CURRENCY:
      // A currency token without a row gets no words in sx_norm_it_speak_money, hence no agreement
      // either.
      return token->word_index >= 0;
    case SX_NORM_IT_TYPE_FRACTION_SLASH:
      // A slash that has words, FRATTO, leaves the numerator to be read as UNO.
      return token->normalized_text == NULL;
    default:
      return false;
  }
}

// Reads an amount such as 2,05 in two parts: the digits before the comma with the currency word,
// then the digits after it with the minor word, joined by E. Only the token's text and its
// currency row are used; the neighbours play no part.
sx_status_t write_money(const sx_text_verbalizer_context_t* context, sx_text_token_t* token,
                        bool negative) {
  const int32_t row = token->word_index;
  // Without a valid row there is no currency word to read, so the token is left as it is and this
  // counts as success.
  if (row < 0 || row >= SX_NORM_CURRENCY_COUNT) return SX_STATUS_SUCCESS;
  // Steps over the minus sign of a negative amount, then over a currency sign or code written
  // before the digits. The bytes of a sign like € lie outside '0' to '9', so the loop passes them
  // one by one.
  const char* amount = token->text + (negative ? 1 : 0);
  while (*amount != '\0' && (*amount < '0' || *amount > '9')) ++amount;
  // The whole part ends at the first byte that is not a digit, so a grouping mark left in the text
  // would cut it: 1.000 would be taken as 1.
  size_t n = 0;
  while (amount[n] >= '0' && amount[n] <= '9') ++n;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) sx_norm_buffer_append(&words, "MENO ");
  char* one = NULL;
  bool elided = false;
  // Exactly the text "1". It selects both the agreeing form of one and the singular currency word;
  // 0 and 21 take the plural.
  const bool single = n == 1 && amount[0] == '1';
  const char* cents = amount + n;
  size_t c = 0;
  if (*cents == ',') {
    ++cents;
    while (cents[c] >= '0' && cents[c] <= '9') ++c;
  }
  // With no digits after the comma, or with two leading zeros, no cents are read: 5 and 5,00 sound
  // the same.
  const bool dropped = c == 0 || (c >= 2 && cents[0] == '0' && cents[1] == '0');
  const char* minor = sx_norm_it_minor_currency_words[row];
  /* No whole amount: the cents alone (0,99 € reads its cents). */
  const bool whole = !(n == 1 && amount[0] == '0' && !dropped && minor[0] != '\0' &&
                       !(c == 1 && cents[0] == '0'));
  // The empty branch is meant: for 0,99 neither ZERO nor the currency word is written. 0,00
  // doesn't come here, since its cents are dropped and the whole part must then be spoken.
  if (!whole) {
  } else if (single) {
    // `negative` is passed as false because MENO is already in the buffer; true would say it
    // twice.
    sx_status_t status = sx_norm_it_agree_one(context, sx_norm_it_currency_words[row], false, &one, &elided);
    if (status != SX_STATUS_SUCCESS) {
      // The buffer is still owned here, so leaving early has to release it.
      sx_norm_buffer_free(&words);
      return status;
    }
    sx_norm_buffer_append(&words, one);
    free(one);
    one = NULL;
  } else {
    sx_norm_it_write_cardinal(&words, amount, n, false);
  }
  if (whole) {
    const char* word = single ? sx_norm_it_currency_words[row] : sx_norm_it_currency_words_plural[row];
    // After UN' the noun follows with no space. The other branch leaves the spacing, and the DI
    // after round millions, to the shared helper.
    if (elided) {
      sx_norm_buffer_append(&words, word);
    } else {
      /* UN MILIONE DI EURO */
      write_joined_currency(&italian()->money, &words, round_millions(amount, n), word);
    }
  }
  // An empty minor word means the currency has no smaller unit, so the cents are skipped.
  if (!dropped && minor[0] != '\0') {
    // 2,05 has the cents "05"; moving one digit on leaves "5" with length 1, so that 2,01 is
    // recognised as a single cent below.
    if (cents[0] == '0') {
      ++cents;
      --c;
    }
    // The E joins two parts, so it is left out when the cents stand alone.
    if (whole) sx_norm_buffer_append(&words, " E ");
    const bool one_cent = c == 1 && cents[0] == '1';
    // The whole part may have set this to true, and the plural branch below doesn't touch it. A
    // stale true would swallow the space between the number and the minor word.
    elided = false;
    if (one_cent) {
      sx_status_t status = sx_norm_it_agree_one(context, minor, false, &one, &elided);
      if (status != SX_STATUS_SUCCESS) {
        sx_norm_buffer_free(&words);
        return status;
      }
      sx_norm_buffer_append(&words, one);
      free(one);
    } else {
      sx_norm_it_write_cardinal(&words, cents, c, false);
    }
    // UN' has to touch the minor word; other forms and numbers need the space.
    if (!elided) sx_norm_buffer_append(&words, " ");
    sx_norm_buffer_append(&words, one_cent ? minor : sx_norm_it_minor_currency_words_plural[row]);
  }
  char* text = NULL;
  // The appends above are not checked one by one, so this status is where a buffer failure shows.
  // On success the text passes from the buffer to the token.
  sx_status_t status = sx_norm_buffer_take(&words, &text);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_norm_set_spoken(token, text);
  return SX_STATUS_SUCCESS;
}

// n1 is the nearest token before the day and n2 the one before that. The month is taken from
// directly before the day or from behind one separator; otherwise the result is NULL and the day
// is read without a month.
const sx_text_token_t* month_token(const sx_text_token_t* n1, const sx_text_token_t* n2) {
  if (n1 != NULL && n1->type == SX_NORM_IT_TYPE_DATE_MONTH) return n1;
  if (n1 != NULL && n1->type == SX_NORM_IT_TYPE_DATE_SEPARATOR && n2 != NULL &&
      n2->type == SX_NORM_IT_TYPE_DATE_MONTH) {
    return n2;
  }
  return NULL;
}

/* The month word of a month token: its row for a name, its value for a
 * number; NULL outside 1 to 12. */
const char* month_word(const sx_text_token_t* month) {
  // A name stores its row from 0, a number its value from 1, hence the + 1 for names only: "03"
  // gives 3 and the name in row 2 gives 3 as well, both MARZO.
  int64_t m = digits(month->text) ? small_value(month->text) : month->word_index + 1;
  return m >= 1 && m <= SX_NORM_IT_MONTH_COUNT ? sx_norm_it_month_words[m - 1] : NULL;
}

// Compares the tokens in order with the listed types. The array must have at least as many entries
// as the list, since only the list's length ends the loop. A NULL entry counts as no match, so a
// chain cut short by the start of the text fails cleanly.
bool types_are(const sx_text_token_t* const* t, std::initializer_list<int32_t> types) {
  size_t i = 0;
  for (int32_t type : types) {
    if (t[i] == NULL || t[i]->type != type) return false;
    ++i;
  }
  return true;
}

}  // namespace

/* ---- Agreement ---- */

namespace {

/* The units whose word (its first word: IARDA of IARDA QUADRATA) is
 * feminine; the model's noun lists need not hold them. */
const char* const kFeminineUnits[] = {"IARDA", "ONCIA", "LIBBRA", "PINTA", "ORA", "KILOCALORIA"};

// The entries are in upper case, so the noun has to be converted before it gets here.
bool feminine_unit(const char* upper) {
  return sx_norm::first_word_listed(kFeminineUnits, sizeof(kFeminineUnits) / sizeof(kFeminineUnits[0]), upper);
}

}  // namespace

// Chooses the form by gender, then by sound. Feminine nouns get UNA before a consonant (UNA
// LIBBRA) and UN' otherwise (UN'ONCIA). All others get UNO before Z or before S and a consonant,
// and UN elsewhere, so STUDENTE takes UNO and LIBRO takes UN. The caller owns *out and has to join
// it without a space when *elided is true; `negative` puts MENO in front.
sx_status_t sx_norm_it_agree_one(const sx_text_verbalizer_context_t* context, const char* noun,
                                 bool negative, char** out, bool* elided) {
  *out = NULL;
  *elided = false;
  char* upper = NULL;
  sx_status_t status = upper_copy(noun, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    return status;
  }
  // List 0 means feminine. The built-in units are asked first, so they are feminine even if the
  // word lists lack them. A noun found nowhere, or a NULL context, gives no feminine result and
  // falls to the masculine forms.
  const int32_t list = feminine_unit(upper)   ? 0
                       : context != NULL ? sx_text_word_lists_find(context->word_lists, upper)
                                         : -1;
  const char first = upper[0];
  // The test for the end of the text is needed because strchr would find the terminator and call
  // an empty noun a consonant. Only the first byte is looked at, so a word starting with an
  // accented letter counts as starting with a vowel.
  const bool consonant = first != '\0' && strchr(sx_norm_it_consonants, first) != NULL;
  const char* form;
  if (list == 0) {
    form = consonant ? "UNA" : "UN'";
    *elided = !consonant;
  } else {
    // SALE has a vowel after the S and takes UN; STUDENTE has a T and takes UNO. A noun of the
    // single letter S stops at the check for the end of the text.
    const bool s_impure = first == 'S' && upper[1] != '\0' && strchr(sx_norm_it_consonants, upper[1]) != NULL;
    form = first == 'Z' || s_impure ? "UNO" : "UN";
  }
  // `first` is a copy and `form` points to a literal, so nothing below still needs the upper-case
  // text.
  free(upper);
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) sx_norm_buffer_append(&words, "MENO ");
  sx_norm_buffer_append(&words, form);
  return sx_norm_buffer_take(&words, out);
}

// Puts *s in front of the token's words, not behind them, with a space between unless `no_space`.
// Ownership of *s passes to this function, which sets it to NULL whether the text was used, joined
// or dropped.
sx_status_t sx_norm_it_append_text(sx_text_token_t* token, char** s, bool no_space) {
  if (*s == NULL) return SX_STATUS_SUCCESS;
  if ((*s)[0] == '\0' || token == NULL) {
    free(*s);
    *s = NULL;
    return SX_STATUS_SUCCESS;
  }
  const char* own = token->normalized_text;
  if (own == NULL || own[0] == '\0') {
    // With no words to join, *s itself becomes the token's text, without a copy.
    sx_norm_set_spoken(token, *s);
    *s = NULL;
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, *s);
  if (!no_space) sx_norm_buffer_append(&words, " ");
  // `own` is the token's present text, so it must be in the buffer before sx_norm_set_spoken
  // replaces it.
  sx_norm_buffer_append(&words, own);
  free(*s);
  *s = NULL;
  char* text = NULL;
  sx_status_t status = sx_norm_buffer_take(&words, &text);
  // If the buffer failed, the token keeps its former words, but *s has been freed by then.
  if (status == SX_STATUS_SUCCESS) sx_norm_set_spoken(token, text);
  return status;
}

// Gives the text to the waiting one before `token`. The text is taken over at once, so the
// caller's pointer is NULL afterwards even when no waiting one is found and the text is freed.
sx_status_t sx_norm_it_set_prev_text(sx_text_token_t* token, char** s) {
  char* text = *s;
  *s = NULL;
  if (text == NULL) return SX_STATUS_SUCCESS;
  sx_text_token_t* waiting = token != NULL && text[0] != '\0' ? before(italian(), token) : NULL;
  if (!is_waiting_one(waiting)) {
    free(text);
    return SX_STATUS_SUCCESS;
  }
  sx_norm_set_spoken(waiting, text);
  return SX_STATUS_SUCCESS;
}

// Fallback for a one that no noun claimed, as before a punctuation mark. It has to run after the
// rules have handled `token`, because a fraction slash is judged by whether it has words yet.
sx_status_t sx_norm_it_resolve_waiting_one(const sx_norm_verbalizer_t* verbalizer,
                                           sx_text_token_t* token, sx_text_token_list_t* list) {
  // A separator decides nothing; the one goes on waiting for the token behind it.
  if (is_separator(italian(), token)) return SX_STATUS_SUCCESS;
  sx_text_token_t* waiting = before(italian(), token);
  // Words already present mean the agreement has succeeded, and overwriting them would turn UNA
  // back into UNO.
  if (!is_waiting_one(waiting) || waiting->normalized_text != NULL || speaks_waiting_one(token)) {
    return SX_STATUS_SUCCESS;
  }
  const char* words = waiting->type == SX_NORM_IT_TYPE_MINUS_ONE ? "MENO UNO" : "UNO";
  sx_status_t status = sx_norm_set_spoken_copy(waiting, words);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("db92cd4");
  return status;
}

/* ---- Writers on tokens ---- */

sx_status_t sx_norm_it_fraction(sx_text_token_t* token) {
  // Works from the denominator, and only when the slash before it is silent. The token before the
  // slash is the numerator: 3/4 gets QUARTI here, while TRE comes from the numerator's own rule.
  sx_text_token_t* slash = token->prev;
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !is_silent_slash(italian(), slash)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* n = slash->prev;
  // 1 and -1 take the singular, UN QUARTO; any other numerator takes the plural.
  const bool single = n != NULL && (text_is(n, "1") || text_is(n, "-1"));
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // A waiting numerator has no words of its own, so its UN is written here: 1/2 becomes UN MEZZO
  // within the denominator token.
  if (n != NULL && n->type == SX_NORM_IT_TYPE_ONE) sx_norm_buffer_append(&words, "UN ");
  if (n != NULL && n->type == SX_NORM_IT_TYPE_MINUS_ONE) sx_norm_buffer_append(&words, "MENO UN ");
  int64_t d = small_value(token->text);
  // The test for a leading zero sends 3/04 to the other branch, although its value 4 has a row in
  // the table.
  if (d >= 1 && d <= SX_NORM_IT_FRACTION_COUNT && token->text[0] != '0') {
    sx_norm_buffer_append(&words, single ? sx_norm_it_fraction_words[d - 1]
                                         : sx_norm_it_fraction_words_plural[d - 1]);
  } else {
    // Marks where the ordinal begins, so the plural step below can tell it from a UN written
    // earlier.
    size_t start = words.length;
    if (!sx_norm_it_write_ordinal(&words, token->text, strlen(token->text), false)) {
      /* A denominator no ordinal reads (a leading "0", sixteen digits) is
       * not dropped: the numerator and FRATTO, then its cardinal. */
      sx_norm_buffer_clear(&words);
      if (n != NULL && n->type == SX_NORM_IT_TYPE_ONE) sx_norm_buffer_append(&words, "UNO ");
      if (n != NULL && n->type == SX_NORM_IT_TYPE_MINUS_ONE) sx_norm_buffer_append(&words, "MENO UNO ");
      sx_norm_buffer_append(&words, "FRATTO ");
      sx_norm_it_write_cardinal(&words, token->text, strlen(token->text), false);
      return speak(token, &words, "e468b56");
    }
    // Makes the plural by changing the last letter, DODICESIMO to DODICESIMI. The length and
    // failure checks come first, so that the last byte is read only when the ordinal has really
    // written something.
    if (!single && !words.failed && words.length > start && words.data[words.length - 1] == 'O') {
      words.data[words.length - 1] = 'I';
    }
  }
  return speak(token, &words, "e468b56");
}

sx_status_t sx_norm_it_money(const sx_text_verbalizer_context_t* context, sx_text_token_t* token) {
  return write_money(context, token, false);
}

// The text has to begin with a one-byte minus sign, as exactly one byte is skipped before the
// amount is looked for.
sx_status_t sx_norm_it_negative_money(const sx_text_verbalizer_context_t* context,
                                      sx_text_token_t* token) {
  return write_money(context, token, true);
}

/* ---- Verbaliser rules ---- */

sx_status_t sx_norm_it_speak_word(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_WORD) return SX_STATUS_SUCCESS;
  // The words must be in place before the agreement: with an empty token, UN' would become its
  // whole text and the noun would be lost.
  sx_status_t status = sx_text_token_normalize_upper(token);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6b0bf4f");
    SX_PUSH_TAG("3edb217");
    return status;
  }
  // A word that links two numbers is no noun to agree with, so the one before it is left for the
  // resolver, which says UNO.
  if (token->word_index == SX_NORM_NUMBER_LINK) return SX_STATUS_SUCCESS;
  return agree_waiting_one(verbalizer, token, token->text, "3edb217");
}

sx_status_t sx_norm_it_speak_number(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  // With nothing after it, a one has no noun to wait for. As a cardinal it is read at once by the
  // code below; a one with a token behind it fails the next test and keeps waiting.
  if (token->type == SX_NORM_IT_TYPE_ONE && after(italian(), token) == NULL) {
    token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  }
  // A number after a silent slash is a denominator, which sx_norm_it_fraction reads as QUARTI and
  // not QUATTRO.
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || is_silent_slash(italian(), token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  return speak_cardinal(token, token->text, NULL, false, "6f9396a");
}

sx_status_t sx_norm_it_speak_negative(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  // Same as for 1: at the end of the text -1 stops waiting and is read as a plain negative number.
  if (token->type == SX_NORM_IT_TYPE_MINUS_ONE && after(italian(), token) == NULL) {
    token->type = SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
  }
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  // The sign is stepped over and spoken as the prefix, so only digits reach the number writer.
  return speak_cardinal(token, token->text + 1, "MENO ", false, "a903f78");
}

sx_status_t sx_norm_it_speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  // The dash of 5-10 is read A, giving CINQUE A DIECI.
  return speak_copy(token, "A", "04ff159");
}

// Shared by the plain and the negative ordinals. `prefix` has no trailing space here, unlike in
// speak_cardinal, because sx_norm_it_append_text adds one.
static sx_status_t speak_ordinal(sx_text_token_t* token, const char* text, bool feminine,
                                 const char* prefix, const char* tag) {
  char* words = NULL;
  sx_status_t status = feminine ? sx_norm_it_ordinal_feminine(text, &words) : sx_norm_it_ordinal(text, &words);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(feminine ? "edc90fe" : "d15b15e");
    SX_PUSH_TAG(tag);
    return status;
  }
  // Success without words means the text has no ordinal reading; the token is then silenced.
  if (words == NULL) {
    silence(token);
    return SX_STATUS_SUCCESS;
  }
  if (prefix == NULL) {
    sx_norm_set_spoken(token, words);
    return SX_STATUS_SUCCESS;
  }
  // A copy on the heap is needed because sx_norm_it_append_text frees what it is given, and the
  // prefix is a literal.
  char* own = sx_text_strdup(prefix);
  if (own == NULL) {
    // The words don't belong to the token yet, so they have to be released here.
    free(words);
    sx_text_report_out_of_memory();
    SX_PUSH_TAG(tag);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // The ordinal must be set first; the prefix is then put in front of it, as in MENO TERZO.
  sx_norm_set_spoken(token, words);
  status = sx_norm_it_append_text(token, &own, false);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG(tag);
  return status;
}

sx_status_t sx_norm_it_speak_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type != SX_NORM_IT_TYPE_ORDINAL && token->type != SX_NORM_IT_TYPE_ORDINAL_FEMININE) {
    return SX_STATUS_SUCCESS;
  }
  return speak_ordinal(token, token->text, token->type == SX_NORM_IT_TYPE_ORDINAL_FEMININE, NULL,
                       "9a5975e");
}

sx_status_t sx_norm_it_speak_negative_ordinal(const sx_norm_verbalizer_t* verbalizer,
                                              sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_NORM_IT_TYPE_NEGATIVE_ORDINAL &&
      token->type != SX_NORM_IT_TYPE_NEGATIVE_ORDINAL_FEMININE) {
    return SX_STATUS_SUCCESS;
  }
  // Skips the minus sign, so both signs of a number share one path and MENO comes from the prefix.
  return speak_ordinal(token, token->text + 1,
                       token->type == SX_NORM_IT_TYPE_NEGATIVE_ORDINAL_FEMININE, "MENO", "911cfdf");
}

sx_status_t sx_norm_it_speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  if (token->type != SX_NORM_IT_TYPE_SYMBOL) return SX_STATUS_SUCCESS;
  // The row found among the symbols also indexes the word and flag tables. A symbol that isn't
  // listed leaves the token unchanged.
  int32_t row = sx_norm_table_find(sx_norm_it_symbols, SX_NORM_IT_SYMBOL_COUNT, token->text);
  if (row < 0) return SX_STATUS_SUCCESS;
  // The type is changed, not just the text, so whatever reads the token later sees a punctuation
  // mark.
  if (sx_norm_it_symbol_punctuation[row]) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  return speak_copy(token, sx_norm_it_symbol_words[row], "372ac7a");
}

sx_status_t sx_norm_it_speak_decimal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type == SX_NORM_IT_TYPE_DECIMAL_COMMA) return speak_copy(token, "VIRGOLA", "3fa8bdc");
  if (token->type != SX_NORM_IT_TYPE_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  // The digits after the comma are read in digit mode and not as one number.
  return speak_cardinal(token, token->text, NULL, true, "3fa8bdc");
}

sx_status_t sx_norm_it_speak_units(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  // The shared rule runs first; what follows only adds the singular and the agreement that Italian
  // needs.
  sx_status_t status = sx_norm_speak_units(verbalizer, token, list);
  if (status != SX_STATUS_SUCCESS || token->type != SX_NORM_IT_TYPE_UNIT) return status;
  const int32_t row = token->word_index;
  if (row < 0 || row >= SX_NORM_IT_UNIT_COUNT) return SX_STATUS_SUCCESS;
  const sx_text_token_t* p = before(italian(), token);
  const bool one = p != NULL && ((p->type == SX_NORM_IT_TYPE_ONE && text_is(p, "1")) ||
                                 (p->type == SX_NORM_IT_TYPE_MINUS_ONE && text_is(p, "-1")));
  if (one) {
    // Has to come before the agreement, because writing the unit word afterwards would wipe out a
    // UN' already joined to it.
    status = speak_copy(token, sx_norm_it_unit_words[row], "656128c");
    if (status != SX_STATUS_SUCCESS) return status;
  }
  // The singular is passed as the noun, since gender and first letter are judged from that form.
  // For a number other than a waiting one this call changes nothing.
  return agree_waiting_one(verbalizer, token, sx_norm_it_unit_words[row], "656128c");
}

sx_status_t sx_norm_it_speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type == SX_NORM_IT_TYPE_SPELL_LETTER) {
    sx_status_t status = sx_text_token_normalize_upper(token);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("d206886");
    return status;
  }
  if (token->type != SX_NORM_IT_TYPE_SPELL_DIGIT) return SX_STATUS_SUCCESS;
  return speak_cardinal(token, token->text, NULL, true, "d206886");
}

sx_status_t sx_norm_it_speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_IT_TYPE_TIME_HOURS:
      // "09" is read NOVE. Hours have a type of their own, so the 1 of 1:30 doesn't wait for a
      // noun.
      return speak_cardinal(token, without_leading_zero(token->text), NULL, false, "a2c203e");
    case SX_NORM_IT_TYPE_TIME_MINUTES:
      // Full hours name no minutes: 9:00 is read NOVE, while 9:05 becomes NOVE E CINQUE.
      if (text_is(token, "00")) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      return speak_cardinal(token, without_leading_zero(token->text), "E ", false, "a2c203e");
    case SX_NORM_IT_TYPE_TIME_COLON:
      silence(token);
      return SX_STATUS_SUCCESS;
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_it_speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  // The slash comes before its denominator in the text, and whether it stays silent or says FRATTO
  // decides how sx_norm_it_fraction treats the number behind it.
  if (token->type == SX_NORM_IT_TYPE_FRACTION_SLASH) {
    return speak_fraction_slash(token, SX_NORM_IT_TYPE_DECIMAL_COMMA, "FRATTO", true);
  }
  sx_status_t status = sx_norm_it_fraction(token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("e468b56");
  return status;
}

sx_status_t sx_norm_it_speak_web(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_IT_TYPE_URL_DOT: {
      const sx_text_token_t* p = before(italian(), token);
      // A dot after a unit gets no words; the other glued dots are read PUNTO.
      if (p != NULL && p->type == SX_NORM_IT_TYPE_UNIT) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      return speak_copy(token, "PUNTO", "bc571b1");
    }
    case SX_NORM_IT_TYPE_URL_COLON:
      return speak_copy(token, "DUE PUNTI", "d2224f7");
    case SX_NORM_IT_TYPE_DOMAIN: {
      sx_status_t status = sx_text_token_normalize_upper(token);
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0ee68e8");
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_it_speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  sx_status_t status = SX_STATUS_SUCCESS;
  // An amount and its currency in one token are read as a whole here; the code further down
  // handles a currency that stands in a token of its own.
  if (token->type == SX_NORM_IT_TYPE_MONEY) {
    status = sx_norm_it_money(verbalizer->context, token);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("40df085");
    return status;
  }
  if (token->type == SX_NORM_IT_TYPE_NEGATIVE_MONEY) {
    status = sx_norm_it_negative_money(verbalizer->context, token);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("e81f9a9");
    return status;
  }
  const int32_t row = token->word_index;
  if (token->type != SX_NORM_IT_TYPE_CURRENCY || row < 0 || row >= SX_NORM_CURRENCY_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* p = before(italian(), token);
  // A cardinal or decimal digits before the currency call for the plural, while the texts 1 and -1
  // keep the singular. So does a currency with no number before it.
  const bool plural = p != NULL && !text_is(p, "1") && !text_is(p, "-1") &&
                      (p->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                       p->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                       p->type == SX_NORM_IT_TYPE_DECIMAL_DIGITS || is_waiting_one(p));
  // After a scale word the currency is plural even when the count is one: UN MILIONE DI EURO.
  const bool join = joins_currency(italian(), token);
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  /* DUE MILIONI DI EURO */
  write_joined_currency(&italian()->money, &words, join,
                        plural || (p != NULL && (money_scale(&italian()->money, p->text) != NULL ||
                                                 joiner_after_scale(italian(), p)))
                            ? sx_norm_it_currency_words_plural[row]
                            : sx_norm_it_currency_words[row]);
  // The currency word is stored before the agreement, so that an elided UN' has something to join.
  status = speak(token, &words, "d2adee8");
  if (status != SX_STATUS_SUCCESS) return status;
  return agree_waiting_one(verbalizer, token, sx_norm_it_currency_words[row], "d2adee8");
}

sx_status_t sx_norm_it_speak_abbreviation(const sx_norm_verbalizer_t* verbalizer,
                                          sx_text_token_t* token, sx_text_token_list_t* list) {
  const int32_t row = token->word_index;
  if (token->type != SX_NORM_IT_TYPE_ABBREVIATION || row < 0 ||
      row >= SX_NORM_IT_ABBREVIATION_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  // The row was fixed when the token was classified and is used directly: row 4, "DR.", gives
  // DOTTOR.
  return speak_copy(token, sx_norm_it_titles[row], "85fb7ee");
}

sx_status_t sx_norm_it_speak_telephone(const sx_norm_verbalizer_t* verbalizer,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_IT_TYPE_PHONE_DIGITS:
      return speak_cardinal(token, token->text, NULL, true, "a3862c4");
    case SX_NORM_IT_TYPE_PHONE_SEPARATOR:
      // A separator in a telephone number becomes a comma and a punctuation token, so it is no
      // longer seen as part of the number.
      token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return speak_copy(token, ",", "a3862c4");
    case SX_NORM_IT_TYPE_PHONE_AREA: {
      // The fixed copy below needs one bracket, three digits and one bracket, five bytes in all. A
      // text of another length is left without words.
      if (strlen(token->text) != 5) return SX_STATUS_SUCCESS;
      char inner[4] = {0, 0, 0, 0};
      memcpy(inner, token->text + 1, 3);
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      // The area digits stand between two commas, which set them off from the groups around them.
      sx_norm_buffer_append(&words, ", ");
      sx_norm_it_write_cardinal(&words, inner, 3, true);
      sx_norm_buffer_append(&words, ",");
      return speak(token, &words, "a3862c4");
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_it_speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  const int32_t type = token->type;
  if (type == SX_NORM_IT_TYPE_DATE_SEPARATOR) {
    silence(token);
    return SX_STATUS_SUCCESS;
  }
  if (type != SX_NORM_IT_TYPE_DATE_DAY && type != SX_NORM_IT_TYPE_DATE_MONTH &&
      type != SX_NORM_IT_TYPE_DATE_YEAR) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* n[4] = {NULL, NULL, NULL, NULL};
  const sx_text_token_t* at = token;
  // Collects up to four tokens before this one, nearest first. At the start of the text the rest
  // stay NULL, which types_are treats as no match.
  for (int i = 0; i < 4 && at != NULL; ++i) n[i] = at = before(italian(), at);
  // True for the day of 2024-03-05: going back from it come a separator, the month, a separator
  // and the year.
  const bool year_first = types_are(n, {SX_NORM_IT_TYPE_DATE_SEPARATOR, SX_NORM_IT_TYPE_DATE_MONTH,
                                        SX_NORM_IT_TYPE_DATE_SEPARATOR, SX_NORM_IT_TYPE_DATE_YEAR});
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The day gathers the parts written before it, because Italian says the day first: 2024-03-05 is
  // read CINQUE MARZO and then the year, all from the day token.
  if (type == SX_NORM_IT_TYPE_DATE_DAY) {
    // The first of a month is an ordinal, PRIMO; the other days are cardinals. "01" has the value
    // 1 and is covered too.
    if (small_value(token->text) == 1) {
      sx_norm_buffer_append(&words, "PRIMO");
    } else {
      const char* day = without_leading_zero(token->text);
      sx_norm_it_write_cardinal(&words, day, strlen(day), false);
    }
    const sx_text_token_t* month = month_token(n[0], n[1]);
    const char* word = month != NULL ? month_word(month) : NULL;
    if (word != NULL) sx_norm_buffer_word(&words, word);
    // In this order the year token has been silenced, so its number has to be spoken here.
    if (year_first) {
      sx_norm_buffer_append(&words, " ");
      sx_norm_it_write_cardinal(&words, n[3]->text, strlen(n[3]->text), false);
    }
  } else if (type == SX_NORM_IT_TYPE_DATE_MONTH) {
    // With a year and a separator before it, the month is left to the day token; speaking it here
    // as well would repeat it. In 05/03/2024 the day comes before it, so the month reads itself.
    const bool spoken_by_day = n[0] != NULL && n[0]->type == SX_NORM_IT_TYPE_DATE_SEPARATOR &&
                               n[1] != NULL && n[1]->type == SX_NORM_IT_TYPE_DATE_YEAR;
    const char* word = spoken_by_day ? NULL : month_word(token);
    // Covers both a month left to the day and a number outside 1 to 12, for which there is no
    // word.
    if (word == NULL) {
      silence(token);
      return SX_STATUS_SUCCESS;
    }
    sx_norm_buffer_append(&words, word);
  } else {
    // A year speaks for itself only at the end, after day and month in either order. In other
    // positions it is silenced, as at the front of 2024-03-05, where the day says it.
    const bool day_month = types_are(n, {SX_NORM_IT_TYPE_DATE_SEPARATOR, SX_NORM_IT_TYPE_DATE_MONTH,
                                         SX_NORM_IT_TYPE_DATE_SEPARATOR, SX_NORM_IT_TYPE_DATE_DAY}) ||
                           types_are(n, {SX_NORM_IT_TYPE_DATE_SEPARATOR, SX_NORM_IT_TYPE_DATE_DAY,
                                         SX_NORM_IT_TYPE_DATE_SEPARATOR, SX_NORM_IT_TYPE_DATE_MONTH});
    if (!day_month) {
      silence(token);
      return SX_STATUS_SUCCESS;
    }
    sx_norm_it_write_cardinal(&words, token->text, strlen(token->text), false);
  }
  return speak(token, &words, "9b3d20e");
}

sx_status_t sx_norm_it_speak_initial(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  // Only the dot is silenced, so in "G. VERDI" it is not read out; the letter is not handled here.
  if (token->type == SX_NORM_IT_TYPE_INITIAL_PERIOD) silence(token);
  return SX_STATUS_SUCCESS;
}
