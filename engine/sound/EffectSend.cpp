/*
 * Makes the single OpenAL call that connects a source to an effect slot or disconnects it.
 */
#include "sound/EffectSend.h"

#include "sound/OALFunctionTable.h"

#include <AL/efx.h>

namespace Ostrel {

void SendToEffectSlot(OALFunctionTable& al, u32 source, u32 effectSlot)
{
    al.alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(effectSlot), 0, AL_FILTER_NULL);
}

} // namespace Ostrel
