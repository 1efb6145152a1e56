#pragma once
// The campaign map screen's modes as the orders reach them. The modes themselves come with the
// map's interaction screens; until then each switch is recorded, and a battle stops at the
// attack mode.
#include "core/Types.h"

#include <memory>
#include <vector>

class Army;
class CampaignAction;
class CampaignMapScreen;
class CampaignNode;
class City;

class CampaignMapScreenController {
public:
    enum class Mode : u8 { Default, SplitArmies, PeekArmies, MergeArmies, Attack, CityManagement };
    struct Switch {
        Mode mode;
        Army* first = nullptr;
        Army* second = nullptr;
        CampaignNode* target = nullptr;
        City* city = nullptr;
        bool flag = false;
    };

    explicit CampaignMapScreenController(CampaignMapScreen* screen) : screen_(screen) {}
    virtual ~CampaignMapScreenController() = default;

    // Appends the action to the screen's queue, which owns it.
    void QueueAction(std::unique_ptr<CampaignAction> action);

    void ToDefaultMode() { switches_.push_back({Mode::Default}); }
    void ToSplitArmiesMode(Army* army, bool fromCity) { switches_.push_back({Mode::SplitArmies, army, nullptr, nullptr, nullptr, fromCity}); }
    void ToPeekArmiesModeEx(Army* army, bool fromCity) { switches_.push_back({Mode::PeekArmies, army, nullptr, nullptr, nullptr, fromCity}); }
    void ToMergeArmiesMode(Army* a, Army* b, bool mode) { switches_.push_back({Mode::MergeArmies, a, b, nullptr, nullptr, mode}); }
    void ToAttackMode(Army* attacker, Army* defender, CampaignNode* target)
    {
        switches_.push_back({Mode::Attack, attacker, defender, target});
    }
    void ToCityManagementMode(City* city, bool flag) { switches_.push_back({Mode::CityManagement, nullptr, nullptr, nullptr, city, flag}); }
    void RedrawMinimap() { ++minimapRedraws_; }
    void RefreshNodeInfo() { ++nodeInfoRefreshes_; }

    const std::vector<Switch>& Switches() const { return switches_; }
    u32 MinimapRedraws() const { return minimapRedraws_; }
    u32 NodeInfoRefreshes() const { return nodeInfoRefreshes_; }

private:
    CampaignMapScreen* screen_;
    std::vector<Switch> switches_;
    u32 minimapRedraws_ = 0;
    u32 nodeInfoRefreshes_ = 0;
};
