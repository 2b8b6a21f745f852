/*
 * Answers the library-wide calls that need no engine, chiefly the listing of hardware devices. The
 * listing asks each device kind through the sx_dru_devices table, gathers the results in a
 * KindLists, then copies them into one array that the caller gives back to
 * sx_vesk_free_hardware_devices.
 */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "dru/dru.h"
#include "sx_vesk.h"

namespace {

// The per-kind device lists gathered by sx_vesk_list_hardware_devices.
struct KindLists {
  char** strings[SX_DRU_DEVICE_LISTED] = {};
  int32_t counts[SX_DRU_DEVICE_LISTED] = {};

  // Runs on every return from the listing, giving each list back to the kind that made it, so the
  // caller's array must hold copies and not these strings.
  ~KindLists() {
    for (int kind = 0; kind < SX_DRU_DEVICE_LISTED; ++kind) {
      if (strings[kind] != nullptr) sx_dru_devices.free_device_list[kind](strings[kind], counts[kind]);
    }
  }
};

void free_strings(char** strings, int32_t count) {
  if (strings == nullptr) return;
  for (int32_t i = 0; i < count; ++i) free(strings[i]);
  free(strings);
}

}  // namespace

extern "C" {

const char* sx_vesk_version(void) { return SX_VESK_VERSION_STRING; }

int32_t sx_sample_rate(void) { return 16000; }

void sx_vesk_pcm_delete(int16_t* pcm) { free(pcm); }

sx_status_t sx_vesk_list_hardware_devices(char*** hardware_devices, int32_t* num_hardware_devices) {
  sx_clear_outputs(hardware_devices, num_hardware_devices);
  SX_CHECK_ARG_NOT_NULL(hardware_devices, "hardware_devices");
  SX_CHECK_ARG_NOT_NULL(num_hardware_devices, "num_hardware_devices");

  KindLists lists;
  // 64 bits wide, so that adding up several int32_t counts cannot overflow.
  int64_t total = 0;
  for (int kind = 0; kind < SX_DRU_DEVICE_LISTED; ++kind) {
    // A kind without a lister keeps its NULL list, which the destructor and the copy loop skip.
    if (sx_dru_devices.list_devices[kind] == nullptr) continue;
    const sx_status_t status = sx_dru_devices.list_devices[kind](&lists.strings[kind], &lists.counts[kind]);
    if (status != SX_STATUS_SUCCESS) {
      lists.strings[kind] = nullptr;  // a failed listing hands nothing out
      SX_PUSH(SX_ERR_DEVICE_LIST);
      return status;
    }
    if (lists.strings[kind] != nullptr && lists.counts[kind] > 0) total += lists.counts[kind];
  }
  // Finding no device is a success, with the outputs left as cleared.
  if (total < 1) return SX_STATUS_SUCCESS;

  // The total is an upper bound, as NULL entries are counted here but skipped below: lists of 2
  // and 1 with one NULL entry give 3 slots and a reported count of 2.
  auto** copies = static_cast<char**>(sx_vesk_calloc(static_cast<size_t>(total), sizeof(char*)));
  if (copies == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  int32_t copied = 0;
  for (int kind = 0; kind < SX_DRU_DEVICE_LISTED; ++kind) {
    if (lists.strings[kind] == nullptr) continue;
    for (int32_t i = 0; i < lists.counts[kind]; ++i) {
      const char* text = lists.strings[kind][i];
      if (text == nullptr) continue;
      const size_t length = strlen(text);
      copies[copied] = static_cast<char*>(sx_vesk_malloc(length + 1));
      if (copies[copied] == nullptr) {
        // The index moves on only after a string is copied, so if the third allocation fails,
        // exactly two strings and the array are freed.
        free_strings(copies, copied);
        SX_PUSH(SX_ERR_NO_MEMORY);
        return SX_STATUS_OUT_OF_MEMORY;
      }
      memcpy(copies[copied++], text, length + 1);
    }
  }
  *hardware_devices = copies;
  *num_hardware_devices = copied;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_free_hardware_devices(char** hardware_devices, int32_t num_hardware_devices) {
  free_strings(hardware_devices, num_hardware_devices);
}

}  // extern "C"
