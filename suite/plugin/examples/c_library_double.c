/* The C library's double functions through the plugin interface: the
 * built-in double's figures, every call an indirect one. */
#include <kluven/arithmetic_plugin.h>

#include <math.h>

const struct kluven_double_maths kluven_double_maths_plugin = {
    KLUVEN_ARITHMETIC_ABI_VERSION, "c-double", log, exp, atan, sin, cos,
};
