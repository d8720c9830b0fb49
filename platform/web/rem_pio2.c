/* The C library's reduction of large angles for sin and cos, built again with
 * its table of 2/pi cut to what doubles read. The library sizes that table for
 * its long double (binary128 here: 690 entries, 2.8 KB that do not compress,
 * in both WebAssembly files), but a double's exponent reaches only its first
 * 66 entries, which stay as they are: every sine and cosine of a double is the
 * same to the bit. Nothing here takes the sine of a long double. */
#include "libm.h"
#undef LDBL_MAX_EXP
#define LDBL_MAX_EXP DBL_MAX_EXP
#include "__rem_pio2_large.c"
