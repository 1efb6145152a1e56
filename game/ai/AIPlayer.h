#pragma once
// A computer player: a campaign player that plays its turn by itself, one step per frame, so that
// the map keeps drawing and each order it gives is played out before the next. A turn prepares,
// summons, plans (states 2 to 10), gives one order per frame (12, with 13 while an order plays),
// rests damaged armies (14), conducts diplomacy (15), runs its cities (16) and ends (17). Its
// grudges, peace-offer turns and city records are saved with the game.
#include "ai/AIPlayerRecord.h"
#include "ai/AITarget.h"
#include "ai/CityAIManager.h"
#include "campaign/HexCoord.h"
#include "campaign/Player.h"
#include "campaign/Serializable.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class ArmyCommands;
class CampaignObjectives;
class HexMap;
class MapScroller;
class UnitLite;

// Armies ordered by their serial number.
struct ArmySerialLess {
    bool operator()(const Army* a, const Army* b) const;
};

class AIPlayer : public Player, public Serializable {
public:
    enum TurnState : u32 {
        Prepare = 0,
        Summon = 1,
        ResetPlanState = 2,
        ThreatWeights = 3,
        ArmyCandidates = 4,
        CityCandidates = 5,
        DefendPointCandidates = 6,
        Sort = 8,
        JoinGroupsState = 9,
        AssignState = 10,
        Orders = 12,
        OrderPlaying = 13,
        Rest = 14,
        Diplomacy = 15,
        CitiesState = 16,
        End = 17,
    };
    static constexpr HexCoord NoHex{255, 255};

    AIPlayer(PlayerIndex index, ::NationId nation);
    ~AIPlayer() override;

    // Once per campaign: the map, the order layer, the objectives and the scroller; new city
    // records; no grudges and no peace offers.
    void Init(HexMap* map, ArmyCommands* commands, CampaignObjectives* objectives, MapScroller* scroller);

    // One step of the turn.
    void Update();
    u16 ElapsedTurns() const;
    TurnState State() const { return turnState_; }
    bool TurnActive() const { return turnActive_; }

    // An order aimed at the hex has been given; it is followed up once played.
    void SetPendingOrder(Army* army, HexCoord hex);
    Army* PendingArmy() const { return pendingArmy_; }
    // The model's notices.
    void ForgetArmy(Army* army);
    void OnCityCaptured(City* city, PlayerIndex formerOwner);
    void NoteOwnArmy(Army* army);

    // The plan of the turn.
    bool HasActed(Army* army) const { return actedArmies_.count(army) != 0; }
    bool IsArmyDone(Army* army) const { return HasActed(army); }
    void MarkActed(Army* army) { actedArmies_.insert(army); }
    // Ignored for an army that has acted, or for an (army, target) pair already held.
    void AddCandidate(const AICandidate& candidate);
    // Sends the army for the target: it is taken in the order phase, in army order.
    void Assign(Army* army, AITarget* target);
    const std::map<Army*, AITarget*, ArmySerialLess>& Assignments() const { return assignments_; }
    const std::vector<std::pair<Army*, AITarget*>>& OrderQueue() const { return orderQueue_; }
    std::size_t CandidateCount() const { return candidates_.size(); }
    u8 MinArmySize() const { return minArmySize_; }
    u8 MaxArmySize() const { return maxArmySize_; }

    // Moves units between two own neighbouring armies: all of a into b when they fit with the
    // reserve kept free, else the best units dealt alternately to b and a.
    void MergeOrBalance(Army* a, Army* b, u8 reserve);
    // Whether a damaged army stays to recover (one draw unless the damage decides alone).
    bool DecidesToRest(const Army& army) const;

    // Battle estimates. Whether a beats b on the terrain; a lost check against a human may queue a
    // joint attack with nearby armies of this player (and answers false).
    bool CanDefeat(Army& a, Army& b, i32 terrain);
    bool FindJointAttackers(HexCoord target, Army& a, std::vector<Army*>& out);
    void QueueJointAttack(const std::vector<Army*>& armies, HexCoord hex);
    bool IsOnHumanCampaign(const Army& a) const;

    // Planning queries.
    // Every other player's weight as a threat: hostility times the threat factor, more for a human.
    void UpdateThreatWeights();
    f32 ThreatWeight(PlayerIndex other) const;
    // How near and how strong the other player is, smoothed, in [0, 1].
    f32 ThreatFactor(const Player& other) const;
    // Armies that can take the city, scored (2 more when the city is claimed).
    void ScoreCityAttackers(City& city, bool claimed);
    // One other player's cities, scored for the candidate list as this player stands to them.
    void ScoreCitiesOf(const Player& p, std::vector<std::pair<f32, City*>>& scored);
    // Claims on the other computers' designated cities, taken or dropped.
    void ClaimDesignatedCities();
    bool IsLeadingComputer(const Player* excluded) const;
    f32 LeaderFactor() const;
    bool MayTarget(const Player& other) const;
    f32 ArmyTargetScore(Army& a, Army& b, u8 distance, f32 estimate, bool threatening) const;
    f32 CityTargetScore(const Army& a, const City& c, f32 estimate) const;
    HexCoord NearestDefendPoint(HexCoord hex) const;
    bool MayJoinArmies(const Army& a, const Army& b) const;
    static bool IsReadyForDefendPoint(u16 turns, bool atWar, f32 relation, u8 units);

    // Diplomacy memory. The peace-offer turns are kept by human position; a player index that
    // is not human reads 0 and writes nothing.
    u16 PeaceOfferTurn(PlayerIndex human) const;
    void SetPeaceOfferTurn(PlayerIndex human, u16 turn);
    bool HasPeaceOfferPending(PlayerIndex human) const { return PeaceOfferTurn(human) > 0; }
    u8 GrudgeCountdown(PlayerIndex other) const;
    void SetGrudgeCountdown(PlayerIndex other, u8 turns);
    // The turn at which a pending offer to the human falls due (0 when none): the offer turn
    // plus a spread by the map's cities and this player's index.
    u16 PeaceOfferDueTurn(PlayerIndex human) const;
    bool CountdownOver(PlayerIndex other) const;
    bool IsNeighbour(PlayerIndex other) const;
    bool NoNeighbourAtWar() const;

    // Diplomacy decisions; turns are the campaign's elapsed turns. Each may draw from the game
    // random generator, in a fixed order.
    bool WantsPeace(PlayerIndex other, bool ignoreGrudge);
    // Only neighbours, after the campaign's quiet turns, while few computers fight the player.
    bool MayStartWar(u16 turns, PlayerIndex other) const;
    // How many computer enemies a player may already have for this one to join in; never below 0.
    u32 AggressionLevel(u16 turns) const;
    bool MayAttackPlayer(u16 turns, PlayerIndex other) const;
    bool MayAttackPlayer(const Player& other) const;
    bool WantsToAttack(u16 turns, PlayerIndex other);
    bool SparesWeakHuman(PlayerIndex other) const;
    bool MayDeclareWarOnHuman(PlayerIndex human) const;
    bool ChooseWarTarget(u16 turns, PlayerIndex& out);
    void UpdatePeaceOfferCounters();
    f32 TributeWillingness(PlayerIndex other);
    bool ShouldPayTribute(PlayerIndex other, u8 countdown, u16 turns);
    // Tributes to the players that qualify, in a shuffled order; the gold is the game's gift.
    void PayTributes();
    // The diplomacy step of the turn: a war on a neighbouring human, a war target, or peace
    // offers and tributes.
    void DiplomacyStep();
    bool WantsToSaveGold(u16 turns) const;

    // What the diplomacy model tells the player. A battle, a war or a refused peace cancels a
    // pending peace offer to a human; a war or a refused peace starts a grudge.
    void OnWarDeclared(PlayerIndex other);
    void OnBattleWith(PlayerIndex other);
    void OnPeaceRefused(PlayerIndex other);
    // Accepting a human's peace makes the offer to that human pending from this turn.
    bool AcceptsPeace(PlayerIndex proposer);
    PlayerIndex LastWarWith() const { return lastWarWith_; }
    PlayerIndex LastBattleWith() const { return lastBattleWith_; }

    // Army summoning: the whole of the summoning state, and its parts.
    void SummonArmies();
    bool DecidesToSummon(const City& city, u16 turns);
    bool IsParanoid() const;
    bool ShouldEmptyFullGarrisons() const;
    // Units sent from the city's garrison: all of a small garrison or on a priority turn, else
    // drawn from the table row of its spare units (none of a single one from an only city).
    u8 SummonCount(const City& city, bool priorityTurn) const;
    // The weakest units by duel advantage first, then every other strong unit.
    void FormArmyFromGarrison(City& city, HexCoord hex, u8 count);
    // The weakest city of the players this one may attack, and the first own field army, else
    // garrison, that can take it; both null when none.
    std::pair<Army*, City*> FindAttackerForWeakestCity(const std::vector<Player*>& players);

    CityAIManager* GetCityAIManager() { return &cityAI_; }
    const CityAIManager* GetCityAIManager() const { return &cityAI_; }

    // The saved record.
    const u8* Serialize(u16& size) override;
    // False, changing nothing, for a record that ends early, names a city the player does not own
    // or holds a value the game cannot make.
    bool Deserialize(std::vector<u8> image) override;
    u16 SerializedSize() const override;
    static u16 RecordSizeFor(std::size_t citiesOwned) { return AIPlayerRecord::SizeFor(citiesOwned); }
    AIPlayerRecord MakeRecord() const;

private:
    void AdvanceTurnState();
    void PrepareTurn();
    void ResetTurnLists();
    void ResetPlan();
    void PlanningStep();
    void OrderStep();
    bool GiveQueuedOrder();
    void GiveAssignedOrder();
    void RestDamagedArmies();
    void FollowUpPendingOrder();
    void EndTurn();
    void Unassign(Army* army);
    void ReleaseTarget(const AITarget* target);
    // Drops the candidates of this turn for which the test holds.
    void EraseCandidates(const std::function<bool(const AICandidate&)>& test);
    void ScoreArmyCandidates();
    void ScoreCityCandidates();
    void ScoreDefendPointCandidates();
    // Each defend point of a city of a human this player may attack, in human territory and open,
    // taken at one chance in two.
    void PickHumanDefendPoints(std::vector<HexCoord>& out) const;
    void SortCandidates();
    void JoinGroups();
    void AssignCandidates();
    void AssignCandidate(const AICandidate& candidate);
    // The candidate's army is free and without a target.
    bool IsOpen(const AICandidate& candidate) const;
    void StartGrudge(PlayerIndex other);
    void ResetHumanPeaceOfferCounter(PlayerIndex human);
    bool DeclareWarOnNeighbourHuman(u16 turns);
    // Garrison units above the minimum, at most the tables' four rows.
    static u8 SpareUnits(const City& city);
    City* PriorityCity();
    // The army target on the army standing on the hex, or the city target on its city.
    AITarget* TargetOnHex(HexCoord hex);
    std::vector<Army*> OwnArmies() const;

    TurnState turnState_ = Prepare;
    HexMap* hexMap_ = nullptr;
    ArmyCommands* commands_ = nullptr;
    CampaignObjectives* objectives_ = nullptr;
    MapScroller* scroller_ = nullptr;
    std::vector<AICandidate> sortedCandidates_;
    std::vector<AICandidate> deferredCandidates_;
    std::map<Army*, AITarget*, ArmySerialLess> assignments_;
    std::vector<AICandidate> candidates_;
    std::vector<f32> threatWeights_;
    Army* pendingArmy_ = nullptr;
    HexCoord pendingHex_ = NoHex;
    bool turnActive_ = false;
    std::set<Army*, ArmySerialLess> actedArmies_;
    std::set<Army*, ArmySerialLess> threateningHumanArmies_;
    CityAIManager cityAI_{this};
    std::vector<u8> grudgeCountdown_;
    u16 peaceOfferTurn_[2] = {0, 0};
    std::vector<std::pair<Army*, AITarget*>> orderQueue_;
    bool centreMembersReleased_ = false;
    u8 minArmySize_ = 6;
    u8 maxArmySize_ = 0;
    std::vector<Player*> neighbours_;
    PlayerIndex lastWarWith_ = 255;
    PlayerIndex lastBattleWith_ = 255;
    PlayerIndex lastPeaceRefusedBy_ = 255;
};

// Percent of summons a city's military buildings forbid: 65 with none, 0 from a level sum of 7.
i32 SummonProhibitPercent(const City& city);
// A free hex next to the given one: a random neighbour first, then the others in turn.
bool FindFreeNeighbourHex(HexMap* map, HexCoord hex, HexCoord& out);
// The units by the sum of their duel advantages over their comrades, lowest first, judged on their
// unit types and experience levels alone.
void RankUnitsByDuelAdvantage(const std::vector<UnitLite*>& units, std::vector<std::pair<f32, UnitLite*>>& out);
