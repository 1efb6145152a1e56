#pragma once
// The selected army of the player whose turn it is: the hexes it can reach this turn light up, and
// each click is read relative to it. A left click moves it (then offers the attacks or merges
// next to where it stopped), merges with an own army or city, attacks (asking first when the two
// nations are not at war), or opens its split or view; a right click opens the menu of the orders
// for that hex. The orders a click offers are filed under fixed keys and run from the menu.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"
#include "core/Types.h"
#include "screens/CampaignInteractionMode.h"

#include <functional>
#include <map>
#include <vector>

class Army;
class ArmyCommandsImpl;
class CampaignInteractionsLogicsManager;
class CampaignMapScreen;
class City;
class HexMap;
class Player;

class ArmyInteractionMode : public CampaignInteractionMode {
public:
    enum Key : int {
        SplitKey = 0,
        ReinforceKey = 1,
        MergeKey = 2,
        AttackKey = 3,
        MoveAndMergeKey = 6,
        SpyArmyKey = 7,
        SpyCityKey = 8,
        MergeAllKey = 9,
        MoveAndMergeAllKey = 10,
        MoveAndWaitKey = 11,
        ViewOwnArmyKey = 12,
    };

    explicit ArmyInteractionMode(CampaignInteractionsLogicsManager* logics) : logics_(logics) {}
    void Begin(CampaignNode* hex, HexMap* map, ArmyCommandsImpl* commands, Player* player, bool openMenu);
    void Act(CampaignNode* hex, bool primary) override;
    void Cancel() override;
    // Clears the highlights, the path and the filed orders and forgets the army.
    void Reset();

    CampaignNode* Selected() const { return selected_; }
    bool HasAction(int key) const { return actions_.contains(key); }
    // Runs the order filed under the key, if any.
    void Run(int key);

    // Units a target can still take: 6 less its units (a city's garrison counts a recruit in
    // progress as one).
    static i32 SpaceIn(const Army* army, const City* city);

private:
    CampaignMapScreen& Screen() const;
    Army* TheArmy() const;
    bool IsUnmoved() const;
    void File(int key, std::function<void()> action) { actions_[key] = std::move(action); }
    void FileAndRun(int key, std::function<void()> action);
    // Files the split (SplitKey) or the view of the army's own units (ViewOwnArmyKey).
    void FileSplitOrView(int key);
    void ActOnSelf(bool primary);
    void ActOnOwnCity(CampaignNode* hex, bool primary, bool reachable);
    void ActOnOwnArmy(CampaignNode* hex, bool primary, bool reachable);
    void ActOnForeignCity(CampaignNode* hex, City* city, bool primary, bool reachable);
    void ActOnForeign(CampaignNode* hex, bool primary, bool reachable);
    void ActOnEmpty(CampaignNode* hex, bool primary, bool reachable);
    void ShowOwnArmyMenu();
    // A menu at the last hex acted on: the one entry that runs the handler on it, then close.
    void ShowRedispatchMenu(u32 text, void (ArmyInteractionMode::*handler)(CampaignNode*));
    void OwnArmyPrimary(CampaignNode* hex);
    void OwnCityPrimary(CampaignNode* hex);
    void AdjacentMerge(CampaignNode* hex);
    void MoveAndMergeMenu(CampaignNode* hex);
    void ForeignPrimary(CampaignNode* hex);
    void AttackOrSpy(CampaignNode* hex);
    void ConfirmAttack();
    void MoveTo(CampaignNode* hex);
    std::vector<HexCoord> StopHexesAround(HexCoord hex, const Army* army) const;
    // This turn's plain reach of the army (no ending on armies or cities).
    ReachSet PlainReach(Army* army) const;

    CampaignInteractionsLogicsManager* logics_;
    CampaignNode* selected_ = nullptr;
    CampaignNode* pathTarget_ = nullptr;
    HexMap* map_ = nullptr;
    ArmyCommandsImpl* commands_ = nullptr;
    Player* player_ = nullptr;
    bool confirmAttack_ = false;
    NationId defenderNation_ = NoNation;
    std::map<int, std::function<void()>> actions_;
};
