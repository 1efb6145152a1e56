/*
 * Lets the player rearrange units between two armies that are padded with placeholder rows, so
 * that moving a unit is a swap with an empty row. The constructor pads, Load records the rows and
 * builds the lists, and Activate adds texts and callbacks. HandleInput turns clicks and drags into
 * selections; one in both lists leads to SwapSelectedUnits, which edits the armies directly.
 * Confirm sets plainClose_, which Close reads to choose what to pop and whether a new army goes on
 * to the map. Deactivate strips the placeholders before it looks at the armies again and reports
 * changes.
 */
#include "screens/ArmiesManagementScreen.h"

#include "ai/AIManager.h"
#include "battle/FactionSpriteCache.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "screens/ArmyUnitsPanel.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapMessageCard.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "ui/UiFeedback.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/TutorialHints.h"
#include "ui/BottomMenu.h"
#include "ui/UnitList.h"

#include <algorithm>
#include <map>

namespace {

// Rows go to layer 0 and texts to layer 1, so LayerCount must stay above both.
constexpr u8 ListLayer = 0;
constexpr u8 TextLayer = 1;
constexpr u8 LayerCount = 2;
constexpr u8 ArmyManagementAtlas = 4;
constexpr u16 SelectionFrame = 54;
constexpr u16 HighlightFrame = 53;
// Button texts.
constexpr u32 DisbandButton = 32;
constexpr u32 UndoButton = 45;
constexpr u32 ExitButton = 3;
constexpr u8 NewArmyHint = 20;
constexpr std::size_t NameLength = 32;
// Scale factors for the titles' boxes and positions; the description text is given in plain screen
// pixels.
constexpr f32 DesignX = 2.1333334f;
constexpr f32 DesignY = 1.875f;

// The base line: 300 screen pixels above the view's centre.
f32 BaseLine() { return -GLayerManager::Instance()->PixelsToWorldY(300); }

// A row without a nation or a unit, there so that a real unit has something to swap with when it
// moves to a free row.
std::unique_ptr<UnitLite> Placeholder() { return std::make_unique<UnitLite>(NoNation, UnitTypes::Empty, 0, 0); }

// A null text becomes an empty string, since a std::u16string must not be built from a null
// pointer.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

} // namespace

// The right member stays null here, because the constructor takes the right army from newArmy when
// there is one. The setup keeps plain pointers to the city and its garrison, so both must outlive
// the screen.
ArmiesManagementScreen::Setup ArmiesManagementScreen::GarrisonSetup(City& city, CampaignMapScreenController* controller,
                                                                    bool openedFromMap)
{
    Setup setup;
    setup.left = city.Garrison();
    setup.newArmy = std::make_unique<Army>(city.Owner(), false, 0);
    setup.formsNewArmy = true;
    setup.controller = controller;
    setup.city = &city;
    setup.openedFromMap = openedFromMap;
    return setup;
}

// The class declares right_ before ownedRight_, so right_ reads the new army's address before the
// move empties setup.newArmy. With those two members reordered, right_ would fall back to
// setup.right, which is null for a new army. Padding happens at once, so from here until
// Deactivate the armies hold rows that are not real units.
ArmiesManagementScreen::ArmiesManagementScreen(Setup setup)
    : controller_(setup.controller), city_(setup.city), formsNewArmy_(setup.formsNewArmy), left_(setup.left),
      right_(setup.newArmy ? setup.newArmy.get() : setup.right), ownedRight_(std::move(setup.newArmy)),
      splitMode_(setup.splitMode), isMerge_(setup.isMerge), recruitType_(setup.recruitType),
      openedFromMap_(setup.openedFromMap)
{
    const GLayerManager* layers = GLayerManager::Instance();
    leftX_ = layers->ViewLeft() + layers->PixelsToWorldX(34);
    rightX_ = layers->ViewLeft() + layers->PixelsToWorldX(640);
    listsY_ = BaseLine() + layers->PixelsToWorldY(130);
    PadArmies();
}

ArmiesManagementScreen::~ArmiesManagementScreen() = default;

// Brings each grid to six rows. A right army of two units with a recruit in training gets three
// placeholders and then the recruit at index 5; without a recruit that last row is a placeholder
// as well. A right army that already has six units gets neither padding nor a recruit row.
void ArmiesManagementScreen::PadArmies()
{
    while (left_->UnitCount() < RowCount)
        left_->AddUnit(Placeholder(), true);
    const bool roomForRecruit = right_->UnitCount() < RowCount;
    while (right_->UnitCount() < RowCount - 1)
        right_->AddUnit(Placeholder(), true);
    if (right_->UnitCount() >= RowCount)
        return;
    if (recruitType_ == UnitTypes::Empty || !roomForRecruit) {
        right_->AddUnit(Placeholder(), true);
        return;
    }
    auto preview = std::make_unique<UnitLite>(right_->Owner(), recruitType_, 0, 0);
    // The army owns the preview; this plain pointer only serves to recognise it and must be
    // cleared when the row leaves the army.
    recruitPreview_ = preview.get();
    right_->AddUnit(std::move(preview), true);
}

// --- Screen slots -----------------------------------------------------------------------------

void ArmiesManagementScreen::Load()
{
    GLayerManager* layers = GLayerManager::Instance();
    cache_ = std::make_unique<FactionSpriteCache>();
    layers->AddLayers(LayerCount);
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::ArmyManagement, 255));
    if (background_)
        layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    // Taken after the constructor's padding, so placeholders and the recruit are included and an
    // undo gets full grids back. The plain pointers stay valid until Deactivate, because swaps
    // move units and disbanding empties them in place.
    leftSnapshot_ = left_->Units();
    rightSnapshot_ = right_->Units();
    leftList_ = std::make_unique<UnitList>(left_, leftX_, listsY_);
    rightList_ = std::make_unique<UnitList>(right_, rightX_, listsY_);
    panel_ = std::make_unique<ArmyUnitsPanel>(2, cache_.get());
}

void ArmiesManagementScreen::Activate()
{
    BottomMenu* menu = BottomMenu::Instance();
    const GameTexts* texts = GameTexts::Instance();
    menu->SetCornerButton(texts->ButtonText(DisbandButton), [this] { AskDisbandUnit(); });
    menu->SetMiddleButton(texts->ButtonText(UndoButton), [this] { RestoreOriginalUnits(); });
    menu->SetUpperButton(texts->ButtonText(ExitButton), [this] { Confirm(); });
    menu->ShowCornerButton();
    menu->ShowMiddleButton();
    menu->ShowUpperButton();
    // Texts, panel and row callbacks must be in place before the first Highlight below, because a
    // highlighted row calls ShowUnitInfo, which writes to the panel and the description.
    MakeTexts();
    // Both armies have the same owner, so one faction in the cache serves both lists.
    cache_->SetFirstFaction(left_->Owner());
    panel_->Build(ListLayer, TextLayer, nullptr);
    AttachLists();
    if (recruitPreview_)
        recruitPreview_->SetFaded(true);
    leftList_->Highlight(0);
    rightList_->Highlight(UnitList::None);
    if (formsNewArmy_)
        TutorialHints::Instance()->ShowOnce(NewArmyHint, 0);
}

void ArmiesManagementScreen::MakeTexts()
{
    const GLayerManager* layers = GLayerManager::Instance();
    GLayerManager* manager = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    description_ = AddScreenText(TextLayer, {.font = manager->SecondFont(),
                                             .scale = 0.9f,
                                             .boxWidth = layers->PixelsToWorldX(855),
                                             .boxHeight = layers->PixelsToWorldY(90),
                                             .x = left + layers->PixelsToWorldX(90),
                                             .y = BaseLine() + layers->PixelsToWorldY(455),
                                             .layoutFlags = 1});
    // The titles stand 300 units apart before scaling: 15 and 315 times DesignX give 32 and 672
    // pixels from the left edge.
    for (u32 i = 0; i < titles_.size(); ++i)
        titles_[i] = AddScreenText(TextLayer, {.font = manager->MainFont(),
                                               .boxWidth = DesignX * layers->PixelsToWorldX(145),
                                               .boxHeight = DesignY * layers->PixelsToWorldY(18),
                                               .x = left + DesignX * layers->PixelsToWorldX(15 + 300 * static_cast<i32>(i)),
                                               .y = BaseLine() + DesignY * layers->PixelsToWorldY(21),
                                               .layoutFlags = 0x90});
    SetScreenText(titles_[0].Get(), ArmyTitleText(*left_, NameLength, true));
    // A right army without a name gets a number instead: if its owner has three armies, it is
    // titled as the fourth.
    if (!right_->Name().empty()) {
        SetScreenText(titles_[1].Get(), ArmyTitleText(*right_, NameLength, true));
        return;
    }
    // A new army is named as it will be once it stands on the map.
    SetScreenText(titles_[1].Get(),
                  NewArmyTitleText(static_cast<u8>(ArmiesManager::Instance()->ArmiesOf(left_->Owner()).size() + 1)));
}

void ArmiesManagementScreen::AttachLists()
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    for (UnitList* list : {leftList_.get(), rightList_.get()}) {
        Army& army = list == leftList_.get() ? *left_ : *right_;
        for (UnitLite* unit : army.Units())
            unit->SetSpriteCache(cache_.get());
        list->AttachToLayer(ListLayer, 0, atlases->MakeSprite(AtlasIds::Interface, SelectionFrame, 0),
                            atlases->MakeSprite(AtlasIds::Interface, HighlightFrame, 0), {});
    }
    // Each row describes itself when it becomes highlighted, whichever list it moves to.
    for (Army* army : {left_, right_})
        for (UnitLite* unit : army->Units())
            unit->SetSelectionCallback([this, unit] { ShowUnitInfo(unit); });
}

// Takes down what Activate put up, then settles the armies. Placeholders must go before the two
// HasUnits checks so that these see real units alone, and the report comes last because either
// check can still set leftTouched_.
void ArmiesManagementScreen::Deactivate()
{
    RemoveTexts();
    // The lists let go of their rows' graphics first, since RemovePlaceholderUnits takes some of
    // those rows away.
    for (UnitList* list : {leftList_.get(), rightList_.get()}) {
        list->ClearAll();
        list->ReleaseGraphics();
    }
    panel_->Release();
    cache_->ReleaseFirstFaction();
    RemovePlaceholderUnits(*left_);
    RemovePlaceholderUnits(*right_);
    ApplySplitRule();
    GiveBackUnplacedArmy();
    TellComputerPlayers();
}

void ArmiesManagementScreen::RemoveTexts()
{
    RemoveScreenText(TextLayer, description_);
    for (auto& title : titles_)
        RemoveScreenText(TextLayer, title);
}

// Drops the rows that stand for no unit: the padding, the units emptied by a disband and the
// recruit preview.
void ArmiesManagementScreen::RemovePlaceholderUnits(Army& army)
{
    // A copy, because RemoveUnit changes the army's own list while the loop runs.
    const std::vector<UnitLite*> rows = army.Units();
    for (UnitLite* row : rows)
        if (row->IsEmpty() || row == recruitPreview_)
            army.RemoveUnit(row, true, false);
    // The copied rows still hold the preview's address, which is compared and not followed.
    // Clearing the pointer only for the army that had the row matters: the left army is handled
    // first, and the right one must still recognise its recruit afterwards.
    if (std::find(rows.begin(), rows.end(), recruitPreview_) != rows.end())
        recruitPreview_ = nullptr;
}

void ArmiesManagementScreen::ApplySplitRule()
{
    // A split army cannot be emptied: whatever moved to the second army comes back.
    if (!splitMode_ || formsNewArmy_ || left_->HasUnits())
        return;
    for (std::unique_ptr<UnitLite>& unit : right_->ClearUnits())
        left_->AddUnit(std::move(unit), false);
    leftTouched_ = true;
}

// Covers a closing that does not hand the new army on, such as leaving without an exchange or
// running out of turn time. After a handover ownedRight_ is null, because Close moved the army
// out, and nothing happens here.
void ArmiesManagementScreen::GiveBackUnplacedArmy()
{
    if (!ownedRight_ || !ownedRight_->HasUnits())
        return;
    for (std::unique_ptr<UnitLite>& unit : ownedRight_->ClearUnits())
        left_->AddUnit(std::move(unit), true);
    leftTouched_ = true;
}

void ArmiesManagementScreen::TellComputerPlayers()
{
    // The swaps tell nobody; each army on the map or in a city hears once that it changed. A new
    // army is announced when it is placed.
    const auto tell = [](Army* army) {
        if (!army)
            return;
        // An army that is neither a garrison nor in this list is passed over in silence.
        const std::vector<Army*>& all = ArmiesManager::Instance()->AllArmies();
        if (army->IsGarrison())
            AIManager::Instance()->OnGarrisonChanged(army);
        else if (std::find(all.begin(), all.end(), army) != all.end())
            AIManager::Instance()->OnArmyChanged(army);
    };
    if (leftTouched_)
        tell(left_);
    // A right army the screen still owns has not been placed, and GiveBackUnplacedArmy has just
    // emptied it, so there is nothing to report.
    if (rightTouched_ && right_ != ownedRight_.get())
        tell(right_);
    // Cleared so that the same changes are not reported a second time.
    leftTouched_ = rightTouched_ = false;
}

void ArmiesManagementScreen::Unload()
{
    GAtlasManager::Instance()->UnloadAtlas(ArmyManagementAtlas);
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveAllLayers();
    layers->ClearBackground();
    leftSnapshot_.clear();
    rightSnapshot_.clear();
    leftList_.reset();
    rightList_.reset();
    // The panel was built with a plain pointer to the cache, so it goes before the cache does.
    panel_.reset();
    cache_.reset();
    background_.reset();
    splitMode_ = nullptr;
    controller_ = nullptr;
    city_ = nullptr;
}

void ArmiesManagementScreen::Draw() { DrawLayers(); }

void ArmiesManagementScreen::Update()
{
    // As long as no exchange waits for its OK, plainClose_ is true, so running out of time pops
    // this screen alone and a new army's units return to the left army.
    if (GameModeSettings::Instance()->TurnTimeUp())
        Close();
}

// --- Input ------------------------------------------------------------------------------------

bool ArmiesManagementScreen::HandleInput()
{
    const GInputManager* input = GInputManager::Instance();
    // The hover comes first and runs on every call, so the description follows the pointer even
    // while a button is down.
    HoverAt(input->pointerPosition.x, input->pointerPosition.y);
    // Escape steps back one thing at a time: a selection in the left list goes first, then one in
    // the right list, and only with nothing selected does it lead to Confirm.
    if (input->KeyPressed(InputCode::Escape)) {
        UiFeedback::PlayEffect(SoundButton2);
        if (!leftList_->HasSelection() && !rightList_->HasSelection())
            Confirm();
        else if (leftList_->HasSelection())
            leftList_->ClearSelection();
        else
            rightList_->ClearSelection();
        return true;
    }
    if (input->PrimaryPressed()) {
        // A click only selects. The swap follows once both lists have a selection, so the first
        // click waits for one in the other list, in either order.
        PressLists(input->pressPosition.x, input->pressPosition.y);
        if (leftList_->HasSelection() && rightList_->HasSelection())
            SwapSelectedUnits();
        return true;
    }
    HandleRightButton();
    return true;
}

// The right list is asked only when the left one misses, and the list that was not hit loses its
// highlight, so the two never compete for the description. With the pointer over neither list, the
// last unit stays described.
void ArmiesManagementScreen::HoverAt(f32 x, f32 y)
{
    panel_->UpdateCursorLabel(x, y);
    ListItem* overLeft = leftList_->HoverAt(x, y);
    ListItem* overRight = overLeft ? nullptr : rightList_->HoverAt(x, y);
    if (overLeft) {
        rightList_->Highlight(UnitList::None);
        ShowUnitInfo(overLeft);
    } else if (overRight) {
        leftList_->Highlight(UnitList::None);
        ShowUnitInfo(overRight);
    }
}

// A hit makes its list the focused one, and that is the list whose highlight RelayoutLists puts
// back. A miss returns before the sound and leaves the focus as it was.
UnitList* ArmiesManagementScreen::PressLists(f32 x, f32 y)
{
    UnitList* hit = nullptr;
    if (leftList_->PressAt(x, y)) {
        focusLeft_ = true;
        rightList_->Highlight(UnitList::None);
        hit = leftList_.get();
    } else if (rightList_->PressAt(x, y)) {
        focusLeft_ = false;
        leftList_->Highlight(UnitList::None);
        hit = rightList_.get();
    } else {
        return nullptr;
    }
    UiFeedback::PlayEffect(SoundButton3);
    return hit;
}

// A drag spans several calls: the press stores the row in dragged_, holding moves its picture with
// the pointer, and the release swaps it or puts it back.
void ArmiesManagementScreen::HandleRightButton()
{
    const GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pressPosition;
    if (input->SecondaryPressed()) {
        // A drag swaps with the row it is dropped on, never with an earlier selection.
        if (UnitList* hit = PressLists(at.x, at.y)) {
            (hit == leftList_.get() ? *rightList_ : *leftList_).ClearSelection();
            dragged_ = static_cast<UnitLite*>(hit->GetSelectedItem());
        }
        return;
    }
    if (!dragged_)
        return;
    if (input->SecondaryHeld()) {
        dragged_->CenterAt(input->pointerPosition.x, input->pointerPosition.y);
        return;
    }
    if (!input->SecondaryReleased())
        return;
    // The release selects the row it lands on just as a click does, so a drop on the other list
    // leaves both with a selection. A drop on the same list or outside both does not, and the
    // picture returns to its row.
    if (PressLists(at.x, at.y) && leftList_->HasSelection() && rightList_->HasSelection()) {
        SwapSelectedUnits();
    } else {
        leftList_->ClearAll();
        rightList_->ClearAll();
        dragged_->RefreshGraphics();
    }
    // Cleared after either outcome, since a set dragged_ is what marks a drag in progress.
    dragged_ = nullptr;
}

// --- Rows -------------------------------------------------------------------------------------

UnitList& ArmiesManagementScreen::Focused() const { return focusLeft_ ? *leftList_ : *rightList_; }

// Null, placeholders and the recruit preview all fail. The preview needs its own test by address,
// because it carries a real unit type and IsEmpty does not tell it apart.
bool ArmiesManagementScreen::IsRealUnit(const ListItem* row) const
{
    const auto* unit = static_cast<const UnitLite*>(row);
    return unit && !unit->IsEmpty() && unit != recruitPreview_;
}

// Padding makes UnitCount useless for this question, so the rows are examined one by one.
bool ArmiesManagementScreen::RightHoldsRealUnit() const
{
    const std::vector<UnitLite*>& units = right_->Units();
    return std::any_of(units.begin(), units.end(), [this](const UnitLite* unit) { return IsRealUnit(unit); });
}

void ArmiesManagementScreen::ShowUnitInfo(ListItem* row)
{
    // A row's callback that comes while the panel or the text does not exist is ignored.
    if (!panel_ || !description_)
        return;
    if (!IsRealUnit(row)) {
        panel_->ShowNoUnit();
        SetScreenText(description_.Get(), u" ");
        return;
    }
    const auto* unit = static_cast<const UnitLite*>(row);
    panel_->ShowUnit(unit, cache_->MakeUnitIcon(static_cast<u32>(unit->type), 1));
    SetScreenText(description_.Get(), Text(GameTexts::Instance()->UnitDescription(static_cast<u8>(unit->type))));
}

// Both highlights are cleared before the focused list gets its row back, so one row stays lit.
// Strength and movement are worked out again for both armies, because they depend on which units
// each one holds.
void ArmiesManagementScreen::RelayoutLists(u8 row)
{
    leftList_->LayoutRows();
    rightList_->LayoutRows();
    leftList_->Highlight(UnitList::None);
    rightList_->Highlight(UnitList::None);
    Focused().Highlight(row);
    for (Army* army : {left_, right_}) {
        army->ComputeStrengthRatings();
        army->RecomputeMovement();
    }
}

// Trades the two selected rows, whatever they hold. With a unit in left row 1 and a placeholder in
// right row 3, the unit moves over, the placeholder comes back, and both grids keep their six
// rows.
void ArmiesManagementScreen::SwapSelectedUnits()
{
    // Read before the exchange, because RelayoutLists clears the highlights.
    const u8 row = Focused().Highlighted();
    const u8 i = leftList_->Selected();
    const u8 j = rightList_->Selected();
    // The recruit in training stays where it is.
    if (rightList_->GetSelectedItem() != recruitPreview_ && Army::ExchangeUnits(*left_, i, *right_, j)) {
        changed_ = true;
        leftTouched_ = rightTouched_ = true;
        // The two rows are looked up again after the trade; swapping one placeholder for another
        // makes no sound.
        if (!left_->Units()[i]->IsEmpty() || !right_->Units()[j]->IsEmpty())
            UiFeedback::PlayEffect(SoundButton2);
    }
    // Runs after a refused swap too, so that the rows are laid out in their places again.
    RelayoutLists(row);
}

// The side is kept in disbandLeft_ because the card's OK comes later and must act on the list that
// was asked about. The left selection wins; without one the right list is tried, and a row that
// holds no real unit brings up no card.
void ArmiesManagementScreen::AskDisbandUnit()
{
    disbandLeft_ = leftList_->HasSelection();
    UnitList& list = disbandLeft_ ? *leftList_ : *rightList_;
    if (IsRealUnit(list.GetSelectedItem()))
        ShowMessageCard(DisbandMessage, 1, [this] { DisbandSelectedUnit(); });
}

void ArmiesManagementScreen::DisbandSelectedUnit()
{
    UnitList& list = disbandLeft_ ? *leftList_ : *rightList_;
    ListItem* row = list.GetSelectedItem();
    // The row is fetched anew after the card, so the check is repeated.
    if (!IsRealUnit(row))
        return;
    const u8 highlighted = Focused().Highlighted();
    // Emptied in place, not removed: the army keeps its number of rows and the other units keep
    // their positions.
    static_cast<UnitLite*>(row)->MakeEmpty(ListLayer);
    list.LayoutRows();
    Army& army = disbandLeft_ ? *left_ : *right_;
    army.ComputeStrengthRatings();
    (disbandLeft_ ? leftTouched_ : rightTouched_) = true;
    Focused().Highlight(highlighted);
}

void ArmiesManagementScreen::RestoreOriginalUnits()
{
    const u8 row = Focused().Highlighted();
    // Every unit of both armies, then each back in the army and row it had at Load.
    std::map<const UnitLite*, std::unique_ptr<UnitLite>> held;
    // Both armies are emptied before either is refilled, because a unit's original place may be in
    // the other one. The map owns the units in between and finds each by its address; a unit in
    // neither snapshot would be destroyed with the map.
    for (Army* army : {left_, right_})
        for (std::unique_ptr<UnitLite>& unit : army->ClearUnits())
            held.emplace(unit.get(), std::move(unit));
    const auto restore = [&held](Army& army, const std::vector<UnitLite*>& snapshot) {
        for (UnitLite* unit : snapshot)
            if (auto at = held.find(unit); at != held.end())
                army.AddUnit(std::move(at->second), true);
    };
    restore(*left_, leftSnapshot_);
    restore(*right_, rightSnapshot_);
    RelayoutLists(row);
}

// --- Confirmation and closing -------------------------------------------------------------------

void ArmiesManagementScreen::Confirm()
{
    // Both early returns rely on this value, so that their closing pops one screen; it turns false
    // at the end, when a real exchange waits for its OK.
    plainClose_ = true;
    // Only a swap sets changed_, and the recruit does not count as a unit of the right army.
    // Without a swap, or with nothing but placeholders and the recruit on the right, the card
    // offers a plain close.
    if (!RightHoldsRealUnit() || !changed_) {
        ShowMessageCard(openedFromMap_ ? NoNewArmyMapMessage : NoNewArmyCityMessage, 1, [this] { Close(); });
        return;
    }
    // A merge joins two existing armies, so the limit on the number of armies does not concern it.
    if (!isMerge_ && !ArmiesManager::Instance()->CanCreateArmy(left_->Owner())) {
        ShowMessageCard(ArmyCapMessage, 0);
        return;
    }
    // The armies' movement is settled only when the player confirms: a Cancel costs nothing.
    ShowMessageCard(isMerge_ ? MergeMessage : NewArmyMessage, 1, [this] {
        // Must come before Close, which can hand the right army on and pop this screen.
        SettleMovement();
        Close();
    });
    plainClose_ = false;
}

void ArmiesManagementScreen::SettleMovement()
{
    for (Army* army : {left_, right_}) {
        if (!city_)
            army->ClearMovementPoints();
        else
            army->StartTurnIf(city_->IsVisitable());
    }
}

void ArmiesManagementScreen::Close()
{
    GameStateManager* stack = GameStateManager::Instance();
    // This branch leaves ownedRight_ where it is, so Deactivate gives the units of an unplaced
    // army back. It pops one screen even when a city screen lies beneath, which then shows again.
    if (plainClose_ || !formsNewArmy_) {
        stack->Pop(1);
        return;
    }
    // The new army goes to army positioning once this screen (and a city screen under it) is
    // gone and has taken its placeholder rows back: the placement may end at once.
    std::unique_ptr<Army> army = controller_ && (openedFromMap_ || city_) ? std::move(ownedRight_) : nullptr;
    // Copied before the pop, because Unload clears both controller_ and city_.
    CampaignMapScreenController* controller = controller_;
    // An army formed from a garrison starts at the city, one split off starts where the left army
    // stands.
    const HexCoord hex = city_ ? city_->Hex() : left_->Position();
    // The city screen's leaving asks whether every army has moved: this one has not, it waits.
    if (army)
        PlayersManager::Instance()->SetArmyAwaitingHex(army.get());
    stack->Pop(openedFromMap_ ? 1 : 2);
    // The army was taken only if controller_ was set, so the controller needs no check of its own.
    if (army)
        controller->ToArmyPositioningMode(std::move(army), hex);
}
