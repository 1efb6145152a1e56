/*
 * Shows the units of one army as a grid of three columns and describes the one under the pointer;
 * the army itself is not changed. The constructor fixes the grid's start, Load prepares layers,
 * cache and panel, and Activate adds the texts and one slot per unit. HandleInput passes the
 * pointer to HoverAt, which hands the slot it finds to SelectSlot, and that moves the frame and
 * rewrites the description. Escape or the end of the turn time pops the screen. The slots made in
 * Activate stay until Unload, while the texts go in Deactivate.
 */
#include "screens/ArmiesSpyScreen.h"

#include "battle/FactionSpriteCache.h"
#include "campaign/Army.h"
#include "campaign/GameModeSettings.h"
#include "screens/ArmyUnitsPanel.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "ui/UiFeedback.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/BottomMenu.h"
#include "ui/MenuSprites.h"

namespace {

constexpr u8 FrameLayer = 0;
constexpr u8 UnitLayer = 1;
constexpr u8 LayerCount = 3;
constexpr u8 ArmySpyAtlas = 3;
constexpr u16 SelectionFrameNumber = 53;
constexpr u16 BarFrameNumber = 4;
constexpr u32 ExitButton = 3;
constexpr std::size_t NameLength = 64;
// The title's box and position are scaled by these factors, as is the description's box; the
// description's position is in plain screen pixels.
constexpr f32 DesignX = 2.1333334f;
constexpr f32 DesignY = 1.875f;
constexpr f32 TextScale = 0.9f;
// Grid cells and the bar inside a cell, screen pixels.
constexpr i32 CellWidth = 123;
constexpr i32 CellHeight = 138;
// These offsets count from the cell's corner: the bar starts three pixels right of its frame's
// corner and two below it.
constexpr i32 BarFrameX = 32;
constexpr i32 BarFrameY = 90;
constexpr i32 BarX = 35;
constexpr i32 BarY = 92;
constexpr i32 BarLength = 33;
constexpr i32 BarHeight = 6;

// World y of the line from which the screen's vertical pixel offsets are counted.
f32 BaseLine() { return -GLayerManager::Instance()->PixelsToWorldY(300); }

void Place(const std::unique_ptr<Sprite>& sprite, f32 x, f32 y) { MenuSprites::Move(sprite.get(), x, y); }

} // namespace

// The army may be null, which gives an empty grid and title. It is not copied, so it must stay
// alive while the screen is shown.
ArmiesSpyScreen::ArmiesSpyScreen(Army* army, u8 plainTitle) : army_(army), plainTitle_(plainTitle)
{
    const GLayerManager* layers = GLayerManager::Instance();
    gridX_ = layers->ViewLeft() + layers->PixelsToWorldX(424);
    gridY_ = BaseLine() + layers->PixelsToWorldY(130);
}

ArmiesSpyScreen::~ArmiesSpyScreen() = default;

// Cells fill row by row, three to a row: index 4 is column 1 of row 1, so it starts 123 pixels
// right of the grid's corner and 138 below it.
void ArmiesSpyScreen::SlotOrigin(u8 index, f32& x, f32& y) const
{
    const GLayerManager* layers = GLayerManager::Instance();
    x = gridX_ + layers->PixelsToWorldX(CellWidth * (index % 3));
    y = gridY_ + layers->PixelsToWorldY(CellHeight * (index / 3));
}

void ArmiesSpyScreen::Load()
{
    GLayerManager* layers = GLayerManager::Instance();
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::ArmySpy, 255));
    if (background_)
        layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    selectionFrame_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, SelectionFrameNumber, 0));
    // The layers must exist before the selection frame can be put on one.
    layers->AddLayers(LayerCount);
    MenuSprites::AddToLayer(FrameLayer, selectionFrame_.get());
    cache_ = std::make_unique<FactionSpriteCache>();
    panel_ = std::make_unique<ArmyUnitsPanel>(0, cache_.get());
}

// SelectSlot comes last because it writes to the description and the panel, which the earlier
// steps set up. It also gives the screen a described unit before the pointer has touched any slot.
void ArmiesSpyScreen::Activate()
{
    BottomMenu* menu = BottomMenu::Instance();
    menu->SetUpperButton(GameTexts::Instance()->ButtonText(ExitButton), PopCallback());
    menu->ShowUpperButton();
    MakeTexts();
    cache_->SetFirstFaction(army_ ? army_->Owner() : NoNation);
    panel_->Build(0, 1, nullptr);
    MakeSlots();
    SelectSlot(SelectedIndex());
}

void ArmiesSpyScreen::MakeTexts()
{
    GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    title_ = AddScreenText(UnitLayer, {.font = layers->MainFont(),
                                       .scale = TextScale,
                                       .boxWidth = DesignX * layers->PixelsToWorldX(156),
                                       .boxHeight = DesignY * layers->PixelsToWorldY(23),
                                       .x = left + DesignX * layers->PixelsToWorldX(215),
                                       .y = BaseLine() + DesignY * layers->PixelsToWorldY(17),
                                       .layoutFlags = 0x90});
    description_ = AddScreenText(UnitLayer, {.font = layers->SecondFont(),
                                             .scale = TextScale,
                                             .boxWidth = DesignX * layers->PixelsToWorldX(290),
                                             .boxHeight = DesignY * layers->PixelsToWorldY(40),
                                             .x = left + layers->PixelsToWorldX(90),
                                             .y = BaseLine() + layers->PixelsToWorldY(455),
                                             .layoutFlags = 1});
    // A set plainTitle_ is passed on inverted, as the last argument of ArmyTitleText.
    const std::u16string title = army_ ? ArmyTitleText(*army_, NameLength, !plainTitle_) : std::u16string();
    SetScreenText(title_.Get(), title);
}

void ArmiesSpyScreen::MakeSlots()
{
    if (!army_)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    // Slot i belongs to unit i of the army, and HoverAt and SelectSlot rely on this shared index.
    slots_.resize(army_->UnitCount());
    for (u8 i = 0; i < slots_.size(); ++i) {
        const UnitLite& unit = *army_->Units()[i];
        SpyUnitSlot& slot = slots_[i];
        f32 x = 0.0f;
        f32 y = 0.0f;
        SlotOrigin(i, x, y);
        slot.picture.reset(cache_->MakeUnitSprite(static_cast<u32>(unit.type), 1));
        slot.barFrame.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, BarFrameNumber, 0));
        // The bar's length follows the unit's strength, with 10 filling all 33 pixels: a strength
        // of 7 gives about 23.
        slot.strengthBar = std::make_unique<Sprite>(0.0f, 0.0f, layers->PixelsToWorldX(BarLength) * unit.strength / 10.0f,
                                                    layers->PixelsToWorldY(BarHeight));
        MenuSprites::SetColour(slot.strengthBar.get(), 140, 23, 23, 255);
        Place(slot.picture, x, y);
        Place(slot.barFrame, x + layers->PixelsToWorldX(BarFrameX), y + layers->PixelsToWorldY(BarFrameY));
        Place(slot.strengthBar, x + layers->PixelsToWorldX(BarX), y + layers->PixelsToWorldY(BarY));
        for (Sprite* sprite : {slot.picture.get(), slot.barFrame.get(), slot.strengthBar.get()})
            MenuSprites::AddToLayer(UnitLayer, sprite);
    }
}

// Moves the frame even to a cell that has no unit. The column and row are stored so that the next
// hover can tell whether the slot has changed.
void ArmiesSpyScreen::SelectSlot(u8 index)
{
    f32 x = 0.0f;
    f32 y = 0.0f;
    SlotOrigin(index, x, y);
    Place(selectionFrame_, x, y);
    selectedColumn_ = static_cast<u8>(index % 3);
    selectedRow_ = static_cast<u8>(index / 3);
    // Guards against a null army and against an index past the last unit, as with an army that has
    // no units; the panel is then hidden and the description blanked.
    if (army_ && index < army_->UnitCount()) {
        const UnitLite* unit = army_->Units()[index];
        panel_->ShowUnit(unit, cache_->MakeUnitIcon(static_cast<u32>(unit->type), 1));
        const char16_t* text = GameTexts::Instance()->UnitDescription(static_cast<u8>(unit->type));
        // A null description is replaced by an empty string.
        SetScreenText(description_.Get(), text ? text : u"");
        return;
    }
    SetScreenText(description_.Get(), u" ");
    panel_->Hide();
}

// The first picture under the pointer wins. Between the pictures nothing is called, so the last
// unit stays selected.
void ArmiesSpyScreen::HoverAt(f32 x, f32 y)
{
    panel_->UpdateCursorLabel(x, y);
    for (u8 i = 0; i < slots_.size(); ++i) {
        if (!MenuSprites::Contains(slots_[i].picture.get(), x, y))
            continue;
        // Compared before SelectSlot stores the new cell, so the sound plays once on entering a
        // slot and not on each call while the pointer rests there.
        if (i != SelectedIndex())
            UiFeedback::PlayEffect(SoundButton1);
        SelectSlot(i);
        return;
    }
}

bool ArmiesSpyScreen::HandleInput()
{
    const GInputManager* input = GInputManager::Instance();
    HoverAt(input->pointerPosition.x, input->pointerPosition.y);
    if (input->KeyPressed(InputCode::Escape))
        GameStateManager::Instance()->Pop(1);
    return true;
}

void ArmiesSpyScreen::Draw() { DrawLayers(); }

// The screen has nothing to confirm or save, so running out of turn time simply pops it.
void ArmiesSpyScreen::Update()
{
    if (GameModeSettings::Instance()->TurnTimeUp())
        GameStateManager::Instance()->Pop(1);
}

void ArmiesSpyScreen::Deactivate()
{
    panel_->Release();
    cache_->ReleaseFirstFaction();
    RemoveScreenText(UnitLayer, title_);
    RemoveScreenText(UnitLayer, description_);
}

// The sprites leave their layer before clearing the slots destroys them; otherwise the layer would
// be left with pointers to deleted sprites.
void ArmiesSpyScreen::ReleaseSlots()
{
    for (SpyUnitSlot& slot : slots_)
        for (Sprite* sprite : {slot.picture.get(), slot.barFrame.get(), slot.strengthBar.get()})
            MenuSprites::RemoveFromLayer(UnitLayer, sprite);
    slots_.clear();
}

void ArmiesSpyScreen::Unload()
{
    GAtlasManager::Instance()->UnloadAtlas(ArmySpyAtlas);
    // The slots go while the layer they are on still exists, so this comes before RemoveAllLayers.
    ReleaseSlots();
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveAllLayers();
    layers->ClearBackground();
    cache_.reset();
    background_.reset();
    selectionFrame_.reset();
    panel_.reset();
    army_ = nullptr;
}
