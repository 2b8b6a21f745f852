/* Stand-in Node.js host for the Windows smoke tests: an executable that is
 * not named node.exe, exports the N-API functions the addon imports
 * (platform/node/napi_functions.inc) and records the module registrations.
 * It loads the engine-side smoke DLL (and through it the stand-in
 * sx_dru_impl_cuda.dll) at start and runs one group of checks:
 *   slots         each of the 51 slot-1 entries reaches its import
 *   paths         the UTF-8 open helper, in the current directory
 *   registration  the module registered itself at load, through the hook,
 *                 and its registration entry is exported
 * Prints "started" first and one line per failure; exits 0 when all pass. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
/* windows.h first: the delay-load declarations use its types. */
#include <delayimp.h>

#include "smoke_api.h"

/* The start of N-API's module record, as the addon fills it. */
typedef struct module_record_t {
  int version;
  unsigned flags;
  const char* filename;
  void* register_function;
  const char* modname;
} module_record_t;

static int g_registrations = 0;
static const module_record_t* g_module = NULL;

#define SX_HOST_EXPORT __declspec(dllexport)

SX_HOST_EXPORT int napi_module_register(const module_record_t* module) {
  ++g_registrations;
  g_module = module;
  return 0;
}

/* Every other N-API function fails (napi_generic_failure); the smoke DLL
 * calls none of them. The table's napi_module_register row, defined above,
 * becomes a spare stub under another name. */
#define SX_NAPI_FUNCTION(name) SX_HOST_EXPORT int name(void) { return 9; }
#define napi_module_register napi_module_register_listed
#include "napi_functions.inc"
#undef napi_module_register
#undef SX_NAPI_FUNCTION

static int g_failures = 0;

static void fail(const char* what, const char* detail) {
  printf("FAIL: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
  ++g_failures;
}

/* ---- slots ------------------------------------------------------------
 * The expected import behind each slot, written out here and not made from
 * the engine's table, so that a wrong row there fails. */
typedef struct slot_case_t {
  const char* import;
  const char* function;
  int returns; /* 0 for an operation without a result */
} slot_case_t;

#define SX_STANDIN_RESULT 81

static const slot_case_t kDeviceSlots[13] = {
    {"taabe73", "sx_dru_cuda_device_create", 1},   {"taabe236", "sx_dru_cuda_device_destroy", 0},
    {"taabe114", "sx_dru_cuda_alloc", 1},           {"taabe101", "sx_dru_cuda_free", 0},
    {"taabe159", "sx_dru_cuda_buffer_create", 1},   {"taabe83", "sx_dru_cuda_buffer_release", 0},
    {"taabe243", "sx_dru_cuda_buffer_write", 1},    {"taabe182", "sx_dru_cuda_buffer_read", 1},
    {"taabe153", "sx_dru_cuda_buffer_map", 1},      {"taabe145", "sx_dru_cuda_buffer_unmap", 0},
    {"taabe260", "sx_dru_cuda_buffer_size", 1},     {"taabe185", "sx_dru_cuda_list_devices", 1},
    {"taabe132", "sx_dru_cuda_free_device_list", 0},
};

static const slot_case_t kOperatorSlots[38] = {
    {"taabe154", "sx_dru_cuda_add_f32", 1},
    {"taabe49", "sx_dru_cuda_add_i16", 1},
    {"taabe117", "sx_dru_cuda_add_row_f32", 1},
    {"taabe118", "sx_dru_cuda_add_bias_i32", 1},
    {"taabe86", "sx_dru_cuda_add_scalar_f32", 1},
    {"taabe84", "sx_dru_cuda_attention_f32", 1},
    {"taabe268", "sx_dru_cuda_concat_f32", 1},
    {"taabe201", "sx_dru_cuda_depthwise_conv1d_i8", 1},
    {"taabe205", "sx_dru_cuda_conv1d_i8", 1},
    {"taabe9", "sx_dru_cuda_depthwise_conv_transpose1d_i8", 1},
    {"taabe112", "sx_dru_cuda_i32_to_f32", 1},
    {"taabe62", "sx_dru_cuda_i8_to_f32", 1},
    {"taabe258", "sx_dru_cuda_f32_to_i16", 1},
    {"taabe61", "sx_dru_cuda_i32_to_i16", 1},
    {"taabe192", "sx_dru_cuda_scalar_div_f32", 1},
    {"taabe265", "sx_dru_cuda_linear_add_i16", 1},
    {"taabe246", "sx_dru_cuda_linear_i16", 1},
    {"taabe134", "sx_dru_cuda_exp_f32", 1},
    {"taabe32", "sx_dru_cuda_reverse_rows", 1},
    {"taabe79", "sx_dru_cuda_gelu_f32", 1},
    {"taabe64", "sx_dru_cuda_gelu_i16", 1},
    {"taabe171", "sx_dru_cuda_layer_norm_f32", 1},
    {"taabe46", "sx_dru_cuda_lstm_i16", 1},
    {"taabe21", "sx_dru_cuda_copy", 1},
    {"taabe165", "sx_dru_cuda_zero", 1},
    {"taabe8", "sx_dru_cuda_mul_f32", 1},
    {"taabe58", "sx_dru_cuda_mul_row_f32", 1},
    {"taabe4", "sx_dru_cuda_mul_scalar_f32", 1},
    {"taabe173", "sx_dru_cuda_quantize_rows_i16", 1},
    {"taabe216", "sx_dru_cuda_relu_f32", 1},
    {"taabe174", "sx_dru_cuda_sigmoid_f32", 1},
    {"taabe259", "sx_dru_cuda_softmax_i16", 1},
    {"taabe38", "sx_dru_cuda_sub_f32", 1},
    {"taabe152", "sx_dru_cuda_normalize_i16", 1},
    {"taabe240", "sx_dru_cuda_scalar_sub_f32", 1},
    {"taabe170", "sx_dru_cuda_row_sum_f32", 1},
    {"taabe251", "sx_dru_cuda_tanh_f32", 1},
    {"taabe217", "sx_dru_cuda_transpose_i8", 1},
};

typedef void (*last_call_fn)(const char** import, const char** function);

static void check_slot(const char* label, int index, int64_t result, const slot_case_t* expected,
                       last_call_fn last_call) {
  char detail[256];
  const char* import = "";
  const char* function = "";
  last_call(&import, &function);
  const int64_t want = expected->returns ? SX_STANDIN_RESULT : 0;
  if (strcmp(import, expected->import) != 0 || strcmp(function, expected->function) != 0 || result != want) {
    snprintf(detail, sizeof detail, "%s %d reached %s (%s) giving %lld; expected %s (%s) giving %lld", label, index,
             import, function, (long long)result, expected->import, expected->function, (long long)want);
    fail("slot", detail);
  }
}

static void run_slots(void) {
  HMODULE cuda = GetModuleHandleA("sx_dru_impl_cuda.dll");
  last_call_fn last_call = cuda ? (last_call_fn)(void (*)(void))GetProcAddress(cuda, "sx_standin_cuda_last_call") : NULL;
  if (last_call == NULL) {
    fail("the stand-in sx_dru_impl_cuda.dll is not loaded", NULL);
    return;
  }
  for (int i = 0; i < 13; ++i) check_slot("device operation", i, sx_smoke_call_device_slot(i), &kDeviceSlots[i], last_call);
  for (int i = 0; i < 38; ++i) check_slot("operator", i, sx_smoke_call_operator_slot(i), &kOperatorSlots[i], last_call);
  printf("checked %d slots\n", 13 + 38);
}

/* ---- paths ------------------------------------------------------------ */

/* "café_日本" in UTF-8 and in UTF-16. */
#define NAME_UTF8 "caf\xc3\xa9_\xe6\x97\xa5\xe6\x9c\xac"
#define NAME_WIDE L"caf\u00e9_\u65e5\u672c"

static int write_wide(const wchar_t* path, const char* text) {
  FILE* f = _wfopen(path, L"wb");
  if (f == NULL) return 0;
  const size_t n = strlen(text);
  const int ok = fwrite(text, 1, n, f) == n;
  return fclose(f) == 0 && ok;
}

/* Whether `f` (closed here) holds exactly `text`. */
static int holds(FILE* f, const char* text) {
  char buffer[64] = {0};
  const size_t n = fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  return n == strlen(text) && memcmp(buffer, text, n) == 0;
}

/* The number of entries of the current directory (without . and ..). */
static int entries(void) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(L"*", &data);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do {
    if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) ++n;
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return n;
}

static void run_paths(void) {
  /* The model path: a file made under its UTF-16 name opens from UTF-8. */
  if (!write_wide(NAME_WIDE L".sx", "model")) fail("cannot create the model file", NULL);
  FILE* model = sx_smoke_fopen(NAME_UTF8 ".sx", "rb");
  if (model == NULL || !holds(model, "model")) fail("model path", "not opened under its UTF-8 name");

  /* The WAV path: created from UTF-8, found under its UTF-16 name. */
  FILE* wav = sx_smoke_fopen(NAME_UTF8 ".wav", "wb");
  if (wav == NULL) {
    fail("WAV path", "not created");
  } else {
    fputs("RIFF", wav);
    fclose(wav);
    FILE* back = _wfopen(NAME_WIDE L".wav", L"rb");
    if (back == NULL || !holds(back, "RIFF")) fail("WAV path", "not found under its UTF-16 name");
  }

  /* Invalid UTF-8 ("\xC3(" is a lead byte without its continuation) fails,
   * even where the file a replacing conversion would name (U+FFFD "(")
   * exists, and creates nothing. */
  if (!write_wide(L"\ufffd(.sx", "other")) fail("cannot create the replacement-named file", NULL);
  const int before = entries();
  errno = 0;
  FILE* bad = sx_smoke_fopen("\xc3(.sx", "rb");
  if (bad != NULL) {
    fclose(bad);
    fail("invalid UTF-8", "opened another file");
  } else if (errno != EILSEQ) {
    fail("invalid UTF-8", "errno is not EILSEQ");
  }
  bad = sx_smoke_fopen("\xc3(.wav", "wb");
  if (bad != NULL) {
    fclose(bad);
    fail("invalid UTF-8", "created a file");
  }
  if (entries() != before) fail("invalid UTF-8", "the directory changed");

  /* The conversion's allocation failing fails the open. */
  sx_smoke_fail_allocation(1);
  errno = 0;
  FILE* starved = sx_smoke_fopen(NAME_UTF8 ".sx", "rb");
  sx_smoke_fail_allocation(0);
  if (starved != NULL) {
    fclose(starved);
    fail("allocation failure", "the file was opened");
  } else if (errno != ENOMEM) {
    fail("allocation failure", "errno is not ENOMEM");
  }
  printf("checked the paths\n");
}

/* ---- registration ------------------------------------------------------ */

static void run_registration(int registrations_at_start) {
  if (registrations_at_start != 1) fail("registration", "not exactly one registration at load");
  if (!sx_smoke_napi_host_present()) fail("registration", "the library saw no N-API host");
  if (g_module == NULL) return;
  if (g_module->version != 1 || g_module->flags != 0 || g_module->register_function == NULL ||
      strcmp(g_module->modname, "NODE_GYP_MODULE_NAME") != 0 ||
      strcmp(g_module->filename, "platform/node/sx_vesk_napi") != 0)
    fail("registration", "the module record is not the addon's");
  /* The hook bound node.exe's functions to this executable: nothing named
   * node.exe was loaded. */
  if (GetModuleHandleA("node.exe") != NULL) fail("registration", "a node.exe module is loaded");
  /* The entry a host calls when a load registered nothing: exported, and
   * it runs the module's initialiser (the smoke DLL's returns the exports). */
  typedef void* (*entry_t)(void* env, void* exports);
  entry_t entry =
      (entry_t)(void (*)(void))GetProcAddress(GetModuleHandleA("sx_vesk_windows_smoke.dll"), "napi_register_module_v1");
  int exports = 0;
  if (entry == NULL)
    fail("registration", "napi_register_module_v1 is not exported");
  else if (entry(NULL, &exports) != &exports) fail("registration", "napi_register_module_v1 did not initialise");
  /* The hook answers the pre-load of node.exe, in any case, with this
   * executable, and leaves every other library and notification alone. */
  static const struct {
    unsigned notification;
    const char* dll;
    int answers_host;
  } kHookCases[] = {
      {dliNotePreLoadLibrary, "node.exe", 1},     {dliNotePreLoadLibrary, "NODE.EXE", 1},
      {dliNotePreLoadLibrary, "Node.Exe", 1},     {dliNotePreLoadLibrary, "node.dll", 0},
      {dliNotePreLoadLibrary, "node.exe.dll", 0}, {dliNotePreLoadLibrary, "kernel32.dll", 0},
      {dliNotePreGetProcAddress, "node.exe", 0},  {dliFailLoadLib, "node.exe", 0},
  };
  const HMODULE host = GetModuleHandleW(NULL);
  for (size_t i = 0; i < sizeof kHookCases / sizeof kHookCases[0]; ++i) {
    void* answer = sx_smoke_delay_hook_answer(kHookCases[i].notification, kHookCases[i].dll);
    if (answer != (kHookCases[i].answers_host ? (void*)host : NULL)) fail("delay-load hook", kHookCases[i].dll);
  }
  printf("registered %s from %s\n", g_module->modname, g_module->filename);
}

int main(int argc, char** argv) {
  const int registrations_at_start = g_registrations;
  printf("started\n");
  fflush(stdout);
  const char* group = argc > 1 ? argv[1] : "";
  if (strcmp(group, "slots") == 0) {
    run_slots();
  } else if (strcmp(group, "paths") == 0) {
    run_paths();
  } else if (strcmp(group, "registration") == 0) {
    run_registration(registrations_at_start);
  } else {
    fail("unknown group", group);
  }
  printf("%d failed\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
