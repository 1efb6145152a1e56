/*
 * Keeps one unit's battle state and mirrors it on screen. The rules half answers how far the unit
 * may move and shoot from its turn flags, its cell and the terrain table; the marks and flags
 * recolour the picture and tell the battleground's HUD. The drawables are made together by
 * SetSprite and follow SetPosition and SetScale. The link to the battleground may be null, as for
 * trial units, and the code then leaves out the HUD and the check for adjacent enemies.
 */
#include "battle/BattleUnit.h"

#include "battle/BattleCell.h"
#include "battle/BattleGround.h"
#include "battle/BattleSprites.h"
#include "campaign/UnitLite.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "shell/TutorialHints.h"

#include <algorithm>
#include <string>

namespace {
constexpr u8 LabelLayer = 6;
constexpr u8 FirstSideLayer = 4;  // pictures of side 1
constexpr u8 SecondSideLayer = 5; // pictures of side 0
// 144 is 0x90, centred both ways.
constexpr u32 CentredInBox = 144;
constexpr f32 LabelScale = 0.5f;
constexpr i32 BadgeOffsetX = 40;
constexpr i32 BadgeOffsetY = 75;
constexpr u8 MeleeTargetHint = 11;
constexpr u8 RangedTargetHint = 12;
constexpr f32 FlashLow = 0.2f;
constexpr f32 FlashHigh = 1.0f;

// Digits and the minus sign are ASCII, so widening them char by char gives valid UTF-16.
std::u16string NumberText(i32 n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}
} // namespace

BattleUnit::BattleUnit(u8 side, u32 unitType, u32 unitClass, u8 battleMove, u8 meleeVsFoot, u8 meleeVsMounted,
                       u8 defence, u8 rangedAttack, u8 range, u8 ammunition, u8 ignoresTerrain, u8 strength,
                       UnitLite* source)
    : source_(source),
      side_(side),
      unitType_(unitType),
      unitClass_(unitClass),
      battleMove_(battleMove),
      meleeVsFoot_(meleeVsFoot),
      meleeVsMounted_(meleeVsMounted),
      defence_(defence),
      rangedAttack_(rangedAttack),
      range_(range),
      strength_(static_cast<i8>(strength)),
      ammunition_(ammunition),
      ignoresTerrain_(ignoresTerrain)
{
}

BattleUnit::BattleUnit() = default;

BattleUnit::~BattleUnit()
{
    RemoveDrawables();
}

// The target keeps its own acted flag and source. A fresh copy of a unit that has acted but is not
// done therefore has its full battle move again, and WriteBack on such a copy does nothing. Label
// and picture are not refreshed.
void BattleUnit::CopyFrom(const BattleUnit& other)
{
    if (&other == this)
        return;
    done_ = other.done_;
    strength_ = other.strength_;
    ammunition_ = other.ammunition_;
    side_ = other.side_;
    unitType_ = other.unitType_;
    unitClass_ = other.unitClass_;
    battleMove_ = other.battleMove_;
    meleeVsFoot_ = other.meleeVsFoot_;
    meleeVsMounted_ = other.meleeVsMounted_;
    defence_ = other.defence_;
    rangedAttack_ = other.rangedAttack_;
    range_ = other.range_;
    ignoresTerrain_ = other.ignoresTerrain_;
    cell_ = other.cell_;
    sideBit_ = other.sideBit_;
    sideIndex_ = other.sideIndex_;
    battleGround_ = other.battleGround_;
}

void BattleUnit::UseAmmunition()
{
    if (ammunition_ > 0)
        --ammunition_;
}

// All or nothing: no partly spent move is kept here.
u8 BattleUnit::RemainingMoves() const
{
    return (done_ || acted_) ? 0 : battleMove_;
}

// The byte 255 comes back as -1, so a caller comparing costs must cast the result to u8 first.
// Plain background (667) uses the table's last slot, index 12.
i8 BattleUnit::MoveCost(BattleTerrainCode terrain) const
{
    return static_cast<i8>(MoveCosts()[TerrainCostIndex(terrain)]);
}

u8 BattleUnit::EffectiveRange(BattleTerrainCode terrain) const
{
    if (battleGround_ && battleGround_->IsEngaged(*this))
        return 0;
    // A unit on no cell (automatic resolution of two armies) keeps 666, the neutral terrain.
    if (terrain == BattleTerrain::Unassigned && cell_)
        terrain = cell_->EffectiveTerrain();
    // Summed as i32 so that a penalty can go below zero before the clamp: range 1 with modifier -2
    // gives -1, hence 0, where a byte would wrap to 255.
    const i32 range = range_ + GetTerrainEffects(unitClass_, terrain).range;
    return static_cast<u8>(std::max(range, 0));
}

u8 BattleUnit::RangedReach() const
{
    if (ammunition_ == 0 || done_ || acted_)
        return 0;
    return EffectiveRange(BattleTerrain::Unassigned);
}

// Fractions are dropped: 2.9 against strength 5 leaves 3, and 7 against 5 leaves 0. The label
// keeps its old number until RefreshLabel runs.
void BattleUnit::TakeDamage(f32 amount)
{
    const u8 whole = static_cast<u8>(amount);
    strength_ = whole < strength_ ? static_cast<i8>(strength_ - whole) : 0;
}

// Strength 12 goes back as 10, and a negative one as 0. The kills are not cleared, so a second
// call would hand them over again; call it once per battle.
void BattleUnit::WriteBack()
{
    if (!source_)
        return;
    strength_ = std::min<i8>(strength_, static_cast<i8>(FullStrength));
    source_->strength = static_cast<u8>(std::max<i8>(strength_, 0));
    source_->AddExperience(kills_);
}

bool BattleUnit::OnComputerSide() const
{
    return battleGround_ && side_ == battleGround_->ComputerSide();
}

void BattleUnit::SetPictureColour(bool grey)
{
    SetSpriteColour(sprite_.get(), grey ? BattleColours::Grey : BattleColours::White);
}

// The flags are set for every unit, but a unit of the computer's side, or one without a picture,
// keeps its marks and colour.
void BattleUnit::SetDone(u8 flag)
{
    done_ = acted_ = flag;
    if (OnComputerSide() || !sprite_)
        return;
    if (battleGround_)
        battleGround_->HudDropMarks(*this);
    SetPictureColour(done_ != 0);
}

void BattleUnit::ResetMarks()
{
    rangedTarget_ = meleeTarget_ = flashing_ = 0;
    if (battleGround_)
        battleGround_->HudDropMarks(*this);
    SetPictureColour(!OnComputerSide() && done_);
}

void BattleUnit::MarkRangedTarget()
{
    rangedTarget_ = 1;
    TutorialHints::Instance()->ShowOnce(RangedTargetHint, 0);
    // Being on the computer's side implies a battleground, so the pointer needs no test of its
    // own.
    if (OnComputerSide())
        battleGround_->HudShowRangedMark(*this);
    SetPictureColour(false);
}

// The target flag is set for either side; the HUD mark and the pulse need both the computer's side
// and flash. The level restarts at full, so the pulse begins from the white picture.
void BattleUnit::MarkMeleeTarget(u8 flash)
{
    meleeTarget_ = 1;
    if (OnComputerSide() && flash) {
        flashing_ = 1;
        flashLevel_ = 1.0f;
        battleGround_->HudShowMeleeMark(*this);
        SetPictureColour(false);
    }
    TutorialHints::Instance()->ShowOnce(MeleeTargetHint, 0);
}

void BattleUnit::UpdateFlash()
{
    const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer;
    UpdateFlash(timer ? timer->GetDelta() : 0.0f);
}

// Green and blue follow the level while red stays full, so the picture swings between white and
// red. At 1 level per second the way from 1.0 down to 0.2 takes 800 ms, and v falls from 255 to
// about 51. A flashing unit that the pointer leaves turns white at once and starts over from full.
void BattleUnit::UpdateFlash(f32 frameMs)
{
    const BattleCell* hovered = battleGround_ ? battleGround_->HoveredCell() : nullptr;
    const BattleCell* selected = battleGround_ ? battleGround_->SelectedCell() : nullptr;
    const bool selectedHere = cell_ && cell_ == selected;
    if ((flashing_ && cell_ && cell_ == hovered) || selectedHere) {
        const u8 v = static_cast<u8>(flashLevel_ * 255.0f);
        SetSpriteColour(sprite_.get(), {255, v, v, 255});
        flashLevel_ += frameMs * flashSpeed_ * 0.001f;
        if (flashLevel_ >= FlashHigh) {
            // Clamping before turning round keeps a long frame from pushing the level out of
            // range, where the cast to a byte would fail.
            flashLevel_ = FlashHigh;
            flashSpeed_ = -1.0f;
        } else if (flashLevel_ <= FlashLow) {
            flashLevel_ = FlashLow;
            flashSpeed_ = 1.0f;
        }
    } else if (flashing_) {
        SetPictureColour(false);
        flashLevel_ = 1.0f;
    }
}

// DetachDrawables works out the layer from the side again, so the side must not change while the
// picture is on a layer.
u8 BattleUnit::PictureLayer() const
{
    return side_ == 1 ? FirstSideLayer : SecondSideLayer;
}

// Takes ownership. The old drawables are deleted first, so the sprite passed in must not be the
// one already held.
void BattleUnit::SetSprite(Sprite* sprite)
{
    RemoveDrawables();
    sprite_.reset(sprite);
    AddSpriteToLayer(PictureLayer(), sprite_.get());
    badge_.reset(MakeBattleSprite(AtlasIds::Interface, BattleAtlases::BadgeFrame));
    GLayerManager* layers = GLayerManager::Instance();
    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetFont(layers->MainFont());
    label_->SetScale(LabelScale * scale_, LabelScale * scale_);
    label_->SetColour(BattleColours::White);
    label_->SetLayoutFlags(CentredInBox);
    // The box is given unscaled: at the label's scale of 0.5 twice the badge's size covers the
    // badge exactly, which centres the number on it.
    label_->SetBox(2.0f * badge_->Shape()->Width(), 2.0f * badge_->Shape()->Height());
    RefreshLabel();
    // The badge goes in before the label so that the number is drawn over it.
    AddSpriteToLayer(LabelLayer, badge_.get());
    layers->AddNode(LabelLayer, label_.Get());
    SetPosition(x_, y_);
}

void BattleUnit::RefreshLabel()
{
    if (label_)
        label_->SetText(NumberText(strength_).c_str());
}

void BattleUnit::DetachDrawables()
{
    RemoveSpriteFromLayer(PictureLayer(), sprite_.get());
    RemoveSpriteFromLayer(LabelLayer, badge_.get());
    if (label_)
        GLayerManager::Instance()->RemoveNode(LabelLayer, label_.Get());
}

void BattleUnit::RemoveDrawables()
{
    DetachDrawables();
    sprite_.reset();
    badge_.reset();
    label_ = nullptr;
}

// The position is stored even without drawables, and SetSprite uses it later. The badge's offset
// shrinks with the unit: at scale 0.5 it is 20 and 37.5 pixels instead of 40 and 75.
void BattleUnit::SetPosition(f32 x, f32 y)
{
    x_ = x;
    y_ = y;
    if (sprite_)
        sprite_->Shape()->SetPosition(x, y);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 bx = x + layers->PixelsToWorldX(BadgeOffsetX) * scale_;
    const f32 by = y + layers->PixelsToWorldY(BadgeOffsetY) * scale_;
    if (badge_)
        badge_->Shape()->SetPosition(bx, by);
    if (label_)
        label_->SetPosition(bx, by);
}

// Ends by placing the unit on its cell again, because the badge's offset depends on the scale.
// Without a cell the badge and label stay put until the next SetPosition.
void BattleUnit::SetScale(f32 scale)
{
    scale_ = scale;
    if (sprite_)
        sprite_->Shape()->SetScale(scale, scale);
    if (label_)
        label_->SetScale(LabelScale * scale, LabelScale * scale);
    RefreshPosition();
}

void BattleUnit::RefreshPosition()
{
    if (cell_)
        SetPosition(cell_->X(), cell_->Y());
}

void BattleUnit::SetHidden(u8 hidden)
{
    hidden_ = hidden;
    SetSpriteVisible(sprite_.get(), !hidden);
    SetSpriteVisible(badge_.get(), !hidden);
    if (label_)
        label_->SetVisible(!hidden);
}
