/*
 * Puts fuzz input bytes into a file the library can open by path, and lends the targets long-lived
 * objects to run them on. Each input overwrites the same memory file, so a stream or path from one
 * input must be finished with before the next is written. The context, parameters and English
 * engine are function-local statics: built on first use, and a failed build stays null rather than
 * being retried.
 */
#include "fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "modelwriter/model.h"

namespace sx_fuzz {
namespace {

// One anonymous memory file per process, rewritten for each input.
int memory_file() {
  static const int fd = memfd_create("sx_fuzz_input", 0);
  return fd;
}

bool fill(const uint8_t* data, size_t size) {
  const int fd = memory_file();
  // Emptying first removes the tail of a longer earlier input: 10 bytes written after 100 leave a
  // size of 10.
  if (fd < 0 || ftruncate(fd, 0) != 0) return false;
  size_t done = 0;
  while (done < size) {
    // A write may store fewer bytes than asked, so the loop resumes at `done`.
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FILE* open_bytes(const uint8_t* data, size_t size) {
  const char* path = path_of_bytes(data, size);
  return path != nullptr ? fopen(path, "rb") : nullptr;
}

const char* path_of_bytes(const uint8_t* data, size_t size) {
  static std::string path;
  if (!fill(data, size)) return nullptr;
  // Opening this path on Linux gives a new file description at offset 0, so closing that stream
  // leaves the shared descriptor open.
  path = "/proc/self/fd/" + std::to_string(memory_file());
  return path.c_str();
}

void drop_messages() {
  char** messages = nullptr;
  int32_t depth = 0;
  sx_get_error_stack(&messages, &depth);
  sx_free_error_stack(messages);
}

sx_dru_context_t* cpu_context() {
  static sx_dru_context_t* context = [] {
    sx_dru_context_t* made = nullptr;
    sx_dru_context_open("cpu:1", nullptr, &made);
    drop_messages();
    return made;
  }();
  return context;
}

const sx_vesk_synthesize_params_t* fixed_params() {
  static sx_vesk_synthesize_params_t* params = [] {
    sx_vesk_synthesize_params_t* made = nullptr;
    // A fixed state replaces the default clock seed, which would vary between runs of one input.
    if (sx_vesk_synthesize_params_init(&made) == SX_STATUS_SUCCESS) sx_vesk_synthesize_params_set_random_state(made, 1);
    return made;
  }();
  return params;
}

void speak(sx_vesk_t* engine, const char* text) {
  int32_t samples = 0, count = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** words = nullptr;
  if (sx_vesk_synthesize(engine, text, fixed_params(), &samples, &pcm, &count, &words) == SX_STATUS_SUCCESS) {
    sx_vesk_pcm_delete(pcm);
    sx_vesk_word_alignments_delete(count, words);
  }
}

sx_vesk_t* generated_engine(const char* language) {
  sx_model::ModelSpec spec = sx_model::make_spec(language);
  spec.max_character_limit = 400;
  const std::vector<uint8_t> bytes = sx_model::build_model(spec).data();
  sx_vesk_t* made = nullptr;
  // The model is read from a file of its own: the fuzz inputs reuse the
  // memory file.
  char path[] = "/tmp/sx_fuzz_model_XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) {
    FILE* out = fdopen(fd, "wb");
    const bool written = out != nullptr && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr) fclose(out);
    if (written) sx_vesk_init(path, "cpu:1", &made);
    // The name is removed whether or not the engine opened.
    unlink(path);
  }
  drop_messages();
  return made;
}

sx_vesk_t* english_engine() {
  static sx_vesk_t* engine = generated_engine("en");
  return engine;
}

}  // namespace sx_fuzz
