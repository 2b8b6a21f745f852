#include "acoustic/istft.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "dru/fixed_point.h"
#include "engine/numeric.h"
#include "engine/memory.h"

extern "C" {

const int16_t SX_VESK_VOCODER_SYNTHESIS_TAPS[SX_VESK_VOCODER_BANDS][SX_VESK_VOCODER_TAPS] = {
    {1, 3, 2, -1, -2, 6, 30, 65, 84, 59, -10, -77, -60, 93, 330, 487, 377, -44, -569, -800, -418, 501, 1370, 1348, -89, -2605, -4906, -5275, -2537, 3113, 9956, 15475, 17577, 15648, 10813, 5275, 1151, -518, -50, 1348, 2419, 2520, 1783, 800, 134, -9, 214, 487, 583, 467, 254, 77, 2, 12, 47, 65, 54, 30, 10, 1, -1, 0, 1},
    {-1, -2, 1, -1, -6, 17, 54, 15, -71, -50, -2, -136, -169, 265, 583, 114, -320, 38, -134, -1413, -1192, 1428, 2419, 316, 75, 2208, -1151, -9313, -7225, 8864, 17577, 3631, -14901, -13266, 2537, 9313, 3278, -1476, -89, 316, -2051, -2136, 418, 1413, 380, -25, 377, 114, -494, -396, 60, 136, 7, 34, 84, 15, -46, -25, 2, 1, -1, 1, 1},
    {-1, -1, 3, 0, 10, -25, -11, 76, -47, -34, -12, 27, 254, -396, -116, 574, -214, 25, -671, 281, 1783, -2136, -481, 1591, 50, 1476, -5787, 1852, 10813, -13266, -3496, 18254, -9956, -8864, 12755, -1852, -4906, 2208, 18, 1591, -1370, -1428, 2104, -281, -569, 38, -75, 574, -330, -265, 299, -27, -10, -50, -17, 76, -30, -17, 11, 0, 2, -2, 0},
    {0, 0, -1, -1, 11, -30, 46, -43, 17, 12, 7, -115, 299, -467, 494, -325, 75, -9, 380, -1198, 2104, -2520, 2051, -901, -18, -518, 3278, -7895, 12755, -15648, 14901, -10340, 3496, 3113, -7225, 7895, -5787, 2605, -75, -901, 481, 501, -1192, 1198, -671, 44, 320, -325, 116, 93, -169, 115, -12, -59, 71, -43, 11, 6, -6, 1, 3, -3, 1},
};

namespace {

constexpr int kBins = 9;     // bins 0..8 of a 16-point real spectrum
constexpr int kTrim = 6;     // samples dropped at the start of each band
constexpr int kPad = 31;     // zero rows ahead of the first band sample in the filter input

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

void work_buffer_empty(sx_vesk_vocoder_work_buffer_t* buffer) {
  free(buffer->data);
  buffer->data = nullptr;
  buffer->rows = 0;
}

// cos and sin of 2 pi j / 16 for the direct inverse transform.
struct Twiddles {
  float cos_table[SX_VESK_VOCODER_FFT_SIZE];
  float sin_table[SX_VESK_VOCODER_FFT_SIZE];
  Twiddles() {
    for (int j = 0; j < SX_VESK_VOCODER_FFT_SIZE; ++j) {
      cos_table[j] = static_cast<float>(cos(2.0 * M_PI * j / SX_VESK_VOCODER_FFT_SIZE));
      sin_table[j] = static_cast<float>(sin(2.0 * M_PI * j / SX_VESK_VOCODER_FFT_SIZE));
    }
  }
};
const Twiddles kTwiddles;

// Inverse real DFT of one half spectrum (9 complex bins as 18 floats, real
// and imaginary interleaved, already scaled): x[k] = sum over m of
// Re(Y_m e^(2 pi i m k / 16)).
void inverse_real_dft16(const float* bins, float* x) {
  for (int k = 0; k < SX_VESK_VOCODER_FFT_SIZE; ++k) {
    float sum = 0.0f;
    for (int m = 0; m < kBins; ++m) {
      const int j = (m * k) % SX_VESK_VOCODER_FFT_SIZE;
      sum += bins[2 * m] * kTwiddles.cos_table[j] - bins[2 * m + 1] * kTwiddles.sin_table[j];
    }
    x[k] = sum;
  }
}

// Step 1: the band's spectra become 4 x frames samples in `out`.
bool band_inverse_stft(sx_vesk_vocoder_istft_t* s, int32_t frames, int band, const float* input, float* out) {
  const int32_t fft = SX_VESK_VOCODER_FFT_SIZE;
  const int32_t hop = SX_VESK_VOCODER_HOP;
  if (!work_buffer_grow(s->band_spectra, frames) || !work_buffer_grow(s->bins, frames) ||
      !work_buffer_grow(s->overlap_sum, frames) || !work_buffer_grow(s->window_sum, frames) ||
      !work_buffer_grow(s->frame, 1)) {
    return false;
  }
  float* spectra = s->band_spectra->data;
  for (int32_t i = 0; i < frames; ++i) {
    memcpy(spectra + static_cast<size_t>(i) * SX_VESK_VOCODER_BAND_VALUES,
           input + static_cast<size_t>(i) * SX_VESK_VOCODER_FRAME_VALUES + band * SX_VESK_VOCODER_BAND_VALUES,
           SX_VESK_VOCODER_BAND_VALUES * sizeof(float));
  }
  float* bins = s->bins->data;
  for (int32_t i = 0; i < frames; ++i) {
    const float* a = spectra + static_cast<size_t>(i) * SX_VESK_VOCODER_BAND_VALUES;
    const float* phi = a + kBins;
    float* row = bins + static_cast<size_t>(i) * SX_VESK_VOCODER_BAND_VALUES;
    for (int m = 0; m < kBins; ++m) {
      const float mag = fminf(expf(a[m]), static_cast<float>(SX_VESK_VOCODER_MAGNITUDE_MAX));
      const float scale = (m == 0 || m == kBins - 1) ? 1.0f / 16.0f : 2.0f / 16.0f;
      row[2 * m] = cosf(phi[m]) * mag * scale;
      row[2 * m + 1] = sinf(phi[m]) * mag * scale;
    }
    row[1] = 0.0f;
    row[2 * (kBins - 1) + 1] = 0.0f;
  }
  float* overlap = s->overlap_sum->data;
  float* wsum = s->window_sum->data;
  const size_t total = static_cast<size_t>(frames) * fft;
  memset(overlap, 0, total * sizeof(float));
  memset(wsum, 0, total * sizeof(float));
  float* x = s->frame->data;
  for (int32_t i = 0; i < frames; ++i) {
    inverse_real_dft16(bins + static_cast<size_t>(i) * SX_VESK_VOCODER_BAND_VALUES, x);
    float* o = overlap + static_cast<size_t>(i) * hop;
    float* w = wsum + static_cast<size_t>(i) * hop;
    for (int k = 0; k < fft; ++k) {
      o[k] += x[k] * s->window[k];
      w[k] += s->window[k] * s->window[k];
    }
  }
  const int32_t samples = hop * frames;
  for (int32_t t = 0; t < samples; ++t) out[t] = overlap[kTrim + t] / wsum[kTrim + t];
  return true;
}

}  // namespace

sx_status_t sx_vesk_vocoder_istft_create(float output_gain, sx_vesk_vocoder_istft_t** out) {
  *out = nullptr;
  auto* s = static_cast<sx_vesk_vocoder_istft_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_vocoder_istft_t)));
  if (s == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  s->trim = kTrim;
  s->frame_samples = 16;
  s->hop = SX_VESK_VOCODER_HOP;
  s->fft_size = SX_VESK_VOCODER_FFT_SIZE;
  s->bands = SX_VESK_VOCODER_BANDS;
  s->output_gain = output_gain;
  s->window = static_cast<float*>(sx_vesk_malloc(SX_VESK_VOCODER_FFT_SIZE * sizeof(float)));
  s->overlap_sum = work_buffer_create(16);
  s->frame = work_buffer_create(16);
  s->window_sum = work_buffer_create(16);
  s->band_spectra = work_buffer_create(18);
  s->bins = work_buffer_create(18);
  s->band_samples = work_buffer_create(4);
  if (s->window == nullptr || s->overlap_sum == nullptr || s->frame == nullptr || s->window_sum == nullptr ||
      s->band_spectra == nullptr || s->bins == nullptr || s->band_samples == nullptr) {
    sx_vesk_vocoder_istft_delete(s);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  for (int n = 0; n < SX_VESK_VOCODER_FFT_SIZE; ++n) {
    s->window[n] = static_cast<float>(0.5 - 0.5 * cos(2.0 * M_PI * n / SX_VESK_VOCODER_FFT_SIZE));
  }
  *out = s;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_vocoder_istft_delete(sx_vesk_vocoder_istft_t* s) {
  if (s == nullptr) return;
  work_buffer_delete(s->band_samples);
  work_buffer_delete(s->bins);
  work_buffer_delete(s->band_spectra);
  work_buffer_delete(s->window_sum);
  work_buffer_delete(s->frame);
  work_buffer_delete(s->overlap_sum);
  free(s->window);
  free(s);
}

sx_status_t sx_vesk_vocoder_istft_run(sx_vesk_vocoder_istft_t* s, int32_t frames, const float* input,
                                      int16_t* output) {
  if (frames <= 0) return SX_STATUS_SUCCESS;
  sx_status_t status = SX_STATUS_SUCCESS;
  const int32_t band_length = SX_VESK_VOCODER_HOP * frames;  // samples per band
  const int32_t n = 16 * frames;                             // output samples
  int32_t* filter_input = nullptr;

  // Step 1: every band through the inverse transform.
  if (!work_buffer_grow(s->band_samples, band_length)) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    status = SX_STATUS_OUT_OF_MEMORY;
    goto done;
  }
  for (int band = 0; band < SX_VESK_VOCODER_BANDS; ++band) {
    if (!band_inverse_stft(s, frames, band, input, s->band_samples->data + static_cast<size_t>(band_length) * band)) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
      goto done;
    }
  }

  {
    // Step 2: the bands, upsampled by 4 with zeros between, padded by 31
    // zero rows at each end, through the 63-tap synthesis filter.
    const size_t rows = static_cast<size_t>(n) + 2 * kPad;
    filter_input = static_cast<int32_t*>(sx_vesk_calloc(rows * SX_VESK_VOCODER_BANDS, sizeof(int32_t)));
    if (filter_input == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
      goto done;
    }
    const float* bands = s->band_samples->data;
    for (int32_t t = 0; t < band_length; ++t) {
      for (int b = 0; b < SX_VESK_VOCODER_BANDS; ++b) {
        const float v = (bands[static_cast<size_t>(band_length) * b + t] * 4.0f) * 65536.0f;
        filter_input[(static_cast<size_t>(kPad) + 4 * static_cast<size_t>(t)) * SX_VESK_VOCODER_BANDS + b] =
            sx_f32_to_i32_sat(v);
      }
    }

    // Step 3: gain, fades and conversion. Only every fourth input row is
    // non-zero, so each output sample sums the 16 taps per band that meet
    // such a row; the skipped products are zero.
    const float gain = s->output_gain;
    for (int32_t l = 0; l < n; ++l) {
      int64_t acc = 0;
      for (int j = (kPad - l % 4 + 4) % 4; j < SX_VESK_VOCODER_TAPS; j += 4) {
        const int32_t* row = filter_input + (static_cast<size_t>(l) + j) * SX_VESK_VOCODER_BANDS;
        for (int b = 0; b < SX_VESK_VOCODER_BANDS; ++b) {
          acc += static_cast<int64_t>(SX_VESK_VOCODER_SYNTHESIS_TAPS[b][j]) * row[b];
        }
      }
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

done:
  free(filter_input);
  work_buffer_empty(s->overlap_sum);
  work_buffer_empty(s->frame);
  work_buffer_empty(s->window_sum);
  work_buffer_empty(s->band_spectra);
  work_buffer_empty(s->bins);
  work_buffer_empty(s->band_samples);
  return status;
}

}  // extern "C"
