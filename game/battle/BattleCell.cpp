#include "battle/BattleCell.h"

#include "battle/BattleGround.h"
#include "battle/BattleSprites.h"
#include "battle/ComputerTurnFlag.h"
#include "campaign/Player.h"
#include "campaign/PlayersManager.h"
#include "shell/Sprite.h"

#include <bit>

BattleCell::BattleCell(BattleGround* owner)
    : owner_(owner),
      outline_(MakeBattleSprite(BattleAtlases::Marks, BattleAtlases::OutlineFrame)),
      zoneMarker_(MakeBattleSprite(BattleAtlases::Marks, BattleAtlases::ZoneMarkerFrame))
{
    SetSpriteColour(outline_.get(), BattleColours::Outline);
    SetSpriteVisible(outline_.get(), false);
    SetSpriteVisible(zoneMarker_.get(), false);
    ComputerTurnFlag = 0;
}

BattleCell::~BattleCell() = default;

void BattleCell::Place(f32 x, f32 y, u8 row, u8 column)
{
    x_ = x;
    y_ = y;
    row_ = row;
    column_ = column;
    bitIndex_ = static_cast<u8>(std::countr_zero(BattleCellBit(row, column)));
    outline_->Shape()->SetPosition(x, y);
    zoneMarker_->Shape()->SetPosition(x, y);
}

BattleTerrainCode BattleCell::EffectiveTerrain() const
{
    if (course_)
        return BattleTerrain::River;
    return terrain_ == BattleTerrain::None ? 0 : terrain_;
}

void BattleCell::SetNeighbours(const std::array<BattleCell*, NeighbourCount>& neighbours)
{
    neighbourCount_ = 0;
    for (BattleCell* n : neighbours) {
        if (n)
            neighbours_[neighbourCount_++] = n;
    }
}

void BattleCell::SetReachable(u8 reachable)
{
    reachable_ = reachable;
    RefreshOutline();
}

void BattleCell::SetHighlighted(u8 highlighted)
{
    highlighted_ = highlighted;
    RefreshOutline();
}

void BattleCell::RefreshOutline()
{
    SetSpriteVisible(outline_.get(), reachable_ && !highlighted_);
}

void BattleCell::SetDeploymentZone(NationId nation, u8 inZone, u8 zoneSide)
{
    inZone_ = inZone;
    zoneSide_ = zoneSide;
    if (nation != NoNation) {
        const i32 index = PlayersManager::Instance()->IndexOfNation(nation);
        SetSpriteColour(zoneMarker_.get(), PlayerColour(static_cast<u8>(index < 0 ? 255 : index)));
        if (const Ostrel::RefPtr<Ostrel::Material> material = zoneMarker_->GetMaterial())
            material->blend = 1;
    }
    SetSpriteVisible(zoneMarker_.get(), inZone != 0);
}
