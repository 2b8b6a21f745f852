// The acoustic section (model header and parameter tree) and, when it reads,
// the network built from it on a one-thread CPU context.
#include "acoustic/network.h"
#include "acoustic/params.h"
#include "dru/dru.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_dru_context_t* context = sx_fuzz::cpu_context();
  FILE* file = context != nullptr ? sx_fuzz::open_bytes(data, size) : nullptr;
  if (file == nullptr) return 0;
  sx_vesk_acoustic_section_t section = {nullptr, nullptr};
  if (sx_record_read(&sx_vesk_acoustic_params_descriptor, context, 0, file, &section) == SX_STATUS_SUCCESS) {
    sx_vesk_network_t* network = nullptr;
    if (sx_vesk_network_create(context, section.params, nullptr, &network) == SX_STATUS_SUCCESS) {
      sx_vesk_network_delete(context, network);
    }
  }
  free(section.header);
  sx_vesk_acoustic_params_free(context, section.params);
  fclose(file);
  sx_fuzz::drop_messages();
  return 0;
}
