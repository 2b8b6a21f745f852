// The German input path of a generated German model (with noun-class
// lists) as a fuzz target: arbitrary text through the tokeniser, the
// classifier and the verbaliser, as the synthesis driver runs them. Any
// status is fine; a crash, a leak or undefined behaviour is a finding.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/error.h"
#include "engine/engine.h"
#include "modelwriter/model.h"
#include "sx_vesk.h"
#include "text/frontend.h"
#include "text/token.h"
#include "text/tokenizer.h"

namespace sx_fuzz {

inline sx_vesk_t* german_engine() {
  static sx_vesk_t* engine = [] {
    sx_model::ModelSpec spec = sx_model::make_spec("de");
    spec.lexicon.noun_lists[0] = {"WOCHE"};
    spec.lexicon.noun_lists[1] = {"TAG"};
    spec.lexicon.noun_lists[2] = {"JAHR"};
    char path[] = "/tmp/sx_vesk_de_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) abort();
    close(fd);
    sx_model::write_file(path, sx_model::build_model(spec).data());
    sx_vesk_t* opened = nullptr;
    const sx_status_t status = sx_vesk_init(path, "cpu:1", &opened);
    remove(path);
    if (status != SX_STATUS_SUCCESS) abort();
    return opened;
  }();
  return engine;
}

inline int german_normalizer(const uint8_t* data, size_t size) {
  const sx_text_frontend_t* frontend = german_engine()->frontend;
  const std::string text(reinterpret_cast<const char*>(data), size);
  sx_error_stack_begin_call();
  sx_text_token_list_t* list = nullptr;
  if (sx_text_tokenizer_tokenize(frontend->tokenizer, text.c_str(), ' ', 1, 0, 0, 1, &list) ==
          SX_STATUS_SUCCESS &&
      list != nullptr) {
    if (sx_text_token_list_drop_dashes(list) == SX_STATUS_SUCCESS &&
        sx_text_classifier_classify(frontend->classifier, list, 0, 1) == SX_STATUS_SUCCESS) {
      sx_text_verbalizer_verbalize(frontend->verbalizer, list, 0);
    }
  }
  sx_text_token_list_free(list);
  return 0;
}

}  // namespace sx_fuzz
