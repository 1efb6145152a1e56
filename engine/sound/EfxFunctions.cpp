/*
 * Fetches the EFX pointers by expanding the shared entry-point list, and checks its length at
 * compile time.
 */
#include "sound/EfxFunctions.h"

#include "sound/OALFunctionTable.h"

namespace Ostrel {

#define OSTREL_EFX_COUNT(name, type) +1
static_assert(0 OSTREL_EFX_ENTRY_POINTS(OSTREL_EFX_COUNT) == 33, "EFX has 33 entry points");
#undef OSTREL_EFX_COUNT

bool EfxFunctions::Load(OALFunctionTable& al)
{
    bool all = true;
// A miss does not stop the expansion, so later pointers may still be set until the reset below.
#define OSTREL_EFX_TAKE(name, type)                                                                \
    name = reinterpret_cast<type>(al.alGetProcAddress(#name));                                     \
    all = all && name != nullptr;
    OSTREL_EFX_ENTRY_POINTS(OSTREL_EFX_TAKE)
#undef OSTREL_EFX_TAKE
    if (!all)
        *this = EfxFunctions{};
    return all;
}

} // namespace Ostrel
