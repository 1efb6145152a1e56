/*
 * Gives a list row two extra sprites, a box and a tick, through the hooks of its base class.
 * Attaching makes both sprites and detaching deletes them. The tick's state is never kept here: it
 * is read from TutorialHints whenever the row is shown or refreshed.
 */
#include "frontend/TutorialListItem.h"

#include "shell/GAtlasManager.h"
#include "shell/GameTexts.h"
#include "ui/TutorialHints.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

namespace {
constexpr f32 TitleScale = 0.8f;
constexpr u32 WrappedAndCentred = 0x91;
constexpr u16 SeenMark = 0;
constexpr u16 MarkBox = 34;
constexpr i32 MarkColumn = 40; // design pixels left of the row
} // namespace

TutorialListItem::TutorialListItem(u8 index)
    : MenuListRow(GameTexts::Instance()->TutorialTitle(index), TitleScale, WrappedAndCentred)
    , index_(index)
{
}

TutorialListItem::~TutorialListItem()
{
    MenuSprites::Delete(box_);
    MenuSprites::Delete(mark_);
}

void TutorialListItem::RefreshMark()
{
    // A hidden row is left alone; ShowExtras reads the seen flag afresh when the row is shown
    // again.
    if (visible)
        MenuSprites::SetVisible(mark_, TutorialHints::Instance()->WasShown(index_));
}

void TutorialListItem::AttachExtras(u8 layer)
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    // Sprites left from an earlier attach go first, so a second attach without a detach does not
    // leak them.
    MenuSprites::Delete(box_);
    MenuSprites::Delete(mark_);
    box_ = atlases->MakeSprite(AtlasIds::Interface, MarkBox, 0);
    mark_ = atlases->MakeSprite(AtlasIds::Interface, SeenMark, 0);
    MenuSprites::AddToLayer(layer, box_);
    MenuSprites::AddToLayer(layer, mark_);
}

void TutorialListItem::DetachExtras(u8 layer)
{
    MenuSprites::RemoveFromLayer(layer, box_);
    MenuSprites::RemoveFromLayer(layer, mark_);
    MenuSprites::Delete(box_);
    MenuSprites::Delete(mark_);
}

void TutorialListItem::PlaceExtras()
{
    // Both share one column; the tick sits 3 design pixels higher than the box (2 against 5).
    MenuSprites::Move(box_, x - DesignX(MarkColumn), y + DesignY(5));
    MenuSprites::Move(mark_, x - DesignX(MarkColumn), y + DesignY(2));
}

void TutorialListItem::ShowExtras(bool on)
{
    MenuSprites::SetVisible(box_, on);
    MenuSprites::SetVisible(mark_, on && TutorialHints::Instance()->WasShown(index_));
}
