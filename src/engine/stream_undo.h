// A stream call is all or nothing. Before it first changes a part of the
// stream (the pending tokens, the normalised tokens, what the Japanese
// tokeniser holds, the id buffer) it saves that part once; the bookkeeping
// of the stream and of its synthesis state is saved when the call begins.
// A call that fails puts every saved part back, so the stream is exactly as
// before the call and trying it again gives what one successful call would
// have; a call that succeeds drops what it saved and takes over its new
// pending text.
//
// The parts are saved lazily: a call that only holds text saves nothing,
// and the token lists saved are bounded (the text pending without a phrase
// end and a few tokens of left context).
#pragma once

#include <stdint.h>

#include "engine/stream.h"

namespace sx_vesk_stream {

class CallUndo {
 public:
  explicit CallUndo(sx_vesk_stream_t* stream);
  CallUndo(const CallUndo&) = delete;
  CallUndo& operator=(const CallUndo&) = delete;
  // Puts the saved parts back unless the call was committed.
  ~CallUndo();

  // Each saves its part unless it was saved already. Out of memory: 200 and
  // 310 "c009265", status 1; the stream is unchanged.
  sx_status_t save_pending_tokens();
  sx_status_t save_normalized_tokens();
  sx_status_t save_tokenizer();
  sx_status_t save_ids();

  // The pending text the call leaves for the next one (owned from here on);
  // it replaces the stream's at commit and is dropped on failure.
  void set_next_pending_text(const sx_vesk_pending_text_t& next);

  // The call succeeded: keep its changes.
  void commit();

 private:
  sx_status_t save_list(const sx_text_token_list_t* list, sx_text_token_list_t** saved, bool* done);
  void restore();

  sx_vesk_stream_t* stream_;
  sx_vesk_stream_t stream_fields_;
  sx_vesk_synthesis_state_t state_fields_;
  bool committed_ = false;

  bool pending_saved_ = false;
  sx_text_token_list_t* pending_tokens_ = nullptr;
  bool normalized_saved_ = false;
  sx_text_token_list_t* normalized_tokens_ = nullptr;
  bool tokenizer_saved_ = false;
  char* held_written_ = nullptr;
  char* held_context_ = nullptr;
  bool ids_saved_ = false;
  int32_t* ids_ = nullptr;
  int32_t id_count_ = 0;
  bool next_text_set_ = false;
  sx_vesk_pending_text_t next_text_ = {};
};

}  // namespace sx_vesk_stream
