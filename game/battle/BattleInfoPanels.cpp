/*
 * Chooses which of three sliding panels accompanies the hovered and selected cells, and handles
 * their tooltips and the player's closing gestures. Build prepares the panels and makes the
 * terrain panel current; Update then fills all three and derives a mode from the units on the two
 * cells. A change of mode sends the current panel out and brings the next one in, unless its bit
 * in closedModes_ is set. PressAt stores a point that ReleaseAt or DragAt uses to close the
 * current panel, while UpdateSlides moves the panels.
 */
#include "battle/BattleInfoPanels.h"

#include "battle/BattleCell.h"
#include "battle/BattleEstimations.h"
#include "battle/BattleSideBanner.h"
#include "battle/BattleTerrainInfo.h"
#include "battle/BattleUnit.h"
#include "battle/BattleUnitStats.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/DesignPixels.h"
#include "ui/HotArea.h"

namespace {
// Tooltip areas in screen pixels from their anchor, and the text each names.
struct TooltipArea {
    i32 x, y, w, h;
    // An index into one of two text lists, chosen by className: 77 with false asks for
    // OtherText(77), while 0 with true asks for UnitClassName(0).
    u32 text;
    bool className;
};

constexpr TooltipArea UnitAreas[] = {
    {37, 155, 100, 50, 73, false},  {195, 155, 100, 50, 74, false}, {37, 210, 100, 50, 75, false},
    {195, 210, 100, 50, 76, false}, {37, 265, 100, 50, 77, false},  {195, 265, 100, 50, 78, false},
    {37, 322, 100, 50, 79, false},  {195, 322, 100, 50, 80, false}, {95, 65, 210, 35, 81, false},
};
constexpr TooltipArea TerrainAreas[] = {
    {33, 110, 43, 43, 77, false}, {33, 155, 43, 43, 73, false}, {33, 200, 43, 43, 74, false},
    {33, 245, 43, 43, 76, false}, {33, 290, 43, 43, 78, false}, {33, 335, 43, 43, 79, false},
    {79, 58, 45, 50, 0, true},    {126, 58, 45, 50, 1, true},   {174, 58, 45, 50, 2, true},
    {221, 58, 45, 50, 3, true},   {269, 58, 45, 50, 4, true},
};
constexpr TooltipArea EstimationAreas[] = {
    {35, 115, 270, 50, 82, false}, {35, 166, 270, 62, 83, false}, {35, 232, 270, 50, 75, false},
    {35, 282, 270, 50, 84, false}, {35, 333, 270, 50, 78, false},
};

// Sizes and offsets go through Px and Py here, so the tables hold unconverted numbers. A text that
// is not found becomes an empty one, and the area is still made.
HotArea* MakeArea(const TooltipArea& a)
{
    const GameTexts* texts = GameTexts::Instance();
    const char16_t* text = a.className ? texts->UnitClassName(static_cast<u8>(a.text)) : texts->OtherText(a.text);
    return new HotArea(Px(a.x), Py(a.y), Px(a.w), Py(a.h), text ? text : u"");
}

// The array's length is deduced, so a table can gain rows without a count to maintain.
template <std::size_t N>
void AddAnchored(HotAreaSet& set, const TooltipArea (&areas)[N], Sprite* anchor)
{
    for (const TooltipArea& a : areas)
        set.Add(MakeArea(a), anchor, 0.0f, 0.0f);
}
} // namespace

// The five parts exist from construction on, which lets the accessors return references even
// before Build.
BattleInfoPanels::BattleInfoPanels()
    : leftBanner_(std::make_unique<BattleSideBanner>(1)), rightBanner_(std::make_unique<BattleSideBanner>(0)),
      unitStats_(std::make_unique<BattleUnitStats>()), terrainInfo_(std::make_unique<BattleTerrainInfo>()),
      estimations_(std::make_unique<BattleEstimations>())
{
}

// Defined here because the header only declares the part types, and unique_ptr needs their full
// definitions to delete them.
BattleInfoPanels::~BattleInfoPanels() = default;

// Nations and the cache are handed over before the parts are built, and the tooltips come last
// because they are anchored to the panels' backgrounds. Building again also forgets which panels
// were closed.
void BattleInfoPanels::Build(u8 layer, u8 leftNation, u8 rightNation, FactionSpriteCache* cache)
{
    leftBanner_->SetNation(leftNation);
    rightBanner_->SetNation(rightNation);
    leftBanner_->Build(layer);
    rightBanner_->Build(layer);
    unitStats_->SetCache(cache);
    terrainInfo_->SetCache(cache);
    estimations_->SetCache(cache);
    unitStats_->Build(layer);
    terrainInfo_->Build(layer);
    estimations_->Build(layer);
    unitStats_->AttachTab();
    terrainInfo_->AttachTab();
    estimations_->AttachTab();
    current_ = terrainInfo_.get();
    current_->StartShowing();
    closedModes_ = 0;
    BuildTooltips();
}

void BattleInfoPanels::BuildTooltips()
{
    tooltips_ = std::make_unique<HotAreaSet>(0);
    AddAnchored(*tooltips_, UnitAreas, unitStats_->Background());
    AddAnchored(*tooltips_, TerrainAreas, terrainInfo_->Background());
    AddAnchored(*tooltips_, EstimationAreas, estimations_->Background());
    GLayerManager* layers = GLayerManager::Instance();
    const TooltipArea leftButton{0, 0, 80, 55, 86, false};
    const TooltipArea rightButton{0, 0, 80, 55, 85, false};
    // The two button areas have no sprite to follow, so they are placed from the view's left and
    // top edges, the right one 925 units further along.
    tooltips_->Add(MakeArea(leftButton), nullptr, layers->ViewLeft(), layers->ViewTopEdge());
    tooltips_->Add(MakeArea(rightButton), nullptr, layers->ViewLeft() + Px(925), layers->ViewTopEdge());
}

void BattleInfoPanels::Release()
{
    // The tooltip areas are anchored to panel backgrounds, so they go before the panels release
    // their graphics. UpdateTooltip then finds no set and does nothing.
    tooltips_.reset();
    leftBanner_->Release();
    rightBanner_->Release();
    unitStats_->Release();
    terrainInfo_->Release();
    estimations_->Release();
}

IHideable* BattleInfoPanels::PanelOf(u32 mode) const
{
    if (mode == EstimationPanelMode)
        return estimations_.get();
    if (mode == UnitPanelMode)
        return unitStats_.get();
    return terrainInfo_.get();
}

// The marks are packed into one number: a melee target gives 1, a ranged target 2, both 3. A
// missing cell or one without a living unit gives the default record, so two empty cells compare
// equal.
BattleInfoPanels::ShownUnit BattleInfoPanels::ShownUnitOn(const BattleCell* cell)
{
    const BattleUnit* unit = cell ? cell->LivingUnit() : nullptr;
    if (!unit)
        return {};
    return {unit, unit->Strength(), unit->RemainingMoves(), unit->Ammunition(),
            static_cast<u32>(unit->MeleeTarget()) | static_cast<u32>(unit->RangedTarget()) << 1};
}

void BattleInfoPanels::ForgetCells()
{
    unitStats_->ForgetCells();
    terrainInfo_->ForgetCells();
    estimations_->ForgetCells();
}

// The hovered cell must not be null, since its unit is read without a test; the other cell may be.
void BattleInfoPanels::Update(const BattleCell* hovered, const BattleCell* other, u8 paired)
{
    const std::array<ShownUnit, 2> units{ShownUnitOn(hovered), ShownUnitOn(other)};
    // The panels skip a pair of cells they already show. If a unit on the same cell drops from
    // strength 20 to 15, the records differ and the panels are made to read the cells afresh.
    if (units != shownUnits_)
        ForgetCells();
    shownUnits_ = units;
    shownCell_ = hovered;
    shownReference_ = other;
    shownPaired_ = paired;
    terrainInfo_->Update(hovered, other);
    unitStats_->Update(hovered, other);
    estimations_->Update(hovered, other);
    const BattleUnit* target = hovered->LivingUnit();
    const BattleUnit* selected = other ? other->LivingUnit() : nullptr;
    // Any living unit on either cell asks for the unit panel. The comparison needs units of
    // opposing sides, and a ranged mark suffices for it, while a melee mark also needs paired to
    // be 1. With no unit on either cell the terrain is shown.
    u32 mode = UnitPanelMode;
    if (target && selected && target->Side() != selected->Side() &&
        (target->RangedTarget() || (target->MeleeTarget() && paired == 1)))
        mode = EstimationPanelMode;
    else if (!target && !selected)
        mode = TerrainPanelMode;
    // Leaving early on an unchanged mode also keeps a panel just closed from coming back while the
    // cursor moves among similar cells.
    if (mode == mode_)
        return;
    mode_ = mode;
    // The tabs of the panels beyond the mode's stay hidden.
    if (mode < EstimationPanelMode)
        estimations_->HideTab();
    if (mode < UnitPanelMode)
        unitStats_->HideTab();
    IHideable* next = PanelOf(mode);
    // No current panel and no closed bit is the state before Build, when nothing may slide yet. No
    // current panel with a bit set means the player closed one, and another mode's panel may still
    // appear.
    if (current_ == next || (!current_ && closedModes_ == 0))
        return;
    if (current_)
        current_->StartHiding();
    // A panel the player closed stays away; the others still come when their mode does.
    current_ = (closedModes_ & (1u << mode)) ? nullptr : next;
    if (current_)
        current_->StartShowing();
}

bool BattleInfoPanels::PressAt(f32 x, f32 y)
{
    if (!current_ || !current_->HitTest(x, y))
        return false;
    pressX_ = x;
    pressY_ = y;
    return true;
}

// The bit comes from mode_: closing the unit panel (mode 1) sets bit value 2, closing the
// comparison (mode 2) sets 4. Clearing the press point ends the gesture, so a release after a
// closing drag does nothing more.
void BattleInfoPanels::CloseCurrent()
{
    if (current_) {
        current_->StartHiding();
        closedModes_ |= 1u << mode_;
    }
    current_ = nullptr;
    pressX_ = 0.0f;
    pressY_ = 0.0f;
}

void BattleInfoPanels::Refresh()
{
    // Before the first Update there is no cell to repeat, and Update would read through the null
    // pointer.
    if (!shownCell_)
        return;
    ForgetCells();
    Update(shownCell_, shownReference_, shownPaired_);
}

void BattleInfoPanels::ShowCurrent()
{
    if (current_)
        current_->StartShowing();
}

// All three move, not just the current one, because the panel being replaced is still sliding out
// while the next slides in.
void BattleInfoPanels::UpdateSlides()
{
    unitStats_->UpdateSlide();
    terrainInfo_->UpdateSlide();
    estimations_->UpdateSlide();
}

void BattleInfoPanels::UpdateTooltip(f32 x, f32 y)
{
    if (tooltips_)
        tooltips_->UpdateCursorLabel(x, y);
}

bool BattleInfoPanels::HitLeftBanner(f32 x, f32 y) const { return leftBanner_->HitTest(x, y); }

bool BattleInfoPanels::HitRightBanner(f32 x, f32 y) const { return rightBanner_->HitTest(x, y); }

bool BattleInfoPanels::ReleaseAt(f32 x, f32 y)
{
    // The point (0, 0) stands for no press. It is cleared before the hit test, so a release beside
    // the panel also uses up the press.
    const bool pressed = pressX_ != 0.0f || pressY_ != 0.0f;
    pressX_ = 0.0f;
    pressY_ = 0.0f;
    if (!pressed || !current_ || !current_->HitTest(x, y))
        return false;
    CloseCurrent();
    return true;
}

bool BattleInfoPanels::DragAt(f32 x, f32)
{
    if (pressX_ == 0.0f && pressY_ == 0.0f)
        return false;
    // Only movement to the right counts; a leftward drag gives a negative distance. If 80 design
    // pixels equal 80 on screen, a press at 900 survives a drag to 980 and closes at 981. Shorter
    // drags still answer true, keeping the gesture with the panel.
    if (x - pressX_ > DesignX(80))
        CloseCurrent();
    return true;
}
