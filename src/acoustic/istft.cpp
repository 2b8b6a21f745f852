#include "acoustic/istft.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "base/error.h"
#include "base/memory.h"
#include "base/numeric.h"
#include "dru/dru.h"
#include "dru/fixed_point.h"

extern "C" {

const int16_t SX_VESK_VOCODER_SYNTHESIS_TAPS[SX_VESK_VOCODER_BANDS][SX_VESK_VOCODER_TAPS] = {
    {1, 3, 2, -1, -2, 6, 30, 65, 84, 59, -10, -77, -60, 93, 330, 487, 377, -44, -569, -800, -418, 501, 1370, 1348, -89, -2605, -4906, -5275, -2537, 3113, 9956, 15475, 17577, 15648, 10813, 5275, 1151, -518, -50, 1348, 2419, 2520, 1783, 800, 134, -9, 214, 487, 583, 467, 254, 77, 2, 12, 47, 65, 54, 30, 10, 1, -1, 0, 1},
    {-1, -2, 1, -1, -6, 17, 54, 15, -71, -50, -2, -136, -169, 265, 583, 114, -320, 38, -134, -1413, -1192, 1428, 2419, 316, 75, 2208, -1151, -9313, -7225, 8864, 17577, 3631, -14901, -13266, 2537, 9313, 3278, -1476, -89, 316, -2051, -2136, 418, 1413, 380, -25, 377, 114, -494, -396, 60, 136, 7, 34, 84, 15, -46, -25, 2, 1, -1, 1, 1},
    {-1, -1, 3, 0, 10, -25, -11, 76, -47, -34, -12, 27, 254, -396, -116, 574, -214, 25, -671, 281, 1783, -2136, -481, 1591, 50, 1476, -5787, 1852, 10813, -13266, -3496, 18254, -9956, -8864, 12755, -1852, -4906, 2208, 18, 1591, -1370, -1428, 2104, -281, -569, 38, -75, 574, -330, -265, 299, -27, -10, -50, -17, 76, -30, -17, 11, 0, 2, -2, 0},
    {0, 0, -1, -1, 11, -30, 46, -43, 17, 12, 7, -115, 299, -467, 494, -325, 75, -9, 380, -1198, 2104, -2520, 2051, -901, -18, -518, 3278, -7895, 12755, -15648, 14901, -10340, 3496, 3113, -7225, 7895, -5787, 2605, -75, -901, 481, 501, -1192, 1198, -671, 44, 320, -325, 116, 93, -169, 115, -12, -59, 71, -43, 11, 6, -6, 1, 3, -3, 1},
};

}  // extern "C"

namespace {

constexpr int kBins = 9;     // bins 0..8 of a 16-point real spectrum
constexpr int kTrim = 6;     // samples dropped at the start of each band
constexpr int kPad = 31;     // zero rows ahead of the first band sample in the filter input
constexpr int kFft = SX_VESK_VOCODER_FFT_SIZE;
constexpr int kHop = SX_VESK_VOCODER_HOP;
constexpr int kBands = SX_VESK_VOCODER_BANDS;
// Taps of one output phase: every fourth of the 63.
constexpr int kPhaseTaps = (SX_VESK_VOCODER_TAPS + kHop - 1) / kHop;
// The filter input row of phase tap u for output q is q + u - kPhaseShift.
constexpr int kPhaseShift = (kPad - (kHop - 1)) / kHop;
static_assert((kPad - (kHop - 1)) % kHop == 0, "every phase meets the non-zero rows at whole band samples");

sx_vesk_vocoder_work_buffer_t* work_buffer_create(int32_t width) {
  auto* buffer = static_cast<sx_vesk_vocoder_work_buffer_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_vocoder_work_buffer_t)));
  if (buffer != nullptr) buffer->width = width;
  return buffer;
}

void work_buffer_delete(sx_vesk_vocoder_work_buffer_t* buffer) {
  if (buffer == nullptr) return;
  free(buffer->data);
  free(buffer);
}

// Makes room for `rows` rows. A buffer that is too small drops its data and
// gets a new, uncleared allocation; a large enough one is reused.
bool work_buffer_grow(sx_vesk_vocoder_work_buffer_t* buffer, int32_t rows) {
  if (buffer->rows >= rows && buffer->data != nullptr) return true;
  free(buffer->data);
  buffer->data = static_cast<float*>(sx_vesk_malloc(static_cast<size_t>(rows) * static_cast<size_t>(buffer->width) * sizeof(float)));
  buffer->rows = buffer->data != nullptr ? rows : 0;
  return buffer->data != nullptr;
}

// The transform and filter constants: cos and sin of 2 pi m k / 16 per bin m
// and sample k (the direct inverse transform, rows of 16 so the sum over the
// bins runs on whole rows), and the synthesis taps by output phase.
struct Tables {
  float cos_mk[kBins][kFft];
  float sin_mk[kBins][kFft];
  // Output sample 4 q + r sums taps[b][j] x B[q + u - kPhaseShift][b] for
  // j = first(r) + 4 u: phase_taps[r][u][b] (0 past tap 62).
  int64_t phase_taps[kHop][kPhaseTaps][kBands];
  Tables() {
    float cos_table[kFft], sin_table[kFft];
    for (int j = 0; j < kFft; ++j) {
      cos_table[j] = static_cast<float>(cos(2.0 * M_PI * j / kFft));
      sin_table[j] = static_cast<float>(sin(2.0 * M_PI * j / kFft));
    }
    for (int m = 0; m < kBins; ++m) {
      for (int k = 0; k < kFft; ++k) {
        cos_mk[m][k] = cos_table[(m * k) % kFft];
        sin_mk[m][k] = sin_table[(m * k) % kFft];
      }
    }
    for (int r = 0; r < kHop; ++r) {
      // Filter input rows l + j are non-zero only at kPad + 4 t.
      const int first = ((kPad - r) % kHop + kHop) % kHop;
      for (int u = 0; u < kPhaseTaps; ++u) {
        const int j = first + kHop * u;
        for (int b = 0; b < kBands; ++b) phase_taps[r][u][b] = j < SX_VESK_VOCODER_TAPS ? SX_VESK_VOCODER_SYNTHESIS_TAPS[b][j] : 0;
      }
    }
  }
};
const Tables kTables;

// Inverse real DFT of one half spectrum (9 complex bins as 18 floats, real
// and imaginary interleaved, already scaled): x[k] = sum over m of
// Re(Y_m e^(2 pi i m k / 16)), summed from 0 in the order of m.
void inverse_real_dft16(const float* bins, float* x) {
  for (int k = 0; k < kFft; ++k) x[k] = 0.0f;
  for (int m = 0; m < kBins; ++m) {
    const float re = bins[2 * m], im = bins[2 * m + 1];
    const float* c = kTables.cos_mk[m];
    const float* s = kTables.sin_mk[m];
    for (int k = 0; k < kFft; ++k) x[k] += re * c[k] - im * s[k];
  }
}

// The scaled half spectrum of one band of one frame (18 input values).
void band_bins(const float* a, float* row) {
  const float* phi = a + kBins;
  for (int m = 0; m < kBins; ++m) {
    const float mag = fminf(expf(a[m]), static_cast<float>(SX_VESK_VOCODER_MAGNITUDE_MAX));
    const float scale = (m == 0 || m == kBins - 1) ? 1.0f / 16.0f : 2.0f / 16.0f;
    row[2 * m] = cosf(phi[m]) * mag * scale;
    row[2 * m + 1] = (m == 0 || m == kBins - 1) ? 0.0f : sinf(phi[m]) * mag * scale;
  }
}

// Band sample value to filter input: (v x 4) x 2^16, saturated to 32 bits.
int32_t filter_value(float v) { return sx_f32_to_i32_sat((v * 4.0f) * 65536.0f); }

// Frames per share of the output stage below which one more thread does not
// pay for its hand-off (a frame costs about a microsecond).
constexpr int32_t kFramesPerTask = 256;

// One run's split: task i takes share i of the frames and of the band
// samples, and its own rows of the work buffers.
struct Run {
  sx_vesk_vocoder_istft_t* s;
  const float* input;
  int16_t* output;
  int32_t frames;
  int32_t tasks;
  bool synthesizing;  // the second run: every task's filter input is in
};

// Step 1 for every band, frame after frame, for the filter input of frames
// [begin, end): each band's windowed frames are added into its running
// overlap-add (row b of the task's overlap rows, positions 4 i .. 4 i + 15
// while frame i is added, each position summed from 0 in frame order); the
// four positions that no later frame reaches are then final, normalised by
// the window power summed the same way, and written as filter input
// (positions from `trim` on); the rows move on by one hop. The sums of
// positions 4 begin .. 4 begin + 3 also take the three frames before
// `begin`, so the run starts there, from 0, and writes from `begin` on: every
// position gets the sums of a run over all frames, for any split.
void inverse_stft(const Run* run, size_t task, int32_t begin, int32_t end) {
  sx_vesk_vocoder_istft_t* s = run->s;
  const float* w = s->window;
  float* overlap = s->overlap_sum->data + task * kBands * kFft;
  float* wsum = s->window_sum->data + task * kFft;
  float* x = s->frame->data + task * kFft;
  float* bins = s->bins->data + task * 2 * kBins;
  int32_t* filter = s->filter_input;
  const int64_t band_length = static_cast<int64_t>(kHop) * run->frames;
  memset(overlap, 0, sizeof(float) * kFft * kBands);
  memset(wsum, 0, sizeof(float) * kFft);
  // Writes positions p .. p + count - 1 of every band from the rows' start.
  auto emit = [&](int64_t p, int count) {
    for (int k = 0; k < count; ++k, ++p) {
      const int64_t t = p - kTrim;
      if (t < 0 || t >= band_length) continue;
      for (int b = 0; b < kBands; ++b) filter[t * kBands + b] = filter_value(overlap[b * kFft + k] / wsum[k]);
    }
  };
  auto shift = [&](float* row) {
    memmove(row, row + kHop, sizeof(float) * (kFft - kHop));
    memset(row + kFft - kHop, 0, sizeof(float) * kHop);
  };
  for (int32_t i = std::max(0, begin - (kFft / kHop - 1)); i < end; ++i) {
    for (int k = 0; k < kFft; ++k) wsum[k] += w[k] * w[k];
    for (int b = 0; b < kBands; ++b) {
      band_bins(run->input + static_cast<size_t>(i) * SX_VESK_VOCODER_FRAME_VALUES + b * SX_VESK_VOCODER_BAND_VALUES,
                bins);
      inverse_real_dft16(bins, x);
      float* o = overlap + b * kFft;
      for (int k = 0; k < kFft; ++k) o[k] += x[k] * w[k];
    }
    if (i >= begin) emit(static_cast<int64_t>(i) * kHop, kHop);
    for (int b = 0; b < kBands; ++b) shift(overlap + b * kFft);
    shift(wsum);
  }
  // The last frames' tail: positions 4 T .. 4 T + 11 are final.
  if (end == run->frames) emit(band_length, kFft - kHop);
}

// Steps 2 and 3 for every output sample 4 q + r with q in [begin, end): the
// synthesis filter in polyphase form (each phase meets the band samples
// through 16 of the taps; products with the padding rows are 0 and skipped,
// and 64-bit integer sums do not depend on their order), then gain, fades
// and conversion.
void synthesize(const Run* run, int64_t begin, int64_t end) {
  const sx_vesk_vocoder_istft_t* s = run->s;
  const int32_t* filter = s->filter_input;
  const int64_t band_length = static_cast<int64_t>(kHop) * run->frames;
  const int64_t n = kHop * band_length;
  const float gain = s->output_gain;
  int16_t* output = run->output;
  for (int64_t q = begin; q < end; ++q) {
    const int64_t u_begin = q < kPhaseShift ? kPhaseShift - q : 0;
    const int64_t u_end = std::min<int64_t>(kPhaseTaps, band_length + kPhaseShift - q);
    for (int r = 0; r < kHop; ++r) {
      int64_t acc = 0;
      for (int64_t u = u_begin; u < u_end; ++u) {
        const int64_t* taps = kTables.phase_taps[r][u];
        const int32_t* row = filter + (q + u - kPhaseShift) * kBands;
        acc += taps[0] * row[0] + taps[1] * row[1] + taps[2] * row[2] + taps[3] * row[3];
      }
      const int64_t l = kHop * q + r;
      const float y = static_cast<float>(acc) * 2.3283064365386963e-10f;  // 2^-32
      float v;
      if (l < SX_VESK_VOCODER_FADE_SAMPLES) {
        v = ((static_cast<float>(l) * 0.00390625f) * gain) * (y * 32767.0f);
      } else if (l < n - SX_VESK_VOCODER_FADE_SAMPLES) {
        v = (y * 32767.0f) * gain;
      } else {
        v = (y * 32767.0f) * ((static_cast<float>(n - 1 - l) * 0.00390625f) * gain);
      }
      output[l] = sx_dru_f32_to_i16_sat(v);
    }
  }
}

// Share i of n items: [i n / tasks, (i + 1) n / tasks).
int64_t share(size_t i, int32_t tasks, int64_t n) { return static_cast<int64_t>(i) * n / tasks; }

// Both runs of a call are of this one task, so that the device's pool
// weighs them as one kind, the kind the call asked it about, and times
// them where it runs them on the calling thread alone.
void istft_task(void* record, size_t i) {
  const auto* run = static_cast<const Run*>(record);
  if (!run->synthesizing) {
    inverse_stft(run, i, static_cast<int32_t>(share(i, run->tasks, run->frames)),
                 static_cast<int32_t>(share(i + 1, run->tasks, run->frames)));
    return;
  }
  const int64_t band_length = static_cast<int64_t>(kHop) * run->frames;
  synthesize(run, share(i, run->tasks, band_length), share(i + 1, run->tasks, band_length));
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_vocoder_istft_create(float output_gain, sx_vesk_vocoder_istft_t** out) {
  *out = nullptr;
  auto* s = static_cast<sx_vesk_vocoder_istft_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_vocoder_istft_t)));
  if (s == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  s->trim = kTrim;
  s->frame_samples = 16;
  s->hop = kHop;
  s->fft_size = kFft;
  s->bands = kBands;
  s->output_gain = output_gain;
  s->window = static_cast<float*>(sx_vesk_malloc(kFft * sizeof(float)));
  s->overlap_sum = work_buffer_create(kFft);
  s->frame = work_buffer_create(kFft);
  s->window_sum = work_buffer_create(kFft);
  s->bins = work_buffer_create(2 * kBins);
  if (s->window == nullptr || s->overlap_sum == nullptr || s->frame == nullptr || s->window_sum == nullptr ||
      s->bins == nullptr) {
    sx_vesk_vocoder_istft_delete(s);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  for (int n = 0; n < kFft; ++n) s->window[n] = static_cast<float>(0.5 - 0.5 * cos(2.0 * M_PI * n / kFft));
  *out = s;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_vocoder_istft_delete(sx_vesk_vocoder_istft_t* s) {
  if (s == nullptr) return;
  free(s->filter_input);
  work_buffer_delete(s->bins);
  work_buffer_delete(s->window_sum);
  work_buffer_delete(s->frame);
  work_buffer_delete(s->overlap_sum);
  free(s->window);
  free(s);
}

sx_status_t sx_vesk_vocoder_istft_run(sx_vesk_vocoder_istft_t* s, int32_t frames, const float* input,
                                      int16_t* output, sx_dru_context_t* context) {
  if (frames <= 0) return SX_STATUS_SUCCESS;
  const int64_t band_length = static_cast<int64_t>(kHop) * frames;  // samples per band
  // Both runs share one split.
  const int64_t work = band_length * kBands;
  const int32_t threads =
      context != nullptr ? sx_dru_host_threads(context->kind, context->device, istft_task, work) : 1;
  const int32_t tasks = std::max(1, std::min(threads, frames / kFramesPerTask));
  if (band_length > INT32_MAX / kBands || !work_buffer_grow(s->overlap_sum, kBands * tasks) ||
      !work_buffer_grow(s->frame, tasks) || !work_buffer_grow(s->window_sum, tasks) ||
      !work_buffer_grow(s->bins, tasks)) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (band_length > s->filter_rows) {
    free(s->filter_input);
    s->filter_rows = 0;
    s->filter_input = static_cast<int32_t*>(sx_vesk_malloc(static_cast<size_t>(band_length) * kBands * sizeof(int32_t)));
    if (s->filter_input == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    s->filter_rows = static_cast<int32_t>(band_length);
  }
  Run run = {.s = s, .input = input, .output = output, .frames = frames, .tasks = tasks, .synthesizing = false};
  if (context == nullptr) {
    istft_task(&run, 0);
    run.synthesizing = true;
    istft_task(&run, 0);
  } else {
    sx_dru_host_run(context->kind, context->device, (size_t)tasks, istft_task, &run, work);
    run.synthesizing = true;
    sx_dru_host_run(context->kind, context->device, (size_t)tasks, istft_task, &run, work);
  }
  if (static_cast<int64_t>(s->filter_rows) * kBands * static_cast<int64_t>(sizeof(int32_t)) >
      SX_VESK_VOCODER_FILTER_KEEP_BYTES) {
    free(s->filter_input);
    s->filter_input = nullptr;
    s->filter_rows = 0;
  }
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
