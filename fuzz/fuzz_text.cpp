// Text through one-shot synthesis on the generated English model.
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_vesk_t* engine = sx_fuzz::english_engine();
  if (engine == nullptr) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first NUL by the C call
  sx_fuzz::speak(engine, text.c_str());
  sx_fuzz::drop_messages();
  return 0;
}
