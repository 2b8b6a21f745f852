// What every normaliser fuzz target shares: a generated model of one
// language (with noun-class lists; a Japanese one with the analyser's data)
// opened as an engine, and one input run
// through that engine's input path: the tokeniser, the classifier and the
// verbaliser, as the synthesis driver runs them. Any status is fine; a
// crash, a leak or undefined behaviour is a finding.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/engine.h"
#include "modelwriter/model.h"
#include "sx_vesk.h"
#include "text/frontend.h"
#include "text/language_profile.h"
#include "text/token.h"
#include "text/tokenizer.h"

namespace sx_fuzz {

inline sx_vesk_t* open_model(const char* code, const std::array<std::vector<std::string>, 3>& nouns) {
  sx_model::ModelSpec spec = sx_model::make_spec(code);
  for (int k = 0; k < 3; ++k) spec.lexicon.noun_lists[k] = nouns[k];
  char path[] = "/tmp/sx_vesk_fuzz_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) abort();
  close(fd);
  sx_model::write_file(path, sx_model::build_model(spec).data());
  sx_vesk_t* engine = nullptr;
  const sx_status_t status = sx_vesk_init(path, "cpu:1", &engine);
  remove(path);
  if (status != SX_STATUS_SUCCESS) abort();
  return engine;
}

inline void run_input(sx_vesk_t* engine, const uint8_t* data, size_t size) {
  const sx_text_frontend_t* frontend = engine->frontend;
  const std::string text(reinterpret_cast<const char*>(data), size);
  sx_error_stack_begin_call();
  sx_text_token_list_t* list = nullptr;
  const char separator = sx_text_language_profile(frontend->language)->word_separator;
  if (sx_text_tokenizer_tokenize(frontend->tokenizer, text.c_str(), separator, 1, 0, 0, 1, &list) ==
          SX_STATUS_SUCCESS &&
      list != nullptr) {
    if (sx_text_token_list_drop_dashes(list) == SX_STATUS_SUCCESS &&
        sx_text_classifier_classify(frontend->classifier, list, 0, 1) == SX_STATUS_SUCCESS) {
      sx_text_verbalizer_verbalize(frontend->verbalizer, list, 0);
    }
  }
  sx_text_token_list_free(list);
}

}  // namespace sx_fuzz
