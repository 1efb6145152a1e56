#pragma once
// The campaign map screen as the orders and the map modes reach it: the switches between map
// modes, the action queue, centring the view and the minimap. Each switch is told to the map's
// onlooker (CampaignMapWatcher), so that the orders can be checked without a screen; a controller
// without modes only tells.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "core/Types.h"
#include "screens/CampaignMapWatcher.h"

#include <memory>
#include <optional>
#include <vector>

class Army;
class AttackMode;
class CampaignAction;
class CampaignMapModes;
class CampaignMapScreen;
class CampaignMapScreenMode;
class CampaignNode;
class City;

class CampaignMapScreenController {
public:
    using Mode = MapModeKind;
    using Switch = MapModeSwitch;

    explicit CampaignMapScreenController(CampaignMapScreen* screen) : screen_(screen) {}
    virtual ~CampaignMapScreenController() = default;

    // The screen's modes; null: switches are only told.
    void AttachModes(CampaignMapModes* modes)
    {
        modes_ = modes;
        attackMode_ = nullptr;
    }
    CampaignMapModes* Modes() const { return modes_; }
    CampaignMapScreen* Screen() const { return screen_; }

    // Appends the action to the screen's queue, which owns it.
    void QueueAction(std::unique_ptr<CampaignAction> action);

    // The mode switches: each sets its mode up, makes it current and enters it.
    void ToDefaultMode();
    // The army's units on the armies management screen beside a new army; fromCity: the army is
    // a city's garrison and the new army is formed from it.
    void ToSplitArmiesMode(Army* army, bool fromCity);
    void ToPeekArmiesMode(Army* army) { ToPeekArmiesModeEx(army, false); }
    // returnToCity: the city screen comes back afterwards (the army is its garrison).
    void ToPeekArmiesModeEx(Army* army, bool returnToCity);
    // isGarrison: the second army is a city's garrison.
    void ToMergeArmiesMode(Army* first, Army* second, bool isGarrison);
    // The new army is placed next to the source hex, or its units go back. receiverMovement: the
    // movement points the army receiving them back gets (none: a fresh turn).
    void ToArmyPositioningMode(std::unique_ptr<Army> army, HexCoord source,
                               std::optional<u8> receiverMovement = std::nullopt);
    // A computer army attacking a human player's shows the attack card first and attacks from its
    // OK; every other attack switches at once.
    void ToAttackMode(Army* attacker, Army* defender, CampaignNode* target);
    // Made on first use and kept with the screen's modes; null without modes.
    AttackMode* GetAttackMode();
    void ToCityManagementMode(City* city, bool viewOnly);

    // Scrolls the view to the hex.
    void CentreOnHex(HexCoord hex);
    // The all-moved offer, when the nation is a human player's.
    void CheckAllMovesDone(NationId nation);
    void RedrawMinimap() { ++minimapRedraws_; }
    void RefreshNodeInfo() { ++nodeInfoRefreshes_; }

    u32 MinimapRedraws() const { return minimapRedraws_; }
    u32 NodeInfoRefreshes() const { return nodeInfoRefreshes_; }

private:
    // Makes the mode current and enters it, when there are modes.
    void SwitchTo(CampaignMapScreenMode& mode);
    static void Tell(const Switch& change);

    CampaignMapScreen* screen_;
    CampaignMapModes* modes_ = nullptr;
    AttackMode* attackMode_ = nullptr;
    u32 minimapRedraws_ = 0;
    u32 nodeInfoRefreshes_ = 0;
};
