#pragma once
#include "core/Singleton.h"

// Texture atlases by id, and the screens' backgrounds.
class GAtlasManager : public Ostrel::Singleton<GAtlasManager> {
public:
    void Init() {}
    void UnloadAll() {}
};
