#pragma once
// The busiest view of the campaign map (CampaignMapViewScene) once more, with the pointer resting
// on a city of the player's own nation: the hover panel describes that city in full and, as an
// own city's figures must follow every change at once, is filled again every frame.
class GameRun;

class CityHoverScene {
public:
    // False (with a message) when no own city can be pointed at in that view.
    bool Show(GameRun& run);
};
