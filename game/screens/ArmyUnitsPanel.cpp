/*
 * Build creates the labels, hot areas and marks once, hidden, and ShowUnit or ShowNoUnit then
 * refill the same labels and swap the portrait. Both finish in ShowPortrait, which makes the
 * labels and background visible. All positions are offsets from an origin fixed in the constructor
 * by the placement. The panel owns its sprites, including the background and portraits passed in
 * as raw pointers, and takes them off their layers before deleting them. A filled labels_ is what
 * marks the panel as built, so Release ends by emptying it.
 */
#include "screens/ArmyUnitsPanel.h"

#include "campaign/UnitLite.h"
#include "campaign/UnitTypes.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "screens/ScreenText.h"
#include "shell/Sprite.h"
#include "ui/HotArea.h"
#include "ui/MenuSprites.h"

#include <iterator>
#include <string>

namespace {

using Ostrel::Graphics2D::String2D;

constexpr f32 LabelScale = 0.7f;
// These factors enlarge the label boxes but not the label positions; placement 3 also uses them
// for its origin.
constexpr f32 DesignX = 2.1333334f;
constexpr f32 DesignY = 1.875f;
// Wrap words, align left, centre vertically.
constexpr u32 LabelFlags = 137;
// The portrait and the marks stand at the panel's corner, the marks 20 pixels apart.
constexpr i32 PortraitInset = 5;
// With an inset of 5, the two marks stand 5 and 25 pixels below the origin.
constexpr i32 MarkStep = 20;

struct Box {
    i32 x, y, width, height;
};
// Name and class: place and box (design pixels for the box).
constexpr Box NameBox{10, 72, 132, 25};
constexpr Box ClassBox{10, 110, 132, 18};
constexpr i32 ValueBoxWidth = 30;
constexpr i32 ValueBoxHeight = 20;

// Values: two columns 105 pixels apart, four lines 46 apart.
Box ValuePlace(u32 label)
{
    // Needs a label of at least FirstValueLabel, or the unsigned subtraction wraps. Label 5 gives
    // i = 3, the right column of the second line, so its place is x 160, y 206.
    const u32 i = label - ArmyUnitsPanel::FirstValueLabel;
    return {55 + 105 * static_cast<i32>(i % 2), 160 + 46 * static_cast<i32>(i / 2), ValueBoxWidth, ValueBoxHeight};
}

// Tooltip areas over the eight values, in the values' order.
constexpr Box TooltipAreas[8] = {{0, 160, 100, 45},   {108, 160, 100, 45}, {0, 205, 100, 45},
                                 {108, 205, 100, 45}, {0, 250, 100, 45},   {108, 250, 100, 45},
                                 {0, 295, 100, 45},   {108, 295, 100, 45}};

void AddSprite(u8 layer, const std::unique_ptr<Sprite>& sprite) { MenuSprites::AddToLayer(layer, sprite.get()); }

// Off the layer, then deleted.
void RemoveSprite(u8 layer, std::unique_ptr<Sprite>& sprite)
{
    // The layer was handed the raw pointer, so the sprite must leave it while still alive.
    MenuSprites::RemoveFromLayer(layer, sprite.get());
    sprite.reset();
}

void ShowSprite(const std::unique_ptr<Sprite>& sprite, bool on) { MenuSprites::SetVisible(sprite.get(), on); }

} // namespace

ArmyUnitsPanel::ArmyUnitsPanel(ArmyUnitsPanelPlacement placement, FactionSpriteCache* cache)
    : placement_(placement), cache_(cache)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 base = -layers->PixelsToWorldY(300);
    // Placements without a case keep the origin at 0, 0. The others count from the left edge of
    // the view and from 300 pixels on the negative side of y.
    switch (placement_) {
    case 0:
        originX_ = left + layers->PixelsToWorldX(195);
        originY_ = layers->PixelsToWorldY(89) + base;
        break;
    case 2:
        originX_ = left + layers->PixelsToWorldX(412);
        originY_ = layers->PixelsToWorldY(92) + base;
        break;
    case 3:
        originX_ = left + DesignX * layers->PixelsToWorldX(320);
        originY_ = DesignY * layers->PixelsToWorldY(45) + base;
        break;
    default:
        break;
    }
}

ArmyUnitsPanel::~ArmyUnitsPanel()
{
    // The cache is not owned here, so the pointer is just dropped.
    cache_ = nullptr;
    // Release needs the layers. Once their manager is gone, the smart pointers delete what is left
    // without it.
    if (IsBuilt() && GLayerManager::Exists())
        Release();
}

void ArmyUnitsPanel::Build(u8 backgroundLayer, u8 layer, Sprite* background)
{
    const GLayerManager* layers = GLayerManager::Instance();
    // Both layer numbers are stored first, as the label and sprite calls below use them and
    // Release later needs the same ones.
    layer_ = layer;
    backgroundLayer_ = backgroundLayer;
    // Ownership passes here; a null background is allowed and leaves the panel without one.
    background_.reset(background);
    if (background_) {
        MenuSprites::Move(background_.get(), originX_, originY_);
        AddSprite(backgroundLayer_, background_);
    }
    CreateLabels();
    BuildHotAreas();
    for (u32 k = 0; k < marks_.size(); ++k) {
        marks_[k].reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, MarkFrame, 0));
        MenuSprites::Move(marks_[k].get(), originX_ + layers->PixelsToWorldX(PortraitInset),
                          originY_ + layers->PixelsToWorldY(PortraitInset + MarkStep * static_cast<i32>(k)));
        AddSprite(layer_, marks_[k]);
    }
    Hide();
}

void ArmyUnitsPanel::CreateLabels()
{
    const GLayerManager* layers = GLayerManager::Instance();
    // Sized in full beforehand so that the loop can fill it by index; from here on IsBuilt is
    // true.
    labels_.assign(LabelCount, nullptr);
    // Runs from label 9 down to 0. The test comes before the decrement, so the unsigned index
    // stops at 0 instead of wrapping.
    for (u32 i = LabelCount; i-- > 0;) {
        // The name and class have the larger boxes; the values' boxes are 30 x 20 design pixels.
        const Box place = i == NameLabel ? NameBox : i == ClassLabel ? ClassBox : ValuePlace(i);
        labels_[i] = AddScreenText(layer_, {.font = GLayerManager::Instance()->MainFont(),
                                            .scale = LabelScale,
                                            .boxWidth = DesignX * layers->PixelsToWorldX(place.width),
                                            .boxHeight = DesignY * layers->PixelsToWorldY(place.height),
                                            .x = originX_ + layers->PixelsToWorldX(place.x),
                                            .y = originY_ + layers->PixelsToWorldY(place.y),
                                            .layoutFlags = LabelFlags});
    }
}

void ArmyUnitsPanel::BuildHotAreas()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const GameTexts* texts = GameTexts::Instance();
    hotAreas_ = std::make_unique<HotAreaSet>(1);
    for (u32 i = 0; i < std::size(TooltipAreas); ++i) {
        const Box& area = TooltipAreas[i];
        // The areas are relative to the panel, and Add receives the origin separately. Area i
        // takes text FirstTooltip + i, so i = 3 shows text 76 over the value in label 5.
        hotAreas_->Add(new HotArea(layers->PixelsToWorldX(area.x), layers->PixelsToWorldY(area.y),
                                   layers->PixelsToWorldX(area.width), layers->PixelsToWorldY(area.height),
                                   texts->OtherText(FirstTooltip + i)),
                       nullptr, originX_, originY_);
    }
}

void ArmyUnitsPanel::SetLabel(u32 index, const char16_t* text)
{
    // Before Build, after Release or for an index past the last label this is null, and the call
    // does nothing.
    String2D* label = LabelAt(index);
    if (!label)
        return;
    const char16_t* shown = text ? text : u"";
    // The same text keeps its layout.
    if (std::u16string_view(label->GetText()) != shown)
        label->SetText(shown);
}

void ArmyUnitsPanel::SetNumber(u32 index, i32 value)
{
    SetLabel(index, NumberText(value).c_str());
}

void ArmyUnitsPanel::ShowUnit(const UnitLite* unit, Sprite* portrait)
{
    if (!unit || !IsBuilt()) {
        // The portrait belongs to the panel from the moment of the call, so it is deleted even
        // when nothing can be shown.
        delete portrait;
        return;
    }
    const u8 level = unit->Level();
    UnitTypeRecord record;
    // Fills the record for this type at this level; the values below come from it, except
    // strength, which is read from the unit.
    UnitStatsForLevel(record, unit->type, level);
    const GameTexts* texts = GameTexts::Instance();
    SetLabel(NameLabel, texts->UnitName(static_cast<u8>(unit->type)));
    SetLabel(ClassLabel, texts->UnitClassName(static_cast<u8>(UnitTypeClass(unit->type))));
    // The order must match TooltipAreas and the tooltip texts, since all three are paired by
    // index: strength is third here, so it goes to label 4 under text 75.
    const i32 values[8] = {record.meleeVsFoot, record.meleeVsMounted, unit->strength,   record.defence,
                           record.battleMove,  record.rangedAttack,   record.range,    record.ammunition};
    for (u32 i = 0; i < 8; ++i)
        SetNumber(FirstValueLabel + i, values[i]);
    // Level 0 shows no mark, level 1 the first, and level 2 or higher both.
    ShowSprite(marks_[0], level >= 1);
    ShowSprite(marks_[1], level >= 2);
    ShowPortrait(portrait);
}

void ArmyUnitsPanel::ShowPortrait(Sprite* portrait)
{
    const GLayerManager* layers = GLayerManager::Instance();
    for (const auto& label : labels_)
        label->SetVisible(true);
    ShowSprite(background_, true);
    // The old portrait leaves the layer before the new one is taken over. Passing null therefore
    // clears the picture, which ShowNoUnit relies on.
    RemoveSprite(layer_, portrait_);
    portrait_.reset(portrait);
    if (portrait_) {
        AddSprite(layer_, portrait_);
        MenuSprites::Move(portrait_.get(), originX_ + layers->PixelsToWorldX(PortraitInset),
                          originY_ + layers->PixelsToWorldY(PortraitInset));
    }
    // The marks are drawn over the new portrait.
    for (const auto& mark : marks_) {
        if (!mark)
            continue;
        // Portrait and first mark share the same corner, so each mark is removed and added again
        // to come after the portrait in the layer.
        MenuSprites::RemoveFromLayer(layer_, mark.get());
        AddSprite(layer_, mark);
    }
}

void ArmyUnitsPanel::Hide()
{
    // Nothing is deleted or taken off a layer here, so a later ShowUnit can reuse the labels and
    // marks.
    for (const auto& label : labels_)
        label->SetVisible(false);
    for (const auto& mark : marks_)
        ShowSprite(mark, false);
    ShowSprite(portrait_, false);
    ShowSprite(background_, false);
}

void ArmyUnitsPanel::ShowNoUnit()
{
    if (!IsBuilt())
        return;
    SetLabel(NameLabel, u" ");
    SetLabel(ClassLabel, u" ");
    for (u32 i = FirstValueLabel; i < LabelCount; ++i)
        SetLabel(i, u"-");
    for (const auto& mark : marks_)
        ShowSprite(mark, false);
    // Drops the portrait of the unit shown before, and brings the labels and background back if
    // the panel was hidden.
    ShowPortrait(nullptr);
}

void ArmyUnitsPanel::UpdateCursorLabel(f32 x, f32 y)
{
    if (hotAreas_)
        hotAreas_->UpdateCursorLabel(x, y);
}

void ArmyUnitsPanel::Release()
{
    // The background goes off its own layer; the portrait, marks and labels share the other one.
    RemoveSprite(backgroundLayer_, background_);
    RemoveSprite(layer_, portrait_);
    for (auto& mark : marks_)
        RemoveSprite(layer_, mark);
    for (auto& label : labels_)
        RemoveScreenText(layer_, label);
    // Makes IsBuilt false, so the destructor does not release a second time and ShowUnit ignores
    // further units until the next Build.
    labels_.clear();
    hotAreas_.reset();
}
