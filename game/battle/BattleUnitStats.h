#pragma once
// The panel that describes one battle unit: name and class, its picture with up to two experience
// marks, and eight values (melee against foot and mounted, strength, defence, moves left, ranged
// attack, range, ammunition). Attack, ranged attack and range include the hovered cell's terrain
// modifiers, so hovering an empty cell with a unit selected previews the unit on that terrain.
#include "battle/BattleSlidingPanel.h"
#include "battle/BattleTerrain.h"
#include "core/RefPtr.h"

#include <array>
#include <vector>

namespace Ostrel::Graphics2D {
class String2D;
}

class BattleCell;
class BattleUnit;
class FactionSpriteCache;

class BattleUnitStats final : public BattleSlidingPanel {
public:
    // Text indices: name, class, title, then the eight values in reading order.
    enum TextIndex : u32 { NameText = 0, ClassText = 1, TitleText = 2, FirstValue = 3, TextCount = 11 };

    BattleUnitStats();
    ~BattleUnitStats();

    void Build(u8 layer) override;
    void Release() override;
    void Show() override;
    void Hide() override;
    void AttachTab();
    // Shows the living unit on hovered, else the one on other, with the hovered cell's terrain
    // modifiers; with neither, hides the content.
    void Update(const BattleCell* hovered, const BattleCell* other);
    // The unit shown; null while the content is hidden.
    const BattleUnit* ShownUnit() const { return shown_; }

    void SetCache(FactionSpriteCache* cache) { cache_ = cache; }
    Ostrel::Graphics2D::String2D* Text(u32 index) const { return index < texts_.size() ? texts_[index].Get() : nullptr; }
    Sprite* Icon() const { return icon_; }
    Sprite* Marker(u32 k) const { return markers_[k]; }

private:
    void Layout(f32 dx) override;
    void Move(f32 dx) override;
    void ShowValues(const BattleUnit& unit, BattleTerrainCode terrain);
    void ReplaceIcon(const BattleUnit& unit);

    FactionSpriteCache* cache_ = nullptr;
    const BattleUnit* shown_ = nullptr;
    Sprite* icon_ = nullptr;
    std::array<Sprite*, 2> markers_{};
    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>> texts_;
};
