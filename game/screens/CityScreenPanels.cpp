/*
 * Drives two sliding info panels and one optional choice list, and turns pointer and key input
 * into orders given to the city. Whether a list exists decides most behaviour: without one, the
 * list input handlers return false, and with one, hovering or clicking a row makes the matching
 * panel describe it. Accepting a row either places an order or shows its requirements. The city
 * holds a pointer back to this controller, so attaching and detaching must stay paired whenever
 * the city changes or the controller dies.
 */
#include "screens/CityScreenPanels.h"

#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "screens/BuildingStats.h"
#include "screens/CityUnitStats.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/HotArea.h"
#include "ui/UiFeedback.h"

namespace {

// A tooltip over a value of an info panel: pixels from the panel's corner, and its text (group 12).
struct PanelTooltip {
    // True anchors the area to the unit panel, false to the building panel.
    bool unitPanel;
    u32 text;
    i32 x, y, w, h;
};

// The first entry spans x 50 to 150 and y 193 to 238; its right neighbour starts at x 180 and the
// next row at y 240, so these areas do not overlap. A text number may recur, as 87 does for four
// building values.
constexpr PanelTooltip PanelTooltips[] = {
    {true, 73, 50, 193, 100, 45},   {true, 74, 180, 193, 100, 45},  {true, 75, 50, 240, 100, 45},
    {true, 76, 180, 240, 100, 45},  {true, 77, 50, 285, 100, 45},   {true, 78, 180, 285, 100, 45},
    {true, 79, 50, 332, 100, 45},   {true, 80, 180, 332, 100, 45},  {true, 81, 110, 63, 205, 35},
    {true, 56, 30, 130, 95, 55},    {true, 57, 125, 130, 95, 55},   {true, 27, 220, 130, 95, 55},
    {false, 57, 40, 150, 125, 50},  {false, 27, 175, 150, 125, 50}, {false, 87, 40, 240, 125, 65},
    {false, 87, 170, 240, 125, 65}, {false, 87, 40, 310, 125, 65},  {false, 87, 170, 310, 125, 65},
};

constexpr u8 PanelLayer = 5;

} // namespace

CityScreenPanels::CityScreenPanels(City* city)
    : city_(city), unitPanel_(std::make_unique<CityUnitStats>(city)),
      buildingPanel_(std::make_unique<BuildingStats>(city))
{
    // Set here because both panels must exist first; Build assigns the same panel again.
    shownPanel_ = buildingPanel_.get();
    city_->AttachPanels(this);
}

CityScreenPanels::~CityScreenPanels()
{
    if (list_)
        list_->Close();
    // Detaches only while the city still points here, so a controller attached later is not cut
    // off.
    if (city_ && city_->Panels() == this)
        city_->AttachPanels(nullptr);
}

void CityScreenPanels::Build(u8 layer)
{
    buildingPanel_->Build(layer);
    unitPanel_->Build(layer);
    shownPanel_ = buildingPanel_.get();
    unitPanel_->SwapToDefaultSide();
    // Comes after both panels are built, because the areas are anchored to the panels'
    // backgrounds.
    BuildHotAreas();
}

void CityScreenPanels::BuildHotAreas()
{
    hotAreas_ = std::make_unique<HotAreaSet>(1);
    const GLayerManager* layers = GLayerManager::Instance();
    const GameTexts* texts = GameTexts::Exists() ? GameTexts::Instance() : nullptr;
    for (const PanelTooltip& tip : PanelTooltips) {
        const char16_t* text = texts ? texts->OtherText(tip.text) : nullptr;
        // The cast gives both branches the common base type, which the conditional needs to yield
        // one reference.
        CityInfoPanel& anchor = tip.unitPanel ? static_cast<CityInfoPanel&>(*unitPanel_) : *buildingPanel_;
        hotAreas_->Add(new HotArea(layers->PixelsToWorldX(tip.x), layers->PixelsToWorldY(tip.y),
                                   layers->PixelsToWorldX(tip.w), layers->PixelsToWorldY(tip.h), text ? text : u""),
                       anchor.Background(), 0.0f, 0.0f);
    }
}

void CityScreenPanels::Update()
{
    buildingPanel_->UpdateSlide();
    unitPanel_->UpdateSlide();
}

void CityScreenPanels::Release()
{
    buildingPanel_->Release();
    unitPanel_->Release();
    if (list_)
        CloseChoiceList();
    hotAreas_.reset();
}

// The new city must not be null, as it is used at once. Passing the current city again skips the
// detach and simply attaches once more.
void CityScreenPanels::SetCity(City* city)
{
    if (city_ && city_ != city && city_->Panels() == this)
        city_->AttachPanels(nullptr);
    city_ = city;
    city_->AttachPanels(this);
    buildingPanel_->Hide();
    unitPanel_->Hide();
    buildingPanel_->SetCity(city);
    unitPanel_->SetCity(city);
    shownPanel_->StartHiding();
}

void CityScreenPanels::HideCurrentPanel()
{
    // An open list keeps its info panel in view, so the request is ignored until the list is gone.
    if (!list_)
        shownPanel_->StartHiding();
}

void CityScreenPanels::PlaceStatsForSlot(u8 slot)
{
    switch (slot) {
    case 0:
    case 1:
    case 4:
    case 5: buildingPanel_->SwapToDefaultSide(); break;
    default: buildingPanel_->SwapToAlternateSide(); break;
    }
}

void CityScreenPanels::ShowBuilding(Building* building, bool nextLevel, u32 showRefund)
{
    if (!building)
        return;
    if (nextLevel)
        buildingPanel_->ShowNextLevel(*building);
    else
        buildingPanel_->ShowBuilding(*building, showRefund != 0);
}

void CityScreenPanels::ShowBuildingAtLevel(Building* building)
{
    if (building)
        buildingPanel_->ShowBuilding(*building, false);
}

void CityScreenPanels::ShowBuildingType(BuildingType type) { buildingPanel_->ShowBuildingType(type); }

void CityScreenPanels::ShowUnitType(UnitTypeId type) { unitPanel_->ShowUnitType(type); }

void CityScreenPanels::ShowSelectedBuilding()
{
    // With nothing selected, the panel keeps its side, content and visibility.
    Building* selected = city_->SelectedBuilding();
    if (!selected)
        return;
    PlaceStatsForSlot(selected->Slot());
    buildingPanel_->ShowBuilding(*selected, false);
    shownPanel_->StartShowing();
}

// A second request while a list is open is ignored, whatever its mode. The panel of the other kind
// slides out as the matching one slides in, already describing the list's selected id.
void CityScreenPanels::OpenChoiceList(ChoiceListMode mode)
{
    if (list_)
        return;
    list_ = std::make_unique<UnitListPanel>(city_, mode);
    list_->Build(PanelLayer);
    const u8 id = list_->SelectedId();
    if (list_->IsBuildingList()) {
        unitPanel_->StartHiding();
        city_->PreviewBuildingType(id);
        buildingPanel_->SwapToDefaultSide();
        buildingPanel_->StartShowing();
    } else {
        buildingPanel_->StartHiding();
        city_->DescribeUnit(static_cast<UnitTypeId>(id));
        unitPanel_->SwapToDefaultSide();
        unitPanel_->StartShowing();
    }
}

void CityScreenPanels::CloseChoiceList()
{
    // Both panels are told to hide, so the kind of list need not be known, and the call also works
    // with no list open.
    buildingPanel_->StartHiding();
    unitPanel_->StartHiding();
    if (list_)
        list_->Close();
    list_.reset();
}

// Needs an open list. Each outside marker is checked only against its own kind of list, so the
// other kind's marker value is not filtered out.
void CityScreenPanels::Preview(u8 id)
{
    if (list_->IsBuildingList() && id != UnitListPanel::OutsideBuildingList)
        city_->PreviewBuildingType(id);
    else if (list_->IsUnitList() && id != UnitListPanel::OutsideUnitList)
        city_->DescribeUnit(static_cast<UnitTypeId>(id));
}

void CityScreenPanels::OnPointerMove(f32 x, f32 y)
{
    if (hotAreas_)
        hotAreas_->UpdateCursorLabel(x, y);
    if (!list_)
        return;
    // Off the cells, the description falls back to the selected row, so a hover preview does not
    // linger.
    u8 id = list_->HoverAt(x, y);
    if (id == UnitListPanel::NoCell)
        id = list_->SelectedId();
    Preview(id);
}

bool CityScreenPanels::SelectAt(f32 x, f32 y)
{
    if (!list_)
        return false;
    const u8 id = list_->ClickAt(x, y);
    // Without a cell under the pointer, the panel keeps its present description.
    if (id != UnitListPanel::NoCell)
        Preview(id);
    return true;
}

bool CityScreenPanels::AcceptSelected()
{
    const u8 id = list_->SelectedId();
    if (list_->IsBuildingList()) {
        if (id == UnitListPanel::OutsideBuildingList)
            return false;
        AcceptBuilding(id);
        return true;
    }
    if (id == UnitListPanel::OutsideUnitList)
        return false;
    AcceptUnit(static_cast<UnitTypeId>(id));
    return true;
}

bool CityScreenPanels::OnPointerReleased(f32 x, f32 y)
{
    if (!list_)
        return false;
    // The buttons are tested before the rows, so a release on one of them never reaches the
    // outside test below.
    if (list_->IsOverAcceptButton(x, y))
        return AcceptSelected();
    if (list_->IsOverCloseButton(x, y)) {
        CloseChoiceList();
        UiFeedback::PlayEffect(SoundButton1);
        return true;
    }
    const u8 r = list_->ClickAt(x, y);
    const bool outside = (r == UnitListPanel::OutsideBuildingList && list_->IsBuildingList()) ||
                         (r == UnitListPanel::OutsideUnitList && list_->IsUnitList());
    // A release on a row ends here with the list still open; accepting takes the button or Enter.
    if (!outside)
        return true;
    CloseChoiceList();
    return false;
}

bool CityScreenPanels::HandleKeys()
{
    if (!list_)
        return false;
    const GInputManager* input = GInputManager::Instance();
    if (input->KeyPressed(InputCode::Enter))
        return AcceptSelected();
    if (!input->KeyPressed(InputCode::Escape))
        return false;
    // Only the list goes: the city shows its selected building again.
    list_->Close();
    // Unlike CloseChoiceList, this leaves the info panels unhidden, so the selected building's
    // stats can follow directly.
    list_.reset();
    if (Building* selected = city_->SelectedBuilding())
        city_->ShowBuildingStats(selected, 0);
    return true;
}

void CityScreenPanels::AcceptBuilding(BuildingType type)
{
    buildingPanel_->ShowBuildingType(type);
    // A building the city already has is only described: no order is given, no sound plays and the
    // list stays open.
    if (city_->HasBuilding(type, 0))
        return;
    if (CitiesManager::Instance()->CanBuild(city_, type, 0, true)) {
        const Building* selected = city_->SelectedBuilding();
        // The order goes to the selected building's slot, so a selection in slot 6 builds in slot
        // 6; with no selection it goes to slot 0.
        city_->OrderConstruction(type, selected ? selected->Slot() : 0);
    } else {
        city_->ShowBuildingRequirements(type);
    }
    CloseChoiceList();
    UiFeedback::PlayEffect(SoundButton1);
}

void CityScreenPanels::AcceptUnit(UnitTypeId type)
{
    unitPanel_->ShowUnitType(type);
    // The repeat question follows only an order that was placed. Both outcomes close the list.
    if (city_->CanRecruitUnit(type)) {
        city_->OrderRecruitment(type);
        city_->AskRepeatRecruitment();
    } else {
        city_->ShowUnitRequirements(type);
    }
    CloseChoiceList();
    UiFeedback::PlayEffect(SoundButton1);
}
