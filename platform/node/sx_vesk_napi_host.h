// The N-API as the Node.js host provides it, for every file of the addon.
//
// Include this instead of <node_api.h>. On Linux it makes every N-API
// function the addon calls (napi_functions.inc) a weak reference, so the
// library links with --no-undefined and loads in programs without Node.js;
// on Windows the functions are delay-loaded from "node.exe" (see
// sx_vesk_napi_windows.cpp) and declared as plain functions (the build
// defines NAPI_EXTERN empty), so every call goes through its delay-load
// stub.
#pragma once

#include <node_api.h>

#ifndef _WIN32
#define SX_NAPI_PRAGMA(text) _Pragma(#text)
#define SX_NAPI_FUNCTION(name) SX_NAPI_PRAGMA(weak name)
#include "napi_functions.inc"
#undef SX_NAPI_FUNCTION
#undef SX_NAPI_PRAGMA
#endif

// True when the executable hosting the library provides the N-API: every
// function of napi_functions.inc (it is Node.js, or another host that
// exports them all). Asked before any N-API call: a plain program, or a host
// lacking one of them, that loads the library gets no registration and
// never reaches a missing function.
bool sx_vesk_napi_host_present();

// The module's initialiser, called by the host for each environment that
// requires the module (sx_vesk_napi.cpp).
napi_value sx_vesk_napi_init_module(napi_env env, napi_value exports);
