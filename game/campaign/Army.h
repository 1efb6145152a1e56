#pragma once
// A stack of at most six units of one nation standing on one campaign hex, or a city's garrison:
// its movement (that of its slowest unit class), its turn state, the human players who spied it,
// its computer-player target, its strength ratings, its map icon, its row in the army lists and
// its 14-byte save record.
#include "campaign/CampaignIds.h"
#include "campaign/CampaignMapObject.h"
#include "campaign/HexCoord.h"
#include "campaign/Serializable.h"
#include "campaign/UnitLite.h"
#include "core/RefPtr.h"

#include <memory>
#include <string>
#include <vector>

class Player;
class Sprite;

// ArmyFlags.
namespace ArmyFlag {
enum : u32 {
    Garrison = 1,
    Reinforced = 2,    // restored to full strength by a city this turn, no moves left
    MovesFinished = 4, // for this turn
    HasTarget = 16,    // assigned to a computer-player target
    Appeared = 32,     // the appearance counter has reached its limit
};
} // namespace ArmyFlag

class Army : public IListItemCollection, public CampaignMapObject, public Serializable {
public:
    static constexpr u8 MaxUnits = 6;
    static constexpr u16 RecordSize = 14;

    Army(NationId owner, bool garrison, u8 appearanceLimit);
    ~Army() override;
    Army(const Army&) = delete;
    Army& operator=(const Army&) = delete;

    // IListItemCollection: the units as list rows, in order.
    std::vector<ListItem*>& GetItems() override { return items_; }

    // Renderable: the map icon on the campaign map. The list row's own attach stays callable.
    using ListItem::AttachToLayer;
    void AttachToLayer(u8 layer) override;
    // Centres the icon in a 75 x 65 pixel box whose corner is (x, y).
    void SetPosition(f32 x, f32 y) override;
    u8 MapLayer() override { return 3; }

    // ListItem: the army's row (interface frame 17 and its name), from CampaignMapObject.

    // Serializable: the 14-byte ArmyRecord.
    const u8* Serialize(u16& size) override;
    // Refuses (false, army unchanged) a short record, an owner index without a player, a known-by
    // value without a human player and a unit type other than 0..27 or 29.
    bool Deserialize(std::vector<u8> image) override;
    u16 SerializedSize() const override { return RecordSize; }

    // Units. A seventh unit is deleted and changes nothing.
    void AddUnit(std::unique_ptr<UnitLite> unit, bool quiet);
    // The unit back when it was held and not destroyed; null otherwise.
    std::unique_ptr<UnitLite> RemoveUnit(UnitLite* unit, bool destroy, bool notify);
    void DeleteAllUnits(bool notify);
    // Empties the army and hands its units over.
    std::vector<std::unique_ptr<UnitLite>> ClearUnits();
    const std::vector<UnitLite*>& Units() const { return units_; }
    // The unit in row i of a and the one in row j of b change places; nobody is told. False (and
    // nothing changes) for a row that does not exist.
    static bool ExchangeUnits(Army& a, u8 i, Army& b, u8 j);
    u8 UnitCount() const { return static_cast<u8>(units_.size()); }

    // The army's units as battle units, in list order. A city's garrison fights with the city's
    // unit bonuses and its foot units with the fortification's strength bonus.
    std::vector<std::unique_ptr<BattleUnit>> MakeBattleUnits() const;

    // 100 without units.
    UnitClass SlowestUnitClass() const;
    UnitClass StrongestUnitClass() const;
    void RecomputeMovement();

    // Turn state.
    void StartTurn();
    void StartTurnIf(bool start)
    {
        if (start)
            StartTurn();
    }
    void ClearMovementPoints() { movementLeft = 0; }
    void FinishMoves();
    bool CanStillMove() const { return !(flags & ArmyFlag::MovesFinished) && movementLeft > 0; }
    // Every unit to strength 10; then the turn starts, or the army is marked reinforced.
    void RestoreFullStrength(bool startTurn);
    // Only under special rules: the appearance counter is below its limit.
    bool IsWaitingToAppear() const;

    NationId Owner() const { return owner; }
    // Given at creation, one more for each army made: containers ordered by army use it, so that
    // one seed plays one game whatever the addresses.
    u32 Serial() const { return serial_; }
    PlayerIndex OwnerIndex() const;
    bool IsGarrison() const { return (flags & ArmyFlag::Garrison) != 0; }
    HexCoord Position() const { return position; }
    void SetPositionHex(HexCoord hex) { position = hex; }
    const std::string& Name() const { return name; }
    void SetName(std::string text) { name = std::move(text); }

    bool IsEmpty() const;
    // At least one real unit (neither placeholder type).
    bool HasUnits() const { return !IsEmpty(); }
    // Units x 10 minus the sum of their strengths.
    u32 MissingStrength() const;
    // The sum of the units' recruit costs without a city.
    u16 UpkeepBase() const;
    // Every unit above strength 1 loses a point.
    void ApplyUnpaidAttrition();
    void ComputeStrengthRatings();
    f32 CurrentRating() const { return currentRating; }
    f32 FullRating() const { return fullRating; }

    // Spying.
    void AddKnownBy(Player* player);
    bool IsKnownBy(Player* player) const;
    bool IsRevealedTo(Player* player) const { return IsKnownBy(player); }
    const std::vector<Player*>& KnownBy() const { return knownBy; }

    // Computer-player target.
    void SetTargetArmy(Army* enemy);
    void SetNonArmyTarget();
    Army* TargetArmy() const { return targetArmy; }
    bool HasTarget() const { return (flags & ArmyFlag::HasTarget) != 0; }
    void ClearTarget();

    // Map icon: atlas 34, frame = owner's index + 68, 52, 0, 16 or 85 for classes 0..4.
    Sprite* MakeMapIcon(UnitClass unitClass) const;
    // Makes the icon again for the strongest unit class. The army remembers the map layer its hex
    // put it on and the place it was given, so an icon made (or made again) after the hex took the
    // army shows at once, wherever the army was made.
    void RefreshMapIcon();
    void ReleaseMapIcon();
    void SetMapIconSelected(bool selected);
    Sprite* MapIcon() const { return mapIcon_.get(); }

    u32 flags = 0;
    NationId owner;
    std::string name;
    HexCoord position;
    u8 movementPerTurn = 0;
    u8 movementLeft = 0;
    u8 appearanceLimit;
    u8 appearanceCounter = 0;
    std::vector<Player*> knownBy;
    f32 currentRating = 0.0f;
    f32 fullRating = 0.0f;
    Army* targetArmy = nullptr;

protected:
    void DetachMapIcon(u8 layer) override;
    const std::string& RowName() const override { return name; }

private:
    void TellComputerPlayers();
    void SyncItems();

    static inline u32 nextSerial_ = 0;
    u32 serial_ = nextSerial_++;
    std::vector<std::unique_ptr<UnitLite>> owned_;
    std::vector<UnitLite*> units_;
    std::vector<ListItem*> items_;
    std::unique_ptr<Sprite> mapIcon_;
    static constexpr u8 NoLayer = 255;
    u8 mapLayer_ = NoLayer; // the map layer the army is on, with or without an icon
    f32 mapX_ = 0.0f;       // the corner of the icon's box, as last placed
    f32 mapY_ = 0.0f;
};
