#pragma once
// The panel that compares two units before an attack: the hovered target and the selected
// attacker, each with its picture, strength and, when the target can be attacked that way, the
// melee and ranged attack values and the expected hits. A unit's column is 1 - its side.
#include "battle/BattleSlidingPanel.h"
#include "battle/BattleTerrain.h"
#include "core/RefPtr.h"

#include <array>

namespace Ostrel::Graphics2D {
class String2D;
}

class BattleCell;
class BattleUnit;
class FactionSpriteCache;

class BattleEstimations final : public BattleSlidingPanel {
public:
    static constexpr u32 Columns = 2;
    // Rows: melee hits, the same hits for a ranged target, strength, melee attack, ranged attack.
    static constexpr u32 Rows = 5;

    BattleEstimations();
    ~BattleEstimations();

    void Build(u8 layer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    void AttachTab();
    // hovered: the prospective target; selected: the attacker's cell (the hovered one without a
    // selection).
    void Update(const BattleCell* hovered, const BattleCell* selected);

    void SetCache(FactionSpriteCache* cache) { cache_ = cache; }
    Ostrel::Graphics2D::String2D* Title() const { return title_.Get(); }
    Ostrel::Graphics2D::String2D* Value(u32 column, u32 row) const { return values_[column][row].Get(); }
    Sprite* Icon(u32 side) const { return icons_[side]; }

private:
    void Layout(f32 dx) override;
    void Move(f32 dx) override;
    void SetContentVisible(bool on);
    void SetUnitIcon(const BattleUnit& unit, u8 side);
    void ShowUnit(const BattleUnit& unit, const BattleUnit& other, const BattleUnit& target, BattleTerrainCode terrain);

    using Text = Ostrel::RefPtr<Ostrel::Graphics2D::String2D>;
    FactionSpriteCache* cache_ = nullptr;
    std::array<Sprite*, 2> icons_{};
    Text title_;
    std::array<std::array<Text, Rows>, Columns> values_;
};
