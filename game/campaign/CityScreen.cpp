// What the city does for the city screen while it is shown: its walls, the buildings' pictures and
// the selection anchor on the screen's layers, the economy texts and the hint line, the slot
// places, the pointer over the buildings, and the forwarding of menu choices to the screen's panel
// controller.
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "core/WideFormat.h"
#include "core/WideString.h"
#include "campaign/ICityPanels.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/UiFeedback.h"

#include <cmath>

namespace {
constexpr i32 SlotBaseline = 84;
// Design-pixel places of slots 0..7 from the view's left and bottom edges.
constexpr i32 SlotPlaces[City::SlotCount][2] = {{147, 410}, {360, 385}, {560, 390}, {760, 380},
                                                {230, 530}, {470, 535}, {680, 520}, {905, 435}};
constexpr AtlasId CityBackgroundAtlas = 2;
constexpr u8 BackWallLayer = 1;
constexpr u8 AnchorLayer = 3;
constexpr u8 FrontWallLayer = 4;
constexpr u8 TextLayer = 5;
// Frames of the walls (back, front) at level 0 and from level 1.
constexpr u16 WallFrames[2][2] = {{0, 1}, {2, 3}};
constexpr i32 WallMiddle = 300;
constexpr i32 BackWallTop = 85;
constexpr u8 CursorOverBuilding = 2;
constexpr u8 CursorOverEmptySlot = 3;
constexpr SoundEffectId HoverEffect = SoundButton1;
constexpr SoundEffectId ClickEffect = SoundButton3;
constexpr size_t NameLength = 24;
constexpr i32 FrontWallTop = 460;
// The screen texts, by the index of the table.
enum ScreenText : u8 { NameLine, PopulationLine, NationPopulationLine, TreasuryLine, HintLine, IncomeLine, LineCount };

// Null when no texts are loaded. The callers pass that on, and ShowHint turns it into an empty
// line.
const GameTexts* Texts() { return GameTexts::Exists() ? GameTexts::Instance() : nullptr; }

// A building's text at a level; null without texts.
const char16_t* LevelText(BuildingType type, u32 level)
{
    return Texts() ? Texts()->BuildingLevelText(static_cast<u8>(type), static_cast<u8>(level)) : nullptr;
}

struct TextPlace {
    bool second;  // the second font
    f32 scale;
    f32 x;
    f32 y;
};

// Where each text stands: the name, population and income along the top edge, the nation's
// figures and the hint line along the bottom.
TextPlace PlaceOf(u8 index)
{
    // The places are worked out from the view's edges at the time of the call, so texts already
    // built do not follow a later change of view; BuildScreenTexts has to run again.
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 top = layers->ViewTopEdge();
    const f32 bottom = layers->ViewBottomEdge();
    switch (index) {
    case NameLine: return {false, 0.7f, left + DesignX(130), top + DesignY(8)};
    case PopulationLine: return {false, 0.7f, left + DesignX(340), top + DesignY(8)};
    case NationPopulationLine: return {false, 0.7f, left + Px(640), bottom - Py(62)};
    case TreasuryLine: return {false, 0.7f, left + Px(725), bottom - Py(65)};
    case HintLine: return {true, 0.75f, left + Px(45), bottom - Py(95)};
    // The income line lands here, between the name and the population along the top.
    default: return {false, 0.7f, left + DesignX(290), top + DesignY(8)};
    }
}

std::u16string Number(i32 n) { return Ostrel::FormatWide(u"%d", n); }
} // namespace

// Turns a slot's design pixels into world units and takes the baseline off the vertical part: slot
// 0 stands at 410 - 84 = 326 pixels. A slot out of range gives the origin.
Ostrel::Vector2 City::SlotScreenPosition(u8 slot)
{
    if (slot >= SlotCount)
        return {0.0f, 0.0f};
    const GLayerManager* layers = GLayerManager::Instance();
    return {layers->PixelsToWorldX(SlotPlaces[slot][0]),
            layers->PixelsToWorldY(SlotPlaces[slot][1]) - layers->PixelsToWorldY(SlotBaseline)};
}

// --- Sprites -------------------------------------------------------------------------------

void City::CreateWallSprites()
{
    // Both walls are made together, so the first stands for the pair. While they exist a further
    // call does nothing, even if the level has changed; ReleaseWallSprites must run first to get
    // new frames.
    if (!FindBuilding(BuildingTypes::Fortification) || walls_[0])
        return;
    GAtlasManager* atlases = GAtlasManager::Instance();
    atlases->LoadAtlas(CityBackgroundAtlas);
    GLayerManager* layers = GLayerManager::Instance();
    // Levels 1 and 2 share the second pair of frames.
    const u16* frames = WallFrames[FortificationLevel() >= 1 ? 1 : 0];
    // Heights are counted from the middle line at 300: the back wall lies at 85 - 300 = -215 and
    // the front wall at 460 - 300 = 160 design pixels.
    const f32 y[2] = {Py(BackWallTop) - Py(WallMiddle), Py(FrontWallTop) - Py(WallMiddle)};
    // ReleaseWallSprites holds the same pair of layers. The two must agree, or a wall would be
    // taken off a layer it is not on.
    const u8 layer[2] = {BackWallLayer, FrontWallLayer};
    for (u8 which = 0; which < 2; ++which) {
        walls_[which] = atlases->MakeSprite(CityBackgroundAtlas, frames[which], 0);
        walls_[which]->Shape()->SetPosition(layers->ViewLeft(), y[which]);
        layers->AddNodeRef(layer[which], walls_[which]->Shape());
    }
}

void City::ReleaseWallSprites()
{
    const u8 layer[2] = {BackWallLayer, FrontWallLayer};
    for (u8 which = 0; which < 2; ++which) {
        if (!walls_[which])
            continue;
        // Without a layer manager there is no layer to leave, but the sprite is still destroyed.
        if (GLayerManager::Exists())
            GLayerManager::Instance()->RemoveNodeRef(layer[which], walls_[which]->Shape());
        DestroyOwnedSprite(&walls_[which]);
    }
}

// May be called again while the screen is up: the walls and the anchor are made only if they are
// missing. The anchor starts hidden and is shared by all the buildings.
void City::CreateScreenSprites()
{
    CreateWallSprites();
    if (!selectionAnchor_) {
        selectionAnchor_ = new Sprite(0.0f, 0.0f, 0.0f, 0.0f);
        selectionAnchor_->Shape()->SetVisible(false);
        GLayerManager::Instance()->AddNodeRef(AnchorLayer, selectionAnchor_->Shape());
    }
    for (auto& building : slots_) {
        if (!building)
            continue;
        // The building gets the anchor before its sprite is made, so it is already known when
        // CreateSprite runs.
        building->SetSelectionAnchor(selectionAnchor_);
        building->CreateSprite();
    }
}

// Undoes CreateScreenSprites. The buildings let go of the anchor before it is destroyed, or they
// would keep a pointer to a sprite that is gone.
void City::ReleaseScreenSprites()
{
    ReleaseWallSprites();
    for (auto& building : slots_) {
        if (!building)
            continue;
        building->DestroySprite();
        building->SetSelectionAnchor(nullptr);
    }
    if (selectionAnchor_ && GLayerManager::Exists())
        GLayerManager::Instance()->RemoveNodeRef(AnchorLayer, selectionAnchor_->Shape());
    DestroyOwnedSprite(&selectionAnchor_);
}

// --- Texts ---------------------------------------------------------------------------------

void City::BuildScreenTexts()
{
    using namespace Ostrel::Graphics2D;
    // Removes the texts of an earlier call, which would otherwise stay on the layer and push the
    // new ones to wrong indexes.
    ClearScreenTexts();
    GLayerManager* layers = GLayerManager::Instance();
    for (u8 index = 0; index < LineCount; ++index) {
        const TextPlace place = PlaceOf(index);
        Ostrel::RefPtr<String2D> text = new String2D();
        text->SetFont(place.second ? layers->SecondFont() : layers->MainFont());
        text->SetScale(place.scale, place.scale);
        text->SetColour({255, 255, 255, 255});
        text->SetOrigin(0.0f, 0.0f);
        // The hint's text and visibility are kept in the city, so a hint set before the texts
        // existed appears now. The other lines stay blank until UpdateInfoTexts fills them.
        if (index == HintLine) {
            // Divided by the scale, which applies to the box too: 500 / 0.75 is about 667, shown
            // as 500.
            text->SetBox(Px(500) / place.scale, Py(80) / place.scale);
            text->SetLayoutFlags(WrapWords);
            text->SetText(hintText_.c_str());
            text->SetVisible(hintVisible_ != 0);
        }
        text->SetPosition(place.x, place.y);
        layers->AddNode(TextLayer, text.Get());
        // Added in the order of ScreenText, which is what lets the other methods find a line by
        // its name.
        screenTexts_.push_back(text);
    }
}

void City::ClearScreenTexts()
{
    for (const auto& text : screenTexts_)
        if (GLayerManager::Exists())
            GLayerManager::Instance()->RemoveNode(TextLayer, text.Get());
    screenTexts_.clear();
}

// Takes off only this city's share of building upkeep. The nation's balance in TreasuryText uses
// the player's whole turn upkeep instead.
i16 City::ShownNetIncome() const
{
    return static_cast<i16>(Income() - CitiesManager::UpkeepShare(CitiesManager::BuildingUpkeepRate, BuildingUpkeepBase()));
}

std::u16string City::TreasuryText() const
{
    CitiesManager* cities = CitiesManager::Instance();
    Player* player = PlayersManager::Instance()->PlayerByNation(owner_);
    // An owner who is no player has no upkeep, so the balance is then the plain income.
    const i32 upkeep = player ? PlayersManager::Instance()->TurnUpkeep(player) : 0;
    const i16 balance = static_cast<i16>(cities->TotalIncome(owner_) - upkeep);
    // A treasury of 500 with a balance of 50 reads "+ 50" on the second line. A negative balance
    // gets a blank in place of the plus, as the number brings its own minus.
    return Ostrel::FormatWide(u"%d\n%ls %d", static_cast<i32>(cities->Treasury(owner_)), balance >= 0 ? u"+" : u" ",
                              static_cast<i32>(balance));
}

void City::UpdateInfoTexts()
{
    // Does nothing until all six lines are built, so it can be called while the screen is closed.
    // The hint line is left to ShowHint and HideHintLine.
    if (screenTexts_.size() < LineCount)
        return;
    std::u16string name;
    Ostrel::Utf8ToWideString(name_.c_str(), name);
    // Cut after the conversion, so the limit counts 16-bit units of the wide text and not bytes of
    // the UTF-8 name.
    screenTexts_[NameLine]->SetText(name.substr(0, NameLength).c_str());
    screenTexts_[PopulationLine]->SetText(Number(population_).c_str());
    screenTexts_[IncomeLine]->SetText(Number(ShownNetIncome()).c_str());
    screenTexts_[NationPopulationLine]->SetText(Number(CitiesManager::Instance()->TotalPopulation(owner_)).c_str());
    screenTexts_[TreasuryLine]->SetText(TreasuryText().c_str());
}

// --- Hint line -----------------------------------------------------------------------------

void City::ShowHint(const char16_t* text, bool evenWithTask)
{
    // While a task runs the line keeps what it shows, unless the caller insists, as
    // ShowSelectedBuildingHint does.
    if (HasTask() && !evenWithTask)
        return;
    // The text is stored even when no lines are built, and BuildScreenTexts picks it up later.
    // Null becomes an empty text.
    hintText_ = text ? text : u"";
    hintVisible_ = 1;
    if (screenTexts_.size() > HintLine) {
        screenTexts_[HintLine]->SetText(hintText_.c_str());
        screenTexts_[HintLine]->SetVisible(true);
    }
}

// Only hides the line; the stored text stays, and ShowHint replaces it when it next shows one.
void City::HideHintLine()
{
    hintVisible_ = 0;
    if (screenTexts_.size() > HintLine)
        screenTexts_[HintLine]->SetVisible(false);
}

void City::ShowSelectedBuildingHint()
{
    if (const Building* selected = SelectedBuilding())
        ShowHint(LevelText(selected->Type(), selected->Level()), true);
}

// Returns the selection to the town hall, the first one in slot order. Without one, the selected
// slot stays as it was.
void City::ShowSelectedBuildingLabel()
{
    for (u8 slot = 0; slot < SlotCount; ++slot)
        if (slots_[slot] && slots_[slot]->Type() == BuildingTypes::TownHall) {
            selectedSlot_ = slot;
            break;
        }
    // Clears every highlight rather than just the last one, so that only the selected building is
    // lit afterwards.
    for (auto& building : slots_)
        if (building)
            building->SetHighlighted(false);
    HighlightSelected();
    if (const Building* selected = SelectedBuilding())
        ShowHint(LevelText(selected->Type(), selected->Level()), false);
}

void City::ShowUpgradeHint(Building* building)
{
    // Shows the text of the level the upgrade leads to: a building at level 1 gets the text of
    // level 2. The building must not be null.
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
    // During a task ShowHint would return at once and leave an older hint standing beside the
    // previewed type, so the line is hidden instead.
    if (HasTask())
        HideHintLine();
    else
        ShowHint(LevelText(type, 0), false);
    // The panel shows the type even during a task; only the hint depends on it.
    if (panels_)
        panels_->ShowBuildingType(type);
}

void City::ShowHelpHint(u32 id)
{
    ShowHint(Texts() ? Texts()->HelpText(static_cast<u8>(id)) : nullptr, false);
}

void City::ShowEconomyListHint() { ShowHelpHint(4); }

void City::ShowMilitaryListHint() { ShowHelpHint(5); }

// --- Panels --------------------------------------------------------------------------------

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

// The one place that checks for the panels on behalf of the four unit list methods. A number above
// 3 opens nothing.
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

// --- Pointer -------------------------------------------------------------------------------

u8 City::HitSlot(f32 x, f32 y) const
{
    // Goes from the highest slot down, so where pictures overlap the higher slot wins: a point
    // inside both slot 2 and slot 5 gives 5. The test comes before the decrement, so slot 0 is
    // still visited and the unsigned counter does not wrap inside the loop.
    for (u8 slot = SlotCount; slot-- > 0;)
        if (slots_[slot] && slots_[slot]->HitTest(x, y))
            return slot;
    return NoSlot;
}

void City::SelectSlot(u8 slot)
{
    // The old building is fetched and dimmed before selectedSlot_ changes; afterwards
    // SelectedBuilding would no longer lead to it.
    if (Building* selected = SelectedBuilding())
        selected->SetHighlighted(false);
    selectedSlot_ = slot;
    HighlightSelected();
}

// Moving the pointer onto a building already selects it. A click that follows therefore finds the
// slot selected, and ClickBuildings goes straight on to opening the menu.
bool City::HoverBuildings(f32 x, f32 y)
{
    const u8 slot = HitSlot(x, y);
    if (slot == NoSlot)
        return false;
    Building* hit = slots_[slot].get();
    if (GInputManager::Exists())
        GInputManager::Instance()->SetCursor(hit->Type() == BuildingTypes::EmptyBuildingSlot ? CursorOverEmptySlot
                                                                                              : CursorOverBuilding);
    // The cursor is set on every call, but the selection, sound and hint only when the slot
    // changes, or the sound would repeat with each movement over the same building.
    if (slot != selectedSlot_) {
        SelectSlot(slot);
        UiFeedback::PlayEffect(HoverEffect);
        ShowHint(LevelText(hit->Type(), hit->Level()), false);
    }
    return true;
}

// The first click on a building selects it and a click on the selected one acts. The result tells
// whether a building was hit, not whether a menu opened.
bool City::ClickBuildings(f32 x, f32 y, bool restricted, bool act)
{
    const u8 slot = HitSlot(x, y);
    if (slot == NoSlot) {
        // A click beside the buildings closes the panel but keeps the selection.
        HideInfoPanel();
        return false;
    }
    Building* hit = slots_[slot].get();
    if (slot != selectedSlot_) {
        SelectSlot(slot);
        if (panels_) {
            // The panel is placed for the slot before it is filled.
            panels_->PlaceStatsForSlot(slot);
            panels_->ShowBuilding(hit, false, 0);
        }
        ShowHint(LevelText(hit->Type(), hit->Level()), false);
        UiFeedback::PlayEffect(ClickEffect);
        return true;
    }
    // The click still counts as a hit, but it opens nothing and makes no sound.
    if (!act)
        return true;
    // The town hall answers in every case: with the garrison menu when restricted, and with its
    // own menu even while a task runs. Other buildings open only when the city is neither
    // restricted nor busy, and otherwise ask for a blink.
    const bool townHall = hit->Type() == BuildingTypes::TownHall;
    if (restricted) {
        if (townHall)
            hit->OpenGarrisonMenu();
        else
            blinkRequest_ = 1;
    } else if (!HasTask()) {
        // The menu opens before the panel turns to the selected building. During a task the town
        // hall's menu opens without that change of panel.
        hit->OpenMenu();
        if (panels_)
            panels_->ShowSelectedBuilding();
    } else if (townHall) {
        hit->OpenMenu();
    } else {
        blinkRequest_ = 1;
    }
    UiFeedback::PlayEffect(ClickEffect);
    return true;
}

