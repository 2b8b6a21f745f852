// A bounded run of the Spanish fuzz target over deterministic mutations of
// Spanish texts, so that every sanitised test run exercises it.
#include <gtest/gtest.h>

#include "normalizers/fuzz/es_target.h"
#include "normalizers/fuzz/smoke.h"

namespace {

TEST(SpanishFuzzSmoke, MutatedTextsPassThrough) {
  sx_fuzz::smoke_run({"¿El 12 Enero 2020 a las 14:30, 21 casas cuestan 12,50€? ¡Sí!",
                      "1.234.567 Sr. Pérez et al. 3 pm 1/21 100 KM/H 21RA -01RO 1ER T.S",
                      "Rev. (555) 123-4567, HTTP://www.ejemplo.es 12/05/2020 2020-05-12 $21 € 5 1.234USD"},
                     3000, sx_fuzz::spanish_normalizer);
}

}  // namespace
