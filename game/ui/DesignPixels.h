#pragma once
// Widget distances in world units of the GUI camera: Px/Py convert screen pixels, DesignX/DesignY
// pixels of the 480 x 320 design grid (2.1333334 x 1.875 screen pixels each).
#include "core/Types.h"
#include "shell/GLayerManager.h"

inline f32 Px(i32 pixels)
{
    return GLayerManager::Instance()->PixelsToWorldX(pixels);
}

inline f32 Py(i32 pixels)
{
    return GLayerManager::Instance()->PixelsToWorldY(pixels);
}

inline f32 DesignX(i32 pixels)
{
    return 2.1333334f * Px(pixels);
}

inline f32 DesignY(i32 pixels)
{
    return 1.875f * Py(pixels);
}
