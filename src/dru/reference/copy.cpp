// COPY: length bytes from src to dst; the ranges must not overlap.
#include <string.h>

#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_copy(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_copy_params_t*>(params);
  sx_dru_ref::Views views(context);
  uint8_t* dst = views.out<uint8_t>(p->dst, p->dst_offset);
  const uint8_t* src = views.in<uint8_t>(p->src, p->src_offset);
  if (!views.ok()) return views.status();
  if (p->length > 0) memcpy(dst, src, (size_t)p->length);
  return SX_STATUS_SUCCESS;
}
