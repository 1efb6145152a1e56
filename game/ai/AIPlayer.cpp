#include "ai/AIPlayer.h"

#include "ai/AITargetRegistry.h"
#include "campaign/Army.h"

namespace {
constexpr u32 BitsPerCity = 84;
constexpr u32 BitsPerPlayer = 85;
} // namespace

AIPlayer::AIPlayer(PlayerIndex index, ::NationId nation) : Player(index, nation) {}

const u8* AIPlayer::Serialize(u16& size)
{
    size = SerializedSize();
    Allocate(size);
    return Buffer().data();
}

bool AIPlayer::Deserialize(std::vector<u8> image)
{
    return image.size() >= SerializedSize();
}

u16 AIPlayer::SerializedSize() const
{
    return RecordSizeFor(Cities().size());
}

u16 AIPlayer::RecordSizeFor(std::size_t citiesOwned)
{
    return static_cast<u16>((citiesOwned * BitsPerCity + BitsPerPlayer) / 8);
}

CityAIManager* AIPlayer::GetCityAIManager()
{
    cityAIs_.SyncWithCities();
    return &cityAIs_;
}

bool AIPlayer::AcceptsPeace(PlayerIndex) const { return false; }

void AIPlayer::Init(HexMap* hexMap, ArmyCommands* commands, CampaignObjectives* objectives, MapScroller* scroller)
{
    hexMap_ = hexMap;
    commands_ = commands;
    objectives_ = objectives;
    scroller_ = scroller;
    pendingArmy_ = nullptr;
    pendingHex_ = NoHex;
    actedArmies_.clear();
    if (!TargetRegistriesSized())
        ResizeTargetRegistries();
}

void AIPlayer::SetPendingOrder(Army* army, HexCoord hex)
{
    pendingArmy_ = army;
    pendingHex_ = hex;
}

void AIPlayer::ForgetArmy(Army* army)
{
    DeleteArmyTargetOn(army, Index());
    actedArmies_.erase(army->Serial());
    if (pendingArmy_ == army) {
        pendingArmy_ = nullptr;
        pendingHex_ = NoHex;
    }
}
