#pragma once
// One unit of an army while a battle is fought: its fighting values copied from the campaign unit
// when the battle starts, its side, strength, ammunition and cell, its turn flags and target
// marks, and its drawables (picture, strength badge and label). At the end of a played battle the
// strength and the kills go back to the campaign unit.
#include "battle/BattleTerrain.h"
#include "core/RefPtr.h"
#include "core/Types.h"

#include <memory>

class BattleCell;
class BattleGround;
class Sprite;
class UnitLite;

namespace Ostrel::Graphics2D {
class String2D;
}

class BattleUnit {
public:
    static constexpr u8 FullStrength = 10;

    BattleUnit(u8 side, u32 unitType, u32 unitClass, u8 battleMove, u8 meleeVsFoot, u8 meleeVsMounted, u8 defence,
               u8 rangedAttack, u8 range, u8 ammunition, u8 ignoresTerrain, u8 strength, UnitLite* source);
    // A trial unit for the tactical AI: every value 0, class 100.
    BattleUnit();
    ~BattleUnit();
    BattleUnit(const BattleUnit&) = delete;
    BattleUnit& operator=(const BattleUnit&) = delete;

    // Copies the rules values, the cell, the battleground and the AI's side index and bit; not
    // the drawables, the source, the kills, the acted flag or the marks.
    void CopyFrom(const BattleUnit& other);

    void SetBattleGround(BattleGround* ground) { battleGround_ = ground; }
    BattleGround* GetBattleGround() const { return battleGround_; }
    BattleCell* Cell() const { return cell_; }
    void SetCell(BattleCell* cell) { cell_ = cell; }
    UnitLite* Source() const { return source_; }

    u8 Side() const { return side_; }
    void SetSide(u8 side) { side_ = side; }
    u32 UnitType() const { return unitType_; }
    u32 UnitClass() const { return unitClass_; }
    u8 BattleMove() const { return battleMove_; }
    u8 MeleeVsFoot() const { return meleeVsFoot_; }
    u8 MeleeVsMounted() const { return meleeVsMounted_; }
    u8 Defence() const { return defence_; }
    u8 RangedAttack() const { return rangedAttack_; }
    u8 Range() const { return range_; }
    u8 IgnoresTerrain() const { return ignoresTerrain_; }
    i8 Strength() const { return strength_; }
    void SetStrength(u8 strength) { strength_ = static_cast<i8>(strength); }
    bool IsAlive() const { return strength_ >= 1; }
    u8 Ammunition() const { return ammunition_; }
    // One shot less, not below 0.
    void UseAmmunition();
    u8 Kills() const { return kills_; }
    void AddKill() { ++kills_; }

    u8 SideIndex() const { return sideIndex_; }
    void SetSideIndex(u8 index) { sideIndex_ = index; }
    u8 SideBit() const { return sideBit_; }
    void SetSideBit(u8 bit) { sideBit_ = bit; }

    // Turn flags.
    u8 Done() const { return done_; }
    u8 Acted() const { return acted_; }
    void SetActed() { acted_ = 1; }
    // done = acted = flag; a unit of the players' side is drawn grey while done.
    void SetDone(u8 flag);
    // The battle move while the unit has neither finished nor acted, else 0.
    u8 RemainingMoves() const;

    // Terrain rules. Move cost: 255 (as a byte) on terrains 5 and 6, 1 when the unit ignores
    // terrain, else the terrain's cost for its class.
    i8 MoveCost(BattleTerrainCode terrain) const;
    // The same for every terrain at once, by TerrainCostIndex.
    const MoveCostTable& MoveCosts() const { return MoveCostsOf(unitClass_, ignoresTerrain_); }
    // 0 while an enemy stands next to the unit on a battleground; else the range plus the
    // terrain's range modifier (terrain 666: the unit's own cell), 0 when that is below 0.
    u8 EffectiveRange(BattleTerrainCode terrain) const;
    // How far the unit can shoot now: 0 without ammunition, when done or when it has acted.
    u8 RangedReach() const;
    // Trial damage: the whole part of the amount, at most the strength.
    void TakeDamage(f32 amount);
    // Strength (capped at 10) and kills (as experience) back to the campaign unit, if any.
    void WriteBack();

    // Combat (the dice rules are with the combat functions). quiet: no damage pop-up and no
    // victory check; show: keep the drawables current; chance 0: the default hit chance.
    void ReceiveMeleeAttack(BattleUnit& attacker, BattleTerrainCode targetTerrain, BattleTerrainCode attackerTerrain,
                            u8 quiet, u8 chance, u8 show);
    // True when the target returned fire.
    bool ReceiveRangedAttack(BattleUnit& attacker, i32 distance, BattleTerrainCode targetTerrain,
                             BattleTerrainCode attackerTerrain, u8 quiet, u8 chance, u8 show);
    void ApplyDamage(u8 hits, u8 markDeath, u8 quiet, u8 show);

    // Target marks.
    u8 RangedTarget() const { return rangedTarget_; }
    u8 MeleeTarget() const { return meleeTarget_; }
    u8 Flashing() const { return flashing_; }
    void ResetMarks();
    void MarkRangedTarget();
    void MarkMeleeTarget(u8 flash);
    // Every frame: the red pulse of a flashing target under the pointer, or of the selected unit,
    // advanced by the frame's time.
    void UpdateFlash();
    void UpdateFlash(f32 frameMs);

    // Drawables.
    // Takes the picture; makes the strength badge and label.
    void SetSprite(Sprite* sprite);
    const Sprite* GetSprite() const { return sprite_.get(); }
    const Sprite* Badge() const { return badge_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& StrengthLabel() const { return label_; }
    void SetPosition(f32 x, f32 y);
    f32 PositionX() const { return x_; }
    f32 PositionY() const { return y_; }
    void SetScale(f32 scale);
    f32 Scale() const { return scale_; }
    // Back onto the cell's position.
    void RefreshPosition();
    void SetHidden(u8 hidden);
    u8 Hidden() const { return hidden_; }
    // The picture's layer: 4 for side 1, 5 for side 0.
    u8 PictureLayer() const;
    // White, or grey for a finished unit of the players' side.
    void SetPictureColour(bool grey);

private:
    bool OnComputerSide() const;
    void RefreshLabel();
    // Takes the picture, badge and label off their layers; RemoveDrawables also deletes them.
    void DetachDrawables();
    void RemoveDrawables();

    BattleGround* battleGround_ = nullptr;
    BattleCell* cell_ = nullptr;
    UnitLite* source_ = nullptr;
    std::unique_ptr<Sprite> sprite_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    std::unique_ptr<Sprite> badge_;
    u8 side_ = 0;
    u32 unitType_ = 0;
    u32 unitClass_ = UnitTypes::NoClass;
    f32 scale_ = 1.0f;
    u8 battleMove_ = 0;
    u8 meleeVsFoot_ = 0;
    u8 meleeVsMounted_ = 0;
    u8 defence_ = 0;
    u8 rangedAttack_ = 0;
    u8 range_ = 0;
    i8 strength_ = 0;
    u8 ammunition_ = 0;
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    u8 kills_ = 0;
    u8 ignoresTerrain_ = 0;
    u8 done_ = 0;
    u8 acted_ = 0;
    u8 rangedTarget_ = 0;
    u8 meleeTarget_ = 0;
    u8 flashing_ = 0;
    u8 hidden_ = 0;
    u8 sideIndex_ = 0;
    u8 sideBit_ = 0;
    f32 flashLevel_ = 1.0f;
    f32 flashSpeed_ = 1.0f;
};
