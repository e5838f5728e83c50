#include "vectorunits.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

bool hasAvx()
{
    // The check includes the OS's saving of the AVX state.
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}

} // namespace

void VectorUnits::clearUpperHalves()
{
    if (hasAvx())
        zeroUpper();
}

#else

void VectorUnits::clearUpperHalves()
{
}

#endif
