/*
 * Hands the requests of orders and map modes on to the campaign map screen and its set of modes. A
 * mode switch runs in a fixed order: the watchers are told, the modes and the required pointers
 * are checked, the mode is set up, and only then is it made current. Watchers therefore also hear
 * of requests that go no further, for instance one with a null army.
 */
#include "screens/CampaignMapScreenController.h"

#include "campaign/CampaignManagers.h"
#include "screens/ArmyPositioningMode.h"
#include "screens/AttackMode.h"
#include "screens/CampaignAction.h"
#include "screens/CampaignMapModes.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CityManagementMode.h"
#include "screens/DefaultCampaignMapScreenMode.h"
#include "screens/MergeArmiesMode.h"
#include "screens/PeekArmiesMode.h"
#include "screens/SplitArmiesMode.h"

void CampaignMapScreenController::QueueAction(std::unique_ptr<CampaignAction> action)
{
    // Without a screen the action is destroyed unrun when the parameter goes out of scope.
    if (screen_)
        screen_->QueueAction(std::move(action));
}

void CampaignMapScreenController::SwitchTo(CampaignMapScreenMode& mode) { modes_->Switch(mode); }

void CampaignMapScreenController::Tell(const Switch& change)
{
    CampaignMapWatcher::Notify([&change](CampaignMapWatcher& watcher) { watcher.ModeSwitched(change); });
}

void CampaignMapScreenController::ToDefaultMode()
{
    Tell({Mode::Default});
    if (!modes_)
        return;
    // The map is handed over at each return to this mode; without a screen the mode gets null.
    modes_->Default().SetHexMap(screen_ ? screen_->GetHexMap() : nullptr);
    SwitchTo(modes_->Default());
}

void CampaignMapScreenController::ToSplitArmiesMode(Army* army, bool fromCity)
{
    Tell({Mode::SplitArmies, army, nullptr, nullptr, nullptr, fromCity});
    if (!modes_ || !army)
        return;
    modes_->Split().SetUp(army, fromCity);
    SwitchTo(modes_->Split());
}

void CampaignMapScreenController::ToPeekArmiesModeEx(Army* army, bool returnToCity)
{
    Tell({Mode::PeekArmies, army, nullptr, nullptr, nullptr, returnToCity});
    if (!modes_ || !army)
        return;
    modes_->Peek().SetUp(army, returnToCity);
    SwitchTo(modes_->Peek());
}

void CampaignMapScreenController::ToMergeArmiesMode(Army* first, Army* second, bool isGarrison)
{
    Tell({Mode::MergeArmies, first, second, nullptr, nullptr, isGarrison});
    if (!modes_ || !first || !second)
        return;
    modes_->Merge().SetUp(first, second, isGarrison);
    SwitchTo(modes_->Merge());
}

void CampaignMapScreenController::ToArmyPositioningMode(std::unique_ptr<Army> army, HexCoord source,
                                                        std::optional<u8> receiverMovement)
{
    // The watchers borrow the pointer, so this must come before the move into SetUp below, which
    // empties army. Without modes the new army is destroyed on return.
    Tell({Mode::ArmyPositioning, army.get()});
    if (!modes_ || !army)
        return;
    modes_->Positioning().SetUp(screen_->GetHexMap(), source, std::move(army), receiverMovement);
    SwitchTo(modes_->Positioning());
}

void CampaignMapScreenController::ToCityManagementMode(City* city, bool viewOnly)
{
    Tell({Mode::CityManagement, nullptr, nullptr, nullptr, city, viewOnly});
    if (!modes_ || !city)
        return;
    modes_->CityManagement().SetUp(city, viewOnly);
    SwitchTo(modes_->CityManagement());
}

void CampaignMapScreenController::CentreOnHex(HexCoord hex)
{
    if (screen_)
        screen_->CentreOnHex(hex);
}

void CampaignMapScreenController::CheckAllMovesDone(NationId nation)
{
    PlayersManager* players = PlayersManager::Instance();
    if (players->IsHumanNation(nation))
        players->CheckAllMovesDone(players->PlayerByNation(nation));
}

AttackMode* CampaignMapScreenController::GetAttackMode()
{
    if (!modes_)
        return nullptr;
    // AttachModes clears this pointer, so a newly attached set of modes gets an AttackMode of its
    // own instead of a pointer into the former set.
    if (!attackMode_)
        attackMode_ = modes_->Adopt(std::make_unique<AttackMode>(this));
    return attackMode_;
}

void CampaignMapScreenController::ToAttackMode(Army* attacker, Army* defender, CampaignNode* target)
{
    Tell({Mode::Attack, attacker, defender, target});
    AttackMode* mode = GetAttackMode();
    if (!mode || !attacker || !defender)
        return;
    // The mode is set up before the card is shown, so the card's OK has only to make it current.
    mode->SetUp(attacker, defender, target, screen_);
    PlayersManager* players = PlayersManager::Instance();
    // A garrison is reported with its city and byArmy false, a field army with byArmy true and no
    // city. Without a screen even a computer's attack switches at once.
    if (screen_ && !players->IsHumanNation(attacker->Owner()) && players->IsHumanNation(defender->Owner())) {
        City* city = defender->IsGarrison() ? CitiesManager::Instance()->FindCity(defender->Position(), NoNation) : nullptr;
        screen_->ShowAttackMessage(attacker->Owner(), defender->Owner(), !defender->IsGarrison(), city, false,
                                   [this, mode] { SwitchTo(*mode); });
        return;
    }
    SwitchTo(*mode);
}
