#pragma once
// A campaign player as far as the interface needs it yet: its place in the players list, its
// nation, its scores for the rankings, whom it shares its cities and armies with, and a list row
// showing the nation's name (the size of interface frame 17).
#include "core/RefPtr.h"
#include "core/Types.h"
#include "campaign/CampaignRow.h"

#include <vector>

namespace Ostrel::Graphics2D {
class String2D;
}

class Player : public CampaignRow {
public:
    Player(u8 index, i32 nationId);
    ~Player() override;

    void AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, u32 context,
                       UiCallback callback) override;
    void AttachToLayer(u8 layer, u32 context, UiCallback callback) override;
    void DetachFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene) override;
    void DetachFromLayer(u8 layer) override;
    void UpdatePosition() override;
    void SetVisible(bool on) override;
    void OnSelected() override;

    u32 MilitaryStrength() const { return militaryStrength; }
    // True when every city (every army) of this player is revealed to the other player; true when
    // it has none.
    bool CitiesRevealedTo(Player* other) const;
    bool ArmiesRevealedTo(Player* other) const;

    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }
    bool InCityRevealList(const Player* other) const;
    bool InArmyRevealList(const Player* other) const;
    // The nation's score in the cities manager.
    u16 Score() const;

    u8 Index = 0;
    i32 NationId = 0;
    u8 playable = 1;
    u8 human = 0;
    u32 militaryStrength = 0;
    // Players that see all of this player's cities (armies).
    std::vector<Player*> cityRevealList;
    std::vector<Player*> armyRevealList;

private:
    void MakeLabel();

    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    UiCallback callback_;
};
