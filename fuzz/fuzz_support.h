// Shared pieces of the fuzz targets: inputs as files, a quiet error stack,
// and the generated English model the text targets speak with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dru/dru.h"
#include "sx_vesk.h"

namespace sx_fuzz {

// A read-only stream over the input bytes (an anonymous memory file, so
// that it has a size like a model file on disk). Closed with fclose.
FILE* open_bytes(const uint8_t* data, size_t size);

// A path naming a file that holds the input bytes; it stays valid until the
// next call.
const char* path_of_bytes(const uint8_t* data, size_t size);

// Drops the calling thread's error messages (keeps the slot table free).
void drop_messages();

// A one-thread CPU context kept for the process; NULL when it cannot open.
sx_dru_context_t* cpu_context();

// Parameters with random state 1, kept for the process.
const sx_vesk_synthesize_params_t* fixed_params();

// One-shot synthesis of `text`, its outputs freed.
void speak(sx_vesk_t* engine, const char* text);

// A new engine on the generated tiny model of `language` (a two-letter
// code) with a character limit of 400; NULL when it cannot be made.
sx_vesk_t* generated_engine(const char* language);

// An engine on the generated English model, made on first use and kept for
// the process; NULL when it cannot be made.
sx_vesk_t* english_engine();

}  // namespace sx_fuzz
