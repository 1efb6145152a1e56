/*
 * Keeps count of the strength sent against each target and turns an army's assignment into orders.
 * AssignArmy and UnassignArmy maintain the tally, which the coverage methods weigh against the
 * target's value. Plan finds a path, cuts it to this turn's movement and chooses to move, join or
 * attack by what stands at its end. The derived targets supply the position, value and owner, and
 * adjust that choice. Attacks and joins that must wait for a move are left with the AIPlayer as
 * pending orders.
 */
#include "ai/AITarget.h"

#include "ai/AIArmyGroups.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/Army.h"
#include "campaign/ArmyCommands.h"
#include "campaign/CampaignNode.h"
#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"

namespace {
constexpr u16 MostPathCost = 65535;
constexpr f32 NoCoverageGain = 100.0f;

// With nothing negative, the result runs from 0 to 1: value 30 with 10 assigned gives 0.25, and
// with 30 assigned 0.5. The zero test prevents a division of zero by zero.
f32 CoverageOf(f32 value, f32 assigned)
{
    const f32 total = value + assigned;
    return total == 0.0f ? 0.0f : assigned / total;
}
} // namespace

f32 CurrentArmyRating(Army* army)
{
    // Garrisons are never computed here; their stored rating is returned even when it is zero.
    if (!army->IsGarrison() && army->CurrentRating() <= 0.0f)
        army->ComputeStrengthRatings();
    return army->CurrentRating();
}

// --- AITarget ------------------------------------------------------------------------------

AITarget::AITarget() : serial_(nextSerial_++) {}

void AITarget::AssignArmy(Army* army)
{
    ++assignedArmies_;
    assignedStrength_ += CurrentArmyRating(army);
}

// Must be paired with an earlier AssignArmy, because the army count is unsigned and would wrap
// below zero. The base version serves all kinds of target, since ClearTarget undoes either form of
// assignment.
void AITarget::UnassignArmy(Army* army)
{
    if (AIArmyGroups::Instance().IsGrouped(army))
        AIArmyGroups::Instance().Remove(army);
    --assignedArmies_;
    army->ClearTarget();
    assignedStrength_ -= CurrentArmyRating(army);
}

f32 AITarget::Coverage() const { return CoverageOf(value_, assignedStrength_); }

void AITarget::Reset() { assignedStrength_ = 0.0f; }

bool AITarget::IsCovered() const
{
    if (GameModeSettings::Instance()->SpecialRules())
        return true;
    return Coverage() > AIManager::Instance()->Params().TargetCoveredLevel;
}

// With value 30 and 10 assigned, adding 10 raises coverage from 0.25 to 0.4, a relative gain of
// 0.6. The fixed result for zero coverage avoids the division and ranks untouched targets high.
f32 AITarget::RelativeCoverageGain(f32 strength)
{
    const f32 now = Coverage();
    if (now == 0.0f)
        return NoCoverageGain;
    return (CoverageOf(value_, assignedStrength_ + strength) - now) / now;
}

// Applies to army and defend point targets, for which a city at the path's end is merely somewhere
// to stop.
AITarget::Approach AITarget::ApproachCity(bool) const { return Approach::Move; }

bool AITarget::Plan(AIPlayer* player, ArmyCommands* commands, HexMap* hexMap, Army* army)
{
    CampaignNode* to = hexMap->HexAtCoord(TargetHex());
    if (!to)
        return false;
    // Nothing is handed from the search to the cut here, so the explorer carries the result
    // between them and must not be reset earlier. The reset stands before the null test so that it
    // also happens when no path is found.
    CampaignPathExplorer* explorer = hexMap->PathExplorer();
    HexPath path;
    explorer->FindAIArmyPath(army, to, MostPathCost, true);
    CampaignNode* end = explorer->CutPathToMovementPoints(army, to, path, true);
    explorer->Reset();
    if (!end)
        return false;
    const HexCoord endHex = end->coord;
    if (endHex == army->Position())
        return true;
    const PlayerIndex owner = army->OwnerIndex();
    // The choice looks at the node where this turn's path ends, which need not be the target
    // itself. An army there takes precedence over a city, and another player's army is attacked
    // whatever the target is.
    Approach approach = Approach::Move;
    if (end->army)
        approach = end->army->OwnerIndex() == owner ? ApproachOwnArmy() : Approach::Attack;
    else if (end->city)
        approach = ApproachCity(end->city->OwnerIndex() == owner);
    switch (approach) {
    case Approach::Join:
        MoveThenJoin(player, commands, hexMap, army, path, endHex);
        break;
    case Approach::Attack:
        MoveThenAttack(player, commands, hexMap, army, path, endHex);
        break;
    case Approach::Move:
        commands->MoveArmy(hexMap, army, path);
        break;
    }
    return true;
}

void AITarget::MoveThenAttack(AIPlayer* player, ArmyCommands* commands, HexMap* hexMap, Army* army,
                              const HexPath& path, HexCoord hex)
{
    // An empty path means there is no move to wait for, so the attack can be ordered at once.
    if (path.empty()) {
        commands->Attack(army, &hex);
        return;
    }
    commands->MoveArmy(hexMap, army, path);
    player->SetPendingOrder(army, hex);
}

// Unlike an attack, a join has no immediate form: even without a move it goes through the player's
// pending order. That order holds only the army and the hex, exactly as it does after
// MoveThenAttack.
void AITarget::MoveThenJoin(AIPlayer* player, ArmyCommands* commands, HexMap* hexMap, Army* army,
                            const HexPath& path, HexCoord hex)
{
    if (!path.empty())
        commands->MoveArmy(hexMap, army, path);
    player->SetPendingOrder(army, hex);
}

// --- ArmyTarget ----------------------------------------------------------------------------

ArmyTarget::ArmyTarget(Army* enemy) : enemy_(enemy) { ArmyTarget::UpdateValue(); }

void ArmyTarget::AssignArmy(Army* army)
{
    AITarget::AssignArmy(army);
    army->SetTargetArmy(enemy_);
}

// Clears the tally and also rereads the enemy's rating, so the next coverage is measured against
// its present strength.
void ArmyTarget::Reset()
{
    AITarget::Reset();
    UpdateValue();
}

// Also run by the constructor, so a new target has a value before anything is assigned to it.
void ArmyTarget::UpdateValue() { value_ = CurrentArmyRating(enemy_); }

PlayerIndex ArmyTarget::OwnerSlot() const { return enemy_->OwnerIndex(); }

HexCoord ArmyTarget::TargetHex() const { return enemy_->Position(); }

// --- PlaceTarget ---------------------------------------------------------------------------

void PlaceTarget::AssignArmy(Army* army)
{
    AITarget::AssignArmy(army);
    army->SetNonArmyTarget();
}

void PlaceTarget::Reset()
{
    AITarget::Reset();
    UpdateValue();
}

// --- CityTarget ----------------------------------------------------------------------------

CityTarget::CityTarget(City* city) : city_(city) { CityTarget::UpdateValue(); }

void CityTarget::UpdateValue() { value_ = AIManager::Instance()->CityValue(city_); }

PlayerIndex CityTarget::OwnerSlot() const
{
    const i32 owner = city_->OwnerIndex();
    // The sign is tested before narrowing, so every negative owner index becomes NoOwner.
    return owner < 0 ? NoOwner : static_cast<PlayerIndex>(owner);
}

HexCoord CityTarget::TargetHex() const { return city_->Hex(); }

// Own cities are joined, but ApproachOwnArmy gives Move, so a friendly field army at the path's
// end is not merged with.
AITarget::Approach CityTarget::ApproachCity(bool ownCity) const
{
    return ownCity ? Approach::Join : Approach::Attack;
}

// --- DefendPointTarget ---------------------------------------------------------------------

DefendPointTarget::DefendPointTarget(HexCoord hex) : hex_(hex) { DefendPointTarget::UpdateValue(); }

void DefendPointTarget::UpdateValue() { value_ = AIManager::Instance()->DefendPointValue(hex_); }

PlayerIndex DefendPointTarget::OwnerSlot() const { return AIManager::Instance()->DefendPointOwner(hex_); }

// --- Candidates ----------------------------------------------------------------------------

bool AICandidateLess(const AICandidate& a, const AICandidate& b)
{
    // Serials rather than pointers decide, so the order does not depend on where objects lie in
    // memory.
    if (a.army->Serial() != b.army->Serial())
        return a.army->Serial() < b.army->Serial();
    return a.target->Serial() < b.target->Serial();
}

// Equal scores count as equivalent, so a repeatable order among them needs a stable sort of a list
// already in AICandidateLess order.
bool AICandidateScoreGreater(const AICandidate& a, const AICandidate& b) { return a.score > b.score; }
