/*
 * Turns text tokens into the id sequence of a speech model. sx_phonemizer_create fixes the id
 * layout that the rest reads. sx_phonemizer_phonemize_words then checks the tokens, has token_ids
 * choose a source of sound for each one (given phonemes, spelling, lexicon or network), and joins
 * the results. Two numberings are in play: symbol ids, which count from 1 and fill the per-token
 * lists, and model ids, which count from 0 and appear only when symbol_model_ids converts them
 * during output. Failures push an error or a tag at each level and return a status.
 */
#include "phonemizer/phonemizer.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "phonemizer/g2p.h"
#include "text/language.h"
#include "text/strings.h"
#include "text/token.h"
#include "text/utf8.h"


namespace {

// The tests' observer of the words handed over (sx_phonemizer_set_word_observer).
std::atomic<sx_phonemizer_word_observer_t> word_observer{nullptr};
// Passed to the observer as its first argument.
std::atomic<void*> word_observer_context{nullptr};

// Marks a separator inside a token's id list. It is no symbol id, so the
// last symbol of the inventory stays speakable when its id equals the
// separator's model id; it becomes `separator_id` only when written.
constexpr int32_t kSeparatorMark = INT32_MIN;

using IdList = std::vector<int32_t>;

// Pushes the error and yields the status together, so that a caller can leave with one return
// statement.
sx_status_t out_of_memory() {
  SX_PUSH(SX_ERR_NO_MEMORY);
  return SX_STATUS_OUT_OF_MEMORY;
}

// The inventory in which a symbol's id is its position counted from 1; a lookup result below 1
// means the name is not there. Null when the language information has no symbols.
const sx_string_list_t* symbols_of(const sx_phonemizer_t* ph) {
  return ph->langinf != nullptr ? ph->langinf->symbols : nullptr;
}

// Appends a malloc'd id array to `out` and frees it, also when the append
// throws.
void append_and_free(int32_t* ids, int32_t count, IdList& out) {
  // Ownership is taken before the insert because growing the vector can throw bad_alloc, which
  // sx_phonemizer_phonemize_words catches further up.
  const std::unique_ptr<int32_t, void (*)(void*)> owned(ids, free);
  out.insert(out.end(), ids, ids + count);
}

// Copies ids into a new malloc array (NULL for none).
sx_status_t hand_out(const int32_t* ids, size_t count, int32_t* out_count, int32_t** out_ids) {
  // The outputs are set only after the allocation has succeeded, so a failure leaves them as the
  // caller prepared them.
  int32_t* copy = nullptr;
  if (count > 0) {
    copy = static_cast<int32_t*>(sx_vesk_malloc(count * sizeof(int32_t)));
    if (copy == nullptr) return out_of_memory();
    memcpy(copy, ids, count * sizeof(int32_t));
  }
  *out_count = static_cast<int32_t>(count);
  *out_ids = copy;
  return SX_STATUS_SUCCESS;
}

// Whether every character of `text` begins with a valid lead byte and fits
// before the terminator.
bool well_formed(const char* text) {
  const char* end = text + strlen(text);
  for (const char* p = text; p < end;) {
    const char* next = sx_text_utf8_next(p, end);
    // An unmoved pointer signals a bad or cut-off character. Without this test the loop would
    // never end on one.
    if (next == p) return false;
    p = next;
  }
  return true;
}

// Pronunciation range of word w, or false when the word has none.
bool pronunciation_range(const sx_phonemizer_t* ph, int32_t w, int32_t* first, int32_t* end) {
  // Word w owns the pronunciations first[w] up to but not including first[w + 1], so `first` has
  // one entry more than there are words. With first = 0, 2, 2, 3, word 0 has pronunciations 0 and
  // 1, word 1 has none and word 2 has pronunciation 2. A negative w, from a failed word search, is
  // turned away here.
  const sx_lexicon_sequences_t* seq = ph->sequences;
  if (seq == nullptr || w < 0 || w >= seq->word_count) return false;
  *first = seq->first[w];
  *end = seq->first[w + 1];
  return *first < *end;
}

// Here p counts pronunciations across the whole lexicon, not within one word; offsets[p] and
// offsets[p + 1] bound its symbol ids.
void append_pronunciation(const sx_phonemizer_t* ph, int32_t p, IdList& out) {
  const sx_lexicon_sequences_t* seq = ph->sequences;
  out.insert(out.end(), seq->ids + seq->offsets[p], seq->ids + seq->offsets[p + 1]);
}

// The word's index in the lexicon when it has a pronunciation, else -1.
int32_t lexicon_word(const sx_phonemizer_t* ph, const char* word) {
  // A word that is listed without a pronunciation also gives -1, so token_ids goes on to the
  // acronym test and the network for it.
  const int32_t w = sx_lexicon_word_list_find(ph->word_list, word);
  int32_t first = 0;
  int32_t end = 0;
  return pronunciation_range(ph, w, &first, &end) ? w : -1;
}

// A context word's value: its index in the word list, else the index of "*",
// else -1.
int32_t context_value(const sx_phonemizer_t* ph, const char* word, int32_t star) {
  const int32_t w = sx_lexicon_word_list_find(ph->word_list, word);
  return w >= 0 ? w : star;
}

// Children form a linked list through next_sibling, ended by a negative index; the first child
// with the value wins.
int32_t find_child(const sx_lexicon_value_tree_t* tree, int32_t node, int32_t value) {
  for (int32_t c = tree->first_child[node]; c >= 0; c = tree->next_sibling[c]) {
    if (tree->values[c] == value) return c;
  }
  return -1;
}

// Rule 6: the pronunciation of lexicon word k chosen by the value tree from
// the tokens around token i.
sx_status_t choose_pronunciation(const sx_phonemizer_t* ph, int32_t k, int32_t i,
                                 sx_text_token_t* const* tokens, int32_t following_count,
                                 sx_text_token_t* const* following, IdList& out) {
  int32_t first = 0;
  int32_t end = 0;
  pronunciation_range(ph, k, &first, &end);
  const sx_lexicon_value_tree_t* tree = ph->value_tree;
  // Without a branch for k under the root, node 0, context has no say and the word's first
  // pronunciation is taken.
  if (tree == nullptr || tree->count < 1 || find_child(tree, 0, k) < 0) {
    append_pronunciation(ph, first, out);
    return SX_STATUS_SUCCESS;
  }
  // Context entries, taken lazily since the walk usually stops early: k
  // itself, the earlier tokens nearest first, then the following tokens from
  // the last one back. Tokens without normalised text are skipped.
  const int32_t star = sx_lexicon_word_list_find(ph->word_list, "*");
  // Both cursors are lowered before use, so token i itself is not visited. With i = 2 and three
  // following tokens the order is k, tokens[1], tokens[0], following[2], following[1],
  // following[0].
  int32_t earlier = i;
  int32_t later = following_count;
  bool first_entry = true;
  const auto next_entry = [&](int32_t* value) {
    if (first_entry) {
      first_entry = false;
      *value = k;
      return true;
    }
    while (earlier > 0) {
      const char* text = tokens[--earlier]->normalized_text;
      if (text != nullptr) {
        *value = context_value(ph, text, star);
        return true;
      }
    }
    while (later > 0) {
      const char* text = following[--later]->normalized_text;
      if (text != nullptr) {
        *value = context_value(ph, text, star);
        return true;
      }
    }
    return false;
  };
  // Each context entry moves the walk one level down, and every node reached overwrites `variant`,
  // so the deepest match decides. The first entry is k, whose branch was found above, so at least
  // one step succeeds.
  int32_t node = 0;
  int32_t variant = 0;
  int32_t value = 0;
  while (tree->first_child[node] >= 0 && next_entry(&value)) {
    int32_t child = find_child(tree, node, value);
    // context_value already maps unlisted words to "*". This second search serves words that are
    // listed but have no branch of their own at this node.
    if (child < 0 && star >= 0) child = find_child(tree, node, star);
    if (child < 0) break;
    variant = tree->bits[child];
    node = child;
  }
  // A variant the word does not have falls back to its first pronunciation.
  const int32_t p = variant >= 0 && variant < end - first ? first + variant : first;
  // For a word with pronunciations 7 and 8, variant 1 gives p = 8, while variant 2 is out of range
  // and gives 7. If the chosen sequence holds no ids, the call fails instead of leaving the word
  // silent.
  if (ph->sequences->offsets[p] == ph->sequences->offsets[p + 1]) {
    SX_PUSH(SX_ERR_ARG_INVALID, "pronunciation");
    SX_PUSH_TAG("66822dc");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  append_pronunciation(ph, p, out);
  return SX_STATUS_SUCCESS;
}

// The network's pronunciation of a word (for Japanese: of a kana reading).
sx_status_t predict(const sx_phonemizer_t* ph, const char* word, IdList& out) {
  int32_t count = 0;
  int32_t* ids = nullptr;
  // On success the array belongs to this function and append_and_free releases it. The ids are not
  // checked here; sx_phonemizer_phonemize_words tests their range for all sources alike.
  const sx_status_t status = sx_vesk_g2p_predict(ph->g2p, word, &count, &ids);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("516ea57");
    return status;
  }
  append_and_free(ids, count, out);
  return SX_STATUS_SUCCESS;
}

// Adds no tag of its own on failure, since token_ids pushes the word that the phonemes belong to.
sx_status_t parse_into(const sx_phonemizer_t* ph, const char* phonemes, IdList& out) {
  int32_t count = 0;
  int32_t* ids = nullptr;
  const sx_status_t status = sx_phonemizer_parse_phonemes(ph, phonemes, &count, &ids);
  if (status != SX_STATUS_SUCCESS) return status;
  append_and_free(ids, count, out);
  return SX_STATUS_SUCCESS;
}

// The token is not const because sx_phonemizer_spell_token stores the spelling in its
// custom_phonemes.
sx_status_t spell_into(const sx_phonemizer_t* ph, sx_text_token_t* token, IdList& out) {
  int32_t count = 0;
  int32_t* ids = nullptr;
  const sx_status_t status = sx_phonemizer_spell_token(ph, token, &count, &ids);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("f5491ce");
    return status;
  }
  append_and_free(ids, count, out);
  return SX_STATUS_SUCCESS;
}

// Rule 7's test: a word token whose source text is more than one character,
// all letters of the language, all capitals, and that the verbaliser left
// at its length.
sx_status_t is_acronym(const sx_phonemizer_t* ph, const sx_text_token_t* token, bool* out) {
  *out = false;
  if (token->source_text == nullptr || token->source_text[0] == '\0') return SX_STATUS_SUCCESS;
  // The lengths are in bytes. A text "Dr" normalised to "doctor" has 2 against 6, so it was
  // expanded and is not spelled.
  if (strlen(token->text) != strlen(token->normalized_text) || token->type != SX_TEXT_TOKEN_TYPE_WORD) {
    return SX_STATUS_SUCCESS;
  }
  if (ph->letter_count == 0) return SX_STATUS_SUCCESS;  // the language spells nothing
  const char* source = token->source_text;
  // A line feed ends a run as a space does, though the run keeps it as its
  // last mark: "NASA\n" is spelled as "NASA " is.
  size_t length = strlen(source);
  while (length > 0 && source[length - 1] == '\n') --length;
  // A character that is not a letter clears `letters` but does not stop the loop, so a malformed
  // character further on is still reported as an error.
  int32_t characters = 0;
  bool letters = true;
  for (size_t at = 0; at < length;) {
    const int32_t n = sx_text_utf8_char_length(source + at);
    if (n == 0) {
      SX_PUSH_TAG("88ddee3");
      SX_PUSH_TAG("761d12d");
      SX_PUSH_TAG("d316c68");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // Five bytes hold the longest UTF-8 character, four bytes, and the terminator that the zero
    // fill supplies.
    char character[5] = {0};
    memcpy(character, source + at, static_cast<size_t>(n));
    int letter = 0;
    const sx_status_t status =
        sx_text_is_letter(static_cast<sx_text_language_t>(ph->language), character, &letter);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("bed92ac");
      SX_PUSH_TAG("761d12d");
      SX_PUSH_TAG("d316c68");
      return status;
    }
    letters = letters && letter != 0;
    ++characters;
    at += static_cast<size_t>(n);
  }
  if (characters < 2 || !letters) return SX_STATUS_SUCCESS;
  // Capitals are recognised by comparing the source with its upper-case copy: "NASA" equals its
  // copy, "Nasa" does not. The whole source takes part, including the line feeds left out of the
  // character count.
  char* upper = static_cast<char*>(sx_vesk_calloc(strlen(source) + 1, 1));
  if (upper == nullptr) return out_of_memory();
  const sx_status_t status = sx_text_upper_copy(source, upper);
  if (status != SX_STATUS_SUCCESS) {
    free(upper);
    SX_PUSH_TAG("64a7d86");
    SX_PUSH_TAG("d316c68");
    return status;
  }
  *out = strcmp(upper, source) == 0;
  free(upper);
  return SX_STATUS_SUCCESS;
}

// The ids of token i by the first rule that applies.
sx_status_t token_ids(const sx_phonemizer_t* ph, int32_t i, sx_text_token_t* const* tokens, int32_t following_count,
                      sx_text_token_t* const* following, IdList& out) {
  sx_text_token_t* token = tokens[i];
  // This test comes first because a space may arrive without normalised text, which the later
  // rules read. A symbol token whose text is a space is exempt and is looked up by name below.
  if (strcmp(token->text, " ") == 0 && token->kind != SX_TEXT_TOKEN_KIND_SYMBOL) {
    // Without a separator in the model a space sounds as nothing.
    if (ph->separator_id >= 1) out.push_back(kSeparatorMark);
    return SX_STATUS_SUCCESS;
  }
  // Missing phonemes are passed as an empty string, which the parser rejects; the word is then
  // pushed after the parser's error, so the report names both.
  if (token->kind == SX_TEXT_TOKEN_KIND_CUSTOM) {
    const sx_status_t status =
        parse_into(ph, token->custom_phonemes != nullptr ? token->custom_phonemes : "", out);
    if (status != SX_STATUS_SUCCESS) SX_PUSH(SX_ERR_CUSTOM_WORD, token->normalized_text);
    return status;
  }
  if (token->kind == SX_TEXT_TOKEN_KIND_SPELL) return spell_into(ph, token, out);
  if (token->kind == SX_TEXT_TOKEN_KIND_SYMBOL) {
    const int32_t id = sx_string_list_find(symbols_of(ph), token->normalized_text);
    if (id < 1) {
      SX_PUSH_TAG(SX_PHONEMIZER_TAG_NOT_A_SYMBOL);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    out.push_back(id);
    return SX_STATUS_SUCCESS;
  }
  // A reading goes straight to the network, past both the lexicon and the acronym test.
  if (token->reading != nullptr) return predict(ph, token->reading, out);
  const char* word = token->normalized_text;
  const int32_t k = lexicon_word(ph, word);
  // The lexicon is asked before the acronym test, so a word in capitals that has an entry is
  // pronounced and not spelled.
  if (k >= 0) return choose_pronunciation(ph, k, i, tokens, following_count, following, out);
  bool acronym = false;
  sx_status_t status = is_acronym(ph, token, &acronym);
  if (status != SX_STATUS_SUCCESS) return status;
  if (acronym) return spell_into(ph, token, out);
  // For "'tis" the lexicon is asked again for "tis", this time without using context. If that
  // fails too, `word` stays moved on, so the network also gets "tis". A lone apostrophe is left as
  // it is.
  if (word[0] == '\'' && word[1] != '\0') {
    ++word;
    const int32_t bare = lexicon_word(ph, word);
    if (bare >= 0) {
      append_pronunciation(ph, ph->sequences->first[bare], out);
      return SX_STATUS_SUCCESS;
    }
  }
  status = predict(ph, word, out);
  return status;
}

// The model ids of symbol id s (or a separator mark) in `ids`; their number
// (1 or 2).
int32_t symbol_model_ids(const sx_phonemizer_t* ph, int32_t s, int32_t* ids) {
  // The mark has to be caught before the arithmetic below, where INT32_MIN would overflow.
  if (s == kSeparatorMark) {
    ids[0] = ph->separator_id;
    return 1;
  }
  // In mode 2 every symbol owns two neighbouring model ids: symbol 1 gives 0 and 1, symbol 3 gives
  // 4 and 5. In mode 1 symbol 3 gives just 2.
  if (ph->mode == 2) {
    ids[0] = 2 * s - 2;
    ids[1] = 2 * s - 1;
    return 2;
  }
  ids[0] = s - 1;
  return 1;
}

// Writes symbol id s (or a separator mark) as model ids.
void write_symbol(const sx_phonemizer_t* ph, int32_t s, std::vector<int32_t>& out) {
  int32_t ids[2];
  const int32_t n = symbol_model_ids(ph, s, ids);
  out.insert(out.end(), ids, ids + n);
}

// Whether a request or run whose last token has kind `last_kind` (-1: no
// token) ends with the sentence-final symbol.
bool needs_end_symbol(const sx_phonemizer_t* ph, int end_mark, int32_t last_kind) {
  // A last token of the symbol kind suppresses the end symbol, because such a request already
  // names its own last symbol. end_symbol_id stays -1 for models without an end mark, which makes
  // this false for them.
  return end_mark && last_kind >= 0 && ph->end_symbol_id >= 1 && last_kind != SX_TEXT_TOKEN_KIND_SYMBOL;
}

// The ids of a request's or run's end: the sentence-final symbol after a
// separator when `end_symbol`, then the stop id when `stop`; their number
// (at most 4).
int32_t end_ids(const sx_phonemizer_t* ph, bool end_symbol, bool stop, int32_t* ids) {
  // With 40 symbols in mode 2 and all special ids present, the separator is 80 and the stop id 82.
  // End symbol 5 with a stop then gives 80, 8, 9, 82, the longest case.
  int32_t n = 0;
  if (end_symbol) {
    if (ph->separator_id >= 1) ids[n++] = ph->separator_id;
    n += symbol_model_ids(ph, ph->end_symbol_id, ids + n);
  }
  if (stop && ph->stop_id >= 1) ids[n++] = ph->stop_id;
  return n;
}

}  // namespace

extern "C" {

// Closes a run separately from sx_phonemizer_phonemize_words. Returns 0 when no end symbol is due
// and no ids were written, since there is nothing to close. `out_ids` needs room for five ids: the
// start id and the four that end_ids can write.
int32_t sx_phonemizer_run_end_ids(const sx_phonemizer_t* phonemizer, int32_t last_kind, int end_mark,
                                  int first_chunk, int wrote_ids, int32_t* out_ids) {
  const bool end = needs_end_symbol(phonemizer, end_mark, last_kind);
  if (!end && !wrote_ids) return 0;
  int32_t count = 0;
  // If ids were written before, the start id went out with them; it is added only when the end
  // symbol is the first thing in the run.
  if (first_chunk && !wrote_ids && phonemizer->start_id >= 1) out_ids[count++] = phonemizer->start_id;
  return count + end_ids(phonemizer, end, true, out_ids + count);
}

// Keeps the pointers it is given and copies nothing behind them, so the model parts and language
// information must outlive the phonemizer. Null `sequences` means that no word has a lexicon
// pronunciation, and a null `value_tree` that context is ignored.
sx_status_t sx_phonemizer_create(const sx_vesk_model_header_t* header, const sx_vesk_langinf_t* langinf,
                                 struct sx_vesk_g2p_t* g2p, const sx_lexicon_word_list_t* word_list,
                                 const sx_lexicon_sequences_t* sequences,
                                 const sx_lexicon_value_tree_t* value_tree, sx_phonemizer_t** out) {
  SX_CHECK_ARG_NOT_NULL(header, "header");
  SX_CHECK_ARG_NOT_NULL(langinf, "langinf");
  SX_CHECK_ARG_NOT_NULL(out, "phonemizer");
  *out = nullptr;
  // The count becomes `mode`, the number of model ids per symbol; symbol_model_ids has a formula
  // for 1 and 2 only.
  if (header->count != 1 && header->count != 2) {
    SX_PUSH(SX_ERR_ARG_INVALID, "mode");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  auto* ph = static_cast<sx_phonemizer_t*>(sx_vesk_calloc(1, sizeof(sx_phonemizer_t)));
  if (ph == nullptr) return out_of_memory();
  ph->g2p = g2p;
  ph->word_list = word_list;
  ph->sequences = sequences;
  ph->value_tree = value_tree;
  ph->langinf = langinf;
  // A value of -1 means that the model lacks the id; users test for at least 1 before writing one.
  ph->end_symbol_id = -1;
  ph->separator_id = -1;
  ph->start_id = -1;
  ph->stop_id = -1;
  ph->mode = header->count;
  ph->symbol_count = langinf->symbols != nullptr ? langinf->symbols->count : 0;
  ph->symbol_id_count = ph->symbol_count * ph->mode;
  // Special ids follow the symbol ids in the fixed order separator, start, stop, and an absent one
  // takes no number. With 40 symbols in mode 2 the symbols use 0 to 79; if only separator and stop
  // exist, they are 80 and 81. Changing the order would shift the ids that are written.
  int32_t next = ph->symbol_id_count;
  if (header->flags[SX_VESK_MODEL_FLAG_SEPARATOR]) ph->separator_id = next++;
  if (header->flags[SX_VESK_MODEL_FLAG_START]) ph->start_id = next++;
  if (header->flags[SX_VESK_MODEL_FLAG_STOP]) ph->stop_id = next++;

  // Unlike the three ids above, the end symbol is kept as a symbol id counted from 1 and must pass
  // through symbol_model_ids before it is written. Its name is the first string of list_b.
  if (header->flags[SX_VESK_MODEL_FLAG_END_MARK]) {
    if (langinf->extra == nullptr || langinf->extra->list_b.count < 1) {
      SX_PUSH_TAG(SX_PHONEMIZER_TAG_NO_END_LIST);
      SX_PUSH_TAG(SX_PHONEMIZER_TAG_END_SYMBOL);
      free(ph);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    ph->end_symbol_id = sx_string_list_find(langinf->symbols, langinf->extra->list_b.strings[0]);
    if (ph->end_symbol_id < 1) {
      SX_PUSH_TAG(SX_PHONEMIZER_TAG_NOT_A_SYMBOL);
      SX_PUSH_TAG(SX_PHONEMIZER_TAG_END_SYMBOL);
      free(ph);
      return SX_STATUS_INVALID_ARGUMENT;
    }
  }
  sx_text_language_t language;
  const sx_status_t status = sx_text_language_from_code(langinf->code, &language);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6312067");
    free(ph);
    return status;
  }
  ph->language = language;
  // A letter count of 0 means that the language has no spelling: is_acronym then answers false and
  // sx_phonemizer_spell fails.
  ph->letters = sx_phonemizer_letter_table(language, &ph->letter_count);
  *out = ph;
  return SX_STATUS_SUCCESS;
}

// Releases only the structure itself; the network, lexicon and language tables stay with their
// owners. Null is allowed.
void sx_phonemizer_free(sx_phonemizer_t* phonemizer) { free(phonemizer); }

// Gives model ids, unlike the lookup and parse functions below, which give symbol ids. When a name
// is unknown, the entries before it have already been written to `out_ids`.
sx_status_t sx_phonemizer_ids_from_names(const sx_phonemizer_t* phonemizer, int32_t count,
                                         const char* const* names, int32_t* out_ids) {
  SX_CHECK_ARG_NOT_NULL(phonemizer, "phonemizer");
  if (count > 0) {
    SX_CHECK_ARG_NOT_NULL(names, "names");
    SX_CHECK_ARG_NOT_NULL(out_ids, "ids");
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t p = sx_string_list_find(symbols_of(phonemizer), names[i]);
    if (p < 1) {
      SX_PUSH_TAG(SX_PHONEMIZER_TAG_NOT_A_SYMBOL);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // One id per name: in mode 2 it is the second of the symbol's pair, so symbol 3 gives 5, and
    // in mode 1 it gives 2.
    out_ids[i] = phonemizer->mode == 2 ? 2 * p - 1 : p - 1;
  }
  return SX_STATUS_SUCCESS;
}

// Gives the symbol ids of the word's first pronunciation, whatever the context. A word without one
// is an error here; the network is not asked. The caller frees the array.
sx_status_t sx_phonemizer_lookup(const sx_phonemizer_t* phonemizer, const char* word, int32_t* out_count,
                                 int32_t** out_ids) {
  SX_CHECK_ARG_NOT_NULL(phonemizer, "phonemizer");
  SX_CHECK_ARG_NOT_NULL(word, "word");
  SX_CHECK_ARG_NOT_NULL(out_count, "count");
  SX_CHECK_ARG_NOT_NULL(out_ids, "ids");
  *out_count = 0;
  *out_ids = nullptr;
  const int32_t w = lexicon_word(phonemizer, word);
  if (w < 0) {
    SX_PUSH(SX_ERR_ARG_INVALID, "word");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  const sx_lexicon_sequences_t* seq = phonemizer->sequences;
  const int32_t p = seq->first[w];
  const sx_status_t status = hand_out(seq->ids + seq->offsets[p],
                                      static_cast<size_t>(seq->offsets[p + 1] - seq->offsets[p]), out_count, out_ids);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("fe986b7");
  return status;
}

sx_status_t sx_phonemizer_parse_phonemes(const sx_phonemizer_t* phonemizer, const char* phonemes,
                                         int32_t* out_count, int32_t** out_ids) {
  SX_CHECK_ARG_NOT_NULL(phonemizer, "phonemizer");
  SX_CHECK_ARG_NOT_NULL(out_count, "count");
  SX_CHECK_ARG_NOT_NULL(out_ids, "ids");
  *out_count = 0;
  *out_ids = nullptr;
  if (phonemes == nullptr || phonemes[0] == '\0') {
    SX_PUSH(SX_ERR_ARG_INVALID, "phonemes");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Spaces plus one is the exact number of pieces: "a b c" has two spaces and three ids. Two
  // spaces in a row enclose an empty piece, which is looked up like the others.
  size_t pieces = 1;
  for (const char* p = phonemes; *p != '\0'; ++p) pieces += *p == ' ';
  int32_t* ids = static_cast<int32_t*>(sx_vesk_malloc(pieces * sizeof(int32_t)));
  // Sized for the whole text, so that a text without spaces fits as a single piece.
  char* piece = static_cast<char*>(sx_vesk_malloc(strlen(phonemes) + 1));
  if (ids == nullptr || piece == nullptr) {
    free(ids);
    free(piece);
    return out_of_memory();
  }
  size_t n = 0;
  const char* start = phonemes;
  for (;;) {
    const char* stop = strchr(start, ' ');
    const size_t length = stop != nullptr ? static_cast<size_t>(stop - start) : strlen(start);
    memcpy(piece, start, length);
    piece[length] = '\0';
    const int32_t id = sx_string_list_find(symbols_of(phonemizer), piece);
    if (id < 1) {
      // Pushed before `piece` is freed, because the message uses its text.
      SX_PUSH(SX_ERR_CUSTOM_PHONEME, piece);
      free(ids);
      free(piece);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    ids[n++] = id;
    if (stop == nullptr) break;
    start = stop + 1;
  }
  free(piece);
  *out_count = static_cast<int32_t>(n);
  *out_ids = ids;
  return SX_STATUS_SUCCESS;
}

// Meant to be called twice: with `measure` set it only counts, then it fills a buffer of that
// length plus one for the terminator, which `out_length` leaves out. Both passes run the same
// loop, so their lengths agree.
sx_status_t sx_phonemizer_spell(const sx_phonemizer_t* phonemizer, const char* text, int measure,
                                int32_t* out_length, char* buffer) {
  SX_CHECK_ARG_NOT_NULL(phonemizer, "phonemizer");
  SX_CHECK_ARG_NOT_NULL(text, "text");
  SX_CHECK_ARG_NOT_NULL(out_length, "length");
  if (!measure) SX_CHECK_ARG_NOT_NULL(buffer, "buffer");
  if (phonemizer->letter_count < 1 || phonemizer->letters == nullptr) {
    SX_PUSH(SX_ERR_ARG_INVALID, "letters");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  size_t written = 0;
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH_TAG("88ddee3");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    char character[5] = {0};
    memcpy(character, p, static_cast<size_t>(n));
    // The letter table is searched with the capital form, so small and capital letters spell
    // alike.
    const sx_status_t status = sx_text_upper_inplace(character);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("25590ac");
      SX_PUSH_TAG("0fe1123");
      return status;
    }
    // The first table entry doubles as the fallback for characters that the table does not list.
    const char* phonemes = phonemizer->letters[0].phonemes;
    for (int32_t i = 0; i < phonemizer->letter_count; ++i) {
      if (strcmp(phonemizer->letters[i].letter, character) == 0) {
        phonemes = phonemizer->letters[i].phonemes;
        break;
      }
    }
    const size_t length = strlen(phonemes);
    // The separating space goes in front of each later piece, so none trails. Two letters of three
    // bytes each give 3 + 1 + 3 = 7, and the buffer needs 8.
    if (written > 0) {
      if (!measure) buffer[written] = ' ';
      ++written;
    }
    if (!measure) memcpy(buffer + written, phonemes, length);
    written += length;
    // Stopping at half the range keeps the total, and the caller's length plus one, within int32.
    if (written > INT32_MAX / 2) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    p += n;
  }
  if (!measure) buffer[written] = '\0';
  *out_length = static_cast<int32_t>(written);
  return SX_STATUS_SUCCESS;
}

// Spells the token's source form in `text`, not the normalised text, by measuring, allocating and
// writing. An empty text yields an empty spelling, which the parser then rejects.
sx_status_t sx_phonemizer_spell_token(const sx_phonemizer_t* phonemizer, sx_text_token_t* token,
                                      int32_t* out_count, int32_t** out_ids) {
  SX_CHECK_ARG_NOT_NULL(phonemizer, "phonemizer");
  SX_CHECK_ARG_NOT_NULL(token, "token");
  SX_CHECK_ARG_NOT_NULL(out_count, "count");
  SX_CHECK_ARG_NOT_NULL(out_ids, "ids");
  *out_count = 0;
  *out_ids = nullptr;
  int32_t length = 0;
  sx_status_t status = sx_phonemizer_spell(phonemizer, token->text, 1, &length, nullptr);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b90c44b");
    SX_PUSH_TAG("e955780");
    return status;
  }
  char* phonemes = static_cast<char*>(sx_vesk_malloc(static_cast<size_t>(length) + 1));
  if (phonemes == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("e955780");
    return SX_STATUS_OUT_OF_MEMORY;
  }
  status = sx_phonemizer_spell(phonemizer, token->text, 0, &length, phonemes);
  if (status != SX_STATUS_SUCCESS) {
    free(phonemes);
    SX_PUSH_TAG("b90c44b");
    SX_PUSH_TAG("e955780");
    return status;
  }
  // The token takes ownership of the new string before it is parsed, so it keeps the spelling even
  // when parsing fails.
  free(token->custom_phonemes);
  token->custom_phonemes = phonemes;
  status = sx_phonemizer_parse_phonemes(phonemizer, phonemes, out_count, out_ids);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1c6fd58");
  return status;
}

// A null observer switches the callback off.
void sx_phonemizer_set_word_observer(sx_phonemizer_word_observer_t observer, void* context) {
  word_observer_context.store(context);
  word_observer.store(observer);
}

// Works in two stages: all tokens are sounded into lists of symbol ids, then the lists are joined
// as model ids. Joining needs the next token's first id, which is why it waits. Any failure leaves
// the outputs zero and null; on success the caller owns both arrays.
sx_status_t sx_phonemizer_phonemize_words(const sx_phonemizer_t* phonemizer, int32_t token_count,
                                          sx_text_token_t* const* tokens, int32_t following_count,
                                          sx_text_token_t* const* following, int end_mark, int first_chunk,
                                          int last_chunk, int32_t* out_count, int32_t** out_ids,
                                          int32_t** out_token_counts) {
  SX_CHECK_ARG_NOT_NULL(phonemizer, "phonemizer");
  SX_CHECK_ARG_NOT_NULL(out_count, "count");
  SX_CHECK_ARG_NOT_NULL(out_ids, "ids");
  SX_CHECK_ARG_NOT_NULL(out_token_counts, "token_counts");
  *out_count = 0;
  *out_ids = nullptr;
  *out_token_counts = nullptr;
  if (token_count < 0 || (token_count > 0 && tokens == nullptr) || following_count < 0 ||
      (following_count > 0 && following == nullptr)) {
    SX_PUSH(SX_ERR_ARG_INVALID, "tokens");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  const sx_phonemizer_t* ph = phonemizer;
  // Every token is checked before any is sounded.
  for (int32_t i = 0; i < token_count; ++i) {
    const sx_text_token_t* token = tokens[i];
    if (token == nullptr || token->text == nullptr) {
      SX_PUSH(SX_ERR_ARG_NULL, "text");
      SX_PUSH_TAG("4e7d266");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // Spaces may lack normalised text, as token_ids settles them without reading it.
    if (strcmp(token->text, " ") == 0 && token->kind != SX_TEXT_TOKEN_KIND_SYMBOL) continue;
    if (token->normalized_text == nullptr) {
      SX_PUSH(SX_ERR_ARG_NULL, "normalized_text");
      SX_PUSH_TAG("4e7d266");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // Custom and symbol tokens are exempt because their normalised text serves as a label or a
    // symbol name and is not sounded character by character.
    if (token->kind != SX_TEXT_TOKEN_KIND_CUSTOM && token->kind != SX_TEXT_TOKEN_KIND_SYMBOL &&
        !well_formed(token->normalized_text)) {
      SX_PUSH_TAG("88ddee3");
      SX_PUSH_TAG("4e7d266");
      return SX_STATUS_INVALID_ARGUMENT;
    }
  }
  // Following tokens need only exist; those without normalised text are skipped when context is
  // gathered.
  for (int32_t i = 0; i < following_count; ++i) {
    if (following[i] == nullptr) {
      SX_PUSH(SX_ERR_ARG_NULL, "following");
      return SX_STATUS_INVALID_ARGUMENT;
    }
  }
  // Called after the checks, so the observer sees complete tokens, and before sounding, which can
  // replace custom_phonemes in spelled ones.
  if (const sx_phonemizer_word_observer_t observer = word_observer.load(std::memory_order_relaxed))
    observer(word_observer_context.load(std::memory_order_relaxed), token_count, tokens);
  // The vectors can throw, and an exception must not leave through the C interface, so it becomes
  // a status.
  try {
    std::vector<IdList> lists(static_cast<size_t>(token_count));
    for (int32_t i = 0; i < token_count; ++i) {
      IdList& ids = lists[static_cast<size_t>(i)];
      const sx_status_t status = token_ids(ph, i, tokens, following_count, following, ids);
      if (status != SX_STATUS_SUCCESS) return status;
      // Symbol ids from the lexicon or the network must name a symbol; any
      // other value would be read as another symbol or a special id.
      for (int32_t s : ids) {
        if (s != kSeparatorMark && (s < 1 || s > ph->symbol_count)) {
          SX_PUSH(SX_ERR_ARG_INVALID, "symbol_id");
          SX_PUSH_TAG("4e7d266");
          return SX_STATUS_INVALID_ARGUMENT;
        }
      }
    }

    // Assembly. The per-token counts are measured on the ids as they are
    // written, so they always add up to what was written.
    std::vector<int32_t> entries;
    // Tokens without ids, such as spaces in a model without a separator, drop out here. Their
    // neighbours then count as adjacent, and their own count stays 0.
    for (int32_t i = 0; i < token_count; ++i) {
      if (!lists[static_cast<size_t>(i)].empty()) entries.push_back(i);
    }
    const bool append_end =
        needs_end_symbol(ph, end_mark, token_count > 0 ? tokens[token_count - 1]->kind : -1);
    const size_t k = entries.size();
    std::vector<int32_t> out;
    std::vector<int32_t> counts(static_cast<size_t>(token_count), 0);
    const bool has_separator = ph->separator_id >= 1;
    // With no entry at all nothing is written, not even start or stop ids.
    if ((k > 0 || append_end) && first_chunk && ph->start_id >= 1) out.push_back(ph->start_id);
    for (size_t e = 0; e < k; ++e) {
      // The first entry counts from 0, so a start id already in `out` is credited to it.
      const size_t begin = e == 0 ? 0 : out.size();
      const IdList& ids = lists[static_cast<size_t>(entries[e])];
      for (int32_t s : ids) write_symbol(ph, s, out);
      // A separator is added only where neither neighbour brings its own mark, so a space token
      // does not double it. In mode 1 with separator 40, symbols 3 and 5 give 2, 40, 4 with or
      // without a space token between them; the counts are 1, 1, 1 with it and 2, 1 without.
      if (e + 1 < k && has_separator && ids.back() != kSeparatorMark &&
          lists[static_cast<size_t>(entries[e + 1])].front() != kSeparatorMark) {
        out.push_back(ph->separator_id);
      }
      // Without an end symbol the stop id is credited to the last entry. Otherwise end_ids writes
      // it, since it has to follow the end symbol.
      if (e + 1 == k && !append_end && last_chunk && ph->stop_id >= 1) out.push_back(ph->stop_id);
      counts[static_cast<size_t>(entries[e])] = static_cast<int32_t>(out.size() - begin);
    }
    // These closing ids are credited to no token; `counts` was completed in the loop above.
    if (append_end) {
      int32_t end[4];
      const int32_t n = end_ids(ph, true, last_chunk != 0, end);
      out.insert(out.end(), end, end + n);
    }
    if (out.size() > INT32_MAX) {
      SX_PUSH(SX_ERR_ARG_INVALID, "tokens");
      return SX_STATUS_INVALID_ARGUMENT;
    }

    int32_t* ids = nullptr;
    int32_t* token_counts = nullptr;
    if (!out.empty()) {
      ids = static_cast<int32_t*>(sx_vesk_malloc(out.size() * sizeof(int32_t)));
      if (ids == nullptr) {
        SX_PUSH(SX_ERR_NO_MEMORY);
        SX_PUSH_TAG("5156db9");
        return SX_STATUS_OUT_OF_MEMORY;
      }
      memcpy(ids, out.data(), out.size() * sizeof(int32_t));
    }
    // One count per input token in input order, allocated even when no ids were written.
    if (token_count > 0) {
      token_counts = static_cast<int32_t*>(sx_vesk_malloc(counts.size() * sizeof(int32_t)));
      if (token_counts == nullptr) {
        // The outputs are not set yet, so the id array would be lost if it were not released here.
        free(ids);
        SX_PUSH(SX_ERR_NO_MEMORY);
        SX_PUSH_TAG("e0bbffe");
        return SX_STATUS_OUT_OF_MEMORY;
      }
      memcpy(token_counts, counts.data(), counts.size() * sizeof(int32_t));
    }
    *out_count = static_cast<int32_t>(out.size());
    *out_ids = ids;
    *out_token_counts = token_counts;
    return SX_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

}  // extern "C"
