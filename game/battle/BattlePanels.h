#pragma once
// The battle's info panels and unit-cycle buttons. In this form they take the battle's calls and
// show nothing; the last cells they were given are kept for the tests.
#include "core/Types.h"

class BattleCell;
class FactionSpriteCache;

class BattlePanels {
public:
    BattlePanels() = default;
    ~BattlePanels() = default;
    BattlePanels(const BattlePanels&) = delete;
    BattlePanels& operator=(const BattlePanels&) = delete;

    void Build(u8 layer, i32 humanNation, i32 otherNation, FactionSpriteCache* graphics);
    void Update() {}
    void Release() {}
    void OnPointer(f32, f32) {}
    // Nothing is pressed, dragged or hit.
    bool OnRelease(f32, f32) { return false; }
    bool OnDrag(f32, f32) { return false; }
    bool HitPreviousButton(f32, f32) const { return false; }
    bool HitNextButton(f32, f32) const { return false; }
    // The panels describe the cell, and with hint set the exchange against the reference cell's unit.
    void ShowCells(const BattleCell* cell, const BattleCell* reference, u8 hint);

    const BattleCell* ShownCell() const { return shownCell_; }
    const BattleCell* ShownReference() const { return shownReference_; }
    u8 ShownHint() const { return shownHint_; }
    u8 Layer() const { return layer_; }

private:
    const BattleCell* shownCell_ = nullptr;
    const BattleCell* shownReference_ = nullptr;
    u8 shownHint_ = 0;
    u8 layer_ = 0;
};
