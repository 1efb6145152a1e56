/*
 * Sets up a campaign for the computer players and answers one threshold question during their
 * turns. The start preset strips a city, picks its building plan, grants buildings and then units,
 * an order that matters because the units depend on the buildings. Scripted garrisons, armies and
 * relations are laid over the cities and players found at the time of the call, so those must
 * exist first. Campaign, difficulty and city management are read from the settings on each call,
 * and random choices draw from the game generator, so reordering the calls changes the outcome.
 */
#include "ai/CampaignRules.h"

#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/CityAI.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "campaign/ScriptedCampaignSetup.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
constexpr u32 KeyRange = 3517;
constexpr u32 SpecialCampaign = 28;
constexpr u16 SpecialTreasury = 60;
constexpr u8 MostBonusUnits = 6;
constexpr u8 StartStrength = 10;
constexpr UnitTypeId FallbackUnit = 1;
// Chance in percent of walls for a city with neither walls nor vault, by difficulty.
constexpr u32 WallChance[3] = {15, 30, 50};
// Used for a difficulty past the end of WallChance.
constexpr u32 OtherWallChance = 30;
constexpr u32 FewCities = 3;

GameModeSettings* Settings() { return GameModeSettings::Instance(); }
u32 Difficulty() { return Settings()->Difficulty(); }
u32 Campaign() { return Settings()->CampaignId(); }
bool CityManagement() { return Settings()->CityManagement(); }

City* CityOf(const CityAI* cityAI) { return cityAI ? cityAI->GetCity() : nullptr; }

void AddUnits(City& city, u8 count, UnitTypeId type)
{
    // These units start without experience whatever the city's walls, unlike those of
    // AddBonusUnits. The city must have a garrison.
    for (u8 n = 0; n < count; ++n)
        city.Garrison()->AddUnit(std::make_unique<UnitLite>(city.Owner(), type, 0, StartStrength), true);
}

// A relation of size |base| .. 100 with base's sign, from one draw.
i32 RandomRelation(i8 base)
{
    // The base must lie within -100..100, since 101 would make the divisor zero. With base -45,
    // least is 45 and the draw modulo 56 gives 0..55, so the size is 45..100 and the result
    // -45..-100.
    const i32 least = std::abs(static_cast<i32>(base));
    const i32 value = static_cast<i32>(GameRandom::Next() % static_cast<u32>(101 - least)) + least;
    return base < 0 ? -value : value;
}

// Whether a new army may stand on the hex: on the map, with no city and no army there, and room
// for one more army in a save.
bool ArmyFitsOn(const HexCoord& hex)
{
    ArmiesManager* armies = ArmiesManager::Instance();
    if (armies->AllArmies().size() >= ArmiesManager::MaxArmiesOnMap || armies->ArmyAt(hex))
        return false;
    if (CitiesManager::Instance()->FindCity(hex, NoNation))
        return false;
    // Without a map the hex cannot be checked and passes.
    const HexMap* map = armies->GetHexMap();
    return !map || map->HexAtCoord(hex) != nullptr;
}
} // namespace

CampaignRules::CampaignRules() : key_(GameRandom::Next() % KeyRange) {}

u8 CampaignRules::BonusBuildingCount()
{
    const u8 first = Campaign() == 0 ? 1 : 0;
    const u32 difficulty = Difficulty();
    if (difficulty > 2)
        return 0;
    const u8 draw = static_cast<u8>(GameRandom::Next() & 1);
    // In campaign 0 at difficulty 2 the sum is 1 + 4 plus a draw of 0 or 1, so five or six; in
    // another campaign at difficulty 0 it is none or one.
    constexpr u8 Extra[3] = {0, 1, 4};
    return static_cast<u8>(draw + first + Extra[difficulty]);
}

u8 CampaignRules::BonusUnitCount()
{
    // Campaign 0 asks for a full six at any difficulty and uses no draw. Elsewhere difficulty 2
    // gives four or five.
    if (Campaign() == 0)
        return MostBonusUnits;
    const u32 difficulty = Difficulty();
    if (difficulty > 2)
        return 0;
    return static_cast<u8>((GameRandom::Next() & 1) + 2 + difficulty);
}

void CampaignRules::AddBonusUnits(Army* army, CityAI* cityAI, u8 count)
{
    City* city = CityOf(cityAI);
    if (!CityManagement() || !army || !city)
        return;
    const u8 n = std::min(count, MostBonusUnits);
    for (u8 i = 0; i < n; ++i) {
        // Chosen anew for each place, but the manager's unit counts are not renewed in between, so
        // the rarity part of the score does not react to the units just added.
        UnitTypeId type = cityAI->ChooseUnitToRecruit(1);
        if (type == UnitTypes::Empty)
            type = FallbackUnit;
        // The walls are read here, so a Fortification must already stand to count towards the
        // experience.
        army->AddUnit(std::make_unique<UnitLite>(city->Owner(), type, ExperienceForLevel(city->FortificationLevel()),
                                                 StartStrength),
                      true);
    }
}

void CampaignRules::AddBonusBuildings(CityAI* cityAI, u8 count)
{
    if (!CityManagement() || !cityAI)
        return;
    for (u8 i = 0; i < count; ++i)
        cityAI->ChooseAndStartBuilding(1);
}

void CampaignRules::FortifyRandomSlot(City* city)
{
    const u8 slot = city->RandomFreeSlot();
    if (slot == City::NoSlot)
        return;
    city->SetBuilding(BuildingTypes::Fortification, slot);
    // Difficulty 0 leaves the walls as placed, 1 raises them once, and 2 or more raises them
    // twice.
    for (u32 raise = 0; raise < Difficulty() && raise < 2; ++raise)
        city->UpgradeBuilding(slot);
}

void CampaignRules::GrantStartBuildings(CityAI* cityAI)
{
    City* city = CityOf(cityAI);
    if (!city || city->CountEmptySlots() == 0)
        return;
    const Player* owner = PlayersManager::Instance()->ComputerPlayerAt(cityAI->OwnerIndex());
    if (owner && owner->Cities().size() < FewCities &&
        std::none_of(owner->Cities().begin(), owner->Cities().end(),
                     [](const City* c) { return c->HasBuilding(BuildingTypes::Vault, 0); })) {
        // Reached while the owner has fewer than three cities and none of them holds a Vault; one
        // draw in three then grants it. The test at the top ensures a free slot.
        if (GameRandom::Next() % 3 == 0)
            city->SetBuilding(BuildingTypes::Vault, city->RandomFreeSlot());
    }
    // A Vault placed just above counts here too, so this call does not add both.
    if (!city->HasBuilding(BuildingTypes::Fortification, 0) && !city->HasBuilding(BuildingTypes::Vault, 0)) {
        const u32 chance = Difficulty() < 3 ? WallChance[Difficulty()] : OtherWallChance;
        if (GameRandom::Next() % 100 < chance)
            FortifyRandomSlot(city);
    }
    city->RefreshMapSprites();
}

void CampaignRules::ApplyComputerCityStartBonus(CityAI* cityAI, u32)
{
    if (!CityManagement() || !cityAI)
        return;
    City* city = CityOf(cityAI);
    Army* garrison = city ? city->Garrison() : nullptr;
    if (garrison)
        garrison->DeleteAllUnits(false);
    cityAI->DemolishAllBuildings();
    // The plan is picked after the demolition and before the forced building choices, which follow
    // it.
    cityAI->PickChoiceList();
    if (Campaign() != SpecialCampaign) {
        AddBonusBuildings(cityAI, BonusBuildingCount());
        GrantStartBuildings(cityAI);
        // Units come after the buildings, which affect what the city can recruit and how
        // experienced its units start.
        AddBonusUnits(garrison, cityAI, BonusUnitCount());
        // In campaign 0 a city that the draws left without a Fortification gets one here, even
        // beside a Vault, as long as a slot is free.
        if (city && Campaign() == 0 && !city->HasBuilding(BuildingTypes::Fortification, 0) && city->HasEmptySlot())
            FortifyRandomSlot(city);
        if (city)
            city->RefreshMapSprites();
    } else if (city) {
        AddBonusUnits(garrison, cityAI, 1);
        const i32 index = city->OwnerIndex();
        const Player* owner = index >= 0 ? PlayersManager::Instance()->PlayerAt(static_cast<u8>(index)) : nullptr;
        // The treasury belongs to the nation and is set, not added to, so a nation with three
        // cities still ends at 60. A city without a player index falls back on its own nation.
        if (PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(owner ? owner->NationId() : city->Owner()))
            record->treasury = SpecialTreasury;
        city->RefreshMapSprites();
    }
    ArmiesManager::Instance()->MarkRankingUnsorted();
}

void CampaignRules::ApplyScriptedGarrisons(HexMap* map)
{
    if (!map)
        return;
    for (const ScriptedGarrison& step : ScriptedGarrisons(Campaign())) {
        const CampaignNode* node = map->HexAtCoord(step.hex);
        City* city = node ? node->city : nullptr;
        if (!city)
            continue;
        // The walls take their slot first: with one slot left and both wanted, the Fortification
        // gets it and the Vault is left out.
        if (step.fortify && !city->HasBuilding(BuildingTypes::Fortification, 0) && city->HasEmptySlot())
            city->SetBuilding(BuildingTypes::Fortification, city->RandomFreeSlot());
        if (step.vault && !city->HasBuilding(BuildingTypes::Vault, 0) && city->HasEmptySlot())
            city->SetBuilding(BuildingTypes::Vault, city->RandomFreeSlot());
        // Without this step the scripted units join those already in the garrison.
        if (step.clear)
            city->Garrison()->DeleteAllUnits(true);
        AddUnits(*city, step.firstCount, step.firstType);
        AddUnits(*city, step.secondCount, step.secondType);
        city->RefreshMapSprites();
    }
    ArmiesManager::Instance()->MarkRankingUnsorted();
}

void CampaignRules::CreateScriptedArmy(NationId nation, u8 column, u8 row, u8 minimumDifficulty)
{
    if (Difficulty() < minimumDifficulty)
        return;
    PlayersManager* players = PlayersManager::Instance();
    const Player* player = players->PlayerByNation(nation);
    // A nation without a player, or with one that is no AIPlayer, leaves this null; the record
    // below is then null too and no army is made.
    auto* computer = dynamic_cast<AIPlayer*>(player ? players->FindComputerPlayer(player) : nullptr);
    CityAIManager* records = computer ? computer->GetCityAIManager() : nullptr;
    // The search below looks into each record's city, so the records are first matched to the
    // cities the player holds now.
    if (records)
        records->SyncWithCities();
    CityAI* record = records ? records->FindCityAIWithMostRecruitableUnits(0) : nullptr;
    const HexCoord hex{column, row};
    if (!record || !ArmyFitsOn(hex))
        return;
    auto army = std::make_unique<Army>(nation, false, 0);
    Army* placed = army.get();
    // Four or five units. The draw comes after the checks, so a refused army does not shift the
    // generator.
    AddBonusUnits(placed, record, static_cast<u8>((GameRandom::Next() & 1) + 4));
    // Ownership passes on here; placed was taken before the move so that the army can still be
    // reached.
    ArmiesManager::Instance()->AddArmy(std::move(army), hex, true);
    placed->RefreshMapIcon();
}

void CampaignRules::CreateScriptedArmies()
{
    for (const ScriptedArmy& entry : ScriptedArmies(Campaign(), Settings()->HumanAlliance()))
        CreateScriptedArmy(entry.nation, entry.column, entry.row, entry.minimumDifficulty);
    ArmiesManager::Instance()->MarkRankingUnsorted();
}

void CampaignRules::SetStartingRelation(NationId a, NationId b, i8 base, u8 minimumDifficulty)
{
    if (Difficulty() < minimumDifficulty)
        return;
    const PlayersManager* players = PlayersManager::Instance();
    const i32 first = players->IndexOfNation(a);
    const i32 second = players->IndexOfNation(b);
    // The indices are signed because a nation without a player gives a negative one, which must be
    // caught before the cast to PlayerIndex.
    if (first < 0 || second < 0)
        return;
    AIManager::Instance()->SetRelation(static_cast<PlayerIndex>(first), static_cast<PlayerIndex>(second),
                                       static_cast<f32>(RandomRelation(base)));
}

void CampaignRules::SetStartingRelationsToHumans(NationId nation, i8 base, u8 minimumDifficulty)
{
    if (Difficulty() < minimumDifficulty)
        return;
    const PlayersManager* players = PlayersManager::Instance();
    const i32 index = players->IndexOfNation(nation);
    if (index < 0)
        return;
    for (const Player* human : players->HumanPlayers()) {
        i32 value = RandomRelation(base);
        // Values of 81..100 become 61..80 and -91..-100 become -76..-85, so a base of -45 ends
        // between -45 and -90. No value meets both tests.
        if (value > 80)
            value -= 20;
        if (value < -90)
            value += 15;
        AIManager::Instance()->SetRelation(human->Index(), static_cast<PlayerIndex>(index), static_cast<f32>(value));
    }
}

void CampaignRules::SetStartingRelations()
{
    // Other campaigns set nothing here. In campaign 3 the relation to the humans needs difficulty
    // 1, while the two between nations are set at every difficulty.
    if (Campaign() == 0) {
        SetStartingRelationsToHumans(8, -45, 0);
        SetStartingRelationsToHumans(10, -45, 0);
        SetStartingRelation(8, 10, 90, 0);
    } else if (Campaign() == 3) {
        SetStartingRelationsToHumans(1, -45, 1);
        SetStartingRelation(1, 10, 85, 0);
        SetStartingRelation(15, 10, 85, 0);
    }
}

bool CampaignRules::IsBelowDifficultyThreshold(const Player* player, i32 value) const
{
    if (Campaign() == SpecialCampaign)
        return true;
    const u32 difficulty = Difficulty();
    if (!player || difficulty > 2)
        return false;
    // The key is fixed, so within a campaign a player gets the same spread of 0..4 on each call.
    // With key 1234, campaign 3 and player index 1, 4 x 1234 = 4936 leaves 1, and the value must
    // be below the parameter plus one.
    const i32 spread = static_cast<i32>(((Campaign() + player->Index()) * key_) % 5);
    return value < spread + static_cast<i32>(AIManager::Instance()->Params().DIP_TURNS_WITHOUT_ATTACK[difficulty]);
}

// Equal ratings give false both ways, as the standard sorts require of a comparison.
bool UnitRatingGreater(const UnitLite* a, const UnitLite* b) { return a->Rating() > b->Rating(); }
