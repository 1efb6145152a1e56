#pragma once
// A computer player: a campaign player with a save record of its own computer state, sized by the
// cities it owns. The state itself comes with the computer players' turns; until then the record
// holds zeros.
#include "ai/CityAIManager.h"
#include "campaign/Player.h"
#include "campaign/Serializable.h"

class AIPlayer : public Player, public Serializable {
public:
    AIPlayer(PlayerIndex index, ::NationId nation);

    const u8* Serialize(u16& size) override;
    // False for a record shorter than the player's size.
    bool Deserialize(std::vector<u8> image) override;
    // (cities owned x 84 + 85) / 8 bytes.
    u16 SerializedSize() const override;
    static u16 RecordSizeFor(std::size_t citiesOwned);

    // The records of the player's cities, brought up to date with the cities it owns now.
    CityAIManager* GetCityAIManager();

private:
    CityAIManager cityAIs_{this};
};
