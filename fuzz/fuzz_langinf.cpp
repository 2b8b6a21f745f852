// Framed records: the language record read through the framed-record reader.
#include "fuzz_support.h"
#include "model/langinf.h"
#include "model/record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = sx_fuzz::open_bytes(data, size);
  if (file == nullptr) return 0;
  sx_vesk_langinf_t* record = nullptr;
  if (sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file, &record) == SX_STATUS_SUCCESS) {
    sx_vesk_langinf_free(record);
  }
  fclose(file);
  sx_fuzz::drop_messages();
  return 0;
}
