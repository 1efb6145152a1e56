#pragma once
// Which interaction mode a click on the campaign map goes to, and the switches between them: the
// idle map, a selected army, a selected city, and the two follow-up choices (the hex after a move,
// the approach of a move-and-merge). The map screen owns one, with its modes; one made without a
// screen only records the calls the orders make (for tests of the orders alone).
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"
#include "screens/CampaignMapWatcher.h"

#include <memory>
#include <vector>

class ActionPositionInteractionMode;
class Army;
class ArmyInteractionMode;
class AttackPositionInteractionMode;
class CampaignInteractionMode;
class CampaignMapScreen;
class CampaignNode;
class CityInteractionMode;
class IdleInteraction;
class Player;

class CampaignInteractionsLogicsManager {
public:
    using Choice = MapPositionChoice;

    CampaignInteractionsLogicsManager();
    explicit CampaignInteractionsLogicsManager(CampaignMapScreen* screen);
    virtual ~CampaignInteractionsLogicsManager();
    CampaignInteractionsLogicsManager(const CampaignInteractionsLogicsManager&) = delete;
    CampaignInteractionsLogicsManager& operator=(const CampaignInteractionsLogicsManager&) = delete;

    // The mode the next click goes to; the idle one when nothing is selected.
    CampaignInteractionMode& Current() const;
    bool IsIdle() const;
    CampaignMapScreen* Screen() const { return screen_; }

    // The idle map becomes current; with a hex, it acts on it as on a right click.
    void ResetInteraction(CampaignNode* hex);
    // Every mode quietly forgets its army, city, choices and lit hexes (nothing is handed on and no
    // card is raised) and the idle map becomes current: the turn passes to another player or runs
    // out.
    void CancelAll();
    // With peek: a look into the army on the hex. Without: the player's army there is selected
    // (a node without a map: the army on the selected hex, if any). openMenu: its menu opens.
    virtual void InteractWithArmyAt(CampaignNode* node, bool peek, u32 openMenu);
    void InteractWithCityAt(CampaignNode* node, bool own, bool revealed, bool canSpy, bool openMenu);
    // The map is shown again: the selected hex's army or city is taken up again as the viewer
    // left it (an own army selected, a foreign one only marked, a city's interaction entered).
    void ReenterSelection(CampaignNode* node, Player* viewer);
    // The city on the hex, view only.
    void OpenCityAt(CampaignNode* node);
    // The army walks to the first approach hex and merges with the target there.
    void ChooseAttackPosition(std::vector<HexCoord> approach, ReachSet reach, std::vector<HexCoord> targets,
                              Army* army, bool mergeAll);
    // After a move: the hexes around the army that offer a follow-up order.
    virtual void ChooseActionPosition(HexCoord hex, std::vector<HexCoord> options, Army* army);
    // True in the attack-position and action-position modes: the selected hex is a target.
    bool PicksPosition() const { return picksPosition_; }
    void SetPicksPosition(bool on) { picksPosition_ = on; }

    IdleInteraction& Idle() const { return *idle_; }
    ArmyInteractionMode& ArmyMode() const { return *army_; }
    CityInteractionMode& CityMode() const { return *city_; }
    ActionPositionInteractionMode& ActionPosition() const { return *actionPosition_; }
    AttackPositionInteractionMode& AttackPosition() const { return *attackPosition_; }

    u32 SelectionsEnded() const { return selectionsEnded_; }
    u32 Interactions() const { return interactions_; }

private:
    void MakeCurrent(CampaignInteractionMode* mode);
    void SelectHex(CampaignNode* node);
    void BeginArmy(CampaignNode* node, bool openMenu);

    CampaignMapScreen* screen_ = nullptr;
    std::unique_ptr<IdleInteraction> idle_;
    std::unique_ptr<ArmyInteractionMode> army_;
    std::unique_ptr<CityInteractionMode> city_;
    std::unique_ptr<ActionPositionInteractionMode> actionPosition_;
    std::unique_ptr<AttackPositionInteractionMode> attackPosition_;
    CampaignInteractionMode* current_ = nullptr;
    u32 selectionsEnded_ = 0;
    u32 interactions_ = 0;
    bool picksPosition_ = false;
};
