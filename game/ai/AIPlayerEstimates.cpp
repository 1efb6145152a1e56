// The computer player's attack check: whether an army beats a defender, and the joint attack of
// nearby armies on a human army or city that one army alone cannot take.
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/AIStrengthEstimates.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/CostAlgorithm.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"
#include "core/GameRandom.h"

#include <algorithm>

namespace {

// Passed to FightThrough for each supporting army, where the lone attacker gets 1.0.
constexpr f32 SupportFactor = 1.15f;
// Percent of attacks on computer armies in human territory given up above difficulty 0.
constexpr u32 HumanTerritoryRefusal = 75;
// CanDefeat treats terrain values above this as 0.
constexpr i32 HighestTerrain = 4;
constexpr u8 JointAttackMinUnits = 5;
constexpr u8 SupporterMinUnits = 4;

std::vector<f32> Health(const Army& army)
{
    std::vector<f32> health;
    for (const UnitLite* unit : army.Units())
        health.push_back(static_cast<f32>(unit->strength));
    return health;
}

bool IsComputerArmy(const Army& army)
{
    return PlayersManager::Instance()->IsComputerIndex(army.OwnerIndex());
}

} // namespace

// Holds for a full army anywhere in human territory, or for one a single unit short on a city hex
// whose owner is at war with this player. CanDefeat keeps such armies from turning aside against
// computer players.
bool AIPlayer::IsOnHumanCampaign(const Army& a) const
{
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(a.Position()) : nullptr;
    if (!node || !node->IsHumanTerritory())
        return false;
    if (a.UnitCount() == Army::MaxUnits)
        return true;
    if (a.UnitCount() != Army::MaxUnits - 1 || !node->city)
        return false;
    return AIManager::Instance()->GetDiplomaticState(Index(), static_cast<PlayerIndex>(node->city->OwnerIndex())) == 1;
}

// More than a test: it may draw a random number and, against a human, queue a joint attack. False
// therefore means only that this army should not attack alone.
bool AIPlayer::CanDefeat(Army& a, Army& b, i32 terrain)
{
    const bool computerDefender = IsComputerArmy(b);
    if (IsOnHumanCampaign(a) && computerDefender)
        return false;
    if (!computerDefender && HasPeaceOfferPending(b.OwnerIndex()))
        return false;
    const CampaignNode* defenderNode = hexMap_ ? hexMap_->HexAtCoord(b.Position()) : nullptr;
    // The draw stands last in the condition, so a random number is used only for a computer army
    // in human territory above difficulty 0.
    if (GameModeSettings::Instance()->Difficulty() > 0 && computerDefender && defenderNode &&
        defenderNode->IsHumanTerritory() && GameRandom::NextBelow(100) < HumanTerritoryRefusal)
        return false;
    if (terrain > HighestTerrain)
        terrain = 0;
    // Only a garrison gets its city passed to the duel matrix; for an army in the field it stays
    // null.
    const City* city = b.IsGarrison() ? CitiesManager::Instance()->FindCity(b.Position(), NoNation) : nullptr;
    std::vector<f32> defenders = Health(b);
    DuelMatrix matrix{};
    FillDuelMatrix(matrix, b.Units(), a.Units(), terrain, city);
    if (FightThrough(matrix, defenders, Health(a), 1.0f))
        return true;
    if (computerDefender)
        return false;
    std::vector<Army*> supporters;
    if (!FindJointAttackers(b.Position(), a, supporters))
        return false;
    // The last one found fights first.
    for (auto it = supporters.rbegin(); it != supporters.rend(); ++it) {
        // The matrix is refilled for each supporter, but defenders is not reset, so whatever the
        // earlier fights left in it counts for the next army.
        FillDuelMatrix(matrix, b.Units(), (*it)->Units(), terrain, city);
        if (FightThrough(matrix, defenders, Health(**it), SupportFactor)) {
            supporters.push_back(&a);
            QueueJointAttack(supporters, b.Position());
            // Still false after success: the attack is already in orderQueue_, and true would make
            // the caller add a separate candidate for this army as well.
            return false;
        }
    }
    return false;
}

bool AIPlayer::FindJointAttackers(HexCoord target, Army& a, std::vector<Army*>& out)
{
    const u8 radius = AIManager::Instance()->Params().JointAttackRadius;
    const HexCoord from = a.Position();
    if (a.UnitCount() < JointAttackMinUnits || HexDistance(&from, &target, 1) > radius || !hexMap_)
        return false;
    CampaignNode* node = hexMap_->HexAtCoord(target);
    if (!node)
        return false;
    // A city on the hex decides the owner even when an army stands there too.
    const ::NationId owner = node->city ? node->city->Owner() : node->army ? node->army->Owner() : NoNation;
    if (owner == NoNation || !PlayersManager::Instance()->IsHumanNation(owner))
        return false;
    CampaignPathExplorer* explorer = hexMap_->PathExplorer();
    // A constant cost of 1 per step makes the radius a count of steps on the map.
    ConstCostAlg step(1);
    explorer->Explore(node, radius, &step, false);
    bool found = false;
    for (u16 i = 0; i < explorer->VisitedCount(); ++i) {
        Army* army = explorer->VisitedNodes()[i]->army;
        // The search starts at the target, so meeting the army here shows that it can reach the
        // target within the radius. Without that the supporters are dropped.
        if (army == &a)
            found = true;
        else if (army && army->Owner() == NationId() && army->UnitCount() >= SupporterMinUnits && !HasActed(army))
            out.push_back(army);
    }
    // Reset before either return, so the shared explorer is left ready for its next user; its
    // visited nodes must not be read after this.
    explorer->Reset();
    if (found && !out.empty())
        return true;
    out.clear();
    return false;
}

void AIPlayer::QueueJointAttack(const std::vector<Army*>& armies, HexCoord hex)
{
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr;
    AITarget* target = node && !armies.empty() ? TargetOnHex(hex) : nullptr;
    if (!target)
        return;
    // Marks where the new entries begin, so the sort below leaves orders queued earlier in their
    // places.
    const std::size_t first = orderQueue_.size();
    for (Army* army : armies) {
        // The same army and target may be found again from another army's check, so an existing
        // pair is not queued twice.
        const bool queued = std::any_of(orderQueue_.begin(), orderQueue_.end(),
                                        [&](const auto& pair) { return pair.first == army && pair.second == target; });
        if (!queued)
            orderQueue_.emplace_back(army, target);
    }
    // Taken from the end: the strongest army moves first.
    std::sort(orderQueue_.begin() + static_cast<std::ptrdiff_t>(first), orderQueue_.end(),
              [](const auto& x, const auto& y) { return ArmyRatingLess(x.first, y.first); });
}
