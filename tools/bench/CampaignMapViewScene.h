#pragma once
// The busiest view of the real campaign map screen: the largest campaign pushed over the main
// menu as a new game, its first nation taken and the cards closed, the view on the part of the
// map with the most cities and armies, with the side menu, the minimap and the relation markers
// drawn as a player sees them.
class CampaignMapScreen;
class GameRun;

class CampaignMapViewScene {
public:
    // False (with a message) when the campaign cannot be shown.
    bool Show(GameRun& run);
    // The map screen Show pushed (the screen stack owns it); null before a successful Show.
    CampaignMapScreen* Map() const { return map_; }

private:
    CampaignMapScreen* map_ = nullptr;
};
