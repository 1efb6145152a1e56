/*
 * Fills a sliding panel with the texts and the picture of one unit type at a time. Build makes the
 * fourteen texts and a placeholder picture, and ShowUnitType then writes the figures and swaps the
 * picture. PlaceOf gives the text positions both when the texts are made and when they are laid
 * out again. Until Build has run, and again after Release, texts_ is empty and ShowUnitType does
 * nothing.
 */
#include "screens/CityUnitStats.h"

#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "scene2d/String2D.h"
#include "screens/UnitListPanel.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

namespace {
constexpr AtlasId NeutralArmyAtlas = 24;
constexpr u32 CostWords = 15;
constexpr UnitTypeId PlaceholderType = 10;
constexpr i32 PictureWidth = 55;
constexpr i32 PictureHeight = 70;
// A recruited unit starts at full strength.
constexpr int RecruitStrength = 10;

// The entries follow TextIndex from NameText to TimeText. A new index before FirstValue needs its
// entry here too, or its place would be all zeros.
constexpr PanelTextPlace FixedPlaces[CityUnitStats::FirstValue] = {
    {100, 30, 195, 28, 0.65f}, {100, 60, 195, 37, 0.65f}, {0, 100, -1, 20, 0.7f},
    {77, 130, 45, 55, 0.7f},   {160, 130, 60, 55, 0.7f},  {265, 130, 50, 55, 0.7f},
};

// The name, class, heading and costs; then the values, two to a row.
PanelTextPlace PlaceOf(u32 index)
{
    if (index < CityUnitStats::FirstValue)
        return FixedPlaces[index];
    // Even cells go left and odd cells right: index 9 is cell 3, so x is 95 + 130 = 225 and y is
    // 192 + 46 = 238.
    const i32 cell = static_cast<i32>(index - CityUnitStats::FirstValue);
    return {95 + (cell % 2) * 130, 192 + (cell / 2) * 46, 67, 46, 0.7f};
}
} // namespace

// The city must not be null, as it is dereferenced here. The atlas is chosen once, so Build and
// Release name the same one even if the city changes hands in between.
CityUnitStats::CityUnitStats(City* city) : CityInfoPanel(city, BackgroundFrame), armyAtlas_(ArmyAtlasOf(*city)) {}

CityUnitStats::~CityUnitStats() = default;

AtlasId CityUnitStats::ArmyAtlasOf(const City& city)
{
    // Without a player the index is -1: 8 - 1 would name the cursor atlas.
    const i32 index = city.OwnerIndex();
    // Player 0 gets FirstArmy itself, player 2 gets FirstArmy + 2.
    return index < 0 ? NeutralArmyAtlas : static_cast<AtlasId>(AtlasIds::FirstArmy + index);
}

// The caller takes ownership; both callers put the sprite into picture_.
Sprite* CityUnitStats::MakeUnitPicture(UnitTypeId type) const
{
    Sprite* picture = GAtlasManager::Instance()->MakeSprite(armyAtlas_, static_cast<u16>(UnitPictureFrame(type)), 0);
    picture->Shape()->SetSize(Px(PictureWidth), Py(PictureHeight));
    return picture;
}

void CityUnitStats::Build(u8 layer)
{
    GAtlasManager::Instance()->LoadAtlas(armyAtlas_);
    BuildBackground(layer);
    texts_.resize(TextCount);
    // The test comes before the decrement, so the unsigned index runs from 13 down to 0 and stops
    // without wrapping.
    for (u32 i = TextCount; i-- > 0;)
        texts_[i] = AddText(PlaceOf(i));
    // Kept off the layer until the first unit is shown.
    picture_.reset(MakeUnitPicture(PlaceholderType));
    Layout();
}

void CityUnitStats::Release()
{
    ReleaseBackground();
    MenuSprites::RemoveFromLayer(layer_, picture_.get());
    picture_.reset();
    for (const auto& text : texts_)
        RemoveText(text);
    texts_.clear();
    // The atlas goes last, after the picture made from it has been freed.
    GAtlasManager::Instance()->UnloadAtlas(armyAtlas_);
}

void CityUnitStats::PlaceContent(f32 dx)
{
    // Positions are worked out from the home position plus dx, so repeating a call with the same
    // dx changes nothing. MoveContent instead adds dx to wherever the parts stand.
    for (u32 i = 0; i < texts_.size(); ++i)
        PlaceText(*texts_[i], dx, PlaceOf(i));
    if (picture_)
        picture_->Shape()->SetPosition(homeX_ + dx + Px(40), homeY_ + Py(27));
}

void CityUnitStats::MoveContent(f32 dx)
{
    if (picture_)
        picture_->Shape()->Move(dx, 0.0f);
    for (const auto& text : texts_)
        text->Move(dx, 0.0f);
}

void CityUnitStats::Show()
{
    for (const auto& text : texts_)
        text->SetVisible(true);
    MenuSprites::SetVisible(picture_.get(), true);
}

void CityUnitStats::Hide()
{
    for (const auto& text : texts_)
        text->SetVisible(false);
    MenuSprites::SetVisible(picture_.get(), false);
}

void CityUnitStats::ShowUnitType(UnitTypeId type)
{
    // This guards picture_ as well, since Build and Release make and drop it together with the
    // texts.
    if (texts_.empty())
        return;
    // The city's Fortification gives the units it recruits that many experience levels.
    UnitTypeRecord record;
    UnitStatsForLevel(record, type, city_->FortificationLevel());
    const GameTexts* words = GameTexts::Instance();
    texts_[NameText]->SetText(OrEmpty(words->UnitName(static_cast<u8>(type))));
    texts_[ClassText]->SetText(OrEmpty(words->UnitClassName(static_cast<u8>(UnitTypeClass(type)))));
    texts_[CostHeading]->SetText(OrEmpty(words->OtherText(CostWords)));
    UnitCost cost;
    CitiesManager::Instance()->GetUnitCost(cost, city_, type);
    SetNumber(*texts_[PopulationText], u"%d", cost.population);
    SetNumber(*texts_[GoldText], u"%d", cost.cost);
    SetNumber(*texts_[TimeText], u"%d", cost.time);
    // The order is that of the text indices from FirstValue on: the two melee values fill the
    // first row, strength and defence the second, and so on.
    const int values[8] = {record.meleeVsFoot,  record.meleeVsMounted, RecruitStrength, record.defence,
                           record.battleMove,   record.rangedAttack,   record.range,    record.ammunition};
    for (u32 i = 0; i < 8; ++i)
        SetNumber(*texts_[FirstValue + i], u"%d", values[i]);
    // The new picture takes over the old one's position, so a change while the panel is sliding
    // does not make it jump.
    const Ostrel::Vector2 at = picture_->Shape()->GetPosition();
    MenuSprites::RemoveFromLayer(layer_, picture_.get());
    picture_.reset(MakeUnitPicture(type));
    picture_->Shape()->SetPosition(at.x, at.y);
    MenuSprites::AddToLayer(layer_, picture_.get());
    Show();
}
