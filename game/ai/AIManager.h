#pragma once
// The computer players and the diplomacy between nations, as far as the campaign model needs them
// yet: a relation and a war state per pair of players with its 496-byte save record, the stance
// that decides which armies let others pass, the defend points, the switch that lets the computer
// players run with the map-action flags, the tuning values at their defaults, and a record of the
// notices the campaign model sends about armies and cities.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "campaign/Serializable.h"
#include "core/Singleton.h"

#include <list>
#include <span>
#include <string>
#include <vector>

class Army;
class City;
class HexMap;

// What the campaign model reported, in order.
struct AINotice {
    enum Kind : u8 { ArmyAdded, ArmyChanged, GarrisonChanged, ArmyMoved, ArmyRemoved, CityCaptured };
    Kind kind;
    const void* subject; // the army or city; only compared, never followed
    NationId previousOwner = NoNation;
    bool operator==(const AINotice&) const = default;
};

// Balance values of the computer players, at their built-in defaults until the balance file is
// read at a campaign start.
struct AITuning {
    u8 bpcrStartTurn = 10;
    u8 bpcrEndTurn = 130;
    f32 bpcrEndTurnMultiplier[3] = {0.75f, 0.5f, 0.25f};  // by difficulty
    f32 buildingCostMultiplier[3] = {1.25f, 1.0f, 0.75f}; // by difficulty
    i32 turnsWithoutAttack[3] = {8, 4, 1};                // by difficulty
    // Strength added to a garrison's units at a battle's start: no fortification, levels 0..2.
    u8 noFortHpBonus = 1;
    u8 fortHpBonus[3] = {2, 3, 4};
};

class AIManager : public Ostrel::Singleton<AIManager>, public Serializable {
public:
    static constexpr u16 RecordSize = 496;
    static constexpr f32 StanceThreshold = 33.0f;
    // Stances.
    static constexpr i32 Hostile = 0;
    static constexpr i32 Neutral = 1;
    static constexpr i32 Friendly = 2;
    // Map-action flags: the bit the hex map sets after every army move, and the value from which
    // it lets the computer players run.
    static constexpr u8 MoveDoneFlag = 2;
    static constexpr u8 EnableAt = 5;

    AIManager() = default;
    ~AIManager() override = default;

    // Campaign start: relations 0 and no wars for the current players, the defend points numbered
    // by their place in the list, and the tuning values at their defaults.
    void InitCampaign(const std::vector<HexCoord>& defendPoints);
    // Empties the relations and the defend points.
    void Reset();
    // The computer players' set-up of a new campaign: the scripted garrisons, then the scripted
    // armies; and their starting relations. Both mark the set-up done.
    void ApplyCampaignStartSetup(HexMap* map);
    void RandomizeInitialRelations();

    // Diplomacy; players by index, a pair in either order.
    // 1 at war, 0 not; 0 for a pair outside the matrix.
    i32 GetDiplomaticState(PlayerIndex a, PlayerIndex b) const;
    void SetDiplomaticState(PlayerIndex a, PlayerIndex b, i32 state);
    // 0 when either player is dead.
    f32 GetRelation(PlayerIndex a, PlayerIndex b) const;
    // Clamped to [-100, 100].
    void SetRelation(PlayerIndex a, PlayerIndex b, f32 value);
    // Hostile at war or below -33, friendly above 33, neutral otherwise.
    i32 GetStance(PlayerIndex a, PlayerIndex b) const;
    // The cost when the occupant is the mover's or friendly to it; else 255.
    i8 CostThroughArmy(u8 cost, PlayerIndex mover, Army* occupant) const;

    // Notices from the campaign model, each after its change.
    void OnArmyAdded(Army* army);
    void OnArmyChanged(Army* army);
    void OnGarrisonChanged(Army* army);
    void OnArmyMoved(Army* army, const std::list<HexCoord>& path);
    void OnArmyRemoved(Army* army);
    void OnCityCaptured(City* city, NationId previousOwner);
    // The latest notices, oldest first.
    const std::vector<AINotice>& Notices() const { return notices_; }

    // The defend point's place in the list; 255 for a hex that is none.
    u8 GetDefendPointIndex(const HexCoord& hex) const;
    const std::vector<HexCoord>& DefendPoints() const { return defendPoints_; }

    void SetAIEnabled(bool on);
    bool AIEnabled() const { return aiEnabled_; }
    u8 MapActionFlags() const { return mapActionFlags_; }
    // Sets the bits; at 5 or more the computer players may run.
    void AddMapActionFlags(u8 bits);

    const AITuning& Tuning() const { return tuning_; }
    // The battle AI's weight of a kill against plain damage; it holds its default before any
    // campaign starts, so a battle fought first still values kills.
    static constexpr f32 DefaultTacticalKillWeight = 2.5f;
    f32 TacticalKillWeight() const { return tacticalKillWeight_; }
    // The battle AI's bonus for an attack beside an own shooter, and how much more threatened a
    // cell closer to the enemy may be and still be chosen.
    static constexpr f32 DefaultShooterSupportBonus = 0.6f;
    static constexpr f32 DefaultCloserCellAllowance = 0.6f;
    f32 ShooterSupportBonus() const { return shooterSupportBonus_; }
    f32 CloserCellAllowance() const { return closerCellAllowance_; }

    // The record: the relations as raw single-precision bits, then a war bit per pair, for the
    // current player count, padded with zeros.
    const u8* Serialize(u16& size) override;
    // False for a short record (the relations keep their values).
    bool Deserialize(std::vector<u8> image) override;
    u16 SerializedSize() const override { return RecordSize; }
    // What a record for that many players holds that no campaign can (a relation outside
    // [-100, 100] or not a number, padding other than zeros), as "<field> <value> ..."; empty
    // when it is sound.
    static std::string CheckRecord(std::span<const u8> record, u8 players);
    bool CampaignStartSetupDone() const { return setupDone_; }

private:
    // Place of the pair in the lower-triangular matrices; -1 outside them.
    i32 PairSlot(PlayerIndex a, PlayerIndex b) const;
    void Note(AINotice::Kind kind, const void* subject, NationId previousOwner = NoNation);

    u8 playerCount_ = 0;
    std::vector<f32> relations_;
    std::vector<i32> states_;
    std::vector<HexCoord> defendPoints_;
    std::vector<AINotice> notices_;
    AITuning tuning_;
    f32 tacticalKillWeight_ = DefaultTacticalKillWeight;
    f32 shooterSupportBonus_ = DefaultShooterSupportBonus;
    f32 closerCellAllowance_ = DefaultCloserCellAllowance;
    bool aiEnabled_ = false;
    u8 mapActionFlags_ = 0;
    bool setupDone_ = false;
};

// The city AI's choice tables.
class AIChoiceTable : public Ostrel::Singleton<AIChoiceTable> {};
