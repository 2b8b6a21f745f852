/* Vocoder output stage: the per-band 16-point inverse short-time Fourier
 * transform, the fixed 4-band synthesis filter, the output gain and the
 * conversion to 16-bit PCM with linear fades at both ends.
 *
 * Input per vocoder frame: 72 floats, four bands of 18 values; in each band
 * the log-magnitudes of bins 0..8 and then their phases in radians. Output:
 * 16 samples per vocoder frame. Runs on the host. */
#ifndef SX_ACOUSTIC_ISTFT_H
#define SX_ACOUSTIC_ISTFT_H

#include <stdint.h>

#include "dru/dru.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_VESK_VOCODER_FFT_SIZE 16
#define SX_VESK_VOCODER_HOP 4
#define SX_VESK_VOCODER_MAGNITUDE_MAX 100
#define SX_VESK_VOCODER_FADE_SAMPLES 256
#define SX_VESK_VOCODER_BANDS 4
#define SX_VESK_VOCODER_BAND_VALUES 18
#define SX_VESK_VOCODER_FRAME_VALUES 72 /* bands x band values */
#define SX_VESK_VOCODER_TAPS 63

/* Synthesis filter, Q14, band by band. */
extern const int16_t SX_VESK_VOCODER_SYNTHESIS_TAPS[SX_VESK_VOCODER_BANDS][SX_VESK_VOCODER_TAPS];

/* A growable host work buffer: `rows` rows of `width` floats. */
typedef struct sx_vesk_vocoder_work_buffer_t {
  int32_t width;
  int32_t rows;
  float* data;
} sx_vesk_vocoder_work_buffer_t;

/* State of the output stage (ordinary heap). The work buffers (one set of
 * rows per share of a run) grow to the most shares seen and are kept for the
 * next run (their contents are not). */
typedef struct sx_vesk_vocoder_istft_t {
  float* window;          /* periodic Hann window, 16 values */
  int32_t trim;           /* samples skipped at the start of each band: 6 */
  int32_t frame_samples;  /* output samples per vocoder frame: 16 */
  int32_t hop;            /* overlap-add hop of one band: 4 */
  int32_t fft_size;       /* 16 */
  int32_t bands;          /* 4 */
  float output_gain;      /* in (0, 1] */
  /* width 16, one row per band and share: the overlap-add of positions
   * 4 i .. 4 i + 15 while frame i is added */
  sx_vesk_vocoder_work_buffer_t* overlap_sum;
  sx_vesk_vocoder_work_buffer_t* frame;        /* width 16: one frame's inverse transform */
  sx_vesk_vocoder_work_buffer_t* window_sum;   /* width 16: the window power of the same positions */
  sx_vesk_vocoder_work_buffer_t* bins;         /* width 18: one frame's scaled half spectrum */
  /* The synthesis filter's input: per band sample t (4 x frames rows), the
   * four bands' values in 32-bit fixed point (16 fractional bits, times 4).
   * Kept for the next run up to SX_VESK_VOCODER_FILTER_KEEP_BYTES. */
  int32_t filter_rows;
  int32_t* filter_input;
} sx_vesk_vocoder_istft_t;

/* A run whose filter input took more bytes than this frees it at its end,
 * so that one long call does not keep its size for good: 4 bytes per output
 * sample, so 4 MiB covers about 47 s at 22,050 Hz and every shorter run
 * reuses the buffer without new page faults. */
#define SX_VESK_VOCODER_FILTER_KEEP_BYTES ((int64_t)4 << 20)

/* Builds the state with the given output gain. Status 1 when memory runs
 * out (nothing recorded, nothing left allocated). */
sx_status_t sx_vesk_vocoder_istft_create(float output_gain, sx_vesk_vocoder_istft_t** out);

/* Frees the state: each work buffer's data and record, the filter input,
 * the window, the state. Accepts NULL and a partly built state. */
void sx_vesk_vocoder_istft_delete(sx_vesk_vocoder_istft_t* state);

/* Turns `frames` vocoder frames (frames x 72 floats) into 16 x frames
 * samples written to `output`. Returns 0, or 1 when memory runs out (the
 * output is then incomplete). A frame count of 0 or less writes nothing.
 * With a `context` (may be NULL) the work is shared out over its CPU
 * device's threads (sx_dru_host_run), runs of 256 frames or more each; the
 * samples are the same for every split. */
sx_status_t sx_vesk_vocoder_istft_run(sx_vesk_vocoder_istft_t* state, int32_t frames,
                                      const float* input, int16_t* output, sx_dru_context_t* context);

#ifdef __cplusplus
}
#endif

#endif /* SX_ACOUSTIC_ISTFT_H */
