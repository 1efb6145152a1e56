// The computer player's planning: candidates (army, target, score), their scores, and the greedy
// assignment of armies to targets that the order phase carries out.
#include "ai/AIArmyGroups.h"
#include "ai/AITargetRegistry.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/AIStrengthEstimates.h"
#include "battle/BattleUnit.h"
#include "campaign/CampaignManagers.h"
#include "ai/CampaignRules.h"
#include "campaign/CampaignNode.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <limits>

namespace {

// Stands for no known distance; NearestDefendPoint accepts only smaller values.
constexpr u8 FarAway = 255;
constexpr u8 LastCampaign = 28;
constexpr HexCoord LastCampaignPoint{11, 4};

const AIParams& Params() { return AIManager::Instance()->Params(); }

} // namespace

bool AIPlayer::IsLeadingComputer(const Player* excluded) const
{
    // A player left out of the comparison cannot lead it.
    if (excluded == this)
        return false;
    const std::size_t mine = Cities().size();
    for (const Player* other : PlayersManager::Instance()->ComputerPlayers()) {
        if (other == this || other == excluded)
            continue;
        const std::size_t theirs = other->Cities().size();
        // Equal city counts go to the lower index, so two computer players cannot both lead: with
        // 5 cities each, player 2 leads and player 4 does not.
        if (theirs > mine || (theirs == mine && other->Index() < Index()))
            return false;
    }
    return true;
}

f32 AIPlayer::LeaderFactor() const
{
    return IsLeadingComputer(nullptr) ? 1.0f : 0.5f;
}

bool AIPlayer::MayTarget(const Player& other) const
{
    if (!GameModeSettings::Instance()->HumanAlliance())
        return true;
    // The player itself passes too, because ScoreArmyCandidates uses the same loop to find joins
    // of its own armies.
    return &other == this || PlayersManager::Instance()->IsHumanNation(other.NationId());
}

f32 AIPlayer::ArmyTargetScore(Army& a, Army& b, u8 distance, f32 estimate, bool threatening) const
{
    const AIParams& params = Params();
    const f32 prox = AIManager::DistanceFalloff(distance);
    const u32 unitsA = a.UnitCount();
    const u32 unitsB = b.UnitCount();
    if (b.Owner() == a.Owner()) {
        // A join that fits grows mainly with its size: 2 and 3 units give 2 * (30 + prox), so at
        // least 60 when prox is not negative, before the leader part. Distance only tips the
        // balance between joins of equal size.
        if (unitsA + unitsB <= Army::MaxUnits)
            return 2.0f * (6.0f * static_cast<f32>(unitsA + unitsB) + prox) + params.LeaderWeight * LeaderFactor();
        const u32 gap = unitsA > unitsB ? unitsA - unitsB : unitsB - unitsA;
        // Two armies too large to merge score by distance only if they differ by three units or
        // more; otherwise regrouping is worth nothing.
        return gap < 3 ? 0.0f : prox;
    }
    if (unitsB > unitsA)
        return 0.0f;
    const f32 ra = CurrentArmyRating(&a);
    const f32 rb = CurrentArmyRating(&b);
    // The attacker's share of both ratings, with 0 in place of a division by zero when neither has
    // one.
    const f32 r = ra + rb > 0.0f ? ra / (rb + ra) : 0.0f;
    f32 c = 0.0f;
    const std::vector<City*>& cities = Cities();
    const HexCoord at = b.Position();
    for (const City* city : cities)
        c += AIManager::Instance()->Proximity(city, &at, params.ThreatRadius);
    // The mean over all own cities, so an enemy near one city of many counts less than one near a
    // player's only city.
    if (!cities.empty())
        c /= static_cast<f32>(cities.size());
    const f32 base = (prox + r + c) / 3.0f;
    // A positive estimate closes part of the gap between base and 1. With base 0.6, an estimate of
    // 2.5 and a limit no lower, q is 0.6 + 0.4 * 0.5 = 0.8, and the next line takes the mean, 0.7,
    // times hostility.
    const f32 q = estimate > 0.0f ? base + (1.0f - base) * std::min(estimate, params.EstimateLimit) / 5.0f : base;
    f32 score = (base + q) / 2.0f * AIManager::Instance()->Hostility(a.OwnerIndex(), b.OwnerIndex()) + params.ScoreBase;
    const u8 difficulty = GameModeSettings::Instance()->Difficulty();
    if (threatening && difficulty > 0)
        score += params.DifficultyHostilityBonus;
    // Only armies of at least FullArmyUnits get the bonus against humans, and only at difficulty 1
    // or 2.
    if (unitsA >= params.FullArmyUnits && PlayersManager::Instance()->IsHumanNation(b.Owner())) {
        if (difficulty == 2)
            score += params.HumanHostilityBonusHard;
        else if (difficulty == 1)
            score += params.HumanHostilityBonus;
    }
    return score;
}

f32 AIPlayer::CityTargetScore(const Army& a, const City& c, f32 estimate) const
{
    const AIParams& params = Params();
    const HexCoord at = a.Position();
    const f32 prox = AIManager::Instance()->Proximity(&c, &at, params.CityTargetRange);
    const f32 hostility = AIManager::Instance()->Hostility(a.OwnerIndex(), static_cast<PlayerIndex>(c.OwnerIndex()));
    // The duel estimate and the distance weigh the same: an estimate of 2.5 within the limit and a
    // proximity of 0.3 give (0.5 + 0.3) / 2 = 0.4, times hostility, plus the base.
    return ((std::min(estimate, params.EstimateLimit) / 5.0f + prox) * 0.5f) * hostility + params.ScoreBase;
}

HexCoord AIPlayer::NearestDefendPoint(HexCoord hex) const
{
    const std::vector<HexCoord>& points = AIManager::Instance()->DefendPoints();
    if (points.empty())
        return NoHex;
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr;
    HexCoord best = NoHex;
    u8 nearest = FarAway;
    for (const HexCoord& point : points) {
        const u8 d = node ? node->DistanceToDefendPoint(point) : FarAway;
        if (d < nearest) {
            nearest = d;
            best = point;
        }
    }
    // The distances stored in the map node come first. Only when none is below FarAway do the
    // fallbacks below run.
    if (nearest < FarAway)
        return best;
    if (GameModeSettings::Instance()->CampaignId() == LastCampaign)
        return LastCampaignPoint;
    // The last fallback measures straight hex distance, which ignores what the map node knows. As
    // points is not empty, some point is chosen; equal distances keep the earlier one.
    i16 closest = std::numeric_limits<i16>::max();
    for (const HexCoord& point : points) {
        const i16 d = HexDistance(&point, &hex, 1);
        if (d < closest) {
            closest = d;
            best = point;
        }
    }
    return best;
}

bool AIPlayer::MayJoinArmies(const Army& a, const Army& b) const
{
    if (a.UnitCount() + b.UnitCount() <= Army::MaxUnits)
        return true;
    // From here on the two are too large for one army. With Barracks somewhere no such regrouping
    // is allowed.
    if (cityAI_.BarracksSomewhere())
        return false;
    if (a.UnitCount() < Army::MaxUnits && b.UnitCount() < Army::MaxUnits)
        return true;
    // Reached only when at least one of the two is full; then a must have a clear duel advantage
    // over b.
    return ArmyMaxDuelAdvantage(a, b) > 0.5f;
}

bool AIPlayer::IsReadyForDefendPoint(u16 turns, bool atWar, f32 relation, u8 units)
{
    constexpr u16 FiveUnitStartTurn = 16;
    constexpr f32 LeastRelation = -50.0f;
    if (units == Army::MaxUnits)
        return true;
    if (units != Army::MaxUnits - 1)
        return false;
    // An army one unit short is sent only from turn 16, in a running war and while the relation is
    // above -50; a full army needs none of this.
    return turns >= FiveUnitStartTurn && atWar && relation > LeastRelation;
}

f32 AIPlayer::ThreatFactor(const Player& other) const
{
    const f32 closeness = AIManager::Instance()->Closeness(this, &other);
    return Smoothstep((closeness + StrengthShare(*this, other)) * 0.5f, Params().SmoothstepPasses);
}

f32 AIPlayer::ThreatWeight(PlayerIndex other) const
{
    // Players outside the table weigh 0, and so does everyone before UpdateThreatWeights first
    // runs.
    return other < threatWeights_.size() ? threatWeights_[other] : 0.0f;
}

void AIPlayer::UpdateThreatWeights()
{
    if (hexMap_)
        NeighbourPlayers(neighbours_, hexMap_);
    PlayersManager* players = PlayersManager::Instance();
    // Everyone starts at 0, so dead players, this player and those MayTarget excludes lose any
    // weight from an earlier call.
    threatWeights_.assign(players->PlayerCount(), 0.0f);
    const AIParams& params = Params();
    for (const Player* p : players->AllPlayers()) {
        if (p == this || !IsPlayerAlive(p) || !MayTarget(*p) || p->Index() >= threatWeights_.size())
            continue;
        f32 w = AIManager::Instance()->Hostility(Index(), p->Index()) * ThreatFactor(*p);
        // Added outside the product, so a human keeps this bonus even when hostility or threat is
        // 0.
        if (players->IsHumanIndex(p->Index()))
            w += GameModeSettings::Instance()->Difficulty() == 2 ? params.HumanHostilityBonusHard
                                                                 : params.HumanHostilityBonus;
        threatWeights_[p->Index()] = w;
    }
}

// --- Candidates ------------------------------------------------------------------------------

void AIPlayer::AddCandidate(const AICandidate& candidate)
{
    if (!candidate.army || HasActed(candidate.army))
        return;
    // An army and target pair is held once with its first score; a later call with another score
    // changes nothing.
    const bool held = std::any_of(candidates_.begin(), candidates_.end(), [&candidate](const AICandidate& c) {
        return c.army == candidate.army && c.target == candidate.target;
    });
    if (!held)
        candidates_.push_back(candidate);
}

void AIPlayer::Assign(Army* army, AITarget* target)
{
    // An army's first assignment stays; the target counts the army all the same.
    assignments_.emplace(army, target);
    target->AssignArmy(army);
}

AITarget* AIPlayer::TargetOnHex(HexCoord hex)
{
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr;
    if (!node)
        return nullptr;
    // The city comes first, so a garrisoned city is targeted as a city and not as the army inside
    // it.
    if (node->city)
        return CityTargetFor(node->city, Index());
    return node->army ? ArmyTargetFor(node->army, Index()) : nullptr;
}

// Attacks on armies of other players this player may fight, and joins of its own small armies,
// scored; a join needs a defend point near both armies.
void AIPlayer::ScoreArmyCandidates()
{
    PlayersManager* players = PlayersManager::Instance();
    const i32 range = Params().ArmyTargetRange;
    for (Army* a : OwnArmies()) {
        if (HasActed(a) || a->UnitCount() == 0)
            continue;
        const HexCoord point = NearestDefendPoint(a->Position());
        const BattleUnits mine = a->MakeBattleUnits();
        for (Player* p : players->AllPlayers()) {
            // WantsToAttack can draw random numbers and is asked for each own army, so one army
            // may be allowed against a player while the next is not.
            if (!IsPlayerAlive(p) || !MayTarget(*p) || (p != this && !WantsToAttack(ElapsedTurns(), p->Index())))
                continue;
            for (Army* b : p->Armies()) {
                const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(b->Position()) : nullptr;
                // With no defend point at all every distance reads as far away.
                const u8 k = node && !(point == NoHex) ? node->DistanceToDefendPoint(point) : FarAway;
                // Distance here runs from the other army to the defend point nearest this army,
                // not between the armies. Under the special rules foreign armies count at any
                // distance.
                if (b == a || b->UnitCount() == 0 || (k >= range && !(p != this && GameModeSettings::Instance()->SpecialRules())))
                    continue;
                if (p == this) {
                    if (!GameModeSettings::Instance()->SpecialRules() && MayJoinArmies(*a, *b))
                        AddCandidate({a, ArmyTargetFor(b, Index()), ArmyTargetScore(*a, *b, k, 0.0f, false)});
                    continue;
                }
                // The duel estimate (no draws) is worked out only for an army that can win.
                if (!CanDefeat(*a, *b, node ? static_cast<i32>(node->terrain) : 0))
                    continue;
                const f32 e = MeanDuelAdvantage(mine, b->MakeBattleUnits());
                const bool threatening = threateningHumanArmies_.count(b) != 0;
                AddCandidate({a, ArmyTargetFor(b, Index()), ArmyTargetScore(*a, *b, k, e, threatening)});
            }
        }
    }
}

void AIPlayer::SortCandidates()
{
    sortedCandidates_ = candidates_;
    // Equal scores keep the candidates' fixed order (army, then target).
    std::sort(sortedCandidates_.begin(), sortedCandidates_.end(), AICandidateLess);
    std::stable_sort(sortedCandidates_.begin(), sortedCandidates_.end(), AICandidateScoreGreater);
}

bool AIPlayer::IsOpen(const AICandidate& c) const
{
    // Asked again right before each use, because an assignment made earlier in the same pass can
    // leave the army taken.
    return c.army && c.target && !HasActed(c.army) && !c.army->HasTarget();
}

void AIPlayer::JoinGroups()
{
    for (const AICandidate& c : sortedCandidates_)
        if (IsOpen(c) && !c.target->IsCovered())
            AssignCandidate(c);
}

void AIPlayer::AssignCandidates()
{
    const AIParams& params = Params();
    deferredCandidates_.clear();
    for (const AICandidate& c : sortedCandidates_) {
        if (!IsOpen(c))
            continue;
        // The gain depends on what the target already has, so the same candidate can pass or fail
        // depending on those assigned before it.
        const f32 gain = c.target->RelativeCoverageGain(CurrentArmyRating(c.army));
        if (gain >= params.SupportCoverageMin && c.score >= params.SupportScoreMin)
            AssignCandidate(c);
        else
            deferredCandidates_.push_back(c);
    }
    std::stable_sort(deferredCandidates_.begin(), deferredCandidates_.end(), AICandidateScoreGreater);
    // No thresholds in this second pass: an army that found nothing better takes its best
    // remaining target instead of standing idle.
    for (const AICandidate& c : deferredCandidates_)
        if (IsOpen(c))
            AssignCandidate(c);
}

void AIPlayer::AssignCandidate(const AICandidate& c)
{
    constexpr f32 JoinScore = 100.0f;
    AIArmyGroups& groups = AIArmyGroups::Instance();
    Army* a = c.army;
    // A grouped army is already spoken for; a second assignment would pull it away from its
    // partners.
    if (groups.IsGrouped(a))
        return;
    Army* b = c.target->TargetObject();
    // A target army of the same owner means a join, which needs group bookkeeping before the
    // assignment.
    if (b && b->Owner() == a->Owner()) {
        if (b->HasTarget() && groups.IsGrouped(b)) {
            // The whole group is counted, not only b: with groups holding 4 units and a bringing
            // 3, a limit of 6 would turn the join down.
            if (groups.GroupUnitCount(b) + a->UnitCount() > Army::MaxUnits)
                return;
            groups.InsertBefore(a, b);
            if (!a->TargetArmy())
                return;
        } else {
            groups.LinkPair(a, b);
            if (!HasActed(b)) {
                // b is sent to a whatever it was sent to before.
                AITarget* back = ArmyTargetFor(a, Index());
                // This goes to candidates_ and not to the sorted or deferred list the callers are
                // walking, so their loops stay valid.
                AddCandidate({b, back, JoinScore});
                back->AssignArmy(b);
                // Overwrites on purpose, where Assign would leave an earlier entry in place; both
                // armies of the pair must head for each other.
                assignments_[b] = back;
            }
        }
    }
    Assign(a, c.target);
}

// Enemy cities by how little cover they have and how near they lie; the ten best are tried.
void AIPlayer::ScoreCityCandidates()
{
    PlayersManager* players = PlayersManager::Instance();
    const AIParams& params = Params();
    std::vector<std::pair<f32, City*>> scored;
    for (const Player* p : players->AllPlayers())
        if (p != this && IsPlayerAlive(p) && MayTarget(*p))
            ScoreCitiesOf(*p, scored);
    // Sorted upward, so the loop below reads from the end to get the best first. The city id
    // settles equal scores and keeps the order the same from run to run.
    std::sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->Id() < y.second->Id();
    });
    const std::size_t tried = std::min<std::size_t>(scored.size(), params.CandidateListLimit);
    // A city listed several times by ScoreCitiesOf takes up several of these places; AddCandidate
    // drops the repeated pairs.
    for (std::size_t i = 0; i < tried; ++i)
        ScoreCityAttackers(*scored[scored.size() - 1 - i].second, false);

    // The own designated city's neighbour among the humans, taken by whoever can take it.
    if (cityAI_.HasDesignatedCity()) {
        const auto [army, city] = FindAttackerForWeakestCity(players->HumanPlayers());
        if (army && !HasActed(army) && !army->IsGarrison())
            AddCandidate({army, CityTargetFor(city, Index()), 100.0f});
    }
    ClaimDesignatedCities();
}

void AIPlayer::ScoreCitiesOf(const Player& p, std::vector<std::pair<f32, City*>>& scored)
{
    AIManager* manager = AIManager::Instance();
    const bool human = PlayersManager::Instance()->IsHumanIndex(p.Index());
    const u16 turns = ElapsedTurns();
    // A player without cities has nothing to measure distance from, so cover alone ranks the
    // targets and no wish to attack is asked for.
    if (Cities().empty()) {
        for (City* c : p.Cities())
            scored.emplace_back(1.0f - manager->NormalizedCityCover(c), c);
        return;
    }
    if (WantsToAttack(turns, p.Index())) {
        for (City* c : p.Cities()) {
            const f32 cover = 1.0f - manager->NormalizedCityCover(c);
            // Without an own city at a known distance the city counts as far away.
            const City* near = manager->NearestCityOf(Index(), c);
            const HexCoord at = near ? near->Hex() : HexCoord{};
            const f32 prox = near ? manager->Proximity(c, &at, manager->MaxPlayerDistance()) : 0.0f;
            // Nearness counts twice as much as weak cover: cover 0.6 and prox 0.9 give (0.6 + 1.8)
            // / 3 = 0.8, then times hostility.
            const f32 s = (cover + 2.0f * prox) / 3.0f * manager->Hostility(Index(), p.Index());
            scored.emplace_back(s + (human ? Params().HumanHostilityBonusHard : 0.0f), c);
        }
        return;
    }
    if (!MayAttackPlayer(turns, p.Index()))
        return;
    // Not wanted this turn, but open to attack: a city with own armies next to it comes first,
    // once for every such army.
    for (City* c : p.Cities()) {
        const HexCoord cityHex = c->Hex();
        for (Army* a : OwnArmies()) {
            const HexCoord at = a->Position();
            if (HexDistance(&at, &cityHex, 1) <= Params().JointAttackRadius)
                scored.emplace_back(std::numeric_limits<f32>::max(), c);
        }
    }
}

void AIPlayer::ClaimDesignatedCities()
{
    for (Player* q : PlayersManager::Instance()->ComputerPlayers()) {
        // The designated city is kept by AIPlayer objects, so a computer player of another type is
        // passed over.
        auto* other = dynamic_cast<AIPlayer*>(q);
        if (!other || other == this)
            continue;
        CityAIManager* records = other->GetCityAIManager();
        // The leading computer, with the other one left out, claims its designated city when it
        // has or plans Barracks or can find an attacker now.
        if (records->HasDesignatedCity() && IsLeadingComputer(q) &&
            (cityAI_.HasOrPlansBarracks() || FindAttackerForWeakestCity({q}).first)) {
            records->ClaimDesignatedCity(this);
            // The true flag adds CityTargetBonus to these scores, so the claimed city stands above
            // an equal unclaimed one.
            ScoreCityAttackers(*records->GetDesignatedCity(), true);
        } else if (records->GetDesignatedCityClaimant() == this) {
            // When the conditions no longer hold, a claim made earlier by this player is given up;
            // claims of others are left alone.
            records->DropClaim(this);
        }
    }
}

void AIPlayer::ScoreCityAttackers(City& c, bool claimed)
{
    PlayersManager* players = PlayersManager::Instance();
    if (CampaignRules::Instance()->IsBelowDifficultyThreshold(this, ElapsedTurns()))
        return;
    const i32 ownerIndex = c.OwnerIndex();
    // Must come before the cast: a negative index would turn into the number of some player.
    if (ownerIndex < 0)
        return;
    const PlayerIndex owner = static_cast<PlayerIndex>(ownerIndex);
    // Candidates come from several callers, some of which do not ask MayAttackPlayer, so peace,
    // stance and war permission are checked here for every human city.
    if (players->IsHumanIndex(owner) && (AIManager::Instance()->GetStance(Index(), owner) == AIManager::Friendly ||
                                         HasPeaceOfferPending(owner) || !MayStartWar(ElapsedTurns(), owner)))
        return;
    Army* garrison = c.Garrison();
    const CampaignNode* cityNode = hexMap_ ? hexMap_->HexAtCoord(c.Hex()) : nullptr;
    // Both the fight check and the estimate need a garrison, so a city without one gets no
    // candidates here. A found node also proves hexMap_ is set for the loop below.
    if (!garrison || !cityNode)
        return;
    const BattleUnits defenders = garrison->MakeBattleUnits();
    for (Army* a : OwnArmies()) {
        const CampaignNode* node = hexMap_->HexAtCoord(a->Position());
        if (HasActed(a) || a->Owner() == c.Owner() || !node || node->DistanceToCity(&c) >= Params().CityTargetRange)
            continue;
        // The fight takes place on the city's hex, so its terrain counts and not that of the
        // attacking army. Against a human this call may also queue a joint attack.
        if (!CanDefeat(*a, *garrison, static_cast<i32>(cityNode->terrain)))
            continue;
        const f32 e = MeanDuelAdvantage(a->MakeBattleUnits(), defenders);
        AddCandidate({a, CityTargetFor(&c, Index()),
                      CityTargetScore(*a, c, e) + (claimed ? Params().CityTargetBonus : 0.0f)});
    }
}

void AIPlayer::PickHumanDefendPoints(std::vector<HexCoord>& out) const
{
    out.clear();
    PlayersManager* players = PlayersManager::Instance();
    const std::vector<std::vector<HexCoord>>& nearCities = AIManager::Instance()->DefendPointsNearCity();
    for (const Player* human : players->HumanPlayers()) {
        if (!IsPlayerAlive(human) || HasPeaceOfferPending(human->Index()) ||
            AIManager::Instance()->GetStance(Index(), human->Index()) == AIManager::Friendly)
            continue;
        for (const City* city : human->Cities()) {
            // The list is indexed by city id, and a city past its end simply has no points.
            if (city->Id() >= nearCities.size())
                continue;
            for (const HexCoord& point : nearCities[city->Id()]) {
                const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(point) : nullptr;
                if (!node || !node->IsHumanTerritory() || node->terrain == CampaignNode::ImpassableTerrain ||
                    node->IsBlocked())
                    continue;
                // Half of them, one draw each.
                if (GameRandom::Next() % 2 == 0)
                    out.push_back(point);
            }
        }
    }
}

// Defend points in human territory for the armies ready to hold them.
void AIPlayer::ScoreDefendPointCandidates()
{
    constexpr f32 DefendPointScore = 10.0f;
    // Checked before any points are picked, so a player below the threshold uses no random draws
    // here.
    if (CampaignRules::Instance()->IsBelowDifficultyThreshold(this, ElapsedTurns()))
        return;
    std::vector<HexCoord> points;
    PickHumanDefendPoints(points);
    AIManager* manager = AIManager::Instance();
    for (HexCoord point : points) {
        // Used without null checks because PickHumanDefendPoints keeps only points whose node it
        // found.
        const CampaignNode* node = hexMap_->HexAtCoord(point);
        const City* city = CitiesManager::Instance()->CityById(node->territory);
        if (!city || city->OwnerIndex() < 0)
            continue;
        // Holding a point in a human's land is a step toward war: only against a human this
        // player may go to war with.
        const PlayerIndex owner = static_cast<PlayerIndex>(city->OwnerIndex());
        if (!MayStartWar(ElapsedTurns(), owner))
            continue;
        const bool atWar = manager->GetDiplomaticState(Index(), owner) == 1;
        const f32 relation = manager->GetRelation(Index(), owner);
        for (Army* a : OwnArmies()) {
            const CampaignNode* at = hexMap_->HexAtCoord(a->Position());
            // Armies already in human territory are left out, so one holding a point is not sent
            // on to another each turn.
            if (!at || at->IsHumanTerritory() || HasActed(a) || a->Position() == point ||
                !IsReadyForDefendPoint(ElapsedTurns(), atWar, relation, a->UnitCount()))
                continue;
            // The score is the same for every point, so distance plays no part; ties fall back on
            // the fixed candidate order in SortCandidates.
            AddCandidate({a, DefendPointTargetFor(&point, Index()), DefendPointScore});
        }
    }
}
