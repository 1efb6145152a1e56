#pragma once
// The panel that tells what the hovered cell's terrain does to each unit class: a grid of five
// columns (classes 0..4) and six rows (move cost, melee against foot, melee against mounted,
// defence, ranged attack, range), each value coloured by its sign, under a title.
#include "battle/BattleSlidingPanel.h"
#include "core/RefPtr.h"

#include <array>

namespace Ostrel::Graphics2D {
class String2D;
}

class BattleCell;
class FactionSpriteCache;

class BattleTerrainInfo final : public BattleSlidingPanel {
public:
    static constexpr u32 Columns = 5;
    static constexpr u32 Rows = 6;

    BattleTerrainInfo();
    ~BattleTerrainInfo();

    void Build(u8 layer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    void AttachTab();
    // Fills the grid from the hovered cell's terrain; other only takes part in the repeat test.
    void Update(const BattleCell* hovered, const BattleCell* other);

    void SetCache(FactionSpriteCache* cache) { cache_ = cache; }
    Ostrel::Graphics2D::String2D* Title() const { return title_.Get(); }
    Ostrel::Graphics2D::String2D* Value(u32 column, u32 row) const { return grid_[column][row].Get(); }

private:
    void Layout(f32 dx) override;
    void Move(f32 dx) override;
    void SetVisible(bool on);

    using Text = Ostrel::RefPtr<Ostrel::Graphics2D::String2D>;
    FactionSpriteCache* cache_ = nullptr;
    Text title_;
    std::array<std::array<Text, Rows>, Columns> grid_;
};
