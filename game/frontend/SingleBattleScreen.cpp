/*
 * Lets two players on one machine put together two armies and a battleground, then hands both to a
 * battle. Load creates the widgets and a default composition, Activate gives them graphics, and
 * Deactivate and Unload take these away again. The slot types, the two nations and the
 * battleground template hold the composition; the menus change it through editSide_ and editSlot_,
 * which are set before a menu row can act. HandleInput puts an open unit list before the page
 * itself. StartBattle turns the slot types into armies that this screen keeps owning while the
 * battle works on raw pointers to them.
 */
#include "frontend/SingleBattleScreen.h"

#include "battle/BattleGroundCreator.h"
#include "battle/BattleGroundPresets.h"
#include "battle/BattleScreen.h"
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"
#include "campaign/UnitLite.h"
#include "campaign/UnitTypes.h"
#include "core/GameRandom.h"
#include "core/WideFormat.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/ContextMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/HotArea.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuText.h"
#include "ui/MenuTexButton.h"
#include "ui/MenuWidgetGroup.h"
#include "ui/UiFeedback.h"

#include <algorithm>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

// ForbiddenTypes has a row for each of these nations; one added here without a row there would
// keep every slot type.
const NationId SingleBattleScreen::SelectableNations[NationChoices] = {15, 13, 16, 11, 12, 3};

namespace {
constexpr u8 PageLayer = 0;
// Relies on the AddLayers(1) call in Activate; the unit list is built on this layer.
constexpr u8 ListLayer = 1;
constexpr AtlasId PageAtlas = 41;
constexpr AtlasId ArmyAtlasA = AtlasIds::FirstArmy;
// Has to follow ArmyAtlasA directly, because OpenUnitList computes a side's atlas as ArmyAtlasA +
// side.
constexpr AtlasId ArmyAtlasB = AtlasIds::FirstArmy + 1;
constexpr u16 ButtonFace = 17;
constexpr u16 ButtonFocus = 18;
constexpr u16 BoxFrame = 7;
constexpr u16 TickFrame = 8;
constexpr u16 BoxFocusFrame = 9;
constexpr u16 RandomIconFrame = 33;
constexpr u16 SlotFocusFrame = 55;
constexpr u32 StartText = 50;
constexpr u32 RandomText = 51;
constexpr u32 CaptionText = 52;
constexpr u32 EmptyText = 53;
// Presets count from 1, so preset n is labelled with text 54 + n - 1: preset 3 reads text 56.
constexpr u32 FirstPresetText = 54;
constexpr u32 FirstTooltipText = 73;
constexpr f32 CaptionScale = 0.9f;
constexpr u32 CaptionFlags = 145;
constexpr u32 StatFlags = 144;
constexpr u32 NameFlags = 136;
constexpr i32 SlotPitchX = 148;
constexpr i32 SlotPitchY = 149;
constexpr i32 TallShift = 61;
constexpr f32 NationButtonScale = 0.75f;
constexpr u32 PresetCount = BattleGroundPresetCount;
// Random units are drawn from types 0..27. The next two numbers are the marks RandomSlot and
// EmptySlot, so a larger range would draw a mark as if it were a unit.
constexpr u32 RandomDraws = 28;

const Ostrel::Colour White{255, 255, 255, 255};

// The unit lists of the slot menu: label, list mode.
struct ListChoice {
    u32 text;
    ChoiceListMode mode;
};
constexpr ListChoice ListChoices[] = {{16, 2}, {17, 3}, {18, 4}, {22, 5}};

// Slot types a nation does not keep; they turn random when the nation is chosen.
struct ForbiddenRow {
    NationId nation;
    u8 types[6];
};
// Every row fills all six places. A shorter row would be padded with zeros and so forbid type 0 as
// well.
constexpr ForbiddenRow ForbiddenTypes[] = {
    {3, {4, 8, 10, 14, 15, 27}},  {11, {4, 9, 10, 13, 15, 27}}, {12, {4, 8, 9, 14, 15, 27}},
    {13, {4, 9, 10, 14, 15, 26}}, {15, {5, 9, 10, 14, 17, 27}}, {16, {4, 9, 10, 14, 17, 27}},
};

// The statistics panel: value positions (pixels) and tooltip areas.
struct StatCell {
    i32 tooltipX;
    i32 tooltipY;
};
// Two rows of four in the order of the statistics texts: cell 0 lies at text 1, cell 4 starts the
// second row at text 5.
constexpr StatCell StatCells[8] = {{573, 100}, {685, 100}, {795, 100}, {910, 100},
                                   {573, 160}, {685, 160}, {795, 160}, {910, 160}};

// A height of exactly 600 still counts as the low layout. SlotY and NationButtonY both ask here,
// so slots and nation buttons move down together by TallShift.
bool TallScreen()
{
    return ScreenHeight() > 600.0f;
}

f32 Left(i32 px)
{
    return GLayerManager::Instance()->ViewLeft() + Px(px);
}

f32 Down(f32 length)
{
    return GLayerManager::Instance()->ViewTopEdge() + length;
}

Sprite* InterfaceSprite(u16 frame)
{
    return GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, frame, 0);
}

Sprite* ScaledInterfaceSprite(u16 frame, f32 scale)
{
    Sprite* sprite = InterfaceSprite(frame);
    sprite->Shape()->SetSize(sprite->Shape()->Width() * scale, sprite->Shape()->Height() * scale);
    return sprite;
}

void BuildButton(MenuButton* button, const char16_t* text, f32 scale = 1.0f)
{
    button->Build(PageLayer, ScaledInterfaceSprite(ButtonFace, scale), ScaledInterfaceSprite(ButtonFocus, scale), text,
                  1.0f);
}

const char16_t* NationName(NationId nation)
{
    return GameTexts::Instance()->NationName(nation);
}

void AddOption(ContextMenu* menu, const char16_t* text, UiCallback action)
{
    menu->AddOption(ContextMenuManager::Instance()->CreateOption(text, std::move(action), u"", 0));
}

// The record values the panel shows in texts 1..8 (text 5 is always full strength).
i32 StatValue(const UnitTypeRecord& rec, u32 text)
{
    // Text 0 is the unit's name and is filled separately, so the default case serves text 8 alone.
    switch (text) {
    case 1: return rec.meleeVsFoot;
    case 2: return rec.meleeVsMounted;
    case 3: return rec.battleMove;
    case 4: return rec.rangedAttack;
    case 5: return 10;
    case 6: return rec.defence;
    case 7: return rec.range;
    default: return rec.ammunition;
    }
}
} // namespace

SingleBattleScreen::SingleBattleScreen() = default;

SingleBattleScreen::~SingleBattleScreen()
{
    // Unload nulls each pointer it deletes, so a second run after an ordinary Unload frees nothing
    // twice.
    Unload();
    // Already null after Deactivate; this covers a screen destroyed while its page is still up.
    delete background_;
    // The armies of the last battle go with the screen as well: nothing else holds them.
}

u32 SingleBattleScreen::UnitFrame(u32 type)
{
    return UnitPictureFrame(type);
}

// Nation 15 with type 5 gives true, nation 13 with type 5 false. The marks 28 and 29 are in no
// row, so random and empty slots pass unchanged, as does any type of a nation without a row.
bool SingleBattleScreen::ForbiddenForNation(NationId nation, u32 type)
{
    for (const ForbiddenRow& row : ForbiddenTypes)
        if (row.nation == nation)
            return std::find(std::begin(row.types), std::end(row.types), type) != std::end(row.types);
    return false;
}

// Slots 0..5 belong to side A and 6..11 to side B, three to a row. Slot 7 has k = 1 and stands at
// 571 + 148 = 719 pixels.
f32 SingleBattleScreen::SlotX(u32 slot)
{
    const u32 k = slot % SlotsPerSide;
    return Left((slot < SlotsPerSide ? 51 : 571) + static_cast<i32>(k % 3) * SlotPitchX);
}

// Slot 4 has k = 4 and falls in the second row: 243 + 149 = 392 pixels, or 453 on a tall screen.
f32 SingleBattleScreen::SlotY(u32 slot)
{
    const u32 k = slot % SlotsPerSide;
    return Down(Py((TallScreen() ? 243 + TallShift : 243) + static_cast<i32>(k / 3) * SlotPitchY));
}

f32 SingleBattleScreen::NationButtonY()
{
    return Down(Py(TallScreen() ? 522 + TallShift : 522));
}

void SingleBattleScreen::Load()
{
    caption_ = nullptr;
    unitList_.reset();
    nationA_ = 15;
    nationB_ = 13;
    armyA_.reset();
    armyB_.reset();
    // The array starts out as zeros, and 0 is a real unit type, so the random mark has to be
    // written explicitly.
    slotTypes_.fill(RandomSlot);
    BuildWidgets();
}

// Only creates the widgets; their sprites and texts come in Activate. Each slot button captures
// its side and its place within that side by value: button 8 opens the menu for side 1, slot 2.
void SingleBattleScreen::BuildWidgets()
{
    for (u32 i = 0; i < SlotCount; ++i) {
        const u8 side = i < SlotsPerSide ? 0 : 1;
        const u8 slot = static_cast<u8>(i % SlotsPerSide);
        slotButtons_[i] = new MenuTexButton(SlotX(i), SlotY(i), [this, side, slot] { OpenSlotMenu(side, slot); });
    }
    widgets_ = new MenuWidgetGroup();
    startButton_ = new MenuButton(Left(0), Down(DesignY(0)), BindCallback(this, &SingleBattleScreen::StartBattle));
    presetButton_ =
        new MenuButton(Left(0), Down(DesignY(47)), BindCallback(this, &SingleBattleScreen::OpenPresetMenu));
    // Has no action of its own; StartBattle reads the tick when the battle begins.
    riversCheckbox_ = new MenuCheckbox(GLayerManager::Instance()->ViewLeft() + DesignX(201), Down(DesignY(60)), {});
    nationButtonA_ = new MenuButton(Left(150), NationButtonY(), [this] { OpenNationMenu(0); });
    nationButtonB_ = new MenuButton(Left(590), NationButtonY(), [this] { OpenNationMenu(1); });
    widgets_->Add(startButton_);
    widgets_->Add(presetButton_);
    widgets_->Add(riversCheckbox_);
    for (u32 i = 0; i < SlotsPerSide; ++i)
        widgets_->Add(slotButtons_[i]);
    widgets_->Add(nationButtonA_);
    for (u32 i = SlotsPerSide; i < SlotCount; ++i)
        widgets_->Add(slotButtons_[i]);
    widgets_->Add(nationButtonB_);
}

// The screen deletes its buttons and checkbox itself, although the group was given them too, and
// removes the group last. With widgets_ null, HandleInput returns before it touches a button.
void SingleBattleScreen::Unload()
{
    PlayersManager::Instance()->Clear();
    unitList_.reset();
    for (MenuButton** button : {&nationButtonA_, &nationButtonB_, &presetButton_, &startButton_}) {
        delete *button;
        *button = nullptr;
    }
    delete riversCheckbox_;
    riversCheckbox_ = nullptr;
    for (MenuTexButton*& button : slotButtons_) {
        delete button;
        button = nullptr;
    }
    for (RefPtr<String2D>& text : statTexts_)
        text = nullptr;
    delete widgets_;
    widgets_ = nullptr;
    battleTemplate_.shares.clear();
}

// Runs on entry and again when the page comes back, so it rebuilds graphics but leaves slot types
// and nations alone. The widgets from Load must exist already.
void SingleBattleScreen::Activate()
{
    ShowBackButton();
    PlayersManager::Instance()->Clear();
    GameModeSettings::Instance()->SetGameType(2);
    GLayerManager* layers = GLayerManager::Instance();
    GAtlasManager* atlases = GAtlasManager::Instance();
    background_ = OpenPage(BackgroundIds::SingleBattle);
    layers->AddLayers(1); // the unit list's layer over the page
    // Both army atlases have to be loaded before MakeSlotIcon cuts unit pictures from them further
    // down.
    atlases->LoadAtlas(ArmyAtlasA);
    atlases->LoadAtlas(ArmyAtlasB);
    // The box is divided by the scale that is applied next: 183 / 0.9 is about 203 pixels, which
    // shrinks back to 183.
    caption_ = MakeMenuText(GameTexts::Instance()->ButtonText(CaptionText),
                            {Left(366), Down(Py(50)), Px(183) / CaptionScale, Py(64) / CaptionScale}, CaptionFlags,
                            White);
    caption_->SetScale(CaptionScale, CaptionScale);
    layers->AddNode(PageLayer, caption_.Get());
    BuildStatTexts();
    for (u32 i = 0; i < SlotCount; ++i)
        slotButtons_[i]->AttachToLayer(PageLayer, nullptr, InterfaceSprite(SlotFocusFrame),
                                       MakeSlotIcon(slotTypes_[i], i < SlotsPerSide));
    BuildButton(nationButtonA_, NationName(nationA_), NationButtonScale);
    BuildButton(nationButtonB_, NationName(nationB_), NationButtonScale);
    BuildButton(presetButton_, GameTexts::Instance()->ButtonText(RandomText));
    BuildButton(startButton_, GameTexts::Instance()->ButtonText(StartText));
    riversCheckbox_->Build(PageLayer, u"", InterfaceSprite(BoxFrame), InterfaceSprite(BoxFocusFrame),
                           InterfaceSprite(TickFrame));
    ContextMenuManager::Instance()->SetUp(layers->MainFont());
    // The armies of a finished battle are dropped here and not earlier, because the battle screen
    // was given plain pointers to them.
    armyA_.reset();
    armyB_.reset();
    // Draws a new battleground on each activation and sets the button to the random label,
    // replacing a preset chosen before.
    PickRandomPreset();
    GSoundManager::Instance()->PlayMusic(MusicMenu);
    BuildStatTooltips();
}

// Text 0 is the wide name line; texts 1..8 form two rows of four. They start out empty and
// ShowUnitStats fills them.
void SingleBattleScreen::BuildStatTexts()
{
    GLayerManager* layers = GLayerManager::Instance();
    for (u32 i = 0; i < StatCount; ++i) {
        RefPtr<String2D>& text = statTexts_[i];
        text = MakeMenuText(u"", {0.0f, 0.0f, Px(50), Py(55)}, StatFlags, White);
        if (i == 0) {
            text->SetPosition(Left(567), Down(0.0f));
            text->SetBox(Px(450), Py(90));
            text->SetLayoutFlags(NameFlags);
        } else {
            // Text 6 gives (6 - 1) % 4 = 1, so it stands at 627 + 111 = 738 pixels in the lower
            // row, at 159.
            text->SetPosition(Left(627 + static_cast<i32>((i - 1) % 4) * 111), Down(Py(i <= 4 ? 97 : 159)));
        }
        layers->AddNode(PageLayer, text.Get());
    }
}

void SingleBattleScreen::BuildStatTooltips()
{
    tooltips_ = std::make_unique<HotAreaSet>(1);
    for (u32 i = 0; i < 8; ++i) {
        const StatCell& cell = StatCells[i];
        tooltips_->Add(new HotArea(Left(cell.tooltipX), Down(Py(cell.tooltipY)), Px(100), Py(55),
                                   GameTexts::Instance()->OtherText(FirstTooltipText + i)),
                       nullptr, 0.0f, 0.0f);
    }
}

// Each text leaves the layer before its reference is dropped, since RemoveNode needs the pointer.
// Texts that were never built are passed over.
void SingleBattleScreen::ReleaseTexts()
{
    GLayerManager* layers = GLayerManager::Instance();
    if (caption_)
        layers->RemoveNode(PageLayer, caption_.Get());
    caption_ = nullptr;
    for (RefPtr<String2D>& text : statTexts_) {
        if (text)
            layers->RemoveNode(PageLayer, text.Get());
        text = nullptr;
    }
}

// Keeps the widgets and the composition, so that Activate can show the same page again. What
// Unload frees is left untouched here.
void SingleBattleScreen::Deactivate()
{
    ReleaseTexts();
    for (MenuButton* button : {nationButtonA_, nationButtonB_, presetButton_, startButton_})
        button->ReleaseGraphics();
    riversCheckbox_->ReleaseGraphics();
    for (MenuTexButton* button : slotButtons_)
        button->ReleaseGraphics();
    ContextMenuManager::Instance()->Reset();
    delete background_;
    background_ = nullptr;
    ClosePage(PageAtlas);
    tooltips_.reset();
    GAtlasManager* atlases = GAtlasManager::Instance();
    // Comes after the buttons have released their graphics, because the slot icons are cut from
    // these atlases.
    atlases->UnloadAtlas(ArmyAtlasA);
    atlases->UnloadAtlas(ArmyAtlasB);
}

// Makes a new sprite on every call. Both marks are sorted out first, so that only real unit types
// are turned into an atlas frame.
Sprite* SingleBattleScreen::MakeSlotIcon(u32 type, bool sideA) const
{
    // An empty slot still gets a sprite, one of no size, so the button has an icon object to hold
    // while nothing shows.
    if (type == EmptySlot)
        return new Sprite(0.0f, 0.0f, 0.0f, 0.0f);
    if (type == RandomSlot)
        return InterfaceSprite(RandomIconFrame);
    Sprite* icon = GAtlasManager::Instance()->MakeSprite(sideA ? ArmyAtlasA : ArmyAtlasB,
                                                         static_cast<u16>(UnitFrame(type)), 0);
    icon->Shape()->SetSize(DesignX(35), DesignX(47));
    return icon;
}

void SingleBattleScreen::ShowUnitStats(u8 type)
{
    // Blanks the panel for both marks and for anything above them, which keeps such values from
    // reaching the unit record lookup.
    if (type == RandomSlot || type == EmptySlot || type > EmptySlot) {
        for (RefPtr<String2D>& text : statTexts_)
            if (text)
                text->SetText(u" ");
        return;
    }
    // The texts are built and released together, so testing the first one answers for all of them.
    if (!statTexts_[0])
        return;
    statTexts_[0]->SetText(GameTexts::Instance()->UnitName(type));
    const UnitTypeRecord& rec = ArmiesManager::Instance()->UnitTypeRecordOf(static_cast<i32>(type));
    for (u32 i = 1; i < StatCount; ++i) {
        char16_t buffer[10];
        Ostrel::FormatWideString(buffer, 10, u"%d", StatValue(rec, i));
        statTexts_[i]->SetText(buffer);
    }
}

// --- Input ---------------------------------------------------------------------------------

void SingleBattleScreen::ShowFocusedSlot()
{
    // The first focused slot wins. With none focused the panel keeps what it showed last.
    for (u32 i = 0; i < SlotCount; ++i) {
        if (slotButtons_[i]->IsFocused()) {
            ShowUnitStats(static_cast<u8>(slotTypes_[i]));
            return;
        }
    }
}

// Works from the top layer down: tooltips are updated in any case, then an open unit list takes
// all the input, then an open context menu blocks the page, and only after that do Escape and the
// widgets get their turn.
bool SingleBattleScreen::HandleInput()
{
    if (!widgets_)
        return false;
    const GInputManager* input = GInputManager::Instance();
    if (tooltips_)
        tooltips_->UpdateCursorLabel(input->pointerPosition.x, input->pointerPosition.y);
    if (unitList_) {
        HandleUnitList();
        return false;
    }
    ShowFocusedSlot();
    if (ContextMenuManager::Instance()->IsOpen())
        return false;
    if (input->KeyPressed(InputCode::Escape)) {
        UiFeedback::PlayEffect(SoundButton2);
        // Nothing of the object may be used after this call, hence the immediate return.
        GameStateManager::Instance()->Pop(1); // deletes this screen
        return false;
    }
    if (widgets_->HandleKeys() || widgets_->HandleMouse()) {
        // A widget's action may have changed the screen, so widgets_ is tested again before the
        // slot buttons are read.
        if (widgets_)
            ShowFocusedSlot();
    }
    return false;
}

void SingleBattleScreen::HandleUnitList()
{
    const GInputManager* input = GInputManager::Instance();
    // Hovering only previews a unit's statistics; the selection changes through ClickAt.
    const u8 hovered = unitList_->HoverAt(input->pointerPosition.x, input->pointerPosition.y);
    if (hovered != UnitListPanel::NoCell)
        ShowUnitStats(hovered);
    const f32 bx = input->pressPosition.x;
    const f32 by = input->pressPosition.y;
    // While the button is down the selection follows the press position. A press on no cell ends
    // the handling for this frame, keys included.
    if (input->PrimaryPressed() || input->PrimaryHeld()) {
        const u8 row = unitList_->ClickAt(bx, by);
        if (row == UnitListPanel::NoCell)
            return;
        if (row != UnitListPanel::OutsideUnitList)
            ShowUnitStats(row);
    }
    // The list closes on release, not on press: over the accept button it takes the selection,
    // outside the list it cancels, and anywhere else it stays open.
    if (input->PrimaryReleased()) {
        if (unitList_->IsOverAcceptButton(bx, by))
            AcceptUnitList();
        else if (unitList_->ClickAt(bx, by) == UnitListPanel::OutsideUnitList)
            CancelUnitList();
        // Accepting or cancelling has reset unitList_, so the key handling below must not run
        // after it.
        return;
    }
    if (input->KeyPressed(InputCode::Enter))
        AcceptUnitList();
    else if (input->KeyPressed(InputCode::Escape))
        CancelUnitList();
}

void SingleBattleScreen::CloseUnitList()
{
    unitList_->Close();
    unitList_.reset();
}

void SingleBattleScreen::AcceptUnitList()
{
    // Read before CloseUnitList destroys the panel that holds the selection.
    const u8 selected = unitList_->SelectedId();
    ShowUnitStats(selected);
    SetEditedSlotType(selected);
    CloseUnitList();
    UiFeedback::PlayEffect(SoundButton1);
}

void SingleBattleScreen::CancelUnitList()
{
    unitList_->Close();
    // Blanks the panel, which may still show a previewed unit. The edited slot keeps its type.
    ShowUnitStats(EmptySlot);
    unitList_.reset();
}

// --- Composition ---------------------------------------------------------------------------

void SingleBattleScreen::OpenSlotMenu(u8 side, u8 slot)
{
    // Remembered for the menu rows, which act later and find their slot through EditedSlot: side
    // 1, slot 2 gives 1 * 6 + 2 = 8.
    editSide_ = side;
    editSlot_ = slot;
    const GInputManager* input = GInputManager::Instance();
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* menu = menus->Open(input->pressPosition.x, input->pressPosition.y, true);
    const GameTexts* texts = GameTexts::Instance();
    for (const ListChoice& choice : ListChoices)
        AddOption(menu, texts->ButtonText(choice.text), [this, mode = choice.mode] { OpenUnitList(mode); });
    if (slotTypes_[EditedSlot()] != RandomSlot)
        AddOption(menu, texts->ButtonText(RandomText), [this] { SetEditedSlotRandom(); });
    // The first slot of either side is never offered as empty, so an army set up through this menu
    // has at least one unit.
    if (slot != 0)
        AddOption(menu, texts->ButtonText(EmptyText), [this] { SetEditedSlotEmpty(); });
    menus->ShowMenu({}, {});
}

void SingleBattleScreen::OpenUnitList(ChoiceListMode mode)
{
    // Called from a slot-menu row: the menu closes itself once the row's action returns (closing
    // it here would delete the row while it runs).
    unitList_ = std::make_unique<UnitListPanel>(Nation(editSide_), mode, static_cast<u8>(ArmyAtlasA + editSide_));
    unitList_->Build(ListLayer);
    // Shows the statistics of the unit the new list starts on, before the pointer has moved.
    ShowUnitStats(unitList_->SelectedId());
}

// Changes type, icon and statistics together. The type may also be one of the two marks;
// SetEditedSlotRandom and SetEditedSlotEmpty come through here.
void SingleBattleScreen::SetEditedSlotType(u8 type)
{
    const u32 slot = EditedSlot();
    slotTypes_[slot] = type;
    slotButtons_[slot]->SetIcon(MakeSlotIcon(type, slot < SlotsPerSide));
    ShowUnitStats(type);
}

// Takes the overall slot number 0..11, not the number within a side, and leaves the edited slot
// and the statistics as they are.
void SingleBattleScreen::SetSlotRandom(u8 slot)
{
    slotTypes_[slot] = RandomSlot;
    slotButtons_[slot]->SetIcon(InterfaceSprite(RandomIconFrame));
}

void SingleBattleScreen::OpenNationMenu(u8 side)
{
    editSide_ = side;
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* menu = menus->Open(Left(side == 0 ? 150 : 590), Down(Py(522)), true);
    // Leaves out both nations in use, so the sides cannot end up with the same one. StartBattle
    // depends on this when it looks the players up by nation.
    for (NationId nation : SelectableNations)
        if (nation != nationA_ && nation != nationB_)
            AddOption(menu, NationName(nation), [this, nation] { SetNation(nation); });
    menus->ShowMenu({}, {});
}

// Acts on the side that OpenNationMenu stored. The new nation has to be in place before
// ResetForbiddenSlots, which reads it back through Nation.
void SingleBattleScreen::SetNation(NationId nation)
{
    if (editSide_ == 0) {
        nationA_ = nation;
        nationButtonA_->SetText(NationName(nation));
    } else {
        nationB_ = nation;
        nationButtonB_->SetText(NationName(nation));
    }
    ResetForbiddenSlots(editSide_);
}

void SingleBattleScreen::ResetForbiddenSlots(u8 side)
{
    const NationId nation = Nation(side);
    // Side 1 covers slots 11 down to 6. A slot of type 13 turns random under nation 11 but stays
    // under nation 12.
    for (u32 i = SlotsPerSide; i-- > 0;) {
        const u32 slot = side * SlotsPerSide + i;
        if (ForbiddenForNation(nation, slotTypes_[slot]))
            SetSlotRandom(static_cast<u8>(slot));
    }
}

// --- Battleground and start ----------------------------------------------------------------

void SingleBattleScreen::ApplyPreset(u32 preset)
{
    // Expects a preset from 1 to PresetCount.
    battleTemplate_.shares = BattleGroundPresetShares(preset);
    if (presetButton_)
        presetButton_->SetText(GameTexts::Instance()->ButtonText(FirstPresetText + preset - 1));
}

void SingleBattleScreen::PickRandomPreset()
{
    // The remainder runs from 0 to PresetCount - 1, so adding 1 gives a valid preset number.
    ApplyPreset(GameRandom::Next() % PresetCount + 1);
    // ApplyPreset has just written the drawn preset's name; this puts the random label over it, so
    // the players do not see which one came up.
    if (presetButton_)
        presetButton_->SetText(GameTexts::Instance()->ButtonText(RandomText));
}

void SingleBattleScreen::OpenPresetMenu()
{
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* menu = menus->Open(Left(0), Down(DesignY(47)), true);
    const GameTexts* texts = GameTexts::Instance();
    AddOption(menu, texts->ButtonText(RandomText), [this] { PickRandomPreset(); });
    for (u32 preset = 1; preset <= PresetCount; ++preset)
        AddOption(menu, texts->ButtonText(FirstPresetText + preset - 1), [this, preset] { ApplyPreset(preset); });
    menus->ShowMenu({}, {});
}

void SingleBattleScreen::AddArmyUnit(u32 slot)
{
    const u32 value = slotTypes_[slot];
    if (value == EmptySlot)
        return;
    // The draw goes into the army only, and slotTypes_ keeps its random mark. The next battle from
    // the same composition therefore draws again.
    const u32 type = value == RandomSlot ? GameRandom::Next() % RandomDraws : value;
    const bool sideA = slot < SlotsPerSide;
    Army& army = sideA ? *armyA_ : *armyB_;
    army.AddUnit(std::make_unique<UnitLite>(sideA ? nationA_ : nationB_, static_cast<UnitTypeId>(type), 0, 10), true);
}

// Expects the player list that Activate cleared; the two nations are its only entries when the
// battle starts.
void SingleBattleScreen::StartBattle()
{
    PlayersManager* players = PlayersManager::Instance();
    players->AddComputerPlayer(nationA_, true);
    players->AddComputerPlayer(nationB_, true);
    // Both were added as computer players and are switched to human here, which makes the battle
    // hot-seat.
    players->MakeHuman(players->PlayerByNation(nationA_));
    players->MakeHuman(players->PlayerByNation(nationB_));
    armyA_ = std::make_unique<Army>(nationA_, false, 0);
    armyB_ = std::make_unique<Army>(nationB_, false, 0);
    // Slots are taken from 11 down to 0, so each army receives its last slot first.
    for (u32 slot = SlotCount; slot-- > 0;)
        AddArmyUnit(slot);
    battleTemplate_.rivers = riversCheckbox_->IsChecked();
    // The lowest bit of the draw picks mode 0 or 1.
    battleTemplate_.mode = static_cast<u8>(GameRandom::Next() & 1);
    // The creator receives the address of a member, so this screen and its template must outlive
    // it.
    auto creator = std::make_unique<GeneratedBattleGroundCreator>(&battleTemplate_);
    GameStateManager::Instance()->Push(new BattleScreen(armyA_.get(), armyB_.get(), std::move(creator), 1));
}
