#pragma once
// Small campaigns built by hand for the campaign model's tests: players by nation, a unit table
// whose ratings are easy to read, armies of given unit types, and the singletons' tear-down.
#include "ai/AIManager.h"
#include "campaign/ArmiesManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"
#include "shell/GLayerManager.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace campaigntest {

// Players with indexes 0, 1, ... for the nations, all playable computer players.
inline std::vector<Player*> AddPlayers(std::initializer_list<NationId> nations)
{
    PlayersManager* players = PlayersManager::Instance();
    for (NationId nation : nations)
        players->AddComputerPlayer(nation, true);
    return players->AllPlayers();
}

// Type t (0..27) fights with melee vs foot t and nothing else, so that a full-strength unit of type
// t at level 0 rates t; type 27 has a ranged attack without ammunition.
inline UnitTypeTable RatedUnitTable()
{
    UnitTypeTable table;
    for (UnitTypeId type = 0; type < UnitTypes::Count; ++type) {
        UnitTypeRecord record;
        record.unitClass = UnitTypeClass(type);
        record.meleeVsFoot = static_cast<u8>(type);
        table[static_cast<u32>(type)] = record;
    }
    table[27].rangedAttack = 9;
    table[27].range = 3;
    return table;
}

inline void InstallRatedUnitTable()
{
    ArmiesManager::Instance()->Init(ArmiesManager::EmptyNationEntries(), RatedUnitTable());
}

// A new army of the owner with full-strength units of the types, not yet registered.
inline std::unique_ptr<Army> MakeArmy(NationId owner, std::initializer_list<UnitTypeId> types, u8 appearance = 0)
{
    auto army = std::make_unique<Army>(owner, false, appearance);
    for (UnitTypeId type : types)
        army->AddUnit(std::make_unique<UnitLite>(owner, type, 0, UnitLite::FullStrength), true);
    return army;
}

// The same, registered at the hex.
inline Army* AddArmy(NationId owner, HexCoord hex, std::initializer_list<UnitTypeId> types)
{
    std::unique_ptr<Army> army = MakeArmy(owner, types);
    Army* added = army.get();
    ArmiesManager::Instance()->AddArmy(std::move(army), hex, false);
    return added;
}

// Computer players of the nations with the rated unit table and computer-player relations, and
// the map attached to the armies manager.
inline std::vector<Player*> StartOnMap(std::initializer_list<NationId> nations, HexMap* map)
{
    std::vector<Player*> players = AddPlayers(nations);
    InstallRatedUnitTable();
    AIManager::Instance()->InitCampaign({});
    ArmiesManager::Instance()->AttachHexMap(map, nullptr);
    return players;
}

// In the game's shutdown order.
inline void DeleteCampaignSingletons()
{
    AIManager::DeleteInstance();
    ArmiesManager::DeleteInstance();
    GameModeSettings::DeleteInstance();
    PlayersManager::DeleteInstance();
    CitiesManager::DeleteInstance();
    GLayerManager::DeleteInstance();
}

} // namespace campaigntest
