#pragma once
// A computer player: a campaign player with a save record of its own computer state, sized by the
// cities it owns. The state itself comes with the computer players' turns; until then the record
// holds zeros.
#include "ai/CityAIManager.h"
#include "campaign/Army.h"
#include "campaign/HexCoord.h"
#include "campaign/Player.h"
#include "campaign/Serializable.h"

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
    // An order aimed at the hex has been given; it is followed up (an attack, or a join with what
    // stands there) once the army's move has been played.
    void SetPendingOrder(Army* army, HexCoord hex);
    Army* PendingArmy() const { return pendingArmy_; }
    // The armies the player has finished with this turn.
    bool HasActed(Army* army) const { return actedArmies_.contains(army->Serial()); }
    bool IsArmyDone(Army* army) const { return HasActed(army); }
    void MarkActed(Army* army) { actedArmies_.insert(army->Serial()); }
    // The army left the map: its army target, pending order and done mark go.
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
    Army* pendingArmy_ = nullptr;
    HexCoord pendingHex_ = NoHex;
    // By army serial.
    std::set<u32> actedArmies_;
};
