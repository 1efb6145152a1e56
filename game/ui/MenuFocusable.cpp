/*
 * Applies focus and pulse to the frame sprite and turns arrow keys into request flags, which stay
 * raised until a Take call reads and clears them.
 */
#include "ui/MenuFocusable.h"

#include "ui/MenuSprites.h"

void MenuFocusable::SetPulse(f32 pulse)
{
    MenuSprites::SetColour(focusSprite_, 255, 255, 255, MenuSprites::AlphaOf(pulse));
}

void MenuFocusable::SetFocused(u8 on)
{
    focused_ = on;
    MenuSprites::SetVisible(focusSprite_, on != 0);
}

void MenuFocusable::OnKey(u32 code)
{
    if (code == 2 || code == 4)
        RequestNextControl();
    else if (code == 1 || code == 3)
        RequestPreviousControl();
}
