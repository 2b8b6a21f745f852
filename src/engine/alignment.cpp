/*
 * Turns the frame durations of model ids into timed words and phonemes. sx_vesk_alignments_build
 * checks the counts, then sends the tokens in text order through one PhonemeWalk, whose running
 * frame count carries from token to token. Each token first becomes a word of its own;
 * merge_groups then joins neighbouring pieces of one source word by copying their phonemes. A word
 * takes over its phoneme array only when its creation succeeds, so until then the builder has to
 * free it. The free helpers skip null entries, which lets half-filled arrays be released the same
 * way as full ones.
 */
#include "engine/alignment.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

namespace {

// The text must not be null, since strlen reads it. The caller owns the copy, and a null result
// means that memory ran out.
char* copy_text(const char* text) {
  const size_t length = strlen(text);
  char* copy = static_cast<char*>(sx_vesk_malloc(length + 1));
  if (copy != nullptr) memcpy(copy, text, length + 1);
  return copy;
}

// Pushes no error entry itself; the callers report a null result with their own tags.
sx_vesk_phoneme_alignment_t* phoneme_create(const char* name, float start, float end) {
  auto* phoneme = static_cast<sx_vesk_phoneme_alignment_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_phoneme_alignment_t)));
  if (phoneme == nullptr) return nullptr;
  phoneme->phoneme = copy_text(name);
  if (phoneme->phoneme == nullptr) {
    free(phoneme);
    return nullptr;
  }
  phoneme->start_sec = start;
  phoneme->end_sec = end;
  return phoneme;
}

// Frees the array as well as its entries. The count is the number of slots, not of filled ones, so
// null slots are passed over.
void free_phonemes(sx_vesk_phoneme_alignment_t** phonemes, int32_t count) {
  if (phonemes == nullptr) return;
  for (int32_t i = 0; i < count; ++i) {
    if (phonemes[i] != nullptr) {
      free(phonemes[i]->phoneme);
      free(phonemes[i]);
    }
  }
  free(phonemes);
}

void free_words(sx_vesk_word_alignment_t** words, int32_t count) {
  if (words == nullptr) return;
  for (int32_t i = 0; i < count; ++i) sx_vesk_word_alignment_free(words[i]);
  free(words);
}

sx_status_t out_of_memory(const char* tag) {
  SX_PUSH(SX_ERR_NO_MEMORY);
  SX_PUSH_TAG(tag);
  return SX_STATUS_OUT_OF_MEMORY;
}

// The phonemes of one token: walks its ids and fills up to `slot_count`
// slots. `frame` (the running frame count) and `last_end` (end frame of the
// last emitted phoneme) carry across tokens.
class PhonemeWalk {
 public:
  // Ids from 0 up to limit_ - 1 are phoneme ids: 5 symbols with k = 2 give 0 to 9, and 10 is
  // already a separator or other mark.
  PhonemeWalk(const sx_string_list_t* symbols, int32_t k, int32_t sample_rate)
      : symbols_(symbols), k_(k), limit_(symbols->count * k), sample_rate_(sample_rate) {}

  // Counts the phoneme starts of a token's ids.
  int32_t count_slots(const int32_t* ids, int32_t n) const {
    int32_t slots = 0;
    for (int32_t j = 0; j < n; ++j) {
      if (ids[j] >= 0 && ids[j] < limit_ && ids[j] % k_ == 0) ++slots;
    }
    return slots;
  }

  // Fills the caller's slots and never frees them, even on failure. Example with k = 2 and 5
  // symbols: ids 4, 5, 10, 6 lasting 3, 2, 1, 4 frames give symbol 2 over frames 0 to 6 and symbol
  // 3 over frames 6 to 10.
  sx_status_t walk(const int32_t* ids, const int32_t* durations, int32_t n, sx_vesk_phoneme_alignment_t** slots,
                   int32_t slot_count) {
    // Only the slot state is reset for each token; frame_ and last_end_ keep running, or every
    // token would start again at time 0.
    slots_ = slots;
    slot_count_ = slot_count;
    used_ = 0;
    int32_t current = -1;  // symbol index of the phoneme being spoken, -1 none
    for (int32_t j = 0; j < n; ++j) {
      const bool last = j == n - 1;
      const int32_t id = ids[j];
      const int32_t frames = durations[j];
      if (id < 0 || id >= limit_) {
        // Separator, start or stop id: its frames belong to the phoneme
        // before it.
        frame_ += frames;
      } else {
        const int32_t symbol = id / k_;
        // An id divisible by k_ starts a phoneme even if its symbol equals the current one, so a
        // doubled symbol gives two entries.
        const bool starts = id % k_ == 0 || symbol != current;
        if (current >= 0 && starts) {
          // The finished phoneme is emitted before this id's frames are added, so it ends exactly
          // where the new one begins.
          const sx_status_t status = emit(current);
          if (status != SX_STATUS_SUCCESS) return status;
        }
        if (starts) current = symbol;
        frame_ += frames;
      }
      // No later id will close the token's last phoneme, so it is emitted here, after its own
      // frames and any trailing separator's have been counted.
      if (last && current >= 0) {
        const sx_status_t status = emit(current);
        if (status != SX_STATUS_SUCCESS) return status;
      }
    }
    return SX_STATUS_SUCCESS;
  }

  // A token that speaks no phoneme: only its frames count.
  sx_status_t skip(const int32_t* durations, int32_t n) {
    // last_end_ stays behind on purpose of the timing rule: the next phoneme emitted starts there
    // and so takes in these frames.
    for (int32_t j = 0; j < n; ++j) frame_ += durations[j];
    return SX_STATUS_SUCCESS;
  }

  int32_t frame() const { return frame_; }

 private:
  sx_status_t emit(int32_t symbol) {
    if (symbol < 0 || symbol >= symbols_->count) {
      SX_PUSH_TAG("53822b5");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // Never more phonemes than the token has slots.
    if (used_ < slot_count_) {
      sx_vesk_phoneme_alignment_t* phoneme =
          phoneme_create(symbols_->strings[symbol], sx_vesk_seconds_from_frames(last_end_, sample_rate_),
                         sx_vesk_seconds_from_frames(frame_, sample_rate_));
      if (phoneme == nullptr) return out_of_memory("978fac6");
      slots_[used_++] = phoneme;
    }
    // Moves on even when no slot was left, so the next phoneme does not absorb the time of the one
    // dropped.
    last_end_ = frame_;
    return SX_STATUS_SUCCESS;
  }

  const sx_string_list_t* symbols_;
  int32_t k_;
  int32_t limit_;
  int32_t sample_rate_;
  int32_t frame_ = 0;
  int32_t last_end_ = 0;
  sx_vesk_phoneme_alignment_t** slots_ = nullptr;
  int32_t slot_count_ = 0;
  int32_t used_ = 0;
};

// Merges the words of each group (a token and the later pieces of the same
// source word) into one word alignment. `group_of[i]` is word i's group.
sx_status_t merge_groups(sx_vesk_word_alignment_t** words, int32_t count, const int32_t* group_of,
                         int32_t group_count, sx_vesk_word_alignment_t*** out) {
  // Relies on group_of rising in steps of one from 0, so that each group is a non-empty run of
  // neighbouring words. The input words stay the caller's, whether this succeeds or fails.
  auto** merged = static_cast<sx_vesk_word_alignment_t**>(sx_vesk_calloc(static_cast<size_t>(group_count),
                                                                  sizeof(sx_vesk_word_alignment_t*)));
  if (merged == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("d19f21b");
    SX_PUSH_TAG("8e5c753");
    return SX_STATUS_OUT_OF_MEMORY;
  }
  int32_t first = 0;
  for (int32_t g = 0; g < group_count; ++g) {
    int32_t end = first;
    int32_t slots = 0;
    while (end < count && group_of[end] == g) slots += words[end++]->phoneme_count;
    sx_vesk_phoneme_alignment_t** phonemes = nullptr;
    if (slots > 0) {
      phonemes = static_cast<sx_vesk_phoneme_alignment_t**>(
          sx_vesk_calloc(static_cast<size_t>(slots), sizeof(sx_vesk_phoneme_alignment_t*)));
    }
    bool ok = slots == 0 || phonemes != nullptr;
    int32_t filled = 0;
    for (int32_t w = first; ok && w < end; ++w) {
      for (int32_t p = 0; ok && p < words[w]->phoneme_count; ++p) {
        const sx_vesk_phoneme_alignment_t* from = words[w]->phonemes[p];
        // Skipping empty slots packs the copies at the front; the merged count remains the sum of
        // all slots, so nulls may follow at the end.
        if (from == nullptr) continue;
        phonemes[filled] = phoneme_create(from->phoneme, from->start_sec, from->end_sec);
        ok = phonemes[filled++] != nullptr;
      }
    }
    if (!ok) {
      free_phonemes(phonemes, slots);
      // Only the g words before this one are complete; free_words releases them together with the
      // array.
      free_words(merged, g);
      SX_PUSH(SX_ERR_NO_MEMORY);
      SX_PUSH_TAG("d19f21b");
      SX_PUSH_TAG("8e5c753");
      return SX_STATUS_OUT_OF_MEMORY;
    }
    // The merged word runs from the start of its first piece to the end of its last one.
    const sx_status_t status = sx_vesk_word_alignment_create(words[first]->word, slots, phonemes, &merged[g],
                                                             words[first]->start_sec, words[end - 1]->end_sec);
    if (status != SX_STATUS_SUCCESS) {
      free_phonemes(phonemes, slots);
      free_words(merged, g);
      SX_PUSH_TAG("ed1f130");
      return status;
    }
    first = end;
  }
  *out = merged;
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

float sx_vesk_seconds_from_frames(int32_t frames, int32_t sample_rate) {
  // The product is formed in 64 bits because 8388608 frames x 256 would already overflow int32_t.
  // Example: 10 frames at 24000 Hz are 2560 samples, or 106.67 ms, which gives 0.107 s.
  const float samples = static_cast<float>(static_cast<int64_t>(frames) * SX_VESK_SAMPLES_PER_FRAME);
  const float milliseconds = samples / static_cast<float>(sample_rate) * 1000.0f;
  return roundf(milliseconds) / 1000.0f;
}

sx_status_t sx_vesk_word_alignment_create(const char* word, int32_t phoneme_count,
                                          sx_vesk_phoneme_alignment_t** phonemes,
                                          sx_vesk_word_alignment_t** out, float start_sec, float end_sec) {
  *out = nullptr;
  auto* alignment = static_cast<sx_vesk_word_alignment_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_word_alignment_t)));
  if (alignment == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  alignment->word = copy_text(word != nullptr ? word : "");
  if (alignment->word == nullptr) {
    free(alignment);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  alignment->start_sec = start_sec;
  alignment->end_sec = end_sec;
  alignment->phoneme_count = phoneme_count;
  alignment->phonemes = phonemes;
  *out = alignment;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_word_alignment_free(sx_vesk_word_alignment_t* alignment) {
  if (alignment == nullptr) return;
  free_phonemes(alignment->phonemes, alignment->phoneme_count);
  free(alignment->word);
  free(alignment);
}

// The count must be the one returned with the array, as it decides how many entries are read. A
// null array is accepted with any count that is not negative.
sx_status_t sx_vesk_word_alignments_delete(int32_t num_alignments, sx_vesk_word_alignment_t** alignments) {
  if (num_alignments < 0) {
    SX_PUSH(SX_ERR_ARG_MIN, "num_alignments", static_cast<int>(num_alignments), 0);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  if (alignments == nullptr) return SX_STATUS_SUCCESS;
  free_words(alignments, num_alignments);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_alignments_build(const sx_vesk_alignment_token_t* tokens, int32_t token_count,
                                     const int32_t* ids, const int32_t* durations, int32_t id_count,
                                     int32_t ids_per_symbol, const sx_string_list_t* symbols,
                                     int32_t sample_rate, int32_t* out_count,
                                     sx_vesk_word_alignment_t*** out) {
  *out_count = 0;
  *out = nullptr;
  static const sx_string_list_t kNoSymbols = {0, nullptr};
  // An empty list makes the phoneme id limit 0, so words still get their times but no phonemes.
  if (symbols == nullptr) symbols = &kNoSymbols;
  int64_t total = 0;
  for (int32_t t = 0; t < token_count; ++t) {
    // A negative count is turned into a total above any id_count, so the range check below rejects
    // it.
    if (tokens[t].id_count < 0) total = INT64_MAX;
    else total += tokens[t].id_count;
    if (total > id_count) break;
  }
  if (token_count < 0 || total > id_count || ids_per_symbol < 1 || sample_rate < 1) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  if (token_count == 0) return SX_STATUS_SUCCESS;

  auto** words = static_cast<sx_vesk_word_alignment_t**>(sx_vesk_calloc(static_cast<size_t>(token_count),
                                                                 sizeof(sx_vesk_word_alignment_t*)));
  auto* group_of = static_cast<int32_t*>(sx_vesk_calloc(static_cast<size_t>(token_count), sizeof(int32_t)));
  if (words == nullptr || group_of == nullptr) {
    free(words);
    free(group_of);
    return out_of_memory("978fac6");
  }

  PhonemeWalk walk(symbols, ids_per_symbol, sample_rate);
  sx_status_t status = SX_STATUS_SUCCESS;
  int32_t offset = 0;
  int32_t groups = 0;
  for (int32_t t = 0; t < token_count && status == SX_STATUS_SUCCESS; ++t) {
    const sx_vesk_alignment_token_t& token = tokens[t];
    // Read before the walk moves on, so each word starts where the previous token ended. Its first
    // phoneme can start earlier, when punctuation frames came before it.
    const int32_t start_frame = walk.frame();
    const int32_t slot_count = token.punctuation ? 0 : walk.count_slots(ids + offset, token.id_count);
    sx_vesk_phoneme_alignment_t** slots = nullptr;
    if (slot_count > 0) {
      slots = static_cast<sx_vesk_phoneme_alignment_t**>(
          sx_vesk_calloc(static_cast<size_t>(slot_count), sizeof(sx_vesk_phoneme_alignment_t*)));
      if (slots == nullptr) {
        status = out_of_memory("978fac6");
        break;
      }
    }
    status = token.punctuation ? walk.skip(durations + offset, token.id_count)
                               : walk.walk(ids + offset, durations + offset, token.id_count, slots, slot_count);
    if (status == SX_STATUS_SUCCESS) {
      status = sx_vesk_word_alignment_create(token.source_text, slot_count, slots, &words[t],
                                             sx_vesk_seconds_from_frames(start_frame, sample_rate),
                                             sx_vesk_seconds_from_frames(walk.frame(), sample_rate));
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("ed1f130");
    }
    if (status != SX_STATUS_SUCCESS) {
      // The word did not take over the slots, so they are freed here; words finished earlier are
      // freed after the loop.
      free_phonemes(slots, slot_count);
      break;
    }
    offset += token.id_count;

    const char* source = token.source_text != nullptr ? token.source_text : "";
    const char* previous = t > 0 && tokens[t - 1].source_text != nullptr ? tokens[t - 1].source_text : "";
    const bool joins = t > 0 && token.pieces_before >= 1 && (source == previous || strcmp(source, previous) == 0);
    // The text alone is not enough: "no" written twice has pieces_before 0 both times and stays
    // two words, while pieces 0 and 1 of one word share a group.
    group_of[t] = joins ? groups - 1 : groups++;
  }

  // With as many groups as tokens nothing was joined, and words is already the result.
  if (status == SX_STATUS_SUCCESS && groups < token_count) {
    sx_vesk_word_alignment_t** merged = nullptr;
    status = merge_groups(words, token_count, group_of, groups, &merged);
    if (status == SX_STATUS_SUCCESS) {
      // The merged words hold their own copies, so the originals can go.
      free_words(words, token_count);
      words = merged;
    }
  }
  free(group_of);
  if (status != SX_STATUS_SUCCESS) {
    free_words(words, token_count);
    return status;
  }
  *out = words;
  *out_count = groups;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
