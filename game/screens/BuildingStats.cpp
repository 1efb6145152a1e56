/*
 * Fills the building panel of the city screen in two stages. Build creates the texts, a first
 * picture and four requirement boxes, and Layout places them; the Show methods then only change
 * the contents. Each of those starts with Clear, so nothing from the previous building lingers,
 * and swaps the picture where the old one stood. An empty text list marks a panel that is not
 * built, and the show calls then do nothing.
 */
#include "screens/BuildingStats.h"

#include "campaign/Building.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "core/WideFormat.h"
#include "scene2d/String2D.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

#include <algorithm>

namespace {
namespace B = BuildingTypes;
constexpr AtlasId BuildingAtlas = 0;
constexpr AtlasId IconAtlas = 1;
constexpr u16 PopulationFrame = 1;
constexpr u32 RequirementsWords = 14;
constexpr u32 CostWords = 15;
constexpr u32 LevelWords = 25;
// One row per text, in the order of TextIndex, because PlaceContent pairs them by index: row 0
// places the name, row 3 the cost. A new text needs its row at the same position.
constexpr PanelTextPlace TextPlaces[BuildingStats::TextCount] = {
    {122, 32, 173, 30, 0.7f}, {122, 70, 173, 30, 0.7f}, {0, 110, -1, 26, 0.7f},
    {95, 147, 75, 55, 0.7f},  {217, 147, 75, 55, 0.7f}, {0, 205, -1, 26, 0.7f},
};

Sprite* MakeBuildingPicture(u16 frame) { return GAtlasManager::Instance()->MakeSprite(BuildingAtlas, frame, 0); }
} // namespace

BuildingStats::BuildingStats(City* city) : CityInfoPanel(city, BackgroundFrame) {}

BuildingStats::~BuildingStats() = default;

// A fortification has its own picture from level 1 up, counted from 0; at level 0 it uses the
// type's frame like the other buildings.
u16 BuildingStats::PictureFrame(BuildingType type, u8 level)
{
    return type == B::Fortification && level >= 1 ? 6 : BuildingTypeFrame(type);
}

void BuildingStats::Build(u8 layer)
{
    BuildBackground(layer);
    for (const PanelTextPlace& place : TextPlaces)
        texts_.push_back(AddText(place));
    // The town hall is only a first filling. A picture has to exist from the start because
    // ReplacePicture takes its position from the one before.
    picture_.reset(MakeBuildingPicture(PictureFrame(B::TownHall, 0)));
    FitPicture();
    MenuSprites::AddToLayer(layer_, picture_.get());
    for (std::unique_ptr<RequirementItem>& item : items_) {
        item = std::make_unique<RequirementItem>();
        item->Build(layer_);
    }
    // Comes last, once the texts, picture and boxes all exist to be placed.
    Layout();
}

void BuildingStats::Release()
{
    ReleaseBackground();
    // The picture leaves the layer before it is destroyed, so the layer is not left with a dead
    // sprite.
    MenuSprites::RemoveFromLayer(layer_, picture_.get());
    picture_.reset();
    for (std::unique_ptr<RequirementItem>& item : items_) {
        if (item)
            item->Release();
        item.reset();
    }
    for (const auto& text : texts_)
        RemoveText(text);
    texts_.clear();
}

// Sets positions from the panel's home plus dx. The picture is centred on x 68 with its bottom
// edge at y 106, whatever its size.
void BuildingStats::PlaceContent(f32 dx)
{
    for (u32 i = 0; i < texts_.size(); ++i)
        PlaceText(*texts_[i], dx, TextPlaces[i]);
    if (picture_) {
        const auto& shape = picture_->Shape();
        shape->SetPosition(homeX_ + dx + Px(68) - shape->Width() / 2.0f, homeY_ + Py(106) - shape->Height());
    }
    // The boxes form two columns and two rows: box 3 has column 1 and row 1, so it stands at 40 +
    // 133 = 173 and 240 + 71 = 311.
    for (u32 i = 0; i < ItemCount; ++i)
        if (items_[i])
            items_[i]->SetPosition(homeX_ + dx + Px(40) + Px(133) * static_cast<f32>(i % 2),
                                   homeY_ + Py(240) + Py(71) * static_cast<f32>(i / 2));
}

// Shifts everything from where it is now, unlike PlaceContent, so repeated calls add up.
void BuildingStats::MoveContent(f32 dx)
{
    if (picture_)
        picture_->Shape()->Move(dx, 0.0f);
    for (const auto& text : texts_)
        text->Move(dx, 0.0f);
    for (const std::unique_ptr<RequirementItem>& item : items_)
        if (item)
            item->SetPosition(item->X() + dx, item->Y());
}

void BuildingStats::Show()
{
    for (const auto& text : texts_)
        text->SetVisible(true);
    MenuSprites::SetVisible(picture_.get(), true);
    // Boxes the current building does not use stay hidden; Clear and AddRequirement decide which
    // are in use.
    for (const std::unique_ptr<RequirementItem>& item : items_)
        if (item && item->IsVisible())
            item->ShowParts(true);
}

void BuildingStats::Hide()
{
    for (const auto& text : texts_)
        text->SetVisible(false);
    MenuSprites::SetVisible(picture_.get(), false);
    for (const std::unique_ptr<RequirementItem>& item : items_)
        if (item)
            item->ShowParts(false);
}

// The picture is left alone, since ReplacePicture still needs it.
void BuildingStats::Clear()
{
    for (const auto& text : texts_)
        text->SetText(u" ");
    for (const std::unique_ptr<RequirementItem>& item : items_)
        if (item)
            item->SetVisible(false);
}

// Scales the longer side, measured in design pixels, to 90 when it is the width and to 80
// otherwise. One factor for both sides keeps the proportions: 180 by 120 becomes 90 by 60, and 100
// by 160 becomes 50 by 80.
void BuildingStats::FitPicture()
{
    const auto& shape = picture_->Shape();
    const f32 wide = shape->Width() / Px(1);
    const f32 high = shape->Height() / Py(1);
    const f32 s = wide > high ? 90.0f / wide : 80.0f / high;
    shape->SetSize(shape->Width() * s, shape->Height() * s);
}

// Takes ownership of the new picture. It keeps the old one's centre and bottom edge, so buildings
// of different heights stand on the same ground and a panel that has slid keeps its offset.
void BuildingStats::ReplacePicture(Sprite* picture)
{
    const auto& old = picture_->Shape();
    // Both values are worked out before the reset below destroys the old sprite and its shape.
    const f32 centreX = old->GetPosition().x + old->Width() / 2.0f;
    const f32 bottom = old->GetPosition().y + old->Height();
    MenuSprites::RemoveFromLayer(layer_, picture_.get());
    picture_.reset(picture);
    MenuSprites::AddToLayer(layer_, picture_.get());
    FitPicture();
    const auto& shape = picture_->Shape();
    shape->SetPosition(centreX - shape->Width() / 2.0f, bottom - shape->Height());
}

void BuildingStats::SetLevelLine(u8 level)
{
    char16_t line[16];
    Ostrel::FormatWideString(line, 16, u"%ls %d", OrEmpty(GameTexts::Instance()->OtherText(LevelWords)), level + 1);
    texts_[LevelText]->SetText(line);
}

// The level counts from 0. The cost, time and picture are for the level asked for, while the
// requirements may be for the one after. A time of 5 with a reduction of 2 shows 3; a time of 2
// with a reduction of 3 shows 1.
void BuildingStats::ShowBuildingLevel(BuildingType type, u8 level)
{
    if (texts_.empty())
        return;
    Clear();
    texts_[NameText]->SetText(OrEmpty(GameTexts::Instance()->BuildingName(static_cast<u8>(type))));
    // An empty slot has no level, cost or requirements, so only its name is written.
    if (type == B::EmptyBuildingSlot)
        return;
    SetLevelLine(level);
    texts_[CostHeading]->SetText(OrEmpty(GameTexts::Instance()->OtherText(CostWords)));
    BuildingLevelCost cost;
    CitiesManager::Instance()->GetBuildingCost(cost, type, level, false);
    SetNumber(*texts_[CostText], u"%d", cost.cost);
    // The city's Quarry shortens every construction, never below one turn.
    SetNumber(*texts_[TimeText], u"%d", std::max(1, static_cast<int>(cost.time) - city_->BuildTimeReduction()));
    texts_[RequirementsHeading]->SetText(OrEmpty(GameTexts::Instance()->OtherText(RequirementsWords)));
    // A type the city has at this level already shows what its next level needs.
    ShowRequirements(type, city_->HasBuilding(type, level) ? static_cast<u8>(level + 1) : level);
    ReplacePicture(MakeBuildingPicture(PictureFrame(type, level)));
    Show();
}

void BuildingStats::ShowRequirements(BuildingType type, u8 level)
{
    const BuildingLevelInfo* info = CitiesManager::Instance()->GetBuildingLevelInfo(type, level);
    // With no data for the level, or no prerequisites, the boxes stay empty; a population demand
    // is then not shown either.
    if (!info || info->prerequisites.empty())
        return;
    u32 n = 0;
    if (info->population != 0)
        AddRequirement(n, GAtlasManager::Instance()->MakeSprite(IconAtlas, PopulationFrame, 0), false,
                       city_->Population() >= info->population, u"%d", info->population);
    // The population, if demanded, already holds box 0 and leaves three for buildings; otherwise
    // all four are free. Further prerequisites are dropped.
    for (const BuildingLevel& needed : info->prerequisites) {
        if (n >= ItemCount)
            break;
        // Every building level needs the town hall; the panel does not repeat it.
        if (needed == BuildingLevel{B::TownHall, 0})
            continue;
        AddRequirement(n, MakeBuildingPicture(PictureFrame(needed.type, needed.level)), true,
                       city_->HasBuildingLevel(needed), u"lvl %d", needed.level + 1);
    }
}

// Uses box n and moves n on. There is no range check here, so the caller must keep n below
// ItemCount.
void BuildingStats::AddRequirement(u32& n, Sprite* icon, bool fit, bool met, const char16_t* format, int value)
{
    RequirementItem& item = *items_[n++];
    item.SetFrameMet(met);
    item.SetIcon(icon, fit);
    char16_t label[16];
    Ostrel::FormatWideString(label, 16, format, value);
    item.SetText(label);
    item.SetVisible(true);
}

// The cost and requirement headings stay blank from Clear, as this view describes a building that
// already stands.
void BuildingStats::ShowBuilding(const Building& building, bool showRefund)
{
    if (texts_.empty())
        return;
    Clear();
    const BuildingType type = building.Type();
    texts_[NameText]->SetText(OrEmpty(GameTexts::Instance()->BuildingName(static_cast<u8>(type))));
    if (type == B::EmptyBuildingSlot) {
        texts_[LevelText]->SetText(u"");
    } else {
        SetLevelLine(building.Level());
    }
    if (showRefund) {
        SetNumber(*texts_[CostText], u"%i", building.DemolishValue());
    } else {
        // Nothing is bought here: the cost and time boxes say so rather than stand empty.
        texts_[CostText]->SetText(u"-");
    }
    texts_[TimeText]->SetText(u"-");
    ReplacePicture(MakeBuildingPicture(building.SpriteFrame()));
    Show();
}

// A building at level 1 is shown at level 2, which the level line prints as 3.
void BuildingStats::ShowNextLevel(const Building& building)
{
    BuildingLevel next;
    building.GetTypeAndLevel(next);
    ShowBuildingLevel(next.type, static_cast<u8>(next.level + 1));
}

void BuildingStats::ShowBuildingType(BuildingType type) { ShowBuildingLevel(type, 0); }
