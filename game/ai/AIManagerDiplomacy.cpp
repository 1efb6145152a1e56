// The diplomacy part of the AI manager: relations and war states and every operation that changes
// them.
#include "ai/AIManager.h"

#include "ai/AIPlayer.h"
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "ai/CampaignRules.h"
#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/PlayersManager.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr f32 RelationLimit = 100.0f;
// Width of the range [-100, 100]; formulas that add RelationLimit first work on a scale from 0 to
// 200.
constexpr f32 WarRelationSpan = 200.0f;
constexpr f32 ComputerPairRelation = 40.0f;
constexpr f32 AttackPenalty = -2.0f;

// The gold that one point of relation squared stands for, by difficulty.
f32 TributeDivisor()
{
    // A relation r counts as r * r / k gold, so a larger k makes the same gold worth more: from
    // relation 0, 100 gold reaches about 24.5 with k = 6 and 20 with k = 4.
    switch (GameModeSettings::Instance()->Difficulty()) {
    case 0:
        return 6.0f;
    case 2:
        return 4.0f;
    default:
        return 5.0f;
    }
}

AIPlayer* ComputerAt(PlayerIndex index)
{
    if (!PlayersManager::Instance()->IsComputerIndex(index))
        return nullptr;
    return dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerAt(index));
}

// Most cities first; equal counts by player index, so that one seed plays one game.
bool MoreCitiesFirst(const Player* a, const Player* b)
{
    const size_t ca = a->Cities().size();
    const size_t cb = b->Cities().size();
    return ca != cb ? ca > cb : a->Index() < b->Index();
}

// Gives a whole number from 0 to n - 1. n must not be 0, so the balance values have to keep
// InitialRelationMax above InitialRelationMin and above the two neighbour values together.
f32 RandomBelow(u32 n)
{
    return static_cast<f32>(GameRandom::Next() % n);
}
} // namespace

i32 AIManager::PairSlot(PlayerIndex a, PlayerIndex b) const
{
    const PlayerIndex row = std::max(a, b);
    const PlayerIndex column = std::min(a, b);
    if (a == b || row >= playerCount_)
        return -1;
    // Row by row without the diagonal: (1,0) is slot 0, (2,0) slot 1, (2,1) slot 2, (3,0) slot 3.
    // Testing the larger index against the player count covers both.
    return row * (row - 1) / 2 + column;
}

bool AIManager::BothAlive(PlayerIndex a, PlayerIndex b) const
{
    const PlayersManager* players = PlayersManager::Instance();
    return players->IsAliveAt(a) && players->IsAliveAt(b);
}

bool AIManager::IsComputer(PlayerIndex index) const { return PlayersManager::Instance()->IsComputerIndex(index); }

i32 AIManager::GetDiplomaticState(PlayerIndex a, PlayerIndex b) const
{
    const i32 slot = PairSlot(a, b);
    // Unlike GetRelation this does not ask whether the players live: a war state outlasts a
    // player's death, so callers that care test that themselves.
    return slot < 0 ? 0 : states_[static_cast<size_t>(slot)];
}

void AIManager::SetDiplomaticState(PlayerIndex a, PlayerIndex b, i32 state)
{
    const i32 slot = PairSlot(a, b);
    if (slot >= 0)
        states_[static_cast<size_t>(slot)] = state;
}

f32 AIManager::GetRelation(PlayerIndex a, PlayerIndex b) const
{
    const i32 slot = PairSlot(a, b);
    if (slot < 0 || !BothAlive(a, b))
        return 0.0f;
    return relations_[static_cast<size_t>(slot)];
}

// Writes directly, without the alliance test of AddRelation; the start relations depend on this to
// set pairs that include a human.
void AIManager::SetRelation(PlayerIndex a, PlayerIndex b, f32 value)
{
    const i32 slot = PairSlot(a, b);
    if (slot >= 0)
        relations_[static_cast<size_t>(slot)] = std::clamp(value, -RelationLimit, RelationLimit);
}

void AIManager::AddRelation(PlayerIndex a, PlayerIndex b, f32 delta)
{
    if (GameModeSettings::Instance()->HumanAlliance() && !(IsComputer(a) && IsComputer(b)))
        return;
    SetRelation(a, b, GetRelation(a, b) + delta);
}

i32 AIManager::GetStance(PlayerIndex a, PlayerIndex b) const
{
    const f32 relation = GetRelation(a, b);
    const f32 threshold = params_.StanceThreshold;
    // War outranks the number, so a pair at war is hostile whatever its relation. Both comparisons
    // are strict: a relation exactly at the threshold is neutral, which MakePeace relies on for a
    // pair coming from -100.
    if (GetDiplomaticState(a, b) == 1 || relation < -threshold)
        return Hostile;
    return relation > threshold ? Friendly : Neutral;
}

f32 AIManager::Hostility(PlayerIndex a, PlayerIndex b) const
{
    return 1.0f - (GetRelation(a, b) + RelationLimit) / WarRelationSpan;
}

u32 AIManager::CountComputerEnemies(PlayerIndex a) const
{
    u32 count = 0;
    for (const Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (player->Index() != a && PlayersManager::Instance()->IsAliveAt(player->Index()) &&
            GetDiplomaticState(a, player->Index()) == 1)
            ++count;
    return count;
}

u8 AIManager::CostThroughArmy(u8 cost, PlayerIndex mover, Army* occupant) const
{
    // An owner of -1 becomes 255 here, which lies outside the matrix and reads as relation 0; such
    // an army is therefore neutral and blocks other movers.
    const PlayerIndex owner = static_cast<PlayerIndex>(occupant->OwnerIndex());
    if (owner == mover || GetStance(mover, owner) == Friendly)
        return cost;
    return 255;
}

// --- War and peace ------------------------------------------------------------------------

void AIManager::DeclareWar(PlayerIndex a, PlayerIndex b, bool notify)
{
    if (PairSlot(a, b) < 0 || !BothAlive(a, b) || GetDiplomaticState(a, b) == 1)
        return;
    SetDiplomaticState(a, b, 1);
    // On the 0 to 200 scale the new value is 0.62t - (0.038t)^2, which keeps the order of
    // relations while lowering them. Relation 100 gives 124 - 57.76 = 66.24, so -33.76; relation 0
    // gives 62 - 14.44 = 47.56, so -52.44; -100 stays.
    const f32 t = std::clamp(GetRelation(a, b) + RelationLimit, 0.0f, WarRelationSpan);
    const f32 squared = 0.038f * t;
    const f32 r = std::clamp(0.62f * t - squared * squared, 0.0f, WarRelationSpan);
    AddRelation(a, b, r - t);
    // Told after the state and relation have changed, so a computer player that reads them here
    // sees the war.
    if (AIPlayer* computer = ComputerAt(a))
        computer->OnWarDeclared(b);
    if (AIPlayer* computer = ComputerAt(b))
        computer->OnWarDeclared(a);
    if (notify && IsComputer(a) != IsComputer(b))
        ShowWarCard(a, b);
}

void AIManager::OnHostileAct(PlayerIndex actor, PlayerIndex victim, bool severe)
{
    const bool atWar = GetDiplomaticState(actor, victim) == 1;
    // Changes the relation only and never declares war. With a threshold of 33, three severe acts
    // from 0 (-15, -30, -45) still turn the stance hostile.
    AddRelation(actor, victim, atWar ? (severe ? -6.0f : -2.0f) : (severe ? -15.0f : -10.0f));
}

void AIManager::OnAttack(PlayerIndex attacker, PlayerIndex defender)
{
    if (PairSlot(attacker, defender) < 0 || !BothAlive(attacker, defender))
        return;
    // Both computer sides hear of the battle before any declaration, so OnBattleWith can run while
    // the pair is still at peace. A first attack from relation 0 then ends at -52.44 - 2 = -54.44.
    if (AIPlayer* computer = ComputerAt(attacker))
        computer->OnBattleWith(defender);
    if (AIPlayer* computer = ComputerAt(defender))
        computer->OnBattleWith(attacker);
    if (GetDiplomaticState(attacker, defender) != 1)
        DeclareWar(attacker, defender, true);
    AddRelation(attacker, defender, AttackPenalty);
}

bool AIManager::ProposePeace(PlayerIndex proposer, PlayerIndex receiver)
{
    // Null for a human receiver, who cannot be decided for here: the proposal returns false and no
    // relation changes.
    AIPlayer* computer = ComputerAt(receiver);
    if (PairSlot(proposer, receiver) < 0 || !BothAlive(proposer, receiver) || !computer)
        return false;
    const bool accepted = computer->AcceptsPeace(proposer);
    if (accepted)
        MakePeace(proposer, receiver);
    else
        RefusePeace(proposer, receiver);
    return accepted;
}

void AIManager::MakePeace(PlayerIndex a, PlayerIndex b)
{
    if (GetDiplomaticState(a, b) != 1)
        return;
    SetDiplomaticState(a, b, 0);
    const f32 r = GetRelation(a, b);
    const f32 threshold = params_.StanceThreshold;
    // Maps [-100, 100] evenly onto [-threshold, 100]. With a threshold of 33, -100 becomes -33,
    // -80 becomes 20 * 133 / 200 - 33 = -19.7, and 100 stays.
    AddRelation(a, b, (RelationLimit + r) * (threshold + RelationLimit) / WarRelationSpan - threshold - r);
}

void AIManager::RefusePeace(PlayerIndex proposer, PlayerIndex receiver)
{
    // The value is added as it stands, so it must carry its own sign.
    AddRelation(proposer, receiver, params_.PeaceRefusalPenalty);
    if (AIPlayer* computer = ComputerAt(receiver))
        computer->OnPeaceRefused(proposer);
}

// --- Tribute ------------------------------------------------------------------------------

f32 AIManager::TributeRelationGain(PlayerIndex a, PlayerIndex b, u32 gold) const
{
    const f32 r = GetRelation(a, b);
    const f32 k = TributeDivisor();
    const f32 g = static_cast<f32>(gold);
    // With k = 5, relation 10 stands for 20 gold; 100 more make 120, and sqrt(600) is about 24.5,
    // a gain of 14.5.
    if (r >= 0.0f)
        return std::sqrt(k * g + r * r) - r;
    // The gold does not outweigh the debt, so the relation stays at or below 0: with k = 5, -50 is
    // a debt of 500, and 100 gold lifts it to about -44.7. The max keeps rounding from giving sqrt
    // a negative number.
    if (r * r / k >= g)
        return -r - std::sqrt(std::max(0.0f, r * r - k * g));
    // The debt is cleared and the rest counts upward: with k = 5, -20 costs 80 of 100 gold, and
    // the other 20 reach +10, a gain of 30.
    return std::sqrt(k * (g - r * r / k)) - r;
}

u16 AIManager::TributeNeededForRelation(PlayerIndex a, PlayerIndex b, f32 target) const
{
    const f32 r = GetRelation(a, b);
    f32 x = target * target + r * r;
    if (r >= 0.0f)
        x = target * target - r * r;
    else if (target <= 0.0f)
        x = r * r - target * target;
    // From the estimate the amount is counted to the least that reaches the target; an amount
    // beyond what a u16 holds answers the largest.
    const f32 estimate = std::floor(x / params_.TributeEstimateDivisor) - 1.0f;
    // Clamped before the cast, since converting a negative or too large float to u32 is undefined.
    u32 amount = static_cast<u32>(std::clamp(estimate, 0.0f, 65535.0f));
    const f32 goal = std::floor(target);
    // More gold never lowers the gain, so stepping one by one finds the least amount. With k = 5,
    // from 0 to target 20.9 the goal is 20: 79 gold gives 19.87 and fails, 80 gives 20 and passes.
    auto reaches = [&](u32 gold) { return std::floor(r + TributeRelationGain(a, b, gold)) >= goal; };
    // The estimate can pass the answer on easy difficulty (6 gold per point squared and a target
    // whose whole part is reached early): step back to the least amount.
    while (amount > 0 && reaches(amount - 1))
        --amount;
    while (amount < 65535u && !reaches(amount))
        ++amount;
    return static_cast<u16>(amount);
}

void AIManager::PayTribute(PlayerIndex a, PlayerIndex b, u32 gold)
{
    AddRelation(a, b, TributeRelationGain(a, b, gold));
}

// --- Trespassing --------------------------------------------------------------------------

void AIManager::ChargeTrespass(Army* army, const std::list<HexCoord>& path)
{
    const HexMap* map = ArmiesManager::Instance()->GetHexMap();
    const CitiesManager* cities = CitiesManager::Instance();
    const i32 mover = army->OwnerIndex();
    if (!map || mover < 0)
        return;
    auto cityOf = [map, cities](const HexCoord& hex) -> const City* {
        const CampaignNode* node = map->HexAtCoord(hex);
        return node ? cities->CityById(node->territory) : nullptr;
    };
    // The loop header does not advance: each pass takes either one free hex or a whole run of
    // hexes in one city's territory. Leaving a territory and coming back is charged as a new run.
    for (auto at = path.begin(); at != path.end();) {
        const City* city = cityOf(*at);
        // Hexes of no territory, of the mover's own or of no player's are passed freely.
        if (!city || city->OwnerIndex() == mover || city->OwnerIndex() < 0) {
            ++at;
            continue;
        }
        const u8 first = map->HexAtCoord(*at)->DistanceToCity(city);
        u8 nearest = first;
        // Starts on the hex that chose the city, so it moves on by at least one and the outer loop
        // ends.
        for (; at != path.end() && cityOf(*at) == city; ++at)
            nearest = std::min(nearest, map->HexAtCoord(*at)->DistanceToCity(city));
        const PlayerIndex owner = static_cast<PlayerIndex>(city->OwnerIndex());
        // Read anew for each run, so a charge earlier in the walk can already have made this owner
        // hostile and doubled the price.
        const i32 stance = GetStance(static_cast<PlayerIndex>(mover), owner);
        const f32 multiplier = stance == Hostile ? 2.0f : stance == Neutral ? 1.0f : 0.0f;
        // Distances 5, 4, 3, 4 give 5 - 3 + 1 = 3: the relation loses 3 when neutral, 6 when
        // hostile, nothing when friendly. Merely touching the edge counts as 1.
        const f32 depth = static_cast<f32>(first - nearest + 1);
        AddRelation(static_cast<PlayerIndex>(mover), owner, -depth * multiplier);
    }
}

// --- Start relations ----------------------------------------------------------------------

void AIManager::RandomizeInitialRelations()
{
    // The order matters: the fill covers each pair, the humans' pairs are then overwritten, and
    // the campaign's own relations come last so that they prevail.
    std::fill(relations_.begin(), relations_.end(), ComputerPairRelation);
    for (const Player* human : PlayersManager::Instance()->HumanPlayers())
        RandomizeRelationsOf(human->Index(), ArmiesManager::Instance()->GetHexMap());
    CampaignRules::Instance()->SetStartingRelations();
}

void AIManager::RandomizeRelationsOf(PlayerIndex human, HexMap* map)
{
    PlayersManager* players = PlayersManager::Instance();
    const u8 n = players->PlayerCount();
    // Zero also marks a relation as not yet chosen; the last loop looks for it.
    for (PlayerIndex other = 0; other < n; ++other)
        SetRelation(human, other, 0.0f);
    std::vector<bool> hostile(n, false);
    // Half rounded up: 5 computer players give 3 hostile ones, 1 gives 1.
    u32 wanted = (static_cast<u32>(players->ComputerPlayers().size()) + 1) / 2;
    std::vector<Player*> neighbours;
    if (map)
        players->PlayerAt(human)->NeighbourPlayers(neighbours, map);
    std::erase(neighbours, nullptr);
    std::sort(neighbours.begin(), neighbours.end(), MoreCitiesFirst);
    const u8 base = params_.NeighbourHostilityBase;
    const u8 extra = params_.NeighbourHostilityExtra;
    const u8 high = params_.InitialRelationMax;
    const u8 low = params_.InitialRelationMin;
    for (const Player* neighbour : neighbours) {
        if (wanted == 0)
            break;
        if (!IsComputer(neighbour->Index()))
            continue;
        hostile[neighbour->Index()] = true;
        // Lies between -(base + extra) and -(high - 1); with 40, 10 and 80, say, from -50 to -79.
        SetRelation(neighbour->Index(), human, -static_cast<f32>(base + extra) - RandomBelow(high - base - extra));
        --wanted;
    }
    // Fills what the neighbours left over by drawing until an unmarked computer player comes up.
    // It ends because wanted never exceeds the number of computer players.
    while (wanted > 0) {
        const PlayerIndex drawn = static_cast<PlayerIndex>(GameRandom::Next() % n);
        if (!hostile[drawn] && IsComputer(drawn)) {
            hostile[drawn] = true;
            --wanted;
        }
    }
    for (const Player* computer : players->ComputerPlayers()) {
        const PlayerIndex p = computer->Index();
        // Neighbours set above have a relation other than 0 and keep it; the rest get low to high
        // - 1, negative when marked hostile.
        if (!players->IsAliveAt(p) || GetRelation(p, human) != 0.0f)
            continue;
        if (hostile[p])
            SetRelation(p, human, -static_cast<f32>(low) - RandomBelow(high - low));
        else
            SetRelation(p, human, static_cast<f32>(low) + RandomBelow(high - low));
    }
}

void AIManager::InitRelationsHumansVsComputers()
{
    PlayersManager* players = PlayersManager::Instance();
    std::fill(relations_.begin(), relations_.end(), 0.0f);
    for (const Player* human : players->HumanPlayers())
        for (const Player* computer : players->ComputerPlayers())
            DeclareWar(human->Index(), computer->Index(), false);
    // Overwrites what DeclareWar left, and uses SetRelation because AddRelation skips pairs with a
    // human while humans are allied. Pairs of two computer players stay at 0.
    for (const Player* human : players->HumanPlayers()) {
        if (!players->IsAliveAt(human->Index()))
            continue;
        for (PlayerIndex other = 0; other < players->PlayerCount(); ++other)
            if (other != human->Index() && players->IsAliveAt(other))
                SetRelation(other, human->Index(), IsComputer(other) ? -RelationLimit : RelationLimit);
    }
}
