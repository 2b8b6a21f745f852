// A double-precision model of the vocoder output stage, written from its
// definition: inverse real DFT per band, windowed overlap-add divided by the
// window power, the 4-band filter, gain and fades.
#pragma once

#include <cmath>
#include <vector>

#include "acoustic/istft.h"

namespace sx_acoustic_test {

constexpr double kPi = 3.14159265358979323846;

// Double-precision model of the output stage.
inline std::vector<double> model_pcm(const std::vector<float>& input, int frames, double gain) {
  const int band_length = 4 * frames;
  std::vector<std::vector<double>> bands(4, std::vector<double>(band_length));
  for (int b = 0; b < 4; ++b) {
    std::vector<double> overlap(16 * frames + 16, 0.0), power(16 * frames + 16, 0.0);
    for (int i = 0; i < frames; ++i) {
      const float* v = &input[72 * i + 18 * b];
      for (int k = 0; k < 16; ++k) {
        double x = 0;
        for (int m = 0; m <= 8; ++m) {
          const double mag = std::fmin(std::exp(double(v[m])), 100.0);
          const double s = (m == 0 || m == 8) ? 1.0 / 16 : 2.0 / 16;
          if (m == 0 || m == 8) {
            x += s * mag * std::cos(v[9 + m]) * std::cos(2 * kPi * m * k / 16);
          } else {
            x += s * mag * std::cos(2 * kPi * m * k / 16 + v[9 + m]);
          }
        }
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * k / 16);
        overlap[4 * i + k] += x * w;
        power[4 * i + k] += w * w;
      }
    }
    for (int t = 0; t < band_length; ++t) bands[b][t] = overlap[6 + t] / power[6 + t];
  }
  const int n = 16 * frames;
  std::vector<double> pcm(n);
  for (int l = 0; l < n; ++l) {
    double y = 0;
    for (int b = 0; b < 4; ++b) {
      for (int j = 0; j < 63; ++j) {
        const int row = l + j - 31;  // position in the upsampled band
        if (row >= 0 && row % 4 == 0 && row / 4 < band_length) {
          y += SX_VESK_VOCODER_SYNTHESIS_TAPS[b][j] * bands[b][row / 4] * 4.0 * 65536.0 / 4294967296.0;
        }
      }
    }
    double factor = gain;
    if (l < 256) {
      factor = l / 256.0 * gain;
    } else if (l >= n - 256) {
      factor = (n - 1 - l) / 256.0 * gain;
    }
    pcm[l] = std::fmax(-32768.0, std::fmin(32767.0, y * 32767.0 * factor));
  }
  return pcm;
}

}  // namespace sx_acoustic_test
