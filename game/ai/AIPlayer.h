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

    // What the diplomacy model tells the player; its own decisions come with the computer players'
    // diplomacy. Until then it keeps the last player of each event and refuses every peace.
    void OnWarDeclared(PlayerIndex other) { lastWarWith_ = other; }
    void OnBattleWith(PlayerIndex other) { lastBattleWith_ = other; }
    void OnPeaceRefused(PlayerIndex other) { lastPeaceRefusedBy_ = other; }
    bool AcceptsPeace(PlayerIndex proposer) const;
    PlayerIndex LastWarWith() const { return lastWarWith_; }
    PlayerIndex LastBattleWith() const { return lastBattleWith_; }

    // The records of the player's cities, brought up to date with the cities it owns now.
    CityAIManager* GetCityAIManager();

private:
    CityAIManager cityAIs_{this};
    PlayerIndex lastWarWith_ = 255;
    PlayerIndex lastBattleWith_ = 255;
    PlayerIndex lastPeaceRefusedBy_ = 255;
};
