#pragma once
// A computer player: a campaign player with a save record of its own computer state, sized by the
// cities it owns. The state itself comes with the computer players' turns; until then the record
// holds zeros.
#include "ai/CityAIManager.h"
#include "campaign/Player.h"
#include "campaign/HexCoord.h"
#include "campaign/Serializable.h"

#include <map>
#include <set>

class ArmyCommands;
class CampaignObjectives;
class HexMap;
class MapScroller;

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

    // One step of the player's turn, once per frame while the AI runs; the turn itself comes with
    // the computer players' turns.
    void Update() {}

    // Campaign start: what the player's turns order through; the first computer player sizes the
    // target registries.
    void Init(HexMap* hexMap, ArmyCommands* commands, CampaignObjectives* objectives, MapScroller* scroller);
    // One order waiting for the army's move to be played: attack or join with what stands on
    // the hex.
    void SetPendingOrder(Army* army, HexCoord hex);
    // The hex of the army's pending order; NoHex when none.
    HexCoord PendingOrderOf(const Army* army) const;
    // The armies the player has finished with this turn.
    void MarkArmyDone(const Army* army);
    bool IsArmyDone(const Army* army) const;
    void ClearDoneArmies();
    // The army left the map: its army target, pending order and done mark go, and the player's
    // armies aimed at it lose their target.
    void ForgetArmy(Army* army);
    // A city changed hands (this player may be the taker, the loser or neither); what the player
    // makes of it comes with the computer players' turns (its city records follow its cities
    // through GetCityAIManager).
    void OnCityCaptured(City*, PlayerIndex) {}

private:
    CityAIManager cityAIs_{this};
    PlayerIndex lastWarWith_ = 255;
    PlayerIndex lastBattleWith_ = 255;
    PlayerIndex lastPeaceRefusedBy_ = 255;
    HexMap* hexMap_ = nullptr;
    ArmyCommands* commands_ = nullptr;
    CampaignObjectives* objectives_ = nullptr;
    MapScroller* scroller_ = nullptr;
    // By army serial.
    std::map<u32, HexCoord> pendingOrders_;
    std::set<u32> doneArmies_;
};
