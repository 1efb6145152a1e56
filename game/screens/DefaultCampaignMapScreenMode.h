#pragma once
// Normal play on the campaign map: the army walk goes on each frame, and while a computer player
// has the turn its turn would advance here. Clicks on hexes are the screen's own input handling.
#include "screens/CampaignMapScreenMode.h"

class HexMap;
class Player;

class DefaultCampaignMapScreenMode : public CampaignMapScreenMode {
public:
    // The screen's hex map while the screen is loaded; null clears it.
    void SetHexMap(HexMap* map) { hexMap_ = map; }
    HexMap* GetHexMap() const { return hexMap_; }
    // A computer player's turn: the human player is forgotten.
    void SetComputerPlayer(Player* player)
    {
        computerPlayer = player;
        humanPlayer = nullptr;
    }
    // A human player's turn: the computer player is forgotten.
    void SetHumanPlayer(Player* player)
    {
        humanPlayer = player;
        computerPlayer = nullptr;
    }

    void Enter() override {}
    void Update() override;
    void PointerAt(f32, f32) override {}
    void Leave() override;
    bool CapturesInput() override { return false; }

    Player* computerPlayer = nullptr;
    Player* humanPlayer = nullptr;

private:
    HexMap* hexMap_ = nullptr;
};
