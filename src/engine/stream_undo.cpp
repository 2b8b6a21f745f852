#include "engine/stream_undo.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "engine/stream_cut.h"
#include "text/strings.h"

namespace sx_vesk_stream {

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;

sx_status_t save_failed(sx_status_t status) {
  SX_PUSH_TAG("c009265");
  return status;
}

// A copy of a held string (none stays none); false when memory runs out.
bool copy_text(const char* text, char** out) {
  *out = text != nullptr ? sx_text_strdup(text) : nullptr;
  return text == nullptr || *out != nullptr;
}

// A copy of the list that a later call cannot tell from the list: the token
// copy leaves the agreement marks clear, so they are copied here.
sx_status_t clone_list(const sx_text_token_list_t* list, sx_text_token_list_t** out) {
  const sx_status_t status = sx_text_token_list_copy_range(list->head, nullptr, out);
  if (status != kOk) return status;
  sx_text_token_t* copy = (*out)->head;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next, copy = copy->next) {
    copy->noun_mark = t->noun_mark;
    copy->short_form = t->short_form;
    copy->gender = t->gender;
    copy->dash_follows = t->dash_follows;
  }
  return kOk;
}

}  // namespace

CallUndo::CallUndo(sx_vesk_stream_t* stream)
    : stream_(stream), stream_fields_(*stream), state_fields_(*stream->state) {}

CallUndo::~CallUndo() {
  if (!committed_) restore();
  sx_text_token_list_free(pending_tokens_);
  sx_text_token_list_free(normalized_tokens_);
  free(held_written_);
  free(held_context_);
  free(ids_);
  sx_vesk_pending_text_clear(&next_text_);
}

sx_status_t CallUndo::save_list(const sx_text_token_list_t* list, sx_text_token_list_t** saved, bool* done) {
  if (*done) return kOk;
  const sx_status_t status = clone_list(list, saved);
  if (status != kOk) return save_failed(status);
  *done = true;
  return kOk;
}

sx_status_t CallUndo::save_pending_tokens() {
  return save_list(stream_->chunker->pending_tokens, &pending_tokens_, &pending_saved_);
}

sx_status_t CallUndo::save_normalized_tokens() {
  // The left context is about to change: the readings made after it go.
  sx_vesk_stream_readings_forget(stream_->chunker->readings);
  return save_list(stream_->chunker->normalized_tokens, &normalized_tokens_, &normalized_saved_);
}

sx_status_t CallUndo::save_tokenizer() {
  if (tokenizer_saved_) return kOk;
  const sx_text_stream_tokenizer_t* holder = &stream_->chunker->tokenizer;
  if (!copy_text(holder->held_written, &held_written_) || !copy_text(holder->held_context, &held_context_)) {
    free(held_written_);
    held_written_ = nullptr;
    SX_PUSH(SX_ERR_NO_MEMORY);
    return save_failed(SX_STATUS_OUT_OF_MEMORY);
  }
  tokenizer_saved_ = true;
  return kOk;
}

sx_status_t CallUndo::save_ids() {
  if (ids_saved_) return kOk;
  const sx_vesk_int_buffer_t* buffer = stream_->state->pending_ids;
  id_count_ = buffer->count;
  if (id_count_ > 0) {
    ids_ = static_cast<int32_t*>(sx_vesk_malloc(static_cast<size_t>(id_count_) * sizeof(int32_t)));
    if (ids_ == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return save_failed(SX_STATUS_OUT_OF_MEMORY);
    }
    memcpy(ids_, buffer->data, static_cast<size_t>(id_count_) * sizeof(int32_t));
  }
  ids_saved_ = true;
  return kOk;
}

void CallUndo::set_next_pending_text(const sx_vesk_pending_text_t& next) {
  sx_vesk_pending_text_clear(&next_text_);
  next_text_ = next;
  next_text_set_ = true;
}

void CallUndo::commit() {
  committed_ = true;
  if (next_text_set_) {
    sx_vesk_text_chunker_t* chunker = stream_->chunker;
    sx_vesk_pending_text_clear(&chunker->pending_text);
    chunker->pending_text = next_text_;
    next_text_ = {};
  }
}

// Every saved part goes back; the saved copies become the stream's and the
// call's versions are freed (by the destructor, through the swapped
// pointers).
void CallUndo::restore() {
  sx_vesk_text_chunker_t* chunker = stream_->chunker;
  if (pending_saved_) {
    sx_text_token_list_t* changed = chunker->pending_tokens;
    chunker->pending_tokens = pending_tokens_;
    pending_tokens_ = changed;
  }
  if (normalized_saved_) {
    sx_vesk_stream_readings_forget(chunker->readings);
    sx_text_token_list_t* changed = chunker->normalized_tokens;
    chunker->normalized_tokens = normalized_tokens_;
    normalized_tokens_ = changed;
  }
  if (tokenizer_saved_) {
    sx_text_stream_tokenizer_t* holder = &chunker->tokenizer;
    char* changed_written = holder->held_written;
    char* changed_context = holder->held_context;
    holder->held_written = held_written_;
    holder->held_context = held_context_;
    held_written_ = changed_written;
    held_context_ = changed_context;
  }
  if (ids_saved_) {
    // The buffer only grows within a call, so the saved ids fit.
    sx_vesk_int_buffer_t* buffer = stream_->state->pending_ids;
    if (id_count_ > 0) memcpy(buffer->data, ids_, static_cast<size_t>(id_count_) * sizeof(int32_t));
    buffer->count = id_count_;
  }
  // The bookkeeping: plain values and handles a call never replaces.
  *stream_->state = state_fields_;
  *stream_ = stream_fields_;
}

}  // namespace sx_vesk_stream
