#pragma once
// One side of a campaign: a nation with its place in the players list, which picks its colour, its
// army atlas and its turn; its military strength; the players it shares its cities and armies
// with; and a list row showing the nation's name (interface frame 17).
#include "campaign/CampaignIds.h"
#include "campaign/CampaignRow.h"
#include "core/Colour.h"
#include "core/Types.h"

#include <vector>

class Army;
class City;
class HexMap;

class Player : public CampaignRow {
public:
    Player(PlayerIndex index, ::NationId nation);
    ~Player() override;

    PlayerIndex Index() const { return index_; }
    ::NationId NationId() const { return nation_; }
    f32 MilitaryStrength() const { return militaryStrength_; }
    f32 StrongestArmy() const { return strongestArmy_; }

    // The player's cities and field armies, from the cities and armies managers.
    const std::vector<City*>& Cities() const;
    const std::vector<Army*>& Armies() const;
    u16 Treasury() const;
    void SetTreasury(u16 gold);
    u32 Score() const;

    bool InCityRevealList(const Player* other) const;
    bool InArmyRevealList(const Player* other) const;
    void RevealCitiesTo(Player* other);
    void RevealArmiesTo(Player* other);
    // True when every city (army) of this player is revealed to the other player; true when it
    // has none.
    bool CitiesRevealedTo(Player* other) const;
    bool ArmiesRevealedTo(Player* other) const;

    // Strength: the strongest army is only ever raised.
    void NoteArmyStrength(Army* army);
    void RecomputeStrongestArmy();
    void RecomputeStrength();
    // The other players owning territory next to this player's cities' borders.
    void NeighbourPlayers(std::vector<Player*>& out, HexMap* map) const;

    // The list row.
    void AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, u32 context,
                       UiCallback callback) override;
    void AttachToLayer(u8 layer, u32 context, UiCallback callback) override;
    void DetachFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene) override;
    void DetachFromLayer(u8 layer) override;
    void UpdatePosition() override;
    void SetVisible(bool on) override;
    void OnSelected() override;

private:

    PlayerIndex index_;
    ::NationId nation_;
    f32 militaryStrength_ = 0.0f;
    f32 strongestArmy_ = 0.0f;
    std::vector<Player*> cityRevealList_;
    std::vector<Player*> armyRevealList_;
    UiCallback callback_;
};

// The player has a city or a field army.
bool IsPlayerAlive(const Player* player);
// At least one city and no field army.
bool HasCitiesButNoArmies(const Player* player);
// Half-transparent colours for indexes 0..15; opaque white for any other.
Ostrel::Colour PlayerColour(u8 index);
