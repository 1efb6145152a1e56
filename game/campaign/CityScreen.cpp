// What the city does for the city screen while it is shown: the slot places, the hint line, the
// forwarding of menu choices to the screen's panel controller, and the questions and cards the
// menus raise.
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "screens/CityScreenPanels.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

namespace {
constexpr u32 AskDemolishMessage = 2;
constexpr i32 SlotBaseline = 84;
// Design-pixel places of slots 0..7 from the view's left and bottom edges.
constexpr i32 SlotPlaces[City::SlotCount][2] = {{147, 410}, {360, 385}, {560, 390}, {760, 380},
                                                {230, 530}, {470, 535}, {680, 520}, {905, 435}};

const GameTexts* Texts() { return GameTexts::Exists() ? GameTexts::Instance() : nullptr; }

// A building's text at a level; null without texts.
const char16_t* LevelText(BuildingType type, u32 level)
{
    return Texts() ? Texts()->BuildingLevelText(static_cast<u8>(type), static_cast<u8>(level)) : nullptr;
}
} // namespace

Ostrel::Vector2 City::SlotScreenPosition(u8 slot)
{
    if (slot >= SlotCount)
        return {0.0f, 0.0f};
    const GLayerManager* layers = GLayerManager::Instance();
    return {layers->PixelsToWorldX(SlotPlaces[slot][0]),
            layers->PixelsToWorldY(SlotPlaces[slot][1]) - layers->PixelsToWorldY(SlotBaseline)};
}

void City::ShowHint(const char16_t* text, bool evenWithTask)
{
    if (HasTask() && !evenWithTask)
        return;
    hintText_ = text ? text : u"";
    hintVisible_ = 1;
}

void City::HideHintLine() { hintVisible_ = 0; }

void City::ShowSelectedBuildingHint()
{
    if (const Building* selected = SelectedBuilding())
        ShowHint(LevelText(selected->Type(), selected->Level()), true);
}

void City::UpdateInfoTexts() {}

void City::ShowUpgradeHint(Building* building)
{
    ShowHint(LevelText(building->Type(), building->Level() + 1u), false);
    if (panels_)
        panels_->ShowBuilding(building, true, 0);
}

void City::ShowBuildingStats(Building* building, u32 extra)
{
    ShowHint(LevelText(building->Type(), building->Level()), false);
    if (panels_)
        panels_->ShowBuilding(building, false, extra);
}

void City::PreviewBuildingType(BuildingType type)
{
    if (HasTask())
        HideHintLine();
    else
        ShowHint(LevelText(type, 0), false);
    if (panels_)
        panels_->ShowBuildingType(type);
}

void City::ShowHelpHint(u32 id)
{
    ShowHint(Texts() ? Texts()->HelpText(static_cast<u8>(id)) : nullptr, false);
}

void City::ShowEconomyListHint() { ShowHelpHint(4); }

void City::ShowMilitaryListHint() { ShowHelpHint(5); }

void City::OpenEconomyBuildingList()
{
    if (panels_)
        panels_->OpenEconomyBuildingList();
}

void City::OpenMilitaryBuildingList()
{
    if (panels_)
        panels_->OpenMilitaryBuildingList();
}

void City::OpenBarracksUnitList() { OpenUnitList(0); }
void City::OpenArmouryUnitList() { OpenUnitList(1); }
void City::OpenStablesUnitList() { OpenUnitList(2); }
void City::OpenPractiseRangeUnitList() { OpenUnitList(3); }

void City::OpenUnitList(u8 list)
{
    if (!panels_)
        return;
    switch (list) {
    case 0: panels_->OpenBarracksUnitList(); break;
    case 1: panels_->OpenArmouryUnitList(); break;
    case 2: panels_->OpenStablesUnitList(); break;
    case 3: panels_->OpenPractiseRangeUnitList(); break;
    default: break;
    }
}

void City::ShowBuildingAtLevel(Building* building)
{
    if (panels_)
        panels_->ShowBuildingAtLevel(building);
}

void City::HideInfoPanel()
{
    if (panels_)
        panels_->HideCurrentPanel();
}

void City::ShowInfoCard(const std::u16string& text)
{
    if (!GLayerManager::Exists())
        return;
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {});
}

void City::AskDemolish(Building* building)
{
    if (!building || !Texts() || !GLayerManager::Exists())
        return;
    demolishSlot_ = building->Slot();
    const std::u16string text = Texts()->MessageText(AskDemolishMessage);
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 1,
                                   [this] {
                                       DemolishSlot(demolishSlot_);
                                       if (panels_)
                                           panels_->ShowBuilding(SelectedBuilding(), false, 0);
                                   },
                                   {});
}

void City::AskUpgrade(Building*) {}

void City::ShowBuildingRequirements(BuildingType) {}

void City::AskRepeatRecruitment() {}

