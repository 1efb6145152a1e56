#pragma once
#include "core/Singleton.h"

// The campaign's owners of cities, armies and players, and the campaign rules. They are filled
// by the rules schema and the campaign maps.
class CitiesManager : public Ostrel::Singleton<CitiesManager> {
public:
    virtual ~CitiesManager() = default;
};

class ArmiesManager : public Ostrel::Singleton<ArmiesManager> {
public:
    virtual ~ArmiesManager() = default;
};

class PlayersManager : public Ostrel::Singleton<PlayersManager> {
public:
    virtual ~PlayersManager() = default;
};

class CampaignRules : public Ostrel::Singleton<CampaignRules> {};
