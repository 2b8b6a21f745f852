// The grapheme-to-phoneme sections (sub-model and its language record) and,
// when they load, one prediction.
#include "dru/dru.h"
#include "fuzz_support.h"
#include "phonemizer/g2p.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_dru_context_t* context = sx_fuzz::cpu_context();
  FILE* file = context != nullptr ? sx_fuzz::open_bytes(data, size) : nullptr;
  if (file == nullptr) return 0;
  sx_vesk_g2p_t* g2p = nullptr;
  if (sx_vesk_g2p_load(context, file, nullptr, &g2p) == SX_STATUS_SUCCESS) {
    int32_t count = 0;
    int32_t* ids = nullptr;
    if (sx_vesk_g2p_predict(g2p, "HELLO", &count, &ids) == SX_STATUS_SUCCESS) free(ids);
    sx_vesk_g2p_free(g2p);
  }
  fclose(file);
  sx_fuzz::drop_messages();
  return 0;
}
