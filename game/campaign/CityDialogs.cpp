// The city's questions and information cards on the city screen: whether a recruitment repeats,
// cancelling the task, demolishing a building, and what an upgrade, a new building or a unit
// lacks. They go to the game's confirmation dialog as text cards in the main font.
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "campaign/ICityPanels.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/DesignPixels.h"
#include "ui/RUSureDialog.h"

namespace {
// Messages (group 11) and other texts (group 12).
constexpr u32 AskRepeatMessage = 10;
constexpr u32 AskDemolishMessage = 2;
constexpr u32 CancelUpgradeMessage = 29;
constexpr u32 CancelConstructionMessage = 1;
constexpr u32 CancelRecruitmentMessage = 28;
constexpr u32 CannotBuildMessage = 3;
constexpr u32 CapturedMessage = 48;
constexpr u32 UniqueHeldMessage = 68;
constexpr u32 CannotRecruitMessage = 60;
constexpr u32 MissingBuildingMessage = 47;
constexpr u32 NoGoldText = 19;
constexpr u32 NoPopulationText = 20;
constexpr u32 RecruitOnceButton = 91;
constexpr u32 RecruitRepeatButton = 92;
constexpr u32 EnterKey = 11;
constexpr u32 EscapeKey = 12;

// Callers test the result for null, so without loaded texts the strings come out empty instead of
// failing.
const GameTexts* Texts() { return GameTexts::Exists() ? GameTexts::Instance() : nullptr; }

std::u16string Message(u32 id)
{
    return Texts() ? Texts()->MessageText(id) : std::u16string();
}

std::u16string Other(u32 id)
{
    const char16_t* text = Texts() ? Texts()->OtherText(id) : nullptr;
    // A missing text becomes an empty string, because building a u16string from null is undefined.
    return text ? text : u"";
}

// A card for the dialog; null without the layer manager (no screen, nothing to show).
BasicTextCard* Card(const std::u16string& text)
{
    return GLayerManager::Exists() ? new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()) : nullptr;
}

// Without a card no question appears and confirm is not run, so the action does not happen by
// default.
void AskYesNo(const std::u16string& text, UiCallback confirm)
{
    if (BasicTextCard* card = Card(text))
        RUSureDialog::Instance()->Show(card, 1, std::move(confirm), {});
}
} // namespace

// Levels are stored from zero and shown from one: a required level 0 is printed as 1.
std::u16string City::MissingLine(const BuildingLevel& level)
{
    const char16_t* name = Texts() ? Texts()->BuildingName(static_cast<u8>(level.type)) : nullptr;
    return Texts() ? Texts()->MessageText(MissingBuildingMessage, name ? name : u"", level.level + 1) : u"";
}

void City::ShowInfoCard(const std::u16string& text)
{
    if (BasicTextCard* card = Card(text))
        RUSureDialog::Instance()->Show(card, 0, {}, {});
}

// --- Questions -----------------------------------------------------------------------------

void City::AskRepeatRecruitment()
{
    BasicTextCard* card = Card(Message(AskRepeatMessage));
    // Card returns null when there is no layer manager, so this return also guards the Instance
    // call below.
    if (!card)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    auto* request = new RUSureDialogRequest();
    // The offset of 40 design pixels on each side is matched by taking 80 off the width and
    // height, which centres the dialog in the view.
    request->x = layers->ViewLeft() + DesignX(40);
    request->y = layers->ViewTopEdge() + DesignY(40);
    request->width = layers->ViewWidth() - DesignX(80);
    request->height = layers->ViewHeight() - DesignY(80);
    request->backdrop = 0;
    // Both answers start a recruitment choice: the cancel button, and so cancelKey, means repeat
    // rather than backing out.
    request->ok = [this] { OnRecruitOnce(); };
    request->cancel = [this] { OnRecruitRepeat(); };
    if (Texts()) {
        request->okLabel = Texts()->ButtonText(RecruitOnceButton);
        request->cancelLabel = Texts()->ButtonText(RecruitRepeatButton);
    }
    request->okKey = EnterKey;
    request->cancelKey = EscapeKey;
    request->twoButtons = 1;
    request->card = card;
    RUSureDialog::Instance()->ShowRequest(request);
}

void City::AskCancelTask()
{
    u32 message = 0;
    switch (task_) {
    case UpgradeTask: message = CancelUpgradeMessage; break;
    case ConstructionTask: message = CancelConstructionMessage; break;
    case RecruitmentTask: message = CancelRecruitmentMessage; break;
    // With no task of these three kinds there is nothing to cancel, so no question is asked.
    default: return;
    }
    AskYesNo(Message(message), [this] { CancelTaskCallback(); });
}

void City::AskDemolish(Building* building)
{
    if (!building)
        return;
    // The slot is kept rather than the pointer, since the answer comes later; ConfirmDemolish
    // looks the building up again from it.
    demolishSlot_ = building->Slot();
    AskYesNo(Message(AskDemolishMessage), [this] { DemolishCallback(); });
}

void City::ConfirmDemolish()
{
    // The type has to be read, and the wall sprites released, before DemolishSlot empties the
    // slot.
    const Building* building = BuildingAt(demolishSlot_);
    if (building && building->Type() == BuildingTypes::Fortification)
        ReleaseWallSprites();
    DemolishSlot(demolishSlot_);
    if (panels_)
        panels_->ShowBuilding(SelectedBuilding(), false, 0);
}

// --- Cards ---------------------------------------------------------------------------------

std::u16string City::UpgradeCardText(BuildingType type, u8 level) const
{
    // The capture lock replaces the whole list: costs and prerequisites are not mentioned while it
    // lasts.
    if (IsLockedAfterCapture())
        return Message(CapturedMessage);
    CitiesManager* cities = CitiesManager::Instance();
    const BuildingLevelInfo* info = cities->GetBuildingLevelInfo(type, level);
    // An unknown level, such as one past the last, gives an empty text, which AskUpgrade and
    // ShowBuildingRequirements take as no card.
    if (!info)
        return {};
    // The heading is added before any check, so a level that lacks nothing still yields a card
    // with this line alone.
    std::u16string text = Message(CannotBuildMessage);
    BuildingLevelCost cost;
    cities->GetBuildingCost(cost, type, level, false);
    // Having exactly the price is enough: at a cost of 300, a treasury of 300 adds no line and 299
    // does.
    if (TreasuryOfOwner() < cost.cost)
        text += u"\n" + Other(NoGoldText);
    if (population_ < info->population)
        text += u"\n" + Other(NoPopulationText);
    // Prerequisites are listed last to first, unlike the unit card, which keeps their stored
    // order.
    for (auto at = info->prerequisites.rbegin(); at != info->prerequisites.rend(); ++at)
        if (!HasBuildingLevel(*at))
            text += u"\n" + MissingLine(*at);
    return text;
}

std::u16string City::BuildingCardText(BuildingType type) const
{
    // The unique check comes first because a held unique building rules out construction whatever
    // the city has. Otherwise a new building is treated as an upgrade to level 0.
    if (IsUniqueBuilding(type) && CitiesManager::Instance()->UniqueBuilt(owner_))
        return Message(UniqueHeldMessage);
    return UpgradeCardText(type, 0);
}

std::u16string City::UnitCardText(UnitTypeId type) const
{
    CitiesManager* cities = CitiesManager::Instance();
    // Here each line ends with its own break instead of starting with one, so the population line,
    // being last, needs none.
    std::u16string text = Message(CannotRecruitMessage) + u"\n";
    if (const UnitPrerequisites* prerequisites = cities->UnitPrerequisitesOf(type))
        for (const BuildingLevel& level : prerequisites->required)
            if (!HasBuildingLevel(level))
                text += MissingLine(level) + u"\n";
    UnitCost cost;
    // The price is asked for this city, whereas Army::UpkeepBase passes null for the city.
    cities->GetUnitCost(cost, this, type);
    if (cost.cost > TreasuryOfOwner())
        text += Other(NoGoldText) + u"\n";
    if (cost.population > population_)
        text += Other(NoPopulationText);
    return text;
}

void City::AskUpgrade(Building* building)
{
    if (!building)
        return;
    // The card describes the next level: a building at level 1 is checked against the data of
    // level 2.
    const std::u16string text = UpgradeCardText(building->Type(), static_cast<u8>(building->Level() + 1));
    if (!text.empty())
        ShowInfoCard(text);
}

void City::ShowBuildingRequirements(BuildingType type)
{
    const std::u16string text = BuildingCardText(type);
    if (!text.empty())
        ShowInfoCard(text);
}

// No empty check is needed, as the unit text contains at least the line break after its heading.
void City::ShowUnitRequirements(UnitTypeId type) { ShowInfoCard(UnitCardText(type)); }

void City::DescribeUnit(UnitTypeId type)
{
    if (panels_)
        panels_->ShowUnitType(type);
    // The panel follows the selection even during a task, but the hint below is left alone then.
    if (HasTask())
        return;
    const char16_t* description = Texts() ? Texts()->UnitDescription(static_cast<u8>(type)) : nullptr;
    std::u16string text = description ? description : u"";
    // Only missing buildings are named here; a shortage of gold or population is reported by
    // UnitCardText. The parts are joined by spaces to keep the hint running text.
    if (!CanRecruitUnit(type)) {
        text += u" ";
        if (const UnitPrerequisites* prerequisites = CitiesManager::Instance()->UnitPrerequisitesOf(type))
            for (const BuildingLevel& level : prerequisites->required)
                if (!HasBuildingLevel(level))
                    text += MissingLine(level) + u" ";
    }
    ShowHint(text.c_str(), false);
}
