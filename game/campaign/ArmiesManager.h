#pragma once
// The game-wide registry of a campaign's field armies (garrisons belong to their cities): every
// army in order of addition and by owner, their places on the hex map, armies waiting to appear,
// the cap on how many a nation may raise, the per-turn step, the current and last moved armies,
// the unit-type table of the rules and the players' military ranking.
#include "campaign/Army.h"
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "campaign/IMapScroll.h"
#include "campaign/TimedEntity.h"
#include "campaign/UnitTypes.h"
#include "core/Singleton.h"

#include <map>
#include <memory>
#include <vector>

class HexMap;
class Player;

class ArmiesManager : public Ostrel::Singleton<ArmiesManager>, public TimedEntity {
public:
    // A save slot holds this many army records: never more stand on the map.
    static constexpr u8 MaxArmiesOnMap = 84;
    // Each nation's armies, handed over with the unit table when the rules are read.
    using ArmiesByOwner = std::map<NationId, std::vector<std::unique_ptr<Army>>>;

    ArmiesManager() = default;
    ~ArmiesManager() override;
    ArmiesManager(const ArmiesManager&) = delete;
    ArmiesManager& operator=(const ArmiesManager&) = delete;

    // An entry for every nation 0..43 with no armies, as the rules load hands it in.
    static ArmiesByOwner EmptyNationEntries();

    // Set-up and tear-down.
    // Takes over the armies and the unit table; every army starts its turn and goes on the map.
    void Init(ArmiesByOwner armies, UnitTypeTable table);
    // Copies the players list for the ranking.
    void SetPlayers();
    void AttachHexMap(HexMap* map, IMapScroll* scroller);
    void DetachHexMap();
    // The end of a campaign: no armies, no map, no players, no current or last moved army.
    void Clear();
    // Deletes every army (on the map or waiting); does not detach them from the map.
    void DeleteAllArmies();
    void RefreshAllMapIcons();
    void ReleaseAllMapIcons();

    // Unit types.
    // The type's record; a type the table lacks gets a class-100 record of zeros.
    UnitTypeRecord& UnitTypeRecordOf(const i32& type);
    // The record at the level: melee values + defence, + ranged attack and range with ammunition.
    f32 UnitTypeRating(UnitTypeId type, u8 level);
    void UpdateMaxUnitRating();
    f32 MaxUnitRating() const { return maxUnitRating_; }
    const UnitTypeTable& UnitTypes() const { return unitTypes_; }

    // Queries.
    // The army on the hex (owner 55: any); null when none.
    Army* ArmyAt(u16 packedHex, NationId owner);
    Army* ArmyAt(HexCoord hex) { return ArmyAt(hex.Packed(), NoNation); }
    // The nation's armies on the map, in order of addition.
    const std::vector<Army*>& ArmiesOf(NationId nation);
    const std::vector<Army*>& AllArmies() const { return all_; }
    const std::vector<Army*>& WaitingArmies() const { return waiting_; }
    bool HasArmyUnknownTo(NationId owner, Player* player);
    // The nation's cities x (84 / all cities); 0 when the map has no city.
    u8 ArmyCapOf(NationId nation);
    bool CanCreateArmy(NationId nation);
    // The place by descending military strength (equal strengths in index order); the number of
    // players when the player is not in the copy.
    u32 PlayerRank(Player* player);
    // The ranking is sorted again at its next use (a unit joined or left).
    void MarkRankingUnsorted() { playersSorted_ = false; }

    // Changes.
    // Takes the army over: on the map, or waiting under special rules while its counter runs.
    void AddArmy(std::unique_ptr<Army> army, const HexCoord& hex, bool notifyAI);
    // Deletes a registered army; one that is not registered is only taken off its hex.
    void RemoveArmy(Army* army);
    // One step of a walk: spends the step's cost and moves the army's picture.
    void MoveArmy(Army* army, const HexCoord& to);
    // Places a waiting army on the nearest free hex of a random walk; false when none was found
    // (it waits another turn).
    bool BringArmyOntoMap(Army* army);
    Army* LastMovedArmy(NationId nation) const;
    void SetLastMovedArmy(NationId nation, Army* army);

    // Current army.
    Army* CycleArmy(Player* player, bool next);
    Army* FirstArmy(Player* player, bool onlyMovable);
    Army* NextArmy(Army* army, bool onlyMovable, bool onlyMultiUnit);
    Army* PreviousArmy(Army* army);
    Army* CurrentArmy() const { return current_; }
    void SetCurrentArmy(Army* army) { current_ = army; }

    // The armies' step at the end of the nation's turn.
    void OnTurn(NationId nation) override;

    HexMap* GetHexMap() const { return hexMap_; }
    IMapScroll* GetScroller() const { return scroller_; }

private:
    void PlaceArmiesOnMap();
    void PutOnHex(Army* army);
    void TakeOffHex(Army* army);
    void RenameArmies(NationId nation);
    bool IsFirstHumanNation(NationId nation) const;
    std::unique_ptr<Army> Release(Army* army);

    std::vector<Player*> players_;
    bool playersSorted_ = false;
    UnitTypeTable unitTypes_;
    f32 maxUnitRating_ = 0.0f;
    HexMap* hexMap_ = nullptr;
    IMapScroll* scroller_ = nullptr;
    std::vector<Army*> all_;
    std::vector<Army*> waiting_;
    std::map<NationId, std::vector<Army*>> byOwner_;
    // Every army of the lists above.
    std::vector<std::unique_ptr<Army>> owned_;
    Army* lastMovedFirstHuman_ = nullptr;
    Army* lastMovedOthers_ = nullptr;
    Army* current_ = nullptr;
};
