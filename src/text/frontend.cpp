/*
 * Builds and runs the text stages of one model language: a tokenizer, a classifier and a
 * verbalizer held together by a frontend record. The language profile supplies the functions that
 * do the work, so classify and verbalize here only look up the entry for the stored language and
 * pass the call on. The stages share borrowed data: the classifier context points at the
 * frontend's tokenizer, and both contexts point at the rule order and, where the profile asks for
 * them, the caller's word lists. Those must outlive the frontend, and the creation order matters
 * because the pointers are copied.
 */
#include "text/frontend.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/char_trie.h"
#include "text/language_profile.h"
#include "text/language_tables.h"
#include "text/normalizers/ja/ja_tokenizer.h"

namespace {

using NormalizerEntry = sx_norm_profile_entries_t;

// The normaliser entries of a holder's language, or nullptr.
const NormalizerEntry* normalizer_of(uint32_t language) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(static_cast<sx_text_language_t>(language));
  return profile != nullptr ? &profile->normalizer : nullptr;
}

// Pushes the memory entry first and the tag after it; a null tag leaves the entry alone.
sx_status_t out_of_memory(const char* tag) {
  SX_PUSH(SX_ERR_NO_MEMORY);
  if (tag != nullptr) SX_PUSH_TAG(tag);
  return SX_STATUS_OUT_OF_MEMORY;
}

// Expects a frontend whose language, rule order and tokenizer are already set, since their values
// are copied into the context here. The context owns only the unit trie; the other pointers are
// borrowed.
sx_status_t classifier_create(const sx_text_frontend_t* frontend, const sx_text_word_lists_t* word_lists,
                              const NormalizerEntry& entry, sx_text_classifier_t** out) {
  auto* classifier = static_cast<sx_text_classifier_t*>(sx_vesk_calloc(1, sizeof(sx_text_classifier_t)));
  if (classifier == nullptr) return out_of_memory(nullptr);
  auto* context = static_cast<sx_text_classifier_context_t*>(sx_vesk_calloc(1, sizeof(sx_text_classifier_context_t)));
  if (context == nullptr) {
    free(classifier);
    return out_of_memory(entry.classifier_tag);
  }
  classifier->language = static_cast<uint32_t>(frontend->language);
  // Attached before the trie is built, so that sx_text_classifier_free can release both records if
  // that step fails. The zeroed allocation leaves unit_trie null until then.
  classifier->context = context;
  context->langinf = frontend->langinf;
  context->language = frontend->language;
  context->rule_count = frontend->rule_count;
  context->rule_order = frontend->rule_order;
  context->tokenizer = frontend->tokenizer;
  // The profile decides whether this language's classifier sees the word lists; otherwise it gets
  // null.
  context->word_lists = entry.classifier_word_lists ? word_lists : nullptr;

  // The unit abbreviations, when the language's rules include the unit rule.
  // Every row enters, not only the first 92: else rows such as MPH and CC would never be found.
  const sx_text_language_tables_t* tables = sx_text_language_tables(frontend->language);
  bool has_unit_rule = false;
  // A language whose rule order lacks the unit rule keeps a null trie and skips the cost of
  // building one.
  for (int32_t i = 0; i < tables->rule_count; ++i) has_unit_rule |= tables->rule_order[i] == tables->unit_rule;
  if (has_unit_rule) {
    // The valid characters serve as the alphabet and each abbreviation's row index as its value,
    // so a find result of 5 means row 5 of unit_abbreviations. The trie keeps the alphabet pointer
    // and does not copy the characters.
    const sx_status_t status =
        sx_text_char_trie_create(tables->valid_characters.count, tables->valid_characters.entries,
                                 tables->unit_abbreviations.entries, tables->unit_abbreviations.count,
                                 &context->unit_trie);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("22f5b00");
      SX_PUSH_TAG(entry.classifier_tag);
      sx_text_classifier_free(classifier);
      return status;
    }
  }
  *out = classifier;
  return SX_STATUS_SUCCESS;
}

// Simpler than the classifier: the context owns nothing, so freeing the two records is all the
// clean-up it needs. The rule order must already be in the frontend.
sx_status_t verbalizer_create(const sx_text_frontend_t* frontend, const sx_text_word_lists_t* word_lists,
                              const NormalizerEntry& entry, sx_text_verbalizer_t** out) {
  auto* verbalizer = static_cast<sx_text_verbalizer_t*>(sx_vesk_calloc(1, sizeof(sx_text_verbalizer_t)));
  if (verbalizer == nullptr) return out_of_memory(nullptr);
  auto* context = static_cast<sx_text_verbalizer_context_t*>(sx_vesk_calloc(1, sizeof(sx_text_verbalizer_context_t)));
  if (context == nullptr) {
    free(verbalizer);
    return out_of_memory(entry.verbalizer_tag);
  }
  verbalizer->language = static_cast<uint32_t>(frontend->language);
  verbalizer->context = context;
  context->rule_count = frontend->rule_count;
  context->rule_order = frontend->rule_order;
  context->word_lists = entry.verbalizer_word_lists ? word_lists : nullptr;
  *out = verbalizer;
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

// The basic part is filled in for every language; a morphological profile adds an analyser built
// from `data`. For other profiles `data` is not read and may be null.
sx_status_t sx_text_tokenizer_create(sx_text_language_t language, const sx_vesk_langinf_t* langinf,
                                     const uint8_t* data, size_t data_length, sx_text_tokenizer_t** out) {
  *out = nullptr;
  auto* tokenizer = static_cast<sx_text_tokenizer_t*>(sx_vesk_calloc(1, sizeof(sx_text_tokenizer_t)));
  if (tokenizer == nullptr) return out_of_memory("53a82bf");
  tokenizer->language = static_cast<uint32_t>(language);
  tokenizer->basic.language = language;
  tokenizer->basic.langinf = langinf;
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile != nullptr && profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL) {
    // The analyser data follows the lexicon parts of the model.
    const char* cursor = reinterpret_cast<const char*>(data);
    // A null `data` gives a null end as well, which avoids adding a length to a null pointer.
    const char* end = cursor != nullptr ? cursor + data_length : nullptr;
    sx_norm_ja_tokenizer_t* japanese = nullptr;
    const sx_status_t status = sx_norm_ja_tokenizer_create(language, langinf, &cursor, end, &japanese);
    if (status != SX_STATUS_SUCCESS) {
      // The analyser has not been stored yet, so the plain record is all there is to free.
      free(tokenizer);
      SX_PUSH_TAG("9baa72c");
      return status;
    }
    tokenizer->japanese = japanese;
    // Besides being the call to use, this pointer marks the record as owning an analyser, which
    // sx_text_tokenizer_free relies on.
    tokenizer->japanese_tokenize = sx_norm_ja_tokenize;
  }
  *out = tokenizer;
  return SX_STATUS_SUCCESS;
}

void sx_text_tokenizer_free(sx_text_tokenizer_t* tokenizer) {
  if (tokenizer == nullptr) return;
  // The function pointer tells which type stands behind `japanese`, so the cast and the matching
  // free happen only for a tokenizer that was given this analyser.
  if (tokenizer->japanese_tokenize == sx_norm_ja_tokenize) {
    sx_norm_ja_tokenizer_free(static_cast<sx_norm_ja_tokenizer_t*>(tokenizer->japanese));
  }
  free(tokenizer);
}

void sx_text_classifier_free(sx_text_classifier_t* classifier) {
  if (classifier == nullptr) return;
  // The trie hangs off the context and has to go before it. A language without the unit rule has a
  // null trie, which the callee accepts.
  if (classifier->context != nullptr) sx_text_char_trie_free(classifier->context->unit_trie);
  free(classifier->context);
  free(classifier);
}

void sx_text_verbalizer_free(sx_text_verbalizer_t* verbalizer) {
  if (verbalizer == nullptr) return;
  free(verbalizer->context);
  free(verbalizer);
}

// Also works on a half-built frontend, because stages not yet made are null and each free ignores
// null. The classifier goes before the tokenizer it points to; the language record and word lists
// stay with the caller.
void sx_text_frontend_free(sx_text_frontend_t* frontend) {
  if (frontend == nullptr) return;
  sx_text_verbalizer_free(frontend->verbalizer);
  sx_text_classifier_free(frontend->classifier);
  sx_text_tokenizer_free(frontend->tokenizer);
  free(frontend);
}

// Each failure frees what was built so far and leaves *out null, so the caller has nothing to
// release.
sx_status_t sx_text_frontend_create(const sx_vesk_langinf_t* langinf, const sx_text_word_lists_t* word_lists,
                                    const uint8_t* data, size_t data_length, sx_text_frontend_t** out) {
  *out = nullptr;
  auto* frontend = static_cast<sx_text_frontend_t*>(sx_vesk_calloc(1, sizeof(sx_text_frontend_t)));
  if (frontend == nullptr) return out_of_memory(nullptr);
  frontend->langinf = langinf;

  sx_status_t status = sx_text_language_from_code(langinf->code, &frontend->language);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6312067");
    free(frontend);
    return status;
  }
  const NormalizerEntry& entry = *normalizer_of(static_cast<uint32_t>(frontend->language));
  // Tested before any stage is made, so an unsupported language costs only the frontend record.
  if (entry.classify == nullptr || entry.verbalize == nullptr) {
    // This build has no normaliser for the model's language.
    SX_PUSH(SX_ERR_ARG_INVALID, "language");
    free(frontend);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // Comes before the classifier, whose context copies this pointer; built later, the classifier
  // would keep a null tokenizer.
  status = sx_text_tokenizer_create(frontend->language, langinf, data, data_length, &frontend->tokenizer);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("179ef3c");
    sx_text_frontend_free(frontend);
    return status;
  }

  const sx_text_language_tables_t* tables = sx_text_language_tables(frontend->language);
  // Both stage contexts copy the order and its count, so setting them after the next calls would
  // leave the stages with no rules.
  frontend->rule_order = tables->rule_order;
  frontend->rule_count = tables->rule_count;

  status = classifier_create(frontend, word_lists, entry, &frontend->classifier);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("3b7b1d4");
    sx_text_frontend_free(frontend);
    return status;
  }
  status = verbalizer_create(frontend, word_lists, entry, &frontend->verbalizer);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("df5f0a9");
    sx_text_frontend_free(frontend);
    return status;
  }
  *out = frontend;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_classifier_classify(const sx_text_classifier_t* classifier, sx_text_token_list_t* list,
                                        int32_t start, int split) {
  // Runs over the whole list, including tokens before `start`, so the language's classifier finds
  // the separators already marked. Only a text of exactly one space counts; two spaces do not.
  for (sx_text_token_t* token = list->head; token != nullptr; token = token->next) {
    if (strcmp(token->text, " ") == 0) token->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
  }
  const NormalizerEntry* entry = normalizer_of(classifier->language);
  // This status comes back without an error entry, unlike a failure inside the language's own
  // function, which can add a tag.
  if (entry == nullptr || entry->classify == nullptr) return SX_STATUS_INVALID_STATE;
  const sx_status_t status = entry->classify(classifier->context, list, start, split != 0);
  if (status != SX_STATUS_SUCCESS && entry->classify_tag != nullptr) SX_PUSH_TAG(entry->classify_tag);
  return status;
}

sx_status_t sx_text_verbalizer_verbalize(const sx_text_verbalizer_t* verbalizer, sx_text_token_list_t* list,
                                         int32_t start) {
  // Looked up again on each call from the stored language index, so the verbalizer record needs no
  // function pointer of its own.
  const NormalizerEntry* entry = normalizer_of(verbalizer->language);
  if (entry == nullptr || entry->verbalize == nullptr) return SX_STATUS_INVALID_STATE;
  const sx_status_t status = entry->verbalize(verbalizer->context, list, start);
  if (status != SX_STATUS_SUCCESS && entry->verbalize_tag != nullptr) SX_PUSH_TAG(entry->verbalize_tag);
  return status;
}

}  // extern "C"
