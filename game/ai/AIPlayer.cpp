#include "ai/AIPlayer.h"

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
