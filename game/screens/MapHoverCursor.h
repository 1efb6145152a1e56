#pragma once
// The cursor over a campaign map hex tells what a click there would do: select or look into an own
// army or city, move there, attack or merge, or nothing. What it shows depends on what the player
// has selected and on the interaction under way; the frames are those of the cursor atlas.
#include "core/Types.h"

class CampaignNode;
class Player;

class MapHoverCursor {
public:
    // The interaction the next click goes to.
    enum class Interaction : u8 { Other, Army, ActionPosition };

    // The frame over the hex for the player whose turn it is. selected: the selected hex, which
    // counts when it holds an army or a city of that player.
    static u8 FrameFor(const CampaignNode& hex, Player* player, Interaction interaction,
                       const CampaignNode* selected);
    // Whether the selected hex holds an army or a city of the player.
    static bool HoldsOwnSelection(const CampaignNode* selected, Player* player);

private:
    // Nothing of the player is selected: by the interaction under way.
    static u8 WithoutSelection(const CampaignNode& hex, Player* player, Interaction interaction);
    // An army of the player is selected.
    static u8 ForSelectedArmy(const CampaignNode& hex, Player* player, Interaction interaction);
    // A city of the player is selected (no army on it).
    static u8 ForSelectedCity(const CampaignNode& hex, Player* player, const CampaignNode& selected);
};
