#pragma once
// The fixed, campaign-specific and difficulty-dependent rules with which the computer players set
// up a campaign: the start buildings, garrisons and treasuries of their cities, the extra armies
// some campaigns give some nations, the starting relations of some nations, and a per-player
// threshold their turns weigh decisions by. Everything acts at once through the ordinary
// operations of cities, armies and relations; the only state is a key drawn once per program run.
#include "campaign/CampaignIds.h"
#include "core/Singleton.h"
#include "core/Types.h"

class Army;
class City;
class CityAI;
class HexMap;
class Player;
class UnitLite;

class CampaignRules : public Ostrel::Singleton<CampaignRules> {
public:
    // Draws the key.
    CampaignRules();

    // The start preset of one computer city (with city management); the number plays no part.
    void ApplyComputerCityStartBonus(CityAI* cityAI, u32 unused);
    // The fixed buildings and garrisons of the campaign's named city hexes; nothing without a map.
    void ApplyScriptedGarrisons(HexMap* map);
    // The campaign's extra computer armies, in the order of its list.
    void CreateScriptedArmies();
    // The campaign's fixed starting relations.
    void SetStartingRelations();
    // Always true in campaign 28; otherwise value < ((campaign + player index) x key) mod 5 + the
    // difficulty's turns without attack; false for a difficulty other than 0..2.
    bool IsBelowDifficultyThreshold(const Player* player, i32 value) const;

    // Random counts of bonus buildings and units by campaign and difficulty.
    u8 BonusBuildingCount();
    u8 BonusUnitCount();
    // With city management: count forced building choices of the city AI.
    void AddBonusBuildings(CityAI* cityAI, u8 count);
    // With city management: at most six units the city AI chooses, at the experience of the city's
    // walls, added quietly (the army itself refuses a unit past its sixth).
    void AddBonusUnits(Army* army, CityAI* cityAI, u8 count);
    // A chance of a Vault and of a Fortification for a city with a free slot.
    void GrantStartBuildings(CityAI* cityAI);
    // One extra army of the nation's computer player on the hex, unless the difficulty is below the
    // minimum, the nation has no computer player or city record, the hex is off the map or holds a
    // city or an army, or the map holds as many armies as a save can.
    void CreateScriptedArmy(NationId nation, u8 column, u8 row, u8 minimumDifficulty);
    // A random relation between a and b whose size lies between |base| and 100, with base's sign.
    // Nothing below the minimum difficulty or for a nation without a player.
    void SetStartingRelation(NationId a, NationId b, i8 base, u8 minimumDifficulty);
    // The same between every human player and the nation, one draw each, then lowered by 20 above 80
    // and raised by 15 below -90.
    void SetStartingRelationsToHumans(NationId nation, i8 base, u8 minimumDifficulty);

    u32 Key() const { return key_; }

private:
    // A Fortification in a random free slot, then raised once per step of the difficulty.
    static void FortifyRandomSlot(City* city);

    u32 key_;
};

// The computer players' order of units: the stronger rating first.
bool UnitRatingGreater(const UnitLite* a, const UnitLite* b);
