// ZERO: length bytes of dst set to 0.
#include <string.h>

#include "dru/reference/reference.h"

sx_status_t sx_dru_ref_zero(sx_dru_context_t* context, const void* params) {
  const auto* p = static_cast<const sx_dru_zero_params_t*>(params);
  sx_dru_ref::Views views(context);
  uint8_t* dst = views.out<uint8_t>(p->dst, p->offset);
  if (!views.ok()) return views.status();
  // A zero or negative length writes nothing; without the check a negative length would turn into
  // a huge size_t.
  if (p->length > 0) memset(dst, 0, (size_t)p->length);
  return SX_STATUS_SUCCESS;
}
