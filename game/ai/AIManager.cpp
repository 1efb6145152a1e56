/*
 * Keeps the campaign state that the computer players share, such as relations between players,
 * city danger and distances, in step with the map. InitCampaign builds it in a fixed order, the
 * event handlers then refresh the parts an event touches and record a notice, and Reset empties
 * it. The relation and state of each pair of players are saved as a packed bit record, which
 * Serialize, CheckRecord and Deserialize must walk in the same order.
 */
#include "ai/AIManager.h"

#include "ai/AIArmyGroups.h"
#include "ai/AIPlayer.h"
#include "ai/AITargetRegistry.h"
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignRules.h"
#include "campaign/City.h"
#include "campaign/PlayersManager.h"
#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"

#include <algorithm>
#include <bit>

namespace {
constexpr f32 RelationLimit = 100.0f;
// Each pair takes 33 bits in the record, so 4 players with 6 pairs use 198 bits. A state has a
// single bit, so only 0 and 1 survive saving.
constexpr u8 RelationBits = 32;
constexpr u8 StateBits = 1;
// Answered for a hex that is no defend point, so a real index has to stay below 255.
constexpr u8 NoDefendPoint = 255;
// The notice record keeps the latest notices only, so a long campaign does not grow it for ever.
constexpr size_t KeptNotices = 1024;
} // namespace

AIManager::~AIManager() { Reset(); }

void AIManager::InitCampaign(HexMap* hexMap, CampaignMapScreen* screen, ArmyCommands* commands,
                             CampaignObjectives* objectives, MapScroller* scroller, const DefendPointList& defendPoints)
{
    params_.SetDefaults(Ostrel::Engine::Instance().fileSystem);
    controller_ = screen;
    // Lets ApplyCampaignStartSetup run once for the new campaign.
    setupDone_ = false;
    hexMap_ = hexMap;
    commands_ = commands;
    objectives_ = objectives;
    pendingPeaceOffer_ = {};
    AIArmyGroups::Instance().SetHexMap(hexMap);
    // Passes on hexMap_, commands_ and objectives_, which therefore have to be set above.
    InitComputerPlayers(scroller);
    SetDefendPoints(defendPoints);
    BuildDefendPointCityLists();
    BuildCityDistances();
    BuildPlayerDistances();
    InitDiplomacyMatrices();
    RecomputeStrongestArmies();
    BuildCityRecords();
    ReevaluateAllArmies();
    RecomputeMaxCover();
    RecomputePlayerStrengths();
}

void AIManager::InitCampaign(const DefendPointList& defendPoints)
{
    // Starts without a screen, so QueueComputerEndTurn does nothing in such a campaign.
    InitCampaign(ArmiesManager::Instance()->GetHexMap(), nullptr, nullptr, nullptr, nullptr, defendPoints);
}

void AIManager::InitDiplomacyMatrices()
{
    playerCount_ = PlayersManager::Instance()->PlayerCount();
    // One entry per unordered pair: 5 players give 5 * 4 / 2 = 10. The condition keeps a count of
    // 0 from going below zero.
    const size_t pairs = static_cast<size_t>(playerCount_) * (playerCount_ > 0 ? playerCount_ - 1 : 0) / 2;
    relations_.assign(pairs, 0.0f);
    states_.assign(pairs, 0);
}

void AIManager::InitComputerPlayers(MapScroller* scroller)
{
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->Init(hexMap_, commands_, objectives_, scroller);
}

void AIManager::RecomputeStrongestArmies()
{
    for (Player* player : PlayersManager::Instance()->AllPlayers())
        player->RecomputeStrongestArmy();
}

void AIManager::ApplyCampaignStartSetup(HexMap* map)
{
    // Also true after Deserialize, so a loaded campaign does not get its start bonuses and
    // scripted armies a second time.
    if (setupDone_)
        return;
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->GetCityAIManager()->ApplyStartBonuses(0);
    setupDone_ = true;
    CampaignRules::Instance()->CreateScriptedArmies();
    CampaignRules::Instance()->ApplyScriptedGarrisons(map);
}

void AIManager::Reset()
{
    playerCount_ = 0;
    relations_.clear();
    states_.clear();
    SetDefendPoints({});
    defendPointsNearCity_.clear();
    cityRecords_.clear();
    cityDistance_.clear();
    playerDistance_.clear();
    maxDefence_ = 0.0f;
    maxPlayerDistance_ = 0;
    // From here RunAI does nothing until the AI is enabled again.
    aiEnabled_ = false;
    hexMap_ = nullptr;
    controller_ = nullptr;
    commands_ = nullptr;
    objectives_ = nullptr;
    AIArmyGroups::Instance().SetHexMap(nullptr);
    ClearTargetRegistries();
}

// --- Driver --------------------------------------------------------------------------------

void AIManager::RunAI(AIPlayer* player)
{
    if (aiEnabled_ && player)
        player->Update();
}

void AIManager::QueueComputerEndTurn(u32)
{
    if (controller_)
        controller_->QueueComputerEndTurn();
}

// --- Notices -------------------------------------------------------------------------------

void AIManager::Note(AINotice::Kind kind, const void* subject, NationId previousOwner)
{
    // Drops the oldest half at once, 512 of 1024, so the remaining notices are shifted once in 512
    // additions instead of at each one.
    if (notices_.size() >= KeptNotices)
        notices_.erase(notices_.begin(), notices_.begin() + KeptNotices / 2);
    notices_.push_back({kind, subject, previousOwner});
}

void AIManager::OnArmyAdded(Army* army)
{
    army->ComputeStrengthRatings();
    // Only a computer owner is told of the new army's strength here, whereas ReevaluateArmy tells
    // any owner that exists.
    if (IsComputer(army->OwnerIndex()))
        PlayersManager::Instance()->PlayerAt(army->OwnerIndex())->NoteArmyStrength(army);
    Note(AINotice::ArmyAdded, army);
}

void AIManager::OnArmyChanged(Army* army)
{
    ReevaluateArmy(army);
    Note(AINotice::ArmyChanged, army);
}

void AIManager::ReevaluateArmy(Army* army)
{
    army->ComputeStrengthRatings();
    UpdateArmyInfluence(army, false);
    // An army whose index has no player still gets its ratings and influence refreshed.
    if (Player* owner = PlayersManager::Instance()->PlayerAt(army->OwnerIndex()))
        owner->NoteArmyStrength(army);
}

void AIManager::OnGarrisonChanged(Army* army)
{
    // Unlike ReevaluateArmy, this does not report the strength to the owner.
    army->ComputeStrengthRatings();
    UpdateArmyInfluence(army, false);
    Note(AINotice::GarrisonChanged, army);
}

void AIManager::OnArmyMoved(Army* army, const std::list<HexCoord>& path)
{
    ChargeTrespass(army, path);
    UpdateArmyInfluence(army, false);
    Note(AINotice::ArmyMoved, army);
}

void AIManager::OnArmyRemoved(Army* army)
{
    // Done while the army's own link can still be read, as Remove joins its neighbours through it;
    // otherwise the member before it would keep aiming at the deleted army. An army aimed at
    // another owner's army is in no ring and is skipped.
    if (AIArmyGroups::Instance().IsGrouped(army))
        AIArmyGroups::Instance().Remove(army);
    UpdateArmyInfluence(army, true);
    // Every computer player forgets the army, a dead one too: it keeps its registries, and no
    // registry walk may reach the deleted army.
    for (Player* player : PlayersManager::Instance()->ComputerPlayers()) {
        // A player in this list that is no AIPlayer has no ForgetArmy, so its target on the army
        // is deleted by player index.
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->ForgetArmy(army);
        else
            DeleteArmyTargetOn(army, player->Index());
    }
    Note(AINotice::ArmyRemoved, army);
}

void AIManager::OnCityCaptured(City* city, NationId previousOwner)
{
    // Negative when the nation has no player. Then no war is declared, no distances are updated
    // for it, and the computer players are told NoPlayer.
    const i32 previous = PlayersManager::Instance()->IndexOfNation(previousOwner);
    const i32 captor = city->OwnerIndex();
    if (previous >= 0 && captor >= 0 && PlayersManager::Instance()->IsAliveAt(static_cast<PlayerIndex>(previous)) &&
        GetDiplomaticState(static_cast<PlayerIndex>(captor), static_cast<PlayerIndex>(previous)) != 1)
        DeclareWar(static_cast<PlayerIndex>(captor), static_cast<PlayerIndex>(previous), true);
    // Read before the re-evaluation overwrites it, since shifting the defend point values needs
    // both the old and the new danger.
    const f32 old = CityDanger(city);
    ReevaluateCity(city);
    if (CityDanger(city) != old)
        ShiftDefendPointValues(city->Id(), old, CityDanger(city));
    if (previous >= 0)
        UpdatePlayerDistances(static_cast<PlayerIndex>(previous));
    if (captor >= 0)
        UpdatePlayerDistances(static_cast<PlayerIndex>(captor));
    // Follows both updates above, so that the maximum reflects the distances of the loser and the
    // captor.
    RecomputeMaxPlayerDistance();
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            computer->OnCityCaptured(city, previous < 0 ? NoPlayer : static_cast<PlayerIndex>(previous));
    Note(AINotice::CityCaptured, city, previousOwner);
}

// --- Control -------------------------------------------------------------------------------

u8 AIManager::GetDefendPointIndex(const HexCoord& hex) const
{
    const auto at = defendPointIndex_.find(hex);
    return at == defendPointIndex_.end() ? NoDefendPoint : at->second;
}

void AIManager::SetAIEnabled(bool on)
{
    aiEnabled_ = on;
    // The collected bits have served their purpose, so collecting starts again from none.
    if (on)
        mapActionFlags_ = 0;
}

void AIManager::AddMapActionFlags(u8 bits)
{
    // Bits are merged, not added up: passing the same bit twice does not bring the value closer to
    // EnableAt.
    mapActionFlags_ |= bits;
    if (mapActionFlags_ >= EnableAt)
        SetAIEnabled(true);
}

// --- Record --------------------------------------------------------------------------------

const u8* AIManager::Serialize(u16& size)
{
    // The size is the same for any number of players, and the result points into this object's own
    // buffer, so the caller must not free it.
    size = RecordSize;
    Allocate(RecordSize);
    // The raw bit pattern is stored, so a relation comes back exactly. All relations precede all
    // states.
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
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(relation >= -RelationLimit && relation <= RelationLimit))
            return "relation " + std::to_string(i) + " is " + std::to_string(relation);
    }
    // Either value of a single bit is acceptable, so the states are read only to reach the
    // padding.
    for (std::size_t i = 0; i < pairs; ++i)
        stream.ReadBits(StateBits);
    if (stream.StreamFailed())
        return "the record is short";
    // The rest is padding, written as zeros.
    while (stream.BytePosition() < record.size()) {
        // Taken before the read, which may move the stream on to the next byte.
        const std::size_t byte = stream.BytePosition();
        if (stream.ReadBits(1) != 0)
            return "padding byte " + std::to_string(byte) + " is not 0";
    }
    return {};
}

bool AIManager::Deserialize(std::vector<u8> image)
{
    // A short image is refused before anything is changed.
    if (image.size() < RecordSize)
        return false;
    Attach(std::move(image));
    // The loops read as many entries as the matrices already hold, so InitDiplomacyMatrices must
    // have sized them for the same number of players.
    for (f32& relation : relations_)
        relation = std::bit_cast<f32>(ReadBits(RelationBits));
    for (i32& state : states_)
        state = static_cast<i32>(ReadBits(StateBits));
    setupDone_ = true;
    return true;
}
