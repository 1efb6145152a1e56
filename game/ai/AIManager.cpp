#include "ai/AIManager.h"

#include "campaign/Army.h"
#include "campaign/CampaignRules.h"
#include "campaign/PlayersManager.h"

#include <algorithm>
#include <bit>

namespace {
constexpr f32 RelationLimit = 100.0f;
constexpr u8 RelationBits = 32;
constexpr u8 StateBits = 1;
constexpr u8 NoDefendPoint = 255;
// The notice record keeps the latest notices only, so a long campaign does not grow it for ever.
constexpr size_t KeptNotices = 1024;
} // namespace

void AIManager::InitCampaign(const std::vector<HexCoord>& defendPoints)
{
    playerCount_ = PlayersManager::Instance()->PlayerCount();
    const size_t pairs = static_cast<size_t>(playerCount_) * (playerCount_ > 0 ? playerCount_ - 1 : 0) / 2;
    relations_.assign(pairs, 0.0f);
    states_.assign(pairs, 0);
    defendPoints_ = defendPoints;
    tuning_ = AITuning{};
    tacticalKillWeight_ = DefaultTacticalKillWeight;
    shooterSupportBonus_ = DefaultShooterSupportBonus;
    closerCellAllowance_ = DefaultCloserCellAllowance;
    setupDone_ = false;
}

void AIManager::ApplyCampaignStartSetup(HexMap* map)
{
    CampaignRules::Instance()->ApplyScriptedGarrisons(map);
    CampaignRules::Instance()->CreateScriptedArmies();
    setupDone_ = true;
}

void AIManager::RandomizeInitialRelations()
{
    CampaignRules::Instance()->SetStartingRelations();
    setupDone_ = true;
}

void AIManager::Reset()
{
    playerCount_ = 0;
    relations_.clear();
    states_.clear();
    defendPoints_.clear();
}

// --- Diplomacy -----------------------------------------------------------------------------

i32 AIManager::PairSlot(PlayerIndex a, PlayerIndex b) const
{
    const PlayerIndex row = std::max(a, b);
    const PlayerIndex column = std::min(a, b);
    if (a == b || row >= playerCount_)
        return -1;
    return row * (row - 1) / 2 + column;
}

i32 AIManager::GetDiplomaticState(PlayerIndex a, PlayerIndex b) const
{
    const i32 slot = PairSlot(a, b);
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
    const PlayersManager* players = PlayersManager::Instance();
    const i32 slot = PairSlot(a, b);
    if (slot < 0 || !players->IsAliveAt(a) || !players->IsAliveAt(b))
        return 0.0f;
    return relations_[static_cast<size_t>(slot)];
}

void AIManager::SetRelation(PlayerIndex a, PlayerIndex b, f32 value)
{
    const i32 slot = PairSlot(a, b);
    if (slot >= 0)
        relations_[static_cast<size_t>(slot)] = std::clamp(value, -RelationLimit, RelationLimit);
}

i32 AIManager::GetStance(PlayerIndex a, PlayerIndex b) const
{
    const f32 relation = GetRelation(a, b);
    if (GetDiplomaticState(a, b) == 1 || relation < -StanceThreshold)
        return Hostile;
    return relation > StanceThreshold ? Friendly : Neutral;
}

i8 AIManager::CostThroughArmy(u8 cost, PlayerIndex mover, Army* occupant) const
{
    const PlayerIndex owner = occupant->OwnerIndex();
    if (owner == mover || GetStance(mover, owner) == Friendly)
        return static_cast<i8>(cost);
    return -1;
}

// --- Notices -------------------------------------------------------------------------------

void AIManager::Note(AINotice::Kind kind, const void* subject, NationId previousOwner)
{
    if (notices_.size() >= KeptNotices)
        notices_.erase(notices_.begin(), notices_.begin() + KeptNotices / 2);
    notices_.push_back({kind, subject, previousOwner});
}

void AIManager::OnArmyAdded(Army* army)
{
    army->ComputeStrengthRatings();
    Note(AINotice::ArmyAdded, army);
}

void AIManager::OnArmyChanged(Army* army)
{
    army->ComputeStrengthRatings();
    Note(AINotice::ArmyChanged, army);
}

void AIManager::OnGarrisonChanged(Army* army)
{
    army->ComputeStrengthRatings();
    Note(AINotice::GarrisonChanged, army);
}

void AIManager::OnArmyMoved(Army* army, const std::list<HexCoord>&)
{
    Note(AINotice::ArmyMoved, army);
}

void AIManager::OnArmyRemoved(Army* army)
{
    Note(AINotice::ArmyRemoved, army);
}

void AIManager::OnCityCaptured(City* city, NationId previousOwner)
{
    Note(AINotice::CityCaptured, city, previousOwner);
}

// --- Control -------------------------------------------------------------------------------

u8 AIManager::GetDefendPointIndex(const HexCoord& hex) const
{
    const auto at = std::find(defendPoints_.begin(), defendPoints_.end(), hex);
    return at == defendPoints_.end() ? NoDefendPoint : static_cast<u8>(at - defendPoints_.begin());
}

void AIManager::SetAIEnabled(bool on)
{
    aiEnabled_ = on;
    if (on)
        mapActionFlags_ = 0;
}

void AIManager::AddMapActionFlags(u8 bits)
{
    mapActionFlags_ |= bits;
    if (mapActionFlags_ >= EnableAt)
        SetAIEnabled(true);
}

// --- Record --------------------------------------------------------------------------------

const u8* AIManager::Serialize(u16& size)
{
    size = RecordSize;
    Allocate(RecordSize);
    for (f32 relation : relations_)
        WriteBits(std::bit_cast<u32>(relation), RelationBits);
    for (i32 state : states_)
        WriteBits(static_cast<u32>(state), StateBits);
    return Buffer().data();
}

std::string AIManager::CheckRecord(std::span<const u8> record, u8 players)
{
    RecordStream stream(record);
    const std::size_t pairs = static_cast<std::size_t>(players) * (players > 0 ? players - 1 : 0) / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        const f32 relation = std::bit_cast<f32>(stream.ReadBits(RelationBits));
        if (!(relation >= -RelationLimit && relation <= RelationLimit))
            return "relation " + std::to_string(i) + " is " + std::to_string(relation);
    }
    for (std::size_t i = 0; i < pairs; ++i)
        stream.ReadBits(StateBits);
    if (stream.StreamFailed())
        return "the record is short";
    // The rest is padding, written as zeros.
    while (stream.BytePosition() < record.size()) {
        const std::size_t byte = stream.BytePosition();
        if (stream.ReadBits(1) != 0)
            return "padding byte " + std::to_string(byte) + " is not 0";
    }
    return {};
}

bool AIManager::Deserialize(std::vector<u8> image)
{
    if (image.size() < RecordSize)
        return false;
    Attach(std::move(image));
    for (f32& relation : relations_)
        relation = std::bit_cast<f32>(ReadBits(RelationBits));
    for (i32& state : states_)
        state = static_cast<i32>(ReadBits(StateBits));
    setupDone_ = true;
    return true;
}
