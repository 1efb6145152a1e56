#pragma once
#include "core/Singleton.h"

// Battleground templates by campaign terrain.
class BattleGroundTemplates : public Ostrel::Singleton<BattleGroundTemplates> {
public:
    // Forgets the hex map and deletes every template.
    void Clear() {}
};
