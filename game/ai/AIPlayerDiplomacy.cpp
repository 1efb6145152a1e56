// The computer player's diplomacy decisions: its grudges and peace offers, whether it wants
// peace, may start a war or attack a player this turn, whom it declares war on, which tributes it
// pays, and the diplomacy step of its turn.
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/AITurnShuffle.h"
#include "campaign/CampaignManagers.h"
#include "ai/CampaignRules.h"
#include "campaign/GameModeSettings.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// In this campaign MayStartWar refuses everything, even a war that is already running, because its
// test comes before the check for an existing war.
constexpr u32 LastCampaign = 28;
constexpr u32 OtherDifficultyAggression = 16;
// Draws with this modulus run from 0 to 100, so a chance of 25 passes in 25 of 101 cases and a
// chance of 100 can still fail.
constexpr u32 WarDraw = 101;
constexpr u32 WarTargetChance = 25;
constexpr u32 TributeToComputerChance = 40;
constexpr u32 EasyTributeBonus = 10;
constexpr i32 EasyPeaceBonus = 15;
// MayDeclareWarOnHuman turns down a human whose relation lies below this value; a relation of
// exactly -30 still passes.
constexpr f32 DeclareOnHumanRelationFloor = -30.0f;
constexpr u32 SparedCitiesLimit = 5;
constexpr f32 SparedCityShare = 0.4f;

const AIParams& Params() { return AIManager::Instance()->Params(); }
u32 Difficulty() { return GameModeSettings::Instance()->Difficulty(); }
bool IsHuman(PlayerIndex p) { return PlayersManager::Instance()->IsHumanIndex(p); }
bool IsComputer(PlayerIndex p) { return PlayersManager::Instance()->IsComputerIndex(p); }
bool AtWar(PlayerIndex a, PlayerIndex b) { return AIManager::Instance()->GetDiplomaticState(a, b) == 1; }
std::size_t CityCount(PlayerIndex p)
{
    const Player* player = PlayersManager::Instance()->PlayerAt(p);
    return player ? player->Cities().size() : 0;
}
bool AliveAt(PlayerIndex p) { return PlayersManager::Instance()->IsAliveAt(p); }
// Percent draws: true when the next draw modulo m is below the chance.
bool Draw(u32 m, i64 chance) { return static_cast<i64>(GameRandom::NextBelow(m)) < chance; }
bool OneComputerLeft() { return PlayersManager::Instance()->CountLivingComputers() == 1; }

} // namespace

// --- Memory ----------------------------------------------------------------------------------

void AIPlayer::StartGrudge(PlayerIndex other)
{
    const AIParams& params = Params();
    // The spread is exclusive: a base of 3 with a spread of 4 gives 3 to 6 turns. Until the
    // countdown is back at 0, WantsPeace refuses this player unless told to ignore the grudge.
    SetGrudgeCountdown(other, static_cast<u8>(params.GrudgeTurnsBase + GameRandom::NextBelow(params.GrudgeTurnsSpread)));
    SetPeaceOfferTurn(other, 0);
}

void AIPlayer::OnWarDeclared(PlayerIndex other)
{
    lastWarWith_ = other;
    StartGrudge(other);
}

void AIPlayer::OnBattleWith(PlayerIndex other)
{
    lastBattleWith_ = other;
    // A battle cancels a standing peace offer but starts no new grudge, so the countdown keeps the
    // value it had.
    SetPeaceOfferTurn(other, 0);
}

void AIPlayer::OnPeaceRefused(PlayerIndex other)
{
    lastPeaceRefusedBy_ = other;
    StartGrudge(other);
}

void AIPlayer::ResetHumanPeaceOfferCounter(PlayerIndex human)
{
    // The turn the offer was made, as the field means everywhere else; 0 would read as none.
    SetPeaceOfferTurn(human, std::max<u16>(ElapsedTurns(), 1));
}

u16 AIPlayer::PeaceOfferDueTurn(PlayerIndex human) const
{
    const u16 t = PeaceOfferTurn(human);
    // Turn 0 stands for no offer, and callers must treat a due turn of 0 the same way.
    if (t == 0)
        return 0;
    const u8 cities = static_cast<u8>(CitiesManager::Instance()->AllCities().size());
    // At least 1, so that the remainder below never divides by zero.
    const u32 offset = std::max<u32>(Params().DIP_HUMAN_PEACE_OFFER_OFFSET, 1);
    // The city count and the player's index spread the due turns without a random draw, so
    // repeated calls agree while the city count holds. An offer made on turn 10 by player 2 with
    // 30 cities on the map and an offset of 5 gives 10 + 42 % 5 = turn 12. The delay is at most
    // the offset minus one.
    return static_cast<u16>(t + (cities + Index() + t) % offset);
}

bool AIPlayer::CountdownOver(PlayerIndex other) const { return GrudgeCountdown(other) == 0; }

bool AIPlayer::IsNeighbour(PlayerIndex other) const
{
    return std::any_of(neighbours_.begin(), neighbours_.end(), [other](const Player* p) { return p->Index() == other; });
}

bool AIPlayer::NoNeighbourAtWar() const
{
    // True as well when there are no neighbours. The list is the one UpdateThreatWeights last
    // filled, so the answer is only as fresh as that call.
    return std::none_of(neighbours_.begin(), neighbours_.end(),
                        [this](const Player* p) { return AtWar(Index(), p->Index()); });
}

// --- Peace -----------------------------------------------------------------------------------

bool AIPlayer::AcceptsPeace(PlayerIndex proposer)
{
    // A pending offer to a human is honoured at once; asking WantsPeace again could go back on it
    // through a new random draw.
    if (IsHuman(proposer) && HasPeaceOfferPending(proposer))
        return true;
    const bool wants = WantsPeace(proposer, false);
    if (wants && IsHuman(proposer))
        ResetHumanPeaceOfferCounter(proposer);
    return wants;
}

// This is not a plain query: it can take up to two random draws and rebuilds the neighbours and
// threat weights, so two calls in one turn may disagree. The fixed refusals come before the final
// draw.
bool AIPlayer::WantsPeace(PlayerIndex p, bool ignoreGrudge)
{
    static constexpr u32 Refusal[3] = {65, 80, 95};
    const u32 difficulty = Difficulty();
    if (difficulty > 0) {
        const std::size_t mine = Cities().size();
        const std::size_t theirs = CityCount(p);
        // Above difficulty 0 a lead of three or more cities rules peace out. With 6 cities against
        // 3 the answer is no; with 6 against 4 the next check refuses in 80 percent of cases at
        // difficulty 1 and in 95 percent at 2 or more.
        if (mine > theirs + 2)
            return false;
        if (theirs < mine && Draw(100, Refusal[std::min<u32>(difficulty, 2)]))
            return false;
    }
    if (GameModeSettings::Instance()->HumanAlliance())
        return false;
    if (!ignoreGrudge && GrudgeCountdown(p) != 0)
        return false;
    AIManager* manager = AIManager::Instance();
    if (manager->GetRelation(p, Index()) < Params().PeaceRelationFloor)
        return false;
    // The weights must be rebuilt before ThreatWeight is read, since it only returns what the last
    // rebuild stored.
    UpdateThreatWeights();
    const f32 w = ThreatWeight(p);
    const f32 f = 1.0f - manager->Hostility(Index(), p);
    // PeaceBlend moves the chance from low hostility (f) toward low threat (1 - w). With w 0.5,
    // hostility 0.25 and a blend of 0.5, f is 0.75 and the result is 0.625, so 62. The weight of a
    // human holds an added bonus and can pass 1, which pulls the chance down, even below zero.
    i64 chance = static_cast<i64>(std::floor((((1.0f - w) - f) * Params().PeaceBlend + f) * 100.0f));
    if (difficulty == 0)
        chance += EasyPeaceBonus;
    // Halved after the bonus for difficulty 0, so that bonus shrinks too: 62 + 15 = 77 becomes 38.
    if (OneComputerLeft())
        chance /= 2;
    return Draw(101, chance);
}

// --- War -------------------------------------------------------------------------------------

u32 AIPlayer::AggressionLevel(u16 turns) const
{
    const u32 difficulty = Difficulty();
    // The parameter tables below are indexed by difficulty, so higher values have to leave before
    // they are read.
    if (difficulty > 2)
        return OtherDifficultyAggression;
    const AIParams& params = Params();
    // Signed: a rating below the turns without attack must not wrap round to a huge level.
    const i64 rating = std::max<i64>(params.DIP_DIFFICULTY_RATING[difficulty], 1);
    // This is (turns - turns without attack) / rating, rounded up. With a rating of 10 and 5 turns
    // without attack, turn 5 gives 9 / 10 = 0, turns 6 to 15 give 1 and turn 16 gives 2.
    const i64 level = (rating - static_cast<i64>(params.DIP_TURNS_WITHOUT_ATTACK[difficulty]) + turns - 1) / rating;
    return static_cast<u32>(std::max<i64>(level, 0));
}

bool AIPlayer::MayStartWar(u16 turns, PlayerIndex p) const
{
    if (GameModeSettings::Instance()->CampaignId() == LastCampaign)
        return false;
    // A running war needs no new permission, so the threshold, neighbour and enemy count checks
    // below apply only to starting one.
    if (AtWar(Index(), p))
        return true;
    if (CampaignRules::Instance()->IsBelowDifficultyThreshold(this, turns))
        return false;
    if (!IsNeighbour(p))
        return false;
    // The level limits how many computer players may be at war with p together: at level 2 a war
    // may start while p has none or one such enemy. At level 0 no new war starts.
    return AIManager::Instance()->CountComputerEnemies(p) < AggressionLevel(turns);
}

bool AIPlayer::MayAttackPlayer(u16 turns, PlayerIndex p) const
{
    if (p == Index() || !AliveAt(p))
        return false;
    // Only humans need the war permission and the absence of a pending offer. For another computer
    // player the stance alone decides.
    if (IsHuman(p) && (HasPeaceOfferPending(p) || !MayStartWar(turns, p)))
        return false;
    return AIManager::Instance()->GetStance(Index(), p) != AIManager::Friendly;
}

bool AIPlayer::MayAttackPlayer(const Player& other) const { return MayAttackPlayer(ElapsedTurns(), other.Index()); }

// Says whether a weak human is to be spared, even when p is a computer player. WantsToAttack reads
// the answer both ways: it holds back from a human but turns on a computer instead.
bool AIPlayer::SparesWeakHuman(PlayerIndex p) const
{
    const u32 difficulty = Difficulty();
    if (difficulty == 2)
        return false;
    PlayersManager* players = PlayersManager::Instance();
    if (players->CountLivingHumans() > 1 && IsComputer(p))
        return false;
    // For a computer player the question moves to the first living human, whose cities are counted
    // from here on.
    if (!IsHuman(p)) {
        const auto& humans = players->HumanPlayers();
        const auto alive = std::find_if(humans.begin(), humans.end(), [](const Player* h) { return IsPlayerAlive(h); });
        if (alive == humans.end())
            return false;
        p = (*alive)->Index();
    }
    const std::size_t n = CityCount(p);
    const std::size_t all = CitiesManager::Instance()->AllCities().size();
    // Both limits must hold: at most five cities and less than 40 percent of the map. A human with
    // 4 of 12 cities may be spared, one with 4 of 10 may not, and one without cities never is.
    if (n == 0 || n > SparedCitiesLimit || all == 0 || static_cast<f32>(n) / static_cast<f32>(all) >= SparedCityShare)
        return false;
    const i64 perCity = difficulty == 0 ? 8 : 18;
    // Fewer cities mean more mercy: with 3 cities the chance is 100 - 24 = 76 at difficulty 0 and
    // 100 - 54 = 46 otherwise. Five cities give 60 and 10.
    return Draw(100, 100 - perCity * static_cast<i64>(n));
}

bool AIPlayer::WantsToAttack(u16 turns, PlayerIndex p)
{
    // Under the special rules every player that is not a computer is a target, without the peace,
    // stance or alive checks of MayAttackPlayer.
    if (GameModeSettings::Instance()->SpecialRules())
        return !IsComputer(p);
    if (!MayAttackPlayer(turns, p))
        return false;
    const AIParams& params = Params();
    f32 bonus = 0.0f;
    if (IsComputer(p)) {
        if (SparesWeakHuman(p))
            return true;
        // The same bonus serves both sides: at difficulty 0 it favours attacks on computer
        // players, at difficulty 2 attacks on humans.
        bonus = Difficulty() == 0 ? params.HumanHostilityBonusHard : 0.0f;
    } else {
        if (SparesWeakHuman(p))
            return false;
        bonus = Difficulty() == 2 ? params.HumanHostilityBonusHard : 0.0f;
    }
    const i64 chance = static_cast<i64>(std::floor(bonus * 100.0f)) + params.WarChanceBonus;
    // Drawn before the threat check, so that both ways out use up the same number of random draws.
    const u32 r = GameRandom::Next();
    if (ThreatWeight(p) > params.WarDesireLevel)
        return true;
    return static_cast<i64>(r % 100) < chance;
}

bool AIPlayer::MayDeclareWarOnHuman(PlayerIndex p) const
{
    AIManager* manager = AIManager::Instance();
    if (manager->GetStance(Index(), p) == AIManager::Friendly || AtWar(Index(), p))
        return false;
    if (IsHuman(p) && HasPeaceOfferPending(p))
        return false;
    // An already bad relation blocks this kind of declaration; low relations are the business of
    // ChooseWarTarget.
    if (manager->GetRelation(Index(), p) < DeclareOnHumanRelationFloor)
        return false;
    return Cities().size() >= 2;
}

// Writes out as soon as there is any human, even when it then returns false, so the caller may use
// out only after true.
bool AIPlayer::ChooseWarTarget(u16 turns, PlayerIndex& out)
{
    const auto& humans = PlayersManager::Instance()->HumanPlayers();
    if (humans.empty())
        return false;
    const Player* chosen = humans.front();
    for (const Player* h : humans) {
        const bool heavier = ThreatWeight(h->Index()) > ThreatWeight(chosen->Index());
        // The first human is only a starting value. If dead, it gives way to any living human
        // whatever the weights; among the living an equal weight keeps the earlier one.
        if (IsPlayerAlive(h) && (heavier || !IsPlayerAlive(chosen)))
            chosen = h;
    }
    out = chosen->Index();
    if (HasPeaceOfferPending(out) || !MayStartWar(turns, out))
        return false;
    const f32 relation = AIManager::Instance()->GetRelation(out, Index());
    const bool alive = IsPlayerAlive(chosen);
    // Once these conditions hold, this draw is final: a failed one does not fall through to the
    // rule for the last computer player below.
    if (alive && !AtWar(Index(), out) && relation < -static_cast<f32>(Params().NeighbourHostilityBase))
        return Draw(WarDraw, WarTargetChance);
    if (!OneComputerLeft() || !alive || relation >= Params().WarRelationLimit)
        return false;
    return Draw(WarDraw, static_cast<i64>(std::floor((100.0f - std::fabs(relation)) * Params().WarRelationFactor)));
}

// --- Tributes ----------------------------------------------------------------------------------

void AIPlayer::UpdatePeaceOfferCounters()
{
    for (const Player* human : PlayersManager::Instance()->HumanPlayers()) {
        const PlayerIndex h = human->Index();
        // WantsPeace stands last because it draws random numbers and rebuilds the weights, which
        // should happen only when an offer is really possible.
        if (AtWar(Index(), h) && GrudgeCountdown(h) == 0 && PeaceOfferTurn(h) == 0 && WantsPeace(h, false))
            SetPeaceOfferTurn(h, std::max<u16>(ElapsedTurns(), 1));
    }
}

f32 AIPlayer::TributeWillingness(PlayerIndex p)
{
    UpdateThreatWeights();
    const Player* other = PlayersManager::Instance()->PlayerAt(p);
    const f32 v = other ? 1.0f - ThreatFactor(*other) : 1.0f;
    const f32 h = AIManager::Instance()->Hostility(p, Index());
    // HostilityBlend moves the result from v, the lack of threat, toward the hostility h. With h
    // 0.5, a threat of 0.75 and a blend of 0.5 it is 0.375, which ShouldPayTribute turns into 37
    // percent, or 47 at difficulty 0.
    return (h - v) * Params().HostilityBlend + v;
}

bool AIPlayer::ShouldPayTribute(PlayerIndex p, u8 countdown, u16 turns)
{
    if (GameModeSettings::Instance()->HumanAlliance() || !AtWar(Index(), p))
        return false;
    if (IsComputer(p)) {
        if (countdown != Params().DIP_TRIBUTE_PAYING_MIN_PEACE_OFFER_DELTA)
            return false;
        if (Difficulty() == 0)
            return WantsPeace(p, false);
        return WantsPeace(p, false) && Draw(WarDraw, TributeToComputerChance);
    }
    // A human is paid only on the exact due turn of a pending offer, so a step that misses that
    // turn lets the tribute lapse.
    if (!HasPeaceOfferPending(p) || PeaceOfferDueTurn(p) != turns)
        return false;
    i64 chance = static_cast<u8>(std::floor(TributeWillingness(p) * 100.0f));
    if (Difficulty() == 0)
        chance += EasyTributeBonus;
    return Draw(WarDraw, chance);
}

void AIPlayer::PayTributes()
{
    std::vector<Player*> order = PlayersManager::Instance()->AllPlayers();
    const u16 turns = ElapsedTurns();
    // Shuffles the local vector, so the manager's own player order stays as it is. The order
    // matters because a gift in one round can change what the next rounds read.
    ShuffleForTurn(order, Index(), turns, TurnShuffle::Tributes);
    AIManager* manager = AIManager::Instance();
    for (Player* player : order) {
        const PlayerIndex p = player->Index();
        if (player == this || !IsPlayerAlive(player) || !ShouldPayTribute(p, GrudgeCountdown(p), turns))
            continue;
        const f32 target = manager->GetRelation(Index(), p) + Params().TributeRelationStep;
        const u32 budget = static_cast<u32>(Params().DIP_MAX_GOLD_PERCENTEGE_FOR_TRIBUTE_PER_PLAYER) * Treasury() / 100;
        const u32 need = manager->TributeNeededForRelation(Index(), p, target);
        // Besides skipping what is too dear, this keeps the unsigned budget - need below from
        // wrapping round.
        if (need > budget)
            continue;
        // Anything from the need up to the whole budget: a need of 150 and a budget of 200 draw
        // below 51 and give 150 to 200. The + 1 lets the full budget come up and keeps the limit
        // above zero when both are equal.
        const u32 amount = need + GameRandom::NextBelow(budget - need + 1);
        // The payer's own treasury is not charged: the gift is the game's way of buying peace.
        CitiesManager::Instance()->AddGold(player->NationId(), static_cast<i16>(std::min<u32>(amount, 0x7FFF)), false);
        manager->PayTribute(p, Index(), amount);
        if (IsHuman(p))
            manager->ShowTributeCard(static_cast<u16>(amount), Index(), p);
    }
}

// --- The step --------------------------------------------------------------------------------

bool AIPlayer::DeclareWarOnNeighbourHuman(u16 turns)
{
    static constexpr u32 Chance[3] = {10, 15, 20};
    // Walks a copy, so the loop does not depend on the member, which UpdateThreatWeights refills.
    const std::vector<Player*> neighbours = neighbours_;
    for (const Player* n : neighbours) {
        const PlayerIndex p = n->Index();
        if (!IsHuman(p) || !IsPlayerAlive(n) || !MayDeclareWarOnHuman(p))
            continue;
        // The draw comes first, so each neighbour that passed the checks costs one random number
        // even if MayStartWar then refuses. The first success ends the search, so at most one war
        // starts here.
        if (Draw(100, Chance[std::min<u32>(Difficulty(), 2)]) && MayStartWar(turns, p)) {
            AIManager::Instance()->DeclareWar(Index(), p, true);
            SetPeaceOfferTurn(p, 0);
            return true;
        }
    }
    return false;
}

void AIPlayer::DiplomacyStep()
{
    GameModeSettings* mode = GameModeSettings::Instance();
    if (mode->SpecialRules() || mode->HumanAlliance())
        return;
    const u16 turns = ElapsedTurns();
    // The result is not used: whether or not a war starts here, the step goes on to
    // ChooseWarTarget.
    if (NoNeighbourAtWar())
        DeclareWarOnNeighbourHuman(turns);
    AIManager* manager = AIManager::Instance();
    PlayerIndex target = 0;
    if (ChooseWarTarget(turns, target)) {
        manager->DeclareWar(Index(), target, true);
        SetPeaceOfferTurn(target, 0);
        // A war declared at this point ends the step, so no tribute or peace proposal goes out in
        // the same turn.
        return;
    }
    // Has to run before PayTributes: an offer stamped now can fall due this very turn, when the
    // remainder in PeaceOfferDueTurn is 0.
    UpdatePeaceOfferCounters();
    PayTributes();
    for (const Player* other : PlayersManager::Instance()->AllPlayers()) {
        const PlayerIndex p = other->Index();
        if (other == this || !IsPlayerAlive(other) || !AtWar(Index(), p))
            continue;
        if (IsComputer(p)) {
            if (WantsPeace(p, false))
                manager->ProposePeace(Index(), p);
        } else if (HasPeaceOfferPending(p) && turns - PeaceOfferTurn(p) == Params().DIP_HUMAN_PEACE_OFFER_OFFSET) {
            // The card comes exactly the offset after the offer, while a tribute falls due at
            // least one turn earlier, so the human has had the chance of a gift before being
            // asked.
            manager->ShowPeaceOfferCard(Index(), p);
        }
    }
}

bool AIPlayer::WantsToSaveGold(u16 turns) const
{
    const PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(NationId());
    // A full treasury cannot gain from saving, so gold may be spent whatever is planned.
    if (record && record->treasury == record->treasuryCap)
        return false;
    for (const Player* human : PlayersManager::Instance()->HumanPlayers()) {
        const PlayerIndex h = human->Index();
        const u16 due = PeaceOfferDueTurn(h);
        if (AtWar(Index(), h) && due != 0 && static_cast<u8>(due - 1) == turns)
            return true;
    }
    return Draw(WarDraw, Params().SaveGoldChance);
}
