/*
 * Lays out, fills and drives a panel of picture cells from which one building or unit type is
 * picked. The constructors create the cells, marker, background and buttons; Build then puts them
 * on a layer, which Close undoes. Filling a cell also pushes its id into ids_, so index i means
 * the same entry in cells_ and ids_, and clicks, hovers and SelectedId translate through that
 * index. Build appends to ids_ and nothing empties it, so a panel is built once.
 */
#include "screens/UnitListPanel.h"

#include "campaign/Building.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "campaign/UnitTypes.h"
#include "screens/CityUnitStats.h"
#include "render/TextureMaterial.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {
constexpr u16 MarkerFrame = 53;
constexpr u16 CellFrame = 43;
constexpr u16 ButtonFrame = 29;
constexpr u16 ButtonHighlightFrame = 30;
constexpr u32 BuildText = 105;
constexpr u32 RecruitText = 106;
constexpr AtlasId BuildingAtlas = 0;
constexpr u8 BuildingCellCount = 7;
constexpr i32 BuildingLinePitch = 140; // pixels between the two lines of a building list
constexpr i32 BuildingPictureSide = 87;
// Sort keys of a building list: the type itself when the city can build it now, + 20 when it
// cannot, + 40 when it has it already.
constexpr u8 CannotBuildKey = 20;
constexpr u8 HasBuildingKey = 40;
constexpr u32 CloseText = 3;
constexpr u8 PanelCursor = 10;
constexpr u8 PlainCursor = 1;
constexpr i32 CellPitch = 131; // pixels between cells, both ways
constexpr f32 PictureScale = 0.92f;
constexpr f32 PulseLow = 0.1f;
constexpr f32 PulseHigh = 0.6f;
constexpr f32 PulseRate = 0.0007f; // per millisecond

// (cell, type) of each list; of a cell's alternatives the nation keeps exactly one.
using UnitRow = std::pair<u8, u8>;
// Rows are ordered by cell, which CellCount and the filling of ids_ rely on. Modes outside 2 to 5
// are clamped to the first or last table.
const std::vector<UnitRow>& UnitRows(ChoiceListMode mode)
{
    static const std::vector<UnitRow> rows[4] = {
        {{0, 1}, {1, 3}, {2, 6}, {3, 7}, {4, 11}, {5, 12}},
        {{0, 0}, {1, 2}, {2, 4}, {2, 5}, {3, 9}, {3, 10}, {3, 8}},
        {{0, 14}, {0, 13}, {0, 15}, {1, 16}, {2, 17}, {3, 18}, {4, 19}, {5, 20}, {6, 21}},
        {{0, 22}, {1, 23}, {2, 24}, {3, 25}, {4, 27}, {4, 26}},
    };
    return rows[std::clamp<ChoiceListMode>(mode, 2, 5) - 2];
}

u8 CellCount(ChoiceListMode mode)
{
    if (mode < 2)
        return BuildingCellCount;
    const std::vector<UnitRow>& rows = UnitRows(mode);
    // The last row has the highest cell: the table for mode 4 ends with {6, 21}, which gives 7
    // cells although it has 9 rows.
    return static_cast<u8>(rows.back().first + 1);
}

f32 ScaleX(f32 design)
{
    return design * 2.1333334f;
}

f32 ScaleY(f32 design)
{
    return design * 1.875f;
}
} // namespace

u32 UnitPictureFrame(u32 type)
{
    return type > 27 ? 18 : UnitTypeFrame(type);
}

// The city is read in the initialiser list and must not be null. The mode is unsigned, so only its
// upper end needs a limit.
UnitListPanel::UnitListPanel(City* city, ChoiceListMode mode)
    : city_(city), nation_(city->Owner()), mode_(std::min<ChoiceListMode>(mode, 5)),
      unitAtlas_(CityUnitStats::ArmyAtlasOf(*city))
{
    BuildLayout();
}

// Building lists need a city, so modes 0 and 1 are raised to 2. city_ stays null, which later
// leaves the pictures unshaded.
UnitListPanel::UnitListPanel(NationId nation, ChoiceListMode mode, u8 unitAtlas)
    : nation_(nation), mode_(std::clamp<ChoiceListMode>(mode, 2, 5)), unitAtlas_(unitAtlas)
{
    BuildLayout();
}

// Defined here because the unique_ptr members need complete types, which the header only
// forward-declares. It does not call Close.
UnitListPanel::~UnitListPanel() = default;

void UnitListPanel::BuildLayout()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const GAtlasManager* atlases = GAtlasManager::Instance();
    cellCount_ = CellCount(mode_);
    const f32 left = layers->ViewLeft() + ScaleX(Px(30));
    const f32 top = Py(100) - Py(300);
    for (u8 i = 0; i < cellCount_; ++i) {
        const f32 x = left + Px(CellPitch) * static_cast<f32>(i % 4);
        // The line changes at cell 4, so cell 5 sits in the second column of the second line. A
        // building list spaces its lines by Py(140), a unit list by Px(131) like its columns.
        const f32 y = top + (i < 4 ? 0.0f : IsBuildingList() ? Py(BuildingLinePitch) : Px(CellPitch));
        cells_.push_back(std::make_unique<StatIndicator>(x, y));
    }
    marker_.reset(atlases->MakeSprite(AtlasIds::Interface, MarkerFrame, 0));
    background_.reset(atlases->MakePanelBackground());
    // Starts one border outside the cells, which is why the size below adds two borders to the
    // four columns and two lines.
    const f32 bgX = layers->ViewLeft() + ScaleX(Px(30) - Px(6));
    const f32 bgY = top - ScaleY(Py(6));
    background_->SetPosition(bgX, bgY);
    background_->SetSize(4.0f * Px(CellPitch) + 2.0f * ScaleX(Px(6)), 2.0f * Px(CellPitch) + 2.0f * ScaleY(Py(6)));
    const f32 middle = bgX + background_->Width() / 2.0f;
    const f32 buttonY = bgY + background_->Height() + ScaleY(Py(2));
    const f32 buttonWidth = atlases->FrameSize(AtlasIds::Interface, ButtonFrame).x;
    // Subtracting the button's width as well leaves Px(20) free on either side of the middle. That
    // width comes from the interface atlas, which has to be loaded by now. The blank label stands
    // until Build sets the real one.
    accept_ = std::make_unique<TexButton>(middle - Px(20) - buttonWidth, buttonY, u" ", UiCallback{});
    close_ = std::make_unique<TexButton>(middle + Px(20), buttonY, GameTexts::Instance()->ButtonText(CloseText),
                                         UiCallback{});
}

void UnitListPanel::Build(u8 layer)
{
    // Stored before the cells are filled, because AddUnitRow and AddBuildingCells attach to
    // layer_.
    layer_ = layer;
    GLayerManager* layers = GLayerManager::Instance();
    const GAtlasManager* atlases = GAtlasManager::Instance();
    layers->AddSpriteGroup(layer, background_.get());
    for (TexButton* button : {accept_.get(), close_.get()})
        button->AttachToLayer(layer, atlases->MakeSprite(AtlasIds::Interface, ButtonFrame, 0), layers->MainFont());
    for (TexButton* button : {accept_.get(), close_.get()})
        button->SetHighlightSprite(atlases->MakeSprite(AtlasIds::Interface, ButtonHighlightFrame, 0));
    accept_->SetText(GameTexts::Instance()->ButtonText(IsBuildingList() ? BuildText : RecruitText));
    if (IsBuildingList())
        AddBuildingCells();
    else
        for (const auto& [cell, type] : UnitRows(mode_))
            AddUnitRow(cell, type);
    layers->AddNode(layer, marker_->Shape().Get());
    PlaceSelectionMarker(0);
}

void UnitListPanel::AddUnitRow(u8 cell, u8 type)
{
    // A type the nation does not keep is skipped so that its alternative can take the cell, as
    // with types 4 and 5 in cell 2 of mode 3. If two types or none passed for a cell, ids_ would
    // shift against cells_.
    if (!UnitTypeAllowed(type, nation_))
        return;
    const GAtlasManager* atlases = GAtlasManager::Instance();
    Sprite* picture = atlases->MakeSprite(unitAtlas_, static_cast<u16>(UnitPictureFrame(type)), 1);
    picture->Shape()->SetSize(picture->Shape()->Width() * PictureScale, picture->Shape()->Height() * PictureScale);
    if (Ostrel::RefPtr<Ostrel::TextureMaterial> texture = picture->GetTextureMaterial())
        texture->envMode = 1; // modulate: the material colour can darken the picture
    const u8 shade = UnitShade(type);
    if (shade != 255)
        MenuSprites::SetColour(picture, shade, shade, shade, 255);
    cells_[cell]->Attach(layer_, atlases->MakeSprite(AtlasIds::Interface, CellFrame, 0), picture);
    ids_.push_back(type);
}

// The dark test runs first and wins; a type that passes it but is refused by CitiesManager is only
// grey. Without a city the result is 255, which AddUnitRow takes as leaving the colour alone.
u8 UnitListPanel::UnitShade(u8 type) const
{
    if (!city_)
        return 255;
    if (!city_->CanRecruitUnitEx(type, false, true))
        return DarkShade;
    return CitiesManager::Instance()->CanRecruit(city_, type) ? 255 : GreyShade;
}

void UnitListPanel::AddBuildingCells()
{
    if (!city_)
        return;
    const BuildingType first = mode_ == 0 ? BuildingTypes::Houses : BuildingTypes::Barracks;
    std::set<u8> keys;
    for (BuildingType type = first + BuildingCellCount; type-- > first;) {
        u8 key = static_cast<u8>(type);
        if (city_->HasBuilding(type, 0))
            key += HasBuildingKey;
        else if (!CitiesManager::Instance()->CanBuild(city_, type, 0, true))
            key += CannotBuildKey;
        keys.insert(key);
    }
    const GAtlasManager* atlases = GAtlasManager::Instance();
    u8 cell = 0;
    for (const u8 key : keys) {
        // Undoes either offset: type 9 is stored as 9, 29 or 49, and each gives 9 modulo 20. This
        // needs all types to stay below 20 and both offsets to be multiples of it.
        const u8 type = key % CannotBuildKey;
        Sprite* picture = atlases->MakeSprite(BuildingAtlas, BuildingTypeFrame(type), 1);
        const auto& shape = picture->Shape();
        // One factor for both sides keeps the proportions: the longer side becomes Px(87), so a
        // picture twice as wide as high ends up half that high.
        const f32 scale = Px(BuildingPictureSide) / std::max(shape->Width(), shape->Height());
        shape->SetSize(shape->Width() * scale, shape->Height() * scale);
        if (Ostrel::RefPtr<Ostrel::TextureMaterial> texture = picture->GetTextureMaterial())
            texture->envMode = 1;
        if (key >= CannotBuildKey) {
            const u8 shade = key >= HasBuildingKey ? DarkShade : GreyShade;
            MenuSprites::SetColour(picture, shade, shade, shade, 255);
        }
        // Seven types give seven distinct keys, so the index stays within the seven cells of a
        // building list while ids_ grows in step with it.
        cells_[cell++]->Attach(layer_, atlases->MakeSprite(AtlasIds::Interface, CellFrame, 0), picture);
        ids_.push_back(type);
    }
}

void UnitListPanel::PlaceSelectionMarker(u8 cell)
{
    // An index past the cells is still stored but leaves the marker where it was; SelectedId then
    // reports the outside value.
    selected_ = cell;
    if (cell >= cells_.size())
        return;
    f32 x = 0.0f;
    f32 y = 0.0f;
    cells_[cell]->GetPosition(x, y);
    marker_->Shape()->SetPosition(x + Px(13), y + Py(15));
}

bool UnitListPanel::InsideBackground(f32 x, f32 y) const
{
    const SpriteGroup& bg = *background_;
    return bg.X() <= x && x <= bg.X() + bg.Width() && bg.Y() <= y && y <= bg.Y() + bg.Height();
}

u8 UnitListPanel::CellAt(f32 x, f32 y) const
{
    for (u8 i = 0; i < cells_.size(); ++i)
        if (cells_[i]->Background() && cells_[i]->Contains(x, y))
            return i;
    return NoCell;
}

// A miss leaves the selection alone. The special results cannot be mistaken for ids: building
// types end at 14, below 16, and unit types at 27, below 29, with NoCell at 99 above both.
u8 UnitListPanel::ClickAt(f32 x, f32 y)
{
    if (!InsideBackground(x, y))
        return Outside();
    const u8 cell = CellAt(x, y);
    if (cell == NoCell || cell >= ids_.size())
        return NoCell;
    // Compared before the selection moves, so clicking the selected cell again is silent.
    if (cell != selected_)
        UiFeedback::PlayEffect(SoundButton2);
    PlaceSelectionMarker(cell);
    return ids_[cell];
}

// Swings between 0.1 and 0.6; one way takes 0.5 / 0.0007, about 714 ms. The clamp keeps a long
// frame from overshooting. Each call adds a whole frame's delta, so HoverAt, which calls this, is
// expected once per frame.
void UnitListPanel::UpdatePulse()
{
    pulse_ += UiFeedback::FrameDelta() * PulseRate * pulseDirection_;
    if (pulse_ > PulseHigh) {
        pulse_ = PulseHigh;
        pulseDirection_ = -1.0f;
    } else if (pulse_ < PulseLow) {
        pulse_ = PulseLow;
        pulseDirection_ = 1.0f;
    }
}

void UnitListPanel::HoverButton(TexButton& button, bool over)
{
    if (!over) {
        button.HideHighlight();
        return;
    }
    GInputManager::Instance()->SetCursor(PanelCursor);
    // Tested before ShowHighlight so that the sound plays on entering the button and not on every
    // frame over it. The highlight is still refreshed each time to follow the pulse.
    if (!button.IsHighlighted())
        UiFeedback::PlayEffect(SoundButton1);
    button.ShowHighlight(pulse_);
}

u8 UnitListPanel::HoverAt(f32 x, f32 y)
{
    const bool overAccept = IsOverAcceptButton(x, y);
    const bool overClose = IsOverCloseButton(x, y);
    GInputManager::Instance()->SetCursor(InsideBackground(x, y) || overAccept || overClose ? PanelCursor : PlainCursor);
    UpdatePulse();
    HoverButton(*accept_, overAccept);
    HoverButton(*close_, overClose);
    const u8 cell = CellAt(x, y);
    return cell < ids_.size() ? ids_[cell] : NoCell;
}

u8 UnitListPanel::SelectedId() const
{
    return selected_ < ids_.size() ? ids_[selected_] : Outside();
}

bool UnitListPanel::IsOverAcceptButton(f32 x, f32 y) const
{
    return accept_->Contains(x, y);
}

bool UnitListPanel::IsOverCloseButton(f32 x, f32 y) const
{
    return close_->Contains(x, y);
}

// Relies on the layer stored by Build. ids_ and selected_ are left as they are, so SelectedId
// still answers afterwards.
void UnitListPanel::Close()
{
    UiFeedback::PlayEffect(SoundPage);
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveSpriteGroup(layer_, background_.get());
    layers->RemoveNode(layer_, marker_->Shape().Get());
    accept_->ReleaseGraphics();
    close_->ReleaseGraphics();
    for (const std::unique_ptr<StatIndicator>& cell : cells_)
        if (cell->Background())
            cell->Release();
    GInputManager::Instance()->SetCursor(PanelCursor);
}
