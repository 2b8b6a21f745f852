// The fixed-point lookup tables (generated data).
#include "dru/fixed_point.h"

#include "dru/fixed_point_tables.inc"
