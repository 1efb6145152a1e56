/*
 * Keeps the layer and borrowed cell pointers without drawing; callers must keep those cells alive.
 */
#include "battle/BattlePanels.h"

void BattlePanels::Build(u8 layer, i32, i32, FactionSpriteCache*)
{
    layer_ = layer;
}

void BattlePanels::ShowCells(const BattleCell* cell, const BattleCell* reference, u8 hint)
{
    shownCell_ = cell;
    shownReference_ = reference;
    shownHint_ = hint;
}
