#pragma once
// The computer players at campaign level and the diplomacy between nations: a relation and a war
// state per pair of players, changed by war, peace, tributes, hostile acts, attacks and trespassing
// walks, with its 496-byte save record and the cards shown to human players; the stance that decides
// which armies let others pass; the map knowledge the army and city events keep current (each
// city's danger and defence, the defend points and their values, the distances between cities and
// between players); the switch that lets the computer players run with the map-action flags; the
// balance values; and a record of the notices the campaign model sends about armies and cities.
// The diplomacy is in AIManagerDiplomacy.cpp and AIManagerCards.cpp, the map knowledge in
// AIManagerMapKnowledge.cpp and AIManagerDistances.cpp.
#include "campaign/AIParams.h"
#include "campaign/CampaignIds.h"
#include "campaign/CampaignMapRecords.h"
#include "campaign/HexCoord.h"
#include "campaign/ICampaignAI.h"
#include "campaign/ICampaignScreen.h"
#include "campaign/Serializable.h"
#include "core/Singleton.h"

#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AIPlayer;
class Army;
class ArmyCommands;
class CampaignObjectives;
class City;
class HexMap;
class MapScroller;
class Player;

// What the campaign model reported, in order.
struct AINotice {
    enum Kind : u8 { ArmyAdded, ArmyChanged, GarrisonChanged, ArmyMoved, ArmyRemoved, CityCaptured };
    Kind kind;
    const void* subject; // the army or city; only compared, never followed
    NationId previousOwner = NoNation;
    bool operator==(const AINotice&) const = default;
};

// What the armies near a city mean to it: danger is positive when hostile armies stand near and
// falls below zero when its owner's armies do; defence is the strength its owner's armies give
// around it. Each army's share is kept by the army's serial, so that a change replaces exactly it;
// the sums are kept by adding and taking off each change.
struct CityInfluenceRecord {
    City* city = nullptr;
    f32 danger = 0.0f;
    f32 defence = 0.0f;
    std::map<u32, f32> dangerByArmy;
    std::map<u32, f32> defenceByArmy;
};

class AIManager : public Ostrel::Singleton<AIManager>, public Serializable, public ICampaignAI {
public:
    static constexpr u16 RecordSize = ManagerRecordSize;
    // Stances.
    static constexpr i32 Hostile = 0;
    static constexpr i32 Neutral = 1;
    static constexpr i32 Friendly = 2;
    // Map-action flags: the bit the hex map sets after every army move, and the value from which
    // it lets the computer players run.
    static constexpr u8 MoveDoneFlag = 2;
    static constexpr u8 EnableAt = 5;

    AIManager() = default;
    ~AIManager() override;

    // Campaign start, after the map, cities, armies, objectives and distance file are loaded and
    // before a slot's records are read: the balance values at their defaults and then params.cfg
    // (read through the engine's file system when it runs); the computer players initialised;
    // the defend points numbered by their place in the list; the city and player distances;
    // relations 0 and no wars; every player's strongest army; each city's record with its
    // garrison, then every army; the largest defence; every player's strength.
    void InitCampaign(HexMap* hexMap, ICampaignScreen* screen, ArmyCommands* commands,
                      CampaignObjectives* objectives, MapScroller* scroller, const DefendPointList& defendPoints);
    // The same on the hex map attached to the armies manager, without screen, commands or
    // objectives (tests and tools).
    void InitCampaign(const DefendPointList& defendPoints);
    // Drops all campaign data and every computer player's targets; the pending peace offer and
    // whether the start set-up ran stay.
    void Reset();
    // Once per campaign (a loaded slot counts as done): the scripted armies, then the scripted
    // garrisons.
    void ApplyCampaignStartSetup(HexMap* map);
    HexMap* GetHexMap() const { return hexMap_; }
    ArmyCommands* Commands() const { return commands_; }
    // Start relations of a new campaign: 40 between computer players; each human gets about half
    // the computer players hostile, its biggest computer neighbours first; then the campaign's
    // fixed relations.
    void RandomizeInitialRelations();
    // The humans-against-computers modes: every human at war with every computer player, -100 to
    // them and +100 to the other humans.
    void InitRelationsHumansVsComputers();

    // Diplomacy; players by index, a pair in either order. An index that names no player (a
    // neutral army's owner) reads as no relation and changes nothing.
    // 1 at war, 0 not; 0 for a pair outside the matrix.
    i32 GetDiplomaticState(PlayerIndex a, PlayerIndex b) const override;
    void SetDiplomaticState(PlayerIndex a, PlayerIndex b, i32 state);
    // 0 when either player is dead.
    f32 GetRelation(PlayerIndex a, PlayerIndex b) const;
    // Clamped to [-100, 100].
    void SetRelation(PlayerIndex a, PlayerIndex b, f32 value) override;
    // While humans are allied only pairs of two computer players change.
    void AddRelation(PlayerIndex a, PlayerIndex b, f32 delta);
    // Hostile at war or below -33, friendly above 33, neutral otherwise.
    i32 GetStance(PlayerIndex a, PlayerIndex b) const;
    // 0 at relation 100, 0.5 at 0, 1 at -100.
    f32 Hostility(PlayerIndex a, PlayerIndex b) const;
    // Living computer players other than a at war with a.
    u32 CountComputerEnemies(PlayerIndex a) const;
    // The cost when the occupant is the mover's or friendly to it; else 255 (impassable).
    u8 CostThroughArmy(u8 cost, PlayerIndex mover, Army* occupant) const override;

    // War between two living players not yet at war: the relation falls to [-100, -33.76], the
    // computer sides are told, and with notify a human side sees the war card.
    void DeclareWar(PlayerIndex a, PlayerIndex b, bool notify);
    // A caught spy: -2 at war, else -10 (severe, spying on a whole player: -6 and -15).
    void OnHostileAct(PlayerIndex actor, PlayerIndex victim, bool severe);
    // An attack starts: war when not yet, then -2.
    void OnAttack(PlayerIndex attacker, PlayerIndex defender);
    // The receiving computer player decides; false when either is dead.
    bool ProposePeace(PlayerIndex proposer, PlayerIndex receiver);
    // Only a pair at war: the war ends and the relation rises to at least -33.
    void MakePeace(PlayerIndex a, PlayerIndex b);
    void RefusePeace(PlayerIndex proposer, PlayerIndex receiver);
    // A relation stands for a signed gold balance r|r| / k (k by difficulty); the gain is what the
    // relation becomes after adding gold to that balance, less what it is.
    f32 TributeRelationGain(PlayerIndex a, PlayerIndex b, u32 gold) const;
    // The least gold that lifts the relation's whole part to the target's.
    u16 TributeNeededForRelation(PlayerIndex a, PlayerIndex b, f32 target) const;
    // Raises the relation only; the gold is the caller's.
    void PayTribute(PlayerIndex a, PlayerIndex b, u32 gold);

    // Cards for a human player (no card while the interface kit is not running).
    void ShowWarCard(PlayerIndex a, PlayerIndex b) const;
    void ShowTributeCard(u16 gold, PlayerIndex payer, PlayerIndex receiver) const;
    // Two buttons; OK makes peace for this offer (the pair is remembered until the next offer).
    void ShowPeaceOfferCard(PlayerIndex from, PlayerIndex to);
    void AcceptPendingPeaceOffer();
    static constexpr PlayerIndex NoPlayer = 255;
    struct PeaceOffer {
        PlayerIndex from = NoPlayer;
        PlayerIndex to = NoPlayer;
    };
    const PeaceOffer& PendingPeaceOffer() const { return pendingPeaceOffer_; }

    // Map knowledge, kept current by the army and city events below.
    // The army's share of every city's danger and defence: hostile armies up to 5 steps from a
    // city add danger weighted by distance and hostility, own armies take it off; own armies up to
    // 8 steps add defence. A removed army's shares go.
    void UpdateArmyInfluence(Army* army, bool removed);
    // Empties the city's record and adds its garrison again.
    void ReevaluateCity(City* city);
    // OnArmyChanged for every army.
    void ReevaluateAllArmies();
    f32 CityDanger(const City* city) const;
    // The defence around the city: the value of a city target.
    f32 CityValue(const City* city) const;
    // Defence against the largest defence of any city; 0 while no city has any.
    f32 NormalizedCityCover(const City* city) const;
    void RecomputeMaxCover();
    f32 MaxDefence() const { return maxDefence_; }
    const std::vector<CityInfluenceRecord>& CityRecords() const { return cityRecords_; }

    // Defend points: hexes named by the campaign, each tied to one city; a point's value is the
    // running sum of the danger changes of the cities near it owned like its city.
    void SetDefendPoints(const DefendPointList& points);
    HexCoord DefendPointHex(u8 index) const;
    // 0 for a hex that is no defend point.
    f32 DefendPointValue(const HexCoord& hex) const;
    // The owner of the point's city; NoPlayer for a hex that is no defend point.
    PlayerIndex DefendPointOwner(const HexCoord& hex) const;
    void ShiftDefendPointValues(u8 cityId, f32 oldDanger, f32 newDanger);
    const std::vector<HexCoord>& DefendPointHexes() const { return defendPoints_; }
    // The defend points within reach of each city, by city id.
    const std::vector<std::vector<HexCoord>>& DefendPointsNearCity() const { return defendPointsNearCity_; }

    // Distances from the campaign's distance file: between cities, and between players as their
    // nearest pair of cities (255 while unknown, until filled with the largest known one).
    u8 CityDistance(u8 x, u8 y) const;
    // 255 when either is dead.
    u8 PlayerDistance(PlayerIndex a, PlayerIndex b) const;
    u8 MaxPlayerDistance() const { return maxPlayerDistance_; }
    void UpdatePlayerDistance(PlayerIndex p, PlayerIndex q);
    void UpdatePlayerDistances(PlayerIndex p);
    void FillUnknownPlayerDistances();
    void RecomputeMaxPlayerDistance();
    // 1 for the nearest players (and for a pair or a map without a known distance), toward 0 for
    // the farthest; 0 when either is dead.
    f32 Closeness(const Player* p, const Player* q) const;
    // The player's city other than `from` nearest to it at a known distance; null when none.
    City* NearestCityOf(PlayerIndex player, const City* from) const;
    // (range - d) / range for a hex d steps from the city, 0 beyond the range.
    f32 Proximity(const City* city, const HexCoord* hex, u8 range) const;
    // (target range - d) / target range: negative beyond the range.
    static f32 DistanceFalloff(u8 distance);
    // More cities; with equal counts p when its military strength is larger, else q.
    static Player* StrongerPlayer(Player* p, Player* q);
    // Among the armies within reach steps of the hex whose owner is not a computer player, the one
    // whose owner is most hostile to the player (the first found of equals); null when none.
    Army* FindMostHostileHumanArmyNear(const HexCoord* hex, const Player* player, u8 reach) const;

    // The per-frame driver: one step of the computer player's turn while the AI is enabled.
    void RunAI(AIPlayer* player);
    // The computer player's end of turn, queued on the map screen alone.
    void QueueComputerEndTurn(u32 unused);
    static void RecomputeStrongestArmies();
    void InitComputerPlayers(MapScroller* scroller);

    // Notices from the campaign model, each after its change.
    void OnArmyAdded(Army* army) override;
    void OnArmyChanged(Army* army) override;
    void OnGarrisonChanged(Army* army) override;
    void OnArmyMoved(Army* army, const std::list<HexCoord>& path) override;
    void OnArmyRemoved(Army* army) override;
    void OnCityCaptured(City* city, NationId previousOwner) override;
    // The latest notices, oldest first.
    const std::vector<AINotice>& Notices() const { return notices_; }

    // The defend point's place in the list; 255 for a hex that is none.
    u8 GetDefendPointIndex(const HexCoord& hex) const override;
    const std::vector<HexCoord>& DefendPoints() const { return defendPoints_; }

    // The end of a round: every player's military strength summed up again.
    void OnTurnEnd();
    static void RecomputePlayerStrengths();

    void SetAIEnabled(bool on) override;
    bool AIEnabled() const { return aiEnabled_; }
    u8 MapActionFlags() const { return mapActionFlags_; }
    // Sets the bits; at 5 or more the computer players may run.
    void AddMapActionFlags(u8 bits) override;

    // The balance values: defaults from construction, so a battle fought before any campaign
    // still values kills.
    const AIParams& Params() const override { return params_; }
    std::unique_ptr<Player> CreateComputerPlayer(PlayerIndex index, NationId nation) const override;
    // The save slot's records: the computer players' (AIPlayer) and this manager's.
    Serializable* ComputerRecord(Player* player) const override;
    u16 ComputerRecordSize(std::size_t citiesOwned) const override;
    std::string CheckComputerRecord(std::span<const u8> bytes, std::size_t otherPlayers,
                                    const std::vector<u8>& ownedCityIds) const override;
    std::vector<u8> ManagerRecord() override { return SerializeToBytes(); }
    std::string CheckManagerRecord(std::span<const u8> record, u8 players) const override
    {
        return CheckRecord(record, players);
    }
    void ReadManagerRecord(std::span<const u8> record) override { DeserializeFrom(record); }
    AIParams& MutableParams() { return params_; }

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
    void InitDiplomacyMatrices();
    // OnArmyChanged without the notice.
    void ReevaluateArmy(Army* army);
    void BuildCityRecords();
    void BuildDefendPointCityLists();
    void BuildCityDistances();
    void BuildPlayerDistances();
    // The distance file's byte of the hex to the city; 255 off the map or without a map.
    u8 DistanceToCity(const HexCoord& hex, const City* city) const;
    // The army's shares in one city's record, `distance` steps from the city.
    void UpdateRecord(CityInfluenceRecord& record, Army* army, bool removed, u8 distance);
    CityInfluenceRecord* RecordOf(const City* city);
    const CityInfluenceRecord* RecordOf(const City* city) const;
    void Note(AINotice::Kind kind, const void* subject, NationId previousOwner = NoNation);
    bool BothAlive(PlayerIndex a, PlayerIndex b) const;
    bool IsComputer(PlayerIndex index) const;
    // Relation penalties of a walk through other players' territories.
    void ChargeTrespass(Army* army, const std::list<HexCoord>& path);
    // Step 2 of the start relations for one human.
    void RandomizeRelationsOf(PlayerIndex human, HexMap* map);

    u8 playerCount_ = 0;
    std::vector<f32> relations_;
    std::vector<i32> states_;
    std::vector<HexCoord> defendPoints_;
    std::map<HexCoord, u8, HexCoordOrder> defendPointIndex_;
    std::map<HexCoord, f32, HexCoordOrder> defendPointValue_;
    std::map<HexCoord, City*, HexCoordOrder> defendPointCity_;
    std::vector<std::vector<HexCoord>> defendPointsNearCity_;
    std::vector<CityInfluenceRecord> cityRecords_;
    f32 maxDefence_ = 0.0f;
    std::vector<u8> cityDistance_;
    std::vector<u8> playerDistance_;
    u8 maxPlayerDistance_ = 0;
    HexMap* hexMap_ = nullptr;
    ICampaignScreen* controller_ = nullptr;
    ArmyCommands* commands_ = nullptr;
    CampaignObjectives* objectives_ = nullptr;
    std::vector<AINotice> notices_;
    AIParams params_;
    PeaceOffer pendingPeaceOffer_;
    bool aiEnabled_ = false;
    u8 mapActionFlags_ = 0;
    bool setupDone_ = false;
};

