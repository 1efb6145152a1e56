#pragma once
// Routes a source's first auxiliary send to an EFX effect slot (0: to none), without a filter.
#include "core/Types.h"

namespace Ostrel {

class OALFunctionTable;

void SendToEffectSlot(OALFunctionTable& al, u32 source, u32 effectSlot);

} // namespace Ostrel
