#pragma once
// The context menu of a map interaction, opened at a hex: entries named by button texts, live,
// greyed (still running their operation, which then says why it cannot be done) or plain labels,
// with an optional value text; Show adds the closing entry last.
#include "core/Types.h"
#include "ui/UiCallback.h"

#include <string>

class CampaignNode;
class City;
class ContextMenu;

class InteractionMenu {
public:
    // Closes every open menu and opens a new one beside the hex, level with its top.
    explicit InteractionMenu(const CampaignNode& hex);
    // Likewise at the hex's screen position moved by (dx, dy) world units.
    InteractionMenu(const CampaignNode& hex, f32 dx, f32 dy);
    void Add(u32 text, UiCallback action, const std::u16string& value = {});
    void AddGreyed(u32 text, UiCallback action, const std::u16string& value = {});
    void AddLabel(u32 text, const std::u16string& value = {});
    // The closing entry (it only closes the menu, then runs onClose) and the menu on screen.
    void Show(UiCallback onClose = {});
    // The operation of the entry last chosen runs here, in the map screen's update right after
    // the click, once the menu is gone: operations close menus, open new ones and end modes,
    // which the menu that called them must not see.
    static void RunChosen();

private:
    void Open(f32 x, f32 y);
    static UiCallback Deferred(UiCallback action);

    ContextMenu* menu_;
};

// The price as a menu's value text.
std::u16string PriceText(u32 gold);
// The city on the hex, whoever owns it; null when there is none.
City* CityOn(const CampaignNode* hex);
