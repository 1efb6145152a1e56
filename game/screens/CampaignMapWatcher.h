#pragma once
// An onlooker of the campaign map screens, told as it happens of each card raised, each message
// about an attack on a human, each switch of map mode, each follow-up choice offered and each
// request to move the view. The game installs none; the screens keep no record of their own, so a
// long campaign's memory does not grow with its turns. Tests install one to see what a player saw.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "core/Types.h"
#include "core/Vector2.h"

#include <string>
#include <vector>

class Army;
class CampaignNode;
class City;

enum class MapModeKind : u8 { Default, SplitArmies, PeekArmies, MergeArmies, Attack, CityManagement, ArmyPositioning };

// A switch of map mode and what it was given.
struct MapModeSwitch {
    MapModeKind mode;
    Army* first = nullptr;
    Army* second = nullptr;
    CampaignNode* target = nullptr;
    City* city = nullptr;
    bool flag = false;
};

// A card about an attack on a human player.
struct MapAttackMessage {
    NationId attacker;
    NationId defender;
    bool byArmy;
    City* city;
    bool cityTaken;
};

// The hexes offered around an army that stopped, for its follow-up order.
struct MapPositionChoice {
    HexCoord hex;
    std::vector<HexCoord> options;
    Army* army;
};

// A request to centre the view on a point (world units).
struct MapScrollRequest {
    Ostrel::Vector2 point;
    Army* follow;
    bool force;
    bool operator==(const MapScrollRequest&) const = default;
};

class CampaignMapWatcher {
public:
    virtual ~CampaignMapWatcher() = default;
    virtual void CardShown(const std::u16string&) {}
    virtual void AttackMessageShown(const MapAttackMessage&) {}
    virtual void ModeSwitched(const MapModeSwitch&) {}
    virtual void PositionOffered(const MapPositionChoice&) {}
    virtual void ScrollRequested(const MapScrollRequest&) {}

    // The onlooker told from now on; null for none.
    static void Install(CampaignMapWatcher* watcher);
    // Runs tell on the installed onlooker, when there is one.
    template <class Telling>
    static void Notify(Telling&& tell)
    {
        if (installed_)
            tell(*installed_);
    }

private:
    static CampaignMapWatcher* installed_;
};
