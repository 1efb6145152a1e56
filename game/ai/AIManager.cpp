#include "ai/AIManager.h"

#include "ai/AIPlayer.h"
#include "campaign/Army.h"
#include "campaign/CampaignRules.h"
#include "campaign/PlayersManager.h"
#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"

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
    params_.SetDefaults(Ostrel::Engine::Instance().fileSystem);
    setupDone_ = false;
    pendingPeaceOffer_ = {};
}

void AIManager::ApplyCampaignStartSetup(HexMap* map)
{
    if (setupDone_)
        return;
    setupDone_ = true;
    CampaignRules::Instance()->CreateScriptedArmies();
    CampaignRules::Instance()->ApplyScriptedGarrisons(map);
}

void AIManager::Reset()
{
    playerCount_ = 0;
    relations_.clear();
    states_.clear();
    defendPoints_.clear();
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
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->NoteOwnArmy(army);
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

void AIManager::OnArmyMoved(Army* army, const std::list<HexCoord>& path)
{
    ChargeTrespass(army, path);
    Note(AINotice::ArmyMoved, army);
}

void AIManager::OnArmyRemoved(Army* army)
{
    Note(AINotice::ArmyRemoved, army);
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->ForgetArmy(army);
}

void AIManager::OnCityCaptured(City* city, NationId previousOwner)
{
    Note(AINotice::CityCaptured, city, previousOwner);
    const i32 former = PlayersManager::Instance()->IndexOfNation(previousOwner);
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->OnCityCaptured(city, static_cast<PlayerIndex>(former < 0 ? NoPlayer : former));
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
