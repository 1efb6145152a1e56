#pragma once
// What a computer player sends its armies against: an enemy army to destroy, a city to take or to
// reinforce, a defend point to hold. A target knows what it is worth (its value), how much
// strength is already on its way to it, and how to turn the choice of an army into one order of
// the army command layer.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"
#include "core/Types.h"

class AIPlayer;
class Army;
class ArmyCommands;
class City;
class HexMap;

// The army's current rating; a field army whose rating is not positive gets its ratings computed
// first (a new or changed army may not have them yet).
f32 CurrentArmyRating(Army* army);

class AITarget {
public:
    AITarget();
    virtual ~AITarget() = default;
    AITarget(const AITarget&) = delete;
    AITarget& operator=(const AITarget&) = delete;

    // One more army and its rating.
    virtual void AssignArmy(Army* army);
    // The army leaves its group when it is in one, loses its target, and its rating is taken off.
    virtual void UnassignArmy(Army* army);
    // Assigned strength against value plus assigned strength; 0 when both are 0.
    virtual f32 Coverage() const;
    // One order that takes the army toward the target (a move, or a move followed by an attack or
    // a join); false when the target cannot be reached. An army already where its path ends gets
    // no order and counts as planned.
    virtual bool Plan(AIPlayer* player, ArmyCommands* commands, HexMap* hexMap, Army* army);
    // The assigned strength back to 0 (the number of assigned armies stays).
    virtual void Reset();
    virtual void UpdateValue() {}
    virtual bool IsDefendPointTarget() const { return false; }
    virtual bool IsArmyTarget() const { return false; }
    virtual bool IsCityTarget() const { return false; }
    // The enemy army of an army target; null for the other kinds.
    virtual Army* TargetObject() const { return nullptr; }
    // The player owning what is targeted; 255 when none.
    virtual PlayerIndex OwnerSlot() const { return NoOwner; }

    // Always under the special rules; otherwise coverage above the covered level.
    bool IsCovered() const;
    // How much the coverage would grow, relative to now, with that strength added; 100 while the
    // coverage is 0.
    f32 RelativeCoverageGain(f32 strength);

    f32 Value() const { return value_; }
    f32 AssignedStrength() const { return assignedStrength_; }
    u32 AssignedArmies() const { return assignedArmies_; }
    // Given at creation: orderings by target use it, never the address.
    u32 Serial() const { return serial_; }

    static constexpr PlayerIndex NoOwner = 255;

protected:
    // Where the target stands.
    virtual HexCoord TargetHex() const = 0;
    // Which order an army stopping next to the target's hex gives to an occupant army of its own
    // owner or to a city on the node without an army.
    enum class Approach : u8 { Move, Join, Attack };
    virtual Approach ApproachOwnArmy() const { return Approach::Join; }
    virtual Approach ApproachCity(bool ownCity) const;

    // Walks the path (when there is one) and attacks the hex: at once when there is no path,
    // otherwise once the move has been played.
    static void MoveThenAttack(AIPlayer* player, ArmyCommands* commands, HexMap* hexMap, Army* army,
                               const HexPath& path, HexCoord hex);
    // Walks the path (when there is one); then the player joins the army with the army or the
    // garrison on the hex.
    static void MoveThenJoin(AIPlayer* player, ArmyCommands* commands, HexMap* hexMap, Army* army,
                             const HexPath& path, HexCoord hex);

    f32 value_ = 0.0f;
    f32 assignedStrength_ = 0.0f;
    u32 assignedArmies_ = 0;

private:
    static inline u32 nextSerial_ = 0;
    u32 serial_;
};

class ArmyTarget : public AITarget {
public:
    explicit ArmyTarget(Army* enemy);
    void AssignArmy(Army* army) override;
    void Reset() override;
    // The enemy army's current rating.
    void UpdateValue() override;
    bool IsArmyTarget() const override { return true; }
    Army* TargetObject() const override { return enemy_; }
    PlayerIndex OwnerSlot() const override;

protected:
    HexCoord TargetHex() const override;

private:
    Army* enemy_;
};

// A target that is a place, not an army: an assigned army aims at no army.
class PlaceTarget : public AITarget {
public:
    void AssignArmy(Army* army) override;
    void Reset() override;
};

class CityTarget : public PlaceTarget {
public:
    explicit CityTarget(City* city);
    // The defence around the city.
    void UpdateValue() override;
    bool IsCityTarget() const override { return true; }
    PlayerIndex OwnerSlot() const override;
    City* TargetCity() const { return city_; }

protected:
    HexCoord TargetHex() const override;
    Approach ApproachOwnArmy() const override { return Approach::Move; }
    Approach ApproachCity(bool ownCity) const override;

private:
    City* city_;
};

class DefendPointTarget : public PlaceTarget {
public:
    explicit DefendPointTarget(HexCoord hex);
    // The defend point's value, which follows the danger of the cities near it.
    void UpdateValue() override;
    bool IsDefendPointTarget() const override { return true; }
    PlayerIndex OwnerSlot() const override;
    HexCoord Hex() const { return hex_; }

protected:
    HexCoord TargetHex() const override { return hex_; }

private:
    HexCoord hex_;
};

// One army scored against one target by a computer player's planning.
struct AICandidate {
    Army* army = nullptr;
    AITarget* target = nullptr;
    f32 score = 0.0f;
};

// A fixed total order of a set of candidates: by army serial, then target serial.
bool AICandidateLess(const AICandidate& a, const AICandidate& b);
// Higher score first.
bool AICandidateScoreGreater(const AICandidate& a, const AICandidate& b);
