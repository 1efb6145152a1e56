/*
 * Picks a cursor atlas frame from the state of two hexes; nothing is stored or changed. FrameFor
 * sorts the call by what the player owns on the selected hex and passes it to one of three
 * decision methods. These read the hovered hex through HoldingOf and its Highlighted flag.
 * ForSelectedArmy hands one case back to WithoutSelection, so a change there also shows while an
 * army is selected.
 */
#include "screens/MapHoverCursor.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "shell/GInputManager.h"

namespace {

// The cursor atlas's frames, as plain numbers.
constexpr u8 OwnArmy = CursorFrames::OwnArmy;
constexpr u8 Blocked = CursorFrames::Blocked;
constexpr u8 OwnCity = CursorFrames::OwnCity;
constexpr u8 Attack = CursorFrames::Attack;
constexpr u8 KnownForeign = CursorFrames::KnownForeign;
constexpr u8 Move = CursorFrames::Move;
constexpr u8 UnknownForeign = CursorFrames::UnknownForeign;
constexpr u8 Pointer = CursorFrames::Pointer;

// Lit in the reach or among the offered hexes.
bool Reachable(const CampaignNode& hex) { return hex.HasFlag(CampaignNodeFlag::Highlighted); }

// A null player owns nothing, so every army and city then counts as foreign.
bool OwnedBy(NationId owner, Player* player) { return player && owner == player->NationId(); }

// What the hex holds, as the cursor tables read it: a city is looked at before an army.
struct Holding {
    bool city = false;
    bool army = false;
    bool own = false;
    bool known = false;
};

// With both on the hex only the city is reported: army stays false, and own and known speak of the
// city.
Holding HoldingOf(const CampaignNode& hex, Player* player)
{
    Holding holding;
    if (const City* city = hex.city) {
        holding.city = true;
        holding.own = OwnedBy(city->Owner(), player);
        holding.known = city->IsRevealedTo(player);
    } else if (const Army* army = hex.army) {
        holding.army = true;
        holding.own = OwnedBy(army->Owner(), player);
        holding.known = army->IsRevealedTo(player);
    }
    return holding;
}

// A foreign army or city out of reach: known or not.
u8 Foreign(bool known) { return known ? KnownForeign : UnknownForeign; }

// A foreign army or city: an attack within reach, else known or not.
u8 ForeignTarget(const Holding& holding, bool reachable) { return reachable ? Attack : Foreign(holding.known); }

} // namespace

bool MapHoverCursor::HoldsOwnSelection(const CampaignNode* selected, Player* player)
{
    if (!selected)
        return false;
    return (selected->city && OwnedBy(selected->city->Owner(), player)) ||
           (selected->army && OwnedBy(selected->army->Owner(), player));
}

u8 MapHoverCursor::FrameFor(const CampaignNode& hex, Player* player, Interaction interaction,
                            const CampaignNode* selected)
{
    if (!HoldsOwnSelection(selected, player))
        return WithoutSelection(hex, player, interaction);
    // The army goes first: a hex with an own city and an own army on it is judged as a selected
    // army.
    if (selected->army && OwnedBy(selected->army->Owner(), player))
        return ForSelectedArmy(hex, player, interaction);
    return ForSelectedCity(hex, player, *selected);
}

u8 MapHoverCursor::WithoutSelection(const CampaignNode& hex, Player* player, Interaction interaction)
{
    const Holding holding = HoldingOf(hex, player);
    const bool reachable = Reachable(hex);
    const bool empty = !holding.city && !holding.army;
    switch (interaction) {
    case Interaction::ActionPosition:
        // Reach comes before ownership here, so even an own army outside the offered hexes shows
        // Blocked.
        if (empty || !reachable)
            return Blocked;
        if (!holding.own)
            return Attack;
        return holding.city ? OwnCity : OwnArmy;
    case Interaction::Army:
        if (empty)
            return reachable ? Move : Blocked;
        if (!holding.own)
            return ForeignTarget(holding, reachable);
        if (holding.army)
            return OwnArmy;
        return reachable ? OwnCity : Pointer;
    case Interaction::Other:
        break;
    }
    // Reach plays no part from here on, so a foreign holding never shows Attack under Other.
    if (empty)
        return Blocked;
    return holding.own ? Pointer : Foreign(holding.known);
}

u8 MapHoverCursor::ForSelectedArmy(const CampaignNode& hex, Player* player, Interaction interaction)
{
    const Holding holding = HoldingOf(hex, player);
    const bool reachable = Reachable(hex);
    if (!holding.city && !holding.army)
        return reachable ? Move : Blocked;
    if (!holding.own)
        return ForeignTarget(holding, reachable);
    if (holding.army)
        return OwnArmy;
    // Only an own city out of reach gets this far: it gives Blocked under ActionPosition and
    // Pointer under the other two.
    return reachable ? OwnCity : WithoutSelection(hex, player, interaction);
}

u8 MapHoverCursor::ForSelectedCity(const CampaignNode& hex, Player* player, const CampaignNode& selected)
{
    // Compared by address, so both references must name the same node object, not equal copies.
    if (&hex == &selected)
        return OwnCity;
    const Holding holding = HoldingOf(hex, player);
    if (!holding.city && !holding.army)
        return Blocked;
    if (holding.own)
        return Pointer;
    // Only a city can show Attack here; a foreign army on a highlighted hex still shows known or
    // unknown.
    return holding.city ? ForeignTarget(holding, Reachable(hex)) : Foreign(holding.known);
}
