/* Spanish token types and rule ids: the French numbering value for value
 * (fr/fr_types.h), which the Spanish normaliser uses under the French names
 * (7 and 8 are then ordinals with a Spanish suffix, 18 the "h" of a clock
 * time). */
#ifndef SX_TEXT_NORMALIZERS_ES_ES_TYPES_H
#define SX_TEXT_NORMALIZERS_ES_ES_TYPES_H

#include "text/normalizers/fr/fr_types.h"

#endif /* SX_TEXT_NORMALIZERS_ES_ES_TYPES_H */
