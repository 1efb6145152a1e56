#pragma once
// One unit of the campaign, in an army or a city garrison: owner, type, experience and strength.
#include "campaign/GameModeSettings.h"
#include "campaign/UnitTypes.h"
#include "ui/ListItem.h"

class UnitLite : public ListItem {
public:
    static constexpr u8 FullStrength = 10;

    UnitLite(NationId owner, UnitTypeId type, u8 experience, u8 strength)
        : owner(owner), type(type), experience(experience), strength(strength)
    {
    }

    NationId owner;
    UnitTypeId type;
    u8 experience;
    u8 strength;
};
