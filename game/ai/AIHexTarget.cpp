#include "ai/AIHexTarget.h"

#include "ai/AIPlayer.h"
#include "campaign/Army.h"
#include "campaign/ArmyCommands.h"
#include "campaign/CampaignNode.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"

namespace {

constexpr u16 AnyCost = 65535;

// Where the army's walk toward the node stops this turn (null when it cannot get there), and the
// free hexes up to it.
CampaignNode* WalkToward(HexMap& map, Army& army, CampaignNode* node, HexPath& path)
{
    CampaignPathExplorer* explorer = map.PathExplorer();
    if (!explorer || !node)
        return nullptr;
    explorer->FindAIArmyPath(&army, node, AnyCost, true);
    CampaignNode* stop = explorer->CutPathToMovementPoints(&army, node, path, true);
    explorer->Reset();
    return stop;
}

} // namespace

bool AIHexTarget::Plan(AIPlayer& player, ArmyCommands& commands, HexMap& map, Army& army)
{
    HexPath path;
    CampaignNode* stop = WalkToward(map, army, map.HexAtCoord(hex_), path);
    if (!stop)
        return false;
    if (stop->coord == army.Position())
        return true;
    const NationId owner = army.Owner();
    const bool occupied = stop->army || stop->city;
    const NationId occupant = stop->army ? stop->army->Owner() : stop->city ? stop->city->Owner() : owner;
    if (!occupied) {
        commands.MoveArmy(&map, &army, path);
        return true;
    }
    if (path.empty() && occupant != owner) {
        commands.Attack(&army, &stop->coord);
        return true;
    }
    if (!path.empty())
        commands.MoveArmy(&map, &army, path);
    // After the walk the player attacks the hex or joins the army or garrison standing on it.
    player.SetPendingOrder(&army, stop->coord);
    return true;
}

void AIHexTarget::UnassignArmy(Army& army)
{
    army.ClearTarget();
}
