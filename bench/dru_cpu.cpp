// Speed of the optimised CPU operators against their references, on the
// shapes the networks run: vocoder convolutions and the passes between them,
// encoder attention at 50 to 400 positions, grapheme-to-phoneme linear
// layers and recurrent cells. Every row of src/dru/cpu/kernels.inc is
// benchmarked, with the shapes of its operator's record kind (Shapes<R>).
// Every shape runs at each instruction-set level the processor has
// (generic, sse41, avx2; the convolution also avx512) with 1 and 2 threads. The counter "speedup" is the
// reference's time per call (measured in the same run, on one thread) over
// the kernel's; the elementwise operators also report bytes per second, the
// convolutions multiply-adds per second ("macs"; on one thread also per
// second of processor time, "macs_cpu"), next to this processor's
// int16 pairwise multiply-add peak on one core, measured by "madd_peak" in
// the same run. "context_open" times opening and closing a CPU context.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dru/cpu/cpu_device.h"
#include "dru/dru.h"
#include "dru/op_record.h"

namespace {

enum Level { kGeneric, kSse41, kAvx2, kAvx512 };
const char* const kLevelNames[] = {"generic", "sse41", "avx2", "avx512"};
const uint32_t kLevelMasks[] = {0, SX_DRU_CPU_ISA_SSE41, SX_DRU_CPU_ISA_SSE41 | SX_DRU_CPU_ISA_AVX2,
                                SX_DRU_CPU_ISA_SSE41 | SX_DRU_CPU_ISA_AVX2 | SX_DRU_CPU_ISA_AVX512BW};

// Buffers with random contents on one context, released at the end.
class Buffers {
 public:
  explicit Buffers(sx_dru_context_t* context) : context_(context), rng_(7) {}
  ~Buffers() {
    for (sx_dru_buffer_t b : buffers_) sx_dru_buffer_release(context_, b);
  }
  Buffers(const Buffers&) = delete;
  Buffers& operator=(const Buffers&) = delete;

  sx_dru_buffer_t i8(size_t n) { return make<int8_t>(n, [&] { return (int8_t)rng_(); }); }
  sx_dru_buffer_t i16(size_t n) { return make<int16_t>(n, [&] { return (int16_t)((int32_t)(rng_() % 8192) - 4096); }); }
  sx_dru_buffer_t i32(size_t n) { return make<int32_t>(n, [&] { return (int32_t)rng_(); }); }
  sx_dru_buffer_t f32(size_t n) {
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    return make<float>(n, [&] { return d(rng_); });
  }

 private:
  template <typename T, typename F>
  sx_dru_buffer_t make(size_t n, F next) {
    std::vector<T> values(n > 0 ? n : 1);
    for (auto& v : values) v = next();
    const int32_t bytes = (int32_t)(values.size() * sizeof(T));
    sx_dru_buffer_t b = sx_dru_buffer_create(context_, bytes, 0);
    sx_dru_buffer_write(context_, b, values.data(), 0, bytes);
    buffers_.push_back(b);
    return b;
  }

  sx_dru_context_t* context_;
  std::mt19937 rng_;
  std::vector<sx_dru_buffer_t> buffers_;
};

// One operator call: its number, the bytes of its parameter record, and the
// bytes it streams (0 when items are not counted as bytes).
struct Call {
  sx_dru_op_t op;
  std::vector<uint8_t> record;
  int64_t bytes;
  int64_t macs = 0;  // multiply-adds per call, 0 when not counted
};

template <typename R>
Call call(sx_dru_op_t op, const R& record, int64_t bytes = 0, int64_t macs = 0) {
  Call c = {op, std::vector<uint8_t>(sizeof(R)), bytes, macs};
  std::memcpy(c.record.data(), &record, sizeof(R));
  return c;
}

using Build = std::function<Call(Buffers&)>;

// Seconds per call of f, over at least 50 ms.
template <typename F>
double seconds_per_call(F f) {
  using clock = std::chrono::steady_clock;
  f();
  int64_t calls = 0;
  const auto start = clock::now();
  double elapsed = 0;
  do {
    f();
    ++calls;
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
  } while (elapsed < 0.05);
  return elapsed / (double)calls;
}

// Processor time of the calling thread, in seconds.
double thread_seconds() {
  timespec t = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

void run(benchmark::State& state, const std::string& shape, const Build& build, Level level, int threads) {
  if ((sx_dru_cpu_detect_isa() & kLevelMasks[level]) != kLevelMasks[level]) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  sx_dru_context_t* context = nullptr;
  const std::string device = "cpu:" + std::to_string(threads);
  if (sx_dru_context_open(device.c_str(), nullptr, &context) != SX_STATUS_SUCCESS) {
    state.SkipWithError("cannot open the CPU device");
    return;
  }
  static_cast<sx_dru_cpu_device_t*>(context->device)->isa &= kLevelMasks[level];
  {
    Buffers buffers(context);
    const Call c = build(buffers);
    // The reference once per shape: it never threads.
    static std::map<std::string, double> reference_times;
    double& reference = reference_times[shape];
    if (reference == 0) {
      reference = seconds_per_call([&] { sx_dru_op_reference_table[c.op](context, c.record.data()); });
    }
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const double start_cpu = thread_seconds();
    for (auto _ : state) {
      if (sx_dru_run_op(context, c.op, c.record.data()) != SX_STATUS_SUCCESS) {
        state.SkipWithError("operator failed");
        break;
      }
      benchmark::ClobberMemory();
    }
    const double kernel = std::chrono::duration<double>(clock::now() - start).count() / (double)state.iterations();
    const double kernel_cpu = (thread_seconds() - start_cpu) / (double)state.iterations();
    state.counters["speedup"] = reference / kernel;
    if (c.bytes > 0) state.SetBytesProcessed(state.iterations() * c.bytes);
    if (c.macs > 0) state.counters["macs"] = (double)c.macs / kernel;
    // On one thread, per second of this thread's processor time, the measure
    // of madd_peak: other load on a shared machine does not count.
    if (c.macs > 0 && threads == 1) state.counters["macs_cpu"] = (double)c.macs / kernel_cpu;
  }
  sx_dru_context_release(context);
}

// Registers the shape at every level up to `top` (only the convolution has
// AVX-512 kernels).
void add(const std::string& name, const Build& build, Level top = kAvx2) {
  for (int level = kGeneric; level <= top; ++level) {
    for (int threads : {1, 2}) {
      const std::string full = name + "/" + kLevelNames[level] + "/threads:" + std::to_string(threads);
      benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State& s) { run(s, name, build, (Level)level, threads); })
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

std::string dims(const char* op, std::initializer_list<std::pair<const char*, int64_t>> sizes) {
  std::string s = op;
  for (const auto& [key, value] : sizes) s += std::string("/") + key + ":" + std::to_string(value);
  return s;
}

// The int16 pairwise multiply-add peak of one core: twelve independent
// chains of vpmaddwd, enough to hide the instruction's latency, timed in
// processor time so that other load on the machine does not count. The
// chains start from different values: twelve equal chains are one chain to
// the compiler, which then times the latency instead of the throughput.
// One function per vector width: V the vector type, P the intrinsics' prefix.
#define SX_MADD_CHAINS(name, isa, V, P)                                                     \
  __attribute__((target(isa), noinline)) int64_t name(int64_t rounds, int16_t one) {       \
    const V x = P##_set1_epi16(one);                                                       \
    V a[12];                                                                               \
    for (int j = 0; j < 12; ++j) a[j] = P##_add_epi16(x, P##_set1_epi16((int16_t)j));     \
    for (int64_t i = 0; i < rounds; ++i) {                                                 \
      _Pragma("GCC unroll 12") for (V& v : a) v = P##_madd_epi16(v, x);                    \
    }                                                                                      \
    V s = a[0];                                                                            \
    for (int j = 1; j < 12; ++j) s = P##_add_epi32(s, a[j]);                               \
    int32_t first;                                                                         \
    std::memcpy(&first, &s, 4);                                                            \
    return first;                                                                          \
  }
SX_MADD_CHAINS(madd_chains_128, "sse4.1", __m128i, _mm)
SX_MADD_CHAINS(madd_chains_256, "avx2", __m256i, _mm256)
SX_MADD_CHAINS(madd_chains_512, "avx512f,avx512bw", __m512i, _mm512)
#undef SX_MADD_CHAINS

void madd_peak(benchmark::State& state, Level level) {
  if ((sx_dru_cpu_detect_isa() & kLevelMasks[level]) != kLevelMasks[level]) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  constexpr int64_t kRounds = 1 << 16;
  int64_t sink = 0;
  volatile int16_t one = 1;
  for (auto _ : state) {
    sink += level == kAvx512 ? madd_chains_512(kRounds, one)
            : level == kAvx2 ? madd_chains_256(kRounds, one)
                             : madd_chains_128(kRounds, one);
  }
  benchmark::DoNotOptimize(sink);
  const double lanes = level == kAvx512 ? 32 : level == kAvx2 ? 16 : 8;
  state.counters["macs"] = benchmark::Counter((double)kRounds * 12 * lanes, benchmark::Counter::kIsIterationInvariantRate);
}

// The benchmark shapes of one parameter record kind: Shapes<R>::add_shapes(op,
// stem) registers the shapes of operator op. Declared only: each kind that a
// row of kernels.inc needs has its specialisation below, so a kernel row
// without shapes does not compile; an operator its kind does not know stops
// the program.
template <typename R>
struct Shapes;

[[noreturn]] void no_shapes(const char* stem) {
  std::fprintf(stderr, "bench_dru_cpu: no benchmark shapes for the kernel %s\n", stem);
  std::abort();
}

template <>
struct Shapes<sx_dru_elementwise_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op == SX_DRU_OP_LSTM_I16) {
      for (int32_t n : {128, 512, 1024}) {
        add(dims(stem, {{"n", n}}), [=](Buffers& b) {
          return call(op, sx_dru_elementwise_params_t{.out = b.i16(n), .a = b.i16(n), .b = b.i16(3 * (size_t)n),
                                                      .count = n, .out_offset = 0, .a_offset = 0, .b_offset = 0});
        });
      }
      return;
    }
    if (op != SX_DRU_OP_ADD_F32 && op != SX_DRU_OP_ADD_I16) no_shapes(stem);
    const bool f32 = op == SX_DRU_OP_ADD_F32;
    for (int32_t n : {1 << 16, 1 << 20}) {
      add(dims(stem, {{"n", n}}), [=](Buffers& b) {
        auto v = [&] { return f32 ? b.f32(n) : b.i16(n); };
        return call(op, sx_dru_elementwise_params_t{.out = v(), .a = v(), .b = v(), .count = n, .out_offset = 0,
                                                    .a_offset = 0, .b_offset = 0}, (f32 ? 12LL : 6LL) * n);
      });
    }
  }
};

template <>
struct Shapes<sx_dru_broadcast_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_MUL_ROW_F32 && op != SX_DRU_OP_ADD_ROW_F32 && op != SX_DRU_OP_ADD_BIAS_I32) no_shapes(stem);
    const bool bias = op == SX_DRU_OP_ADD_BIAS_I32;
    // An encoder activation, and a vocoder convolution's output for the bias.
    const int32_t rows = bias ? 4096 : 400, cols = bias ? 256 : 192;
    add(dims(stem, {{"rows", rows}, {"cols", cols}}), [=](Buffers& b) {
      const size_t n = (size_t)rows * cols;
      return call(op,
                  sx_dru_broadcast_params_t{.out = bias ? b.i32(n) : b.f32(n), .a = bias ? b.i32(n) : b.f32(n),
                                            .b = bias ? b.i8(cols) : b.f32(cols), .rows = rows, .cols = cols,
                                            .out_offset = 0, .a_offset = 0, .b_offset = 0},
                  8LL * rows * cols);
    });
  }
};

template <>
struct Shapes<sx_dru_attention_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_ATTENTION_F32) no_shapes(stem);
    for (int32_t L : {50, 200, 400}) {
      add(dims(stem, {{"length", L}, {"channels", 192}, {"heads", 2}, {"window", 4}}), [=](Buffers& b) {
        const size_t lc = (size_t)L * 192, rel = 9 * 96;
        return call(op, sx_dru_attention_params_t{.out = b.f32(lc), .query = b.f32(lc), .key = b.f32(lc),
                                                  .value = b.f32(lc), .rel_key = b.f32(rel), .rel_value = b.f32(rel),
                                                  .scores = b.f32(2 * (size_t)L * L), .length = L, .heads = 2,
                                                  .channels = 192, .window = 4, .mask_limit = -1, .out_offset = 0,
                                                  .query_offset = 0, .key_offset = 0, .value_offset = 0,
                                                  .rel_key_offset = 0, .rel_value_offset = 0, .scores_offset = 0});
      });
    }
  }
};

template <>
struct Shapes<sx_dru_rows_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_SOFTMAX_I16) no_shapes(stem);
    const struct {
      int32_t rows, cols;
    } shapes[] = {{1, 64}, {64, 256}};
    for (const auto& s : shapes) {
      add(dims(stem, {{"rows", s.rows}, {"cols", s.cols}}), [=](Buffers& b) {
        const size_t n = (size_t)s.rows * s.cols;
        return call(op, sx_dru_rows_params_t{.out = b.i32(n), .a = b.i16(n), .rows = s.rows, .cols = s.cols,
                                             .out_offset = 0, .a_offset = 0});
      });
    }
  }
};

template <>
struct Shapes<sx_dru_normalize_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_NORMALIZE_I16) no_shapes(stem);
    add(dims(stem, {{"rows", 4096}, {"features", 80}}), [=](Buffers& b) {
      const size_t n = 4096 * 80;
      return call(op, sx_dru_normalize_params_t{.out = b.i16(n), .input = b.i16(n), .shift = b.i16(80),
                                                .scale = b.i16(80), .rows = 4096, .features = 80, .out_offset = 0,
                                                .input_offset = 0});
    });
  }
};

template <>
struct Shapes<sx_dru_depthwise_conv_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_DEPTHWISE_CONV1D_I8) no_shapes(stem);
    const struct {
      int32_t rows, channels, taps;
    } shapes[] = {{2000, 128, 7}, {1000, 256, 3}};
    for (const auto& s : shapes) {
      add(dims(stem, {{"rows", s.rows}, {"channels", s.channels}, {"taps", s.taps}}), [=](Buffers& b) {
        return call(op, sx_dru_depthwise_conv_params_t{.out = b.i32((size_t)s.rows * s.channels),
                                                       .weights = b.i8((size_t)s.taps * s.channels),
                                                       .input = b.i16((size_t)(s.rows + s.taps - 1) * s.channels),
                                                       .rows = s.rows, .channels = s.channels, .taps = s.taps,
                                                       .out_offset = 0, .weights_offset = 0, .input_offset = 0});
      });
    }
  }
};

template <>
struct Shapes<sx_dru_conv_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_CONV1D_I8) no_shapes(stem);
    // The last three are the bench preset's largest vocoder convolutions
    // (residual stack 2 and upsampling 2), on 4096 of their rows.
    const struct {
      int32_t rows, out, in, taps;
    } shapes[] = {{1000, 128, 128, 3}, {2000, 64, 64, 7},    {500, 256, 256, 1},
                  {4096, 512, 128, 3}, {4096, 128, 512, 1}, {4096, 256, 256, 3}};
    for (const auto& s : shapes) {
      add(
          dims(stem, {{"rows", s.rows}, {"out", s.out}, {"in", s.in}, {"taps", s.taps}}),
          [=](Buffers& b) {
            return call(op,
                        sx_dru_conv_params_t{.out = b.i32((size_t)s.rows * s.out),
                                             .weights = b.i8((size_t)s.out * s.taps * s.in),
                                             .input = b.i16((size_t)(s.rows + s.taps - 1) * s.in), .rows = s.rows,
                                             .out_channels = s.out, .in_channels = s.in, .taps = s.taps,
                                             .out_offset = 0, .weights_offset = 0, .input_offset = 0},
                        0, (int64_t)s.rows * s.out * s.in * s.taps);
          },
          kAvx512);
    }
  }
};

template <>
struct Shapes<sx_dru_conv_transpose_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8) no_shapes(stem);
    const struct {
      int32_t frames, channels, kernel, stride;
    } shapes[] = {{250, 256, 16, 8}, {1000, 128, 8, 4}};
    for (const auto& s : shapes) {
      add(dims(stem, {{"frames", s.frames}, {"channels", s.channels}, {"kernel", s.kernel}, {"stride", s.stride}}),
            [=](Buffers& b) {
              const size_t out_rows = (size_t)(s.frames - 1) * s.stride + s.kernel;
              return call(op, sx_dru_conv_transpose_params_t{.out = b.i32(out_rows * s.channels),
                                                             .weights = b.i8((size_t)s.kernel * s.channels),
                                                             .input = b.i16((size_t)s.frames * s.channels),
                                                             .frames = s.frames, .channels = s.channels,
                                                             .kernel = s.kernel, .stride = s.stride, .out_offset = 0,
                                                             .weights_offset = 0, .input_offset = 0});
            });
    }
  }
};

template <>
struct Shapes<sx_dru_linear_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_LINEAR_I16 && op != SX_DRU_OP_LINEAR_ADD_I16) no_shapes(stem);
    const struct {
      int32_t rows, out, in;
    } shapes[] = {{1, 1024, 512}, {1, 512, 256}, {1, 256, 256}, {32, 256, 256}};
    for (const auto& s : shapes) {
      add(dims(stem, {{"rows", s.rows}, {"out", s.out}, {"in", s.in}}), [=](Buffers& b) {
        return call(op, sx_dru_linear_params_t{.out = b.i16((size_t)s.rows * s.out),
                                               .input = b.i16((size_t)s.rows * s.in),
                                               .weights = b.i8((size_t)s.out * s.in), .bias = b.i8(s.out),
                                               .rows = s.rows, .out_features = s.out, .in_features = s.in,
                                               .out_offset = 0, .input_offset = 0});
      });
    }
  }
};

// The passes between the vocoder's convolutions, on one of its activations.
constexpr int32_t kPassElements = 4096 * 256;

template <>
struct Shapes<sx_dru_unary_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    const bool i32_in = op == SX_DRU_OP_I32_TO_F32 || op == SX_DRU_OP_I32_TO_I16;
    const bool i16_in = op == SX_DRU_OP_GELU_I16;
    const bool f32_in = op == SX_DRU_OP_F32_TO_I16 || op == SX_DRU_OP_GELU_F32 || op == SX_DRU_OP_SIGMOID_F32 ||
                        op == SX_DRU_OP_TANH_F32;
    if (!i32_in && !i16_in && !f32_in) no_shapes(stem);
    const bool f32_out = op == SX_DRU_OP_I32_TO_F32 || op == SX_DRU_OP_GELU_F32 || op == SX_DRU_OP_SIGMOID_F32 ||
                         op == SX_DRU_OP_TANH_F32;
    const int32_t n = kPassElements;
    add(dims(stem, {{"n", n}}), [=](Buffers& b) {
      const sx_dru_buffer_t a = i32_in ? b.i32(n) : i16_in ? b.i16(n) : b.f32(n);
      return call(op, sx_dru_unary_params_t{.out = f32_out ? b.f32(n) : b.i16(n), .a = a, .count = n, .out_offset = 0,
                                            .a_offset = 0},
                  (int64_t)n * ((i16_in ? 2 : 4) + (f32_out ? 4 : 2)));
    });
  }
};

template <>
struct Shapes<sx_dru_scalar_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_MUL_SCALAR_F32) no_shapes(stem);
    const int32_t n = kPassElements;
    add(dims(stem, {{"n", n}}), [=](Buffers& b) {
      return call(op, sx_dru_scalar_params_t{.out = b.f32(n), .a = b.f32(n), .scalar = 0.5f, .count = n,
                                             .out_offset = 0, .a_offset = 0}, 8LL * n);
    });
  }
};

template <>
struct Shapes<sx_dru_zero_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_ZERO) no_shapes(stem);
    const int32_t bytes = 4 * kPassElements;
    add(dims(stem, {{"bytes", bytes}}),
          [=](Buffers& b) { return call(op, sx_dru_zero_params_t{.dst = b.i8((size_t)bytes), .length = bytes,
                                                                 .offset = 0}, bytes); });
  }
};

template <>
struct Shapes<sx_dru_layer_norm_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_LAYER_NORM_F32) no_shapes(stem);
    add(dims(stem, {{"rows", 400}, {"cols", 192}}), [=](Buffers& b) {
      const size_t n = 400 * 192;
      return call(op, sx_dru_layer_norm_params_t{.out = b.f32(n), .input = b.f32(n), .gamma = b.i8(192),
                                                 .beta = b.i8(192), .epsilon = 1e-5f, .rows = 400, .cols = 192,
                                                 .out_offset = 0, .input_offset = 0, .gamma_offset = 0,
                                                 .beta_offset = 0},
                  8LL * (int64_t)n);
    });
  }
};

template <>
struct Shapes<sx_dru_quantize_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_QUANTIZE_ROWS_I16) no_shapes(stem);
    // The network quantises a whole tensor as one row.
    const int32_t n = kPassElements;
    add(dims(stem, {{"rows", 1}, {"cols", n}}), [=](Buffers& b) {
      return call(op,
                  sx_dru_quantize_params_t{.out = b.i16(n), .scales = b.f32(1), .input = b.f32(n), .rows = 1,
                                           .cols = n, .out_offset = 0, .scales_offset = 0, .input_offset = 0},
                  6LL * n);
    });
  }
};

template <>
struct Shapes<sx_dru_transpose_params_t> {
  static void add_shapes(sx_dru_op_t op, const char* stem) {
    if (op != SX_DRU_OP_TRANSPOSE_I8) no_shapes(stem);
    // A convolution's weights, taps to the inside.
    add(dims(stem, {{"batch", 512}, {"rows", 3}, {"cols", 512}}), [=](Buffers& b) {
      const size_t n = 512 * 3 * 512;
      return call(op, sx_dru_transpose_params_t{.out = b.i8(n), .input = b.i8(n), .batch = 512, .rows = 3,
                                                .cols = 512, .out_offset = 0, .input_offset = 0}, 2LL * (int64_t)n);
    });
  }
};

// The fused sequences through sx_dru_run_sequence, one thread, against
// their operators run one by one, on shapes of the bench preset's vocoder
// (4096 rows): "fused_us" and "steps_us" are the fastest call of each in
// processor time, "speedup" their ratio.
//   conv1d_i8_bias_i16: CONV1D_I8 -> ADD_BIAS_I32 -> I32_TO_I16, a residual
//     block's first convolution (out 512, in 128, 3 taps);
//   conv1d_i8_f32_layer: CONV1D_I8 -> I32_TO_F32 -> MUL_ROW_F32 (the scale)
//     -> ADD_ROW_F32, a convolution layer (out 256, in 256, 3 taps);
//   conv1d_i8_f32_residual: CONV1D_I8 -> I32_TO_F32 -> MUL_SCALAR_F32 ->
//     ADD_ROW_F32 -> MUL_ROW_F32 -> ADD_F32, a residual block's second
//     convolution (out 128, in 512, 1 tap).
enum Sequence { kConvBiasI16, kConvF32Layer, kConvF32Residual };
const char* const kSequenceNames[] = {"conv1d_i8_bias_i16/rows:4096/out:512/in:128/taps:3",
                                      "conv1d_i8_f32_layer/rows:4096/out:256/in:256/taps:3",
                                      "conv1d_i8_f32_residual/rows:4096/out:128/in:512/taps:1"};

// The records of one sequence's steps over buffers of `b`.
struct SequenceSteps {
  sx_dru_conv_params_t conv = {};
  sx_dru_broadcast_params_t rows1 = {}, rows2 = {}, rows3 = {};
  sx_dru_unary_params_t convert = {};
  sx_dru_scalar_params_t rescale = {};
  sx_dru_elementwise_params_t into = {};
  std::vector<sx_dru_step_t> steps;

  // A broadcast step in place on the sums.
  static sx_dru_broadcast_params_t on_sums(sx_dru_buffer_t sums, sx_dru_buffer_t row, int32_t rows, int32_t cols) {
    return {
        .out = sums, .a = sums, .b = row, .rows = rows, .cols = cols, .out_offset = 0, .a_offset = 0, .b_offset = 0};
  }

  SequenceSteps(Buffers& b, Sequence which) {
    const int32_t rows = 4096;
    const int32_t out = which == kConvBiasI16 ? 512 : which == kConvF32Layer ? 256 : 128;
    const int32_t in = which == kConvBiasI16 ? 128 : which == kConvF32Layer ? 256 : 512;
    const int32_t taps = which == kConvF32Residual ? 1 : 3;
    const int32_t values = rows * out;
    const sx_dru_buffer_t sums = b.i32((size_t)values);
    conv = {.out = sums,
            .weights = b.i8((size_t)out * taps * in),
            .input = b.i16((size_t)(rows + taps - 1) * in),
            .rows = rows,
            .out_channels = out,
            .in_channels = in,
            .taps = taps,
            .out_offset = 0,
            .weights_offset = 0,
            .input_offset = 0};
    steps.push_back({SX_DRU_OP_CONV1D_I8, &conv});
    if (which == kConvBiasI16) {
      rows1 = on_sums(sums, b.i8(out), rows, out);
      convert = {.out = b.i16((size_t)values), .a = sums, .count = values, .out_offset = 0, .a_offset = 0};
      steps.push_back({SX_DRU_OP_ADD_BIAS_I32, &rows1});
      steps.push_back({SX_DRU_OP_I32_TO_I16, &convert});
      return;
    }
    convert = {.out = sums, .a = sums, .count = values, .out_offset = 0, .a_offset = 0};
    steps.push_back({SX_DRU_OP_I32_TO_F32, &convert});
    if (which == kConvF32Layer) {
      rows1 = on_sums(sums, b.f32(1), values, 1);
      rows2 = on_sums(sums, b.f32((size_t)out), rows, out);
      steps.push_back({SX_DRU_OP_MUL_ROW_F32, &rows1});
      steps.push_back({SX_DRU_OP_ADD_ROW_F32, &rows2});
      return;
    }
    rescale = {.out = sums, .a = sums, .scalar = 1.0f / 128.0f, .count = values, .out_offset = 0, .a_offset = 0};
    rows2 = on_sums(sums, b.f32((size_t)out), rows, out);
    rows3 = on_sums(sums, b.f32((size_t)out), rows, out);
    const sx_dru_buffer_t h = b.f32((size_t)values);
    into = {.out = h, .a = h, .b = sums, .count = values, .out_offset = 0, .a_offset = 0, .b_offset = 0};
    steps.push_back({SX_DRU_OP_MUL_SCALAR_F32, &rescale});
    steps.push_back({SX_DRU_OP_ADD_ROW_F32, &rows2});
    steps.push_back({SX_DRU_OP_MUL_ROW_F32, &rows3});
    steps.push_back({SX_DRU_OP_ADD_F32, &into});
  }
};

void fused_sequence(benchmark::State& state, Level level, Sequence which) {
  if ((sx_dru_cpu_detect_isa() & kLevelMasks[level]) != kLevelMasks[level]) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  sx_dru_context_t* context = nullptr;
  if (sx_dru_context_open("cpu:1", nullptr, &context) != SX_STATUS_SUCCESS) {
    state.SkipWithError("cannot open the CPU device");
    return;
  }
  static_cast<sx_dru_cpu_device_t*>(context->device)->isa &= kLevelMasks[level];
  {
    Buffers b(context);
    const SequenceSteps sequence(b, which);
    const std::vector<sx_dru_step_t>& steps = sequence.steps;
    // Each iteration times both, in this thread's processor time (other
    // load on a shared machine does not count); the iteration's time is the
    // sequence's, and the speedup compares the fastest of each.
    double best_steps = 1e30, best_fused = 1e30;
    for (auto _ : state) {
      double t = thread_seconds();
      for (const sx_dru_step_t& s : steps) sx_dru_run_op(context, s.op, s.params);
      benchmark::ClobberMemory();
      best_steps = std::min(best_steps, thread_seconds() - t);
      t = thread_seconds();
      if (sx_dru_run_sequence(context, steps.data(), (int32_t)steps.size()) != SX_STATUS_SUCCESS) {
        state.SkipWithError("sequence failed");
        break;
      }
      benchmark::ClobberMemory();
      const double fused = thread_seconds() - t;
      best_fused = std::min(best_fused, fused);
      state.SetIterationTime(fused);
    }
    state.counters["steps_us"] = best_steps * 1e6;
    state.counters["fused_us"] = best_fused * 1e6;
    state.counters["speedup"] = best_steps / best_fused;
  }
  sx_dru_context_release(context);
}

// Opening and closing a compute context: the device state and, where the
// device string asks for more than one thread, the start and stop of the
// worker pool ("best" opens "cpu:2").
void context_open(benchmark::State& state, const char* device) {
  for (auto _ : state) {
    sx_dru_context_t* context = nullptr;
    if (sx_dru_context_open(device, "cpu:2", &context) != SX_STATUS_SUCCESS) {
      state.SkipWithError("cannot open the device");
      break;
    }
    sx_dru_context_release(context);
  }
}

void register_all() {
  for (const char* device : {"best", "cpu:8"}) {
    const std::string name = std::string("context_open/") + device;
    benchmark::RegisterBenchmark(name.c_str(), context_open, device)->Unit(benchmark::kMicrosecond);
  }
  for (int level = kSse41; level <= kAvx512; ++level) {
    const std::string name = std::string("madd_peak/") + kLevelNames[level] + "/threads:1";
    benchmark::RegisterBenchmark(name.c_str(), madd_peak, (Level)level)->Unit(benchmark::kMicrosecond);
  }
#define SX_DRU_CPU_KERNEL(NAME, stem) Shapes<sx_dru_op_record_t<SX_DRU_OP_##NAME>>::add_shapes(SX_DRU_OP_##NAME, #stem);
#include "dru/cpu/kernels.inc"
#undef SX_DRU_CPU_KERNEL
  for (int which = kConvBiasI16; which <= kConvF32Residual; ++which) {
    for (int level = kSse41; level <= kAvx512; ++level) {
      const std::string name = std::string("sequence/") + kSequenceNames[which] + "/" + kLevelNames[level] + "/threads:1";
      benchmark::RegisterBenchmark(name.c_str(), fused_sequence, (Level)level, (Sequence)which)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
