#pragma once
// The diplomacy screen of the largest campaign, opened from its map as the side menu opens it,
// with the pointer resting on the first row: the row is selected again every frame, so its facts
// panel and the framed minimap's marks are told the nation again each frame.
class GameRun;

class DiplomacyScene {
public:
    // False (with a message) when the screen cannot be shown.
    bool Show(GameRun& run);
};
