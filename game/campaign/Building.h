#pragma once
// A building in a city slot as far as the rules need it yet: its type and level.
#include "campaign/BuildingRules.h"

class Building {
public:
    Building(BuildingType type, u8 level) : type_(type), level_(level) {}
    virtual ~Building() = default;

    BuildingType Type() const { return type_; }
    u8 Level() const { return level_; }
    void SetLevel(u8 level) { level_ = level; }

private:
    BuildingType type_;
    u8 level_;
};
