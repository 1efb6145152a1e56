#include "sound/EfxFunctions.h"

#include "sound/OALFunctionTable.h"

namespace Ostrel {

bool EfxFunctions::Load(OALFunctionTable& al)
{
    bool all = true;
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
