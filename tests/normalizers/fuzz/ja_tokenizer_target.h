// Fuzz target of the Japanese tokeniser: arbitrary bytes as text over the
// generated test dictionary, with the flags taken from the first byte. It
// must neither crash nor read out of bounds nor leak. Runs as a libFuzzer
// program (ja_tokenizer_fuzz.cpp, through the fuzz build of
// fuzz/CMakeLists.txt) and as a bounded run in the normaliser tests.
#pragma once

#include <cstdint>
#include <string>

#include "modelwriter/analyzer.h"
#include "text/normalizers/ja/ja_tokenizer.h"

namespace sx_fuzz {

// One tokeniser for the whole run; its analyser data stays alive with it.
inline sx_norm_ja_tokenizer_t* ja_tokenizer() {
  static const sx_model::Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  static sx_norm_ja_tokenizer_t* context = [] {
    const char* cursor = reinterpret_cast<const char*>(data.data().data());
    sx_norm_ja_tokenizer_t* c = nullptr;
    sx_norm_ja_tokenizer_create(SX_TEXT_LANGUAGE_JA, nullptr, &cursor, cursor + data.size(), &c);
    return c;
  }();
  return context;
}

// Tokenises the input; true when it gave a list.
inline bool ja_tokenize(const uint8_t* bytes, size_t size) {
  if (size == 0 || ja_tokenizer() == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  sx_text_token_list_t* list = nullptr;
  const sx_status_t status =
      sx_norm_ja_tokenize(ja_tokenizer(), text.c_str(), bytes[0] & 1, (bytes[0] >> 1) & 1, (bytes[0] >> 2) & 1, &list);
  if (status == SX_STATUS_SUCCESS && list != nullptr && (bytes[0] & 8)) sx_norm_ja_convert_token_texts(list);
  const bool listed = list != nullptr;
  sx_text_token_list_free(list);
  return listed;
}

}  // namespace sx_fuzz
