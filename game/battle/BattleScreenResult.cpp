// The end of a battle on its screen: once a side has no living unit a plate at the foot of the
// panels' column, where the buttons stood, names the winner and tells how to go on, the buttons and menus are put away so that only
// a key or a click acts (and leaves), the field's selection is cleared, and the
// pointer's label and the panels stop showing the fallen.
#include "battle/BattleScreen.h"

#include "battle/BattleInfoPanels.h"
#include "battle/BattleSprites.h"
#include "battle/FactionSpriteCache.h"
#include "scene2d/String2D.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenuManager.h"

namespace {
constexpr u8 ResultLayer = 9;
constexpr AtlasId PanelAtlas = 26;
constexpr u16 CaptionPlateFrame = 4;
constexpr u32 WinnerMessage = 90;
// The caption fills its plate but for a margin, centred both ways (0x90).
constexpr u32 CentredBothWays = 0x90;
constexpr i32 PlateGap = 6;
constexpr i32 PanelColumnDesign = 200;
constexpr i32 CaptionMargin = 10;
constexpr f32 CaptionScale = 0.8f;
} // namespace

void BattleScreen::ShowDecision()
{
    decided_ = 1;
    // Nothing can be chosen any more (the field has already dropped its reach and target marks):
    // no selection marker is left standing, least of all over the cell of a unit that fell.
    ground_->ClearHover(1);
    BottomMenu::Instance()->Hide();
    ContextMenuManager::Instance()->CloseAll();
    GInputManager* input = GInputManager::Instance();
    input->SetCursorLabel(u"");
    input->SetCursor(CursorFrames::Pointer);
    panels_->Refresh();
    ShowWinner();
}

void BattleScreen::ShowWinner()
{
    const Sprite* picture = graphics_->ResultPicture();
    if (!picture)
        return;
    GLayerManager* layers = GLayerManager::Instance();
    // The plate off the field, centred at the foot of the panels' column: the result picture over
    // the field lets the units behind it show, and the plate hides none.
    resultPlate_.reset(MakeBattleSprite(PanelAtlas, CaptionPlateFrame));
    const auto& plate = resultPlate_->Shape();
    const f32 column = DesignX(PanelColumnDesign);
    const f32 x = layers->ViewRight() - column + (column - plate->Width()) / 2.0f;
    const f32 y = layers->ViewBottomEdge() - plate->Height() - layers->PixelsToWorldY(PlateGap);
    plate->SetPosition(x, y);
    AddSpriteToLayer(ResultLayer, resultPlate_.get());

    const GameTexts* texts = GameTexts::Instance();
    const NationId winner = ground_->WinningSide() == firstSide_ ? humanNation_ : otherNation_;
    const f32 margin = layers->PixelsToWorldX(CaptionMargin);
    resultCaption_ = new Ostrel::Graphics2D::String2D();
    resultCaption_->SetFont(layers->MainFont());
    resultCaption_->SetColour({255, 255, 255, 255});
    resultCaption_->SetScale(CaptionScale, CaptionScale);
    resultCaption_->SetBox((plate->Width() - 2.0f * margin) / CaptionScale, plate->Height() / CaptionScale);
    resultCaption_->SetLayoutFlags(CentredBothWays);
    resultCaption_->SetText(texts->MessageText(WinnerMessage, texts->NationName(winner)).c_str());
    resultCaption_->SetPosition(x + margin, y);
    layers->AddNode(ResultLayer, resultCaption_.Get());
}

void BattleScreen::RemoveResult()
{
    if (resultCaption_)
        GLayerManager::Instance()->RemoveNode(ResultLayer, resultCaption_.Get());
    resultCaption_ = nullptr;
    RemoveSpriteFromLayer(ResultLayer, resultPlate_.get());
    resultPlate_.reset();
}
