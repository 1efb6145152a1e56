/*
 * Calls SDL only when the wanted visibility differs from the remembered one.
 */
#include "platform/Cursor.h"

#include <SDL.h>

namespace Ostrel {

void Cursor::SetVisible(bool visible)
{
    if ((visible_ != 0) == visible)
        return;
    visible_ = visible ? 1 : 0;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace Ostrel
