/*
 * Builds three buttons and an invisible panel in one still scene and turns pointer input into
 * hover highlights and clicks. A slot is readied in two steps: SetButton fills it and marks it in
 * use, then ShowButton enables it; Hide undoes both for all slots. HandleInput updates the
 * highlight first, then follows a press on the panel to its release, with pressStarted_ carrying
 * that press from one call to the next. The shown_ flag gates both input and drawing.
 */
#include "ui/BottomMenu.h"

#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/QueueScene.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

using Ostrel::Graphics2D::Scene2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 PanelFrame = 5;
constexpr u16 ButtonFrame = 29;
constexpr u16 HighlightFrame = 30;
} // namespace

BottomMenu::BottomMenu() : scene_(new Scene2D())
{
    // The bar changes only when a screen sets its buttons or the pointer rests on one: behind
    // still screens the renderer may show it from their kept drawing.
    scene_->SetStill(true);
    scene_->SetName("bottom menu");
    GAtlasManager* atlases = GAtlasManager::Instance();
    GLayerManager* layers = GLayerManager::Instance();
    panel_ = atlases->MakeSprite(InterfaceAtlas, PanelFrame, 0);
    scene_->Add(panel_->Shape().Get());
    // The panel stays invisible; its quad serves as the area InPressArea tests.
    panel_->Shape()->SetVisible(false);
    for (TexButton*& button : buttons_) {
        button = new TexButton(0.0f, 0.0f, u"", {});
        button->AttachToScene(scene_, atlases->MakeSprite(InterfaceAtlas, ButtonFrame, 0), layers->MainFont(), 1.0f,
                              1.0f);
        button->SetHighlightSprite(atlases->MakeSprite(InterfaceAtlas, HighlightFrame, 0));
        button->SetEnabled(0);
    }

    // The upper button's size stands for all three, since they are made from the same frame.
    const f32 buttonWidth = buttons_[Upper]->GetWidth();
    const f32 buttonHeight = buttons_[Upper]->GetHeight();
    const f32 k28 = Px(28);
    // The panel starts 28 design pixels left of the buttons, so the buttons, placed at originX_ +
    // k28, end exactly at the view's right edge.
    originX_ = layers->ViewRight() - k28 - buttonWidth;
    originY_ = layers->ViewBottomEdge() - 3.0f * buttonHeight;
    panel_->Shape()->SetPosition(originX_, originY_);
    buttons_[Upper]->SetPosition(originX_ + k28, originY_);
    buttons_[Middle]->SetPosition(originX_ + k28, originY_ + Py(46));
    buttons_[Corner]->SetPosition(originX_ + k28, originY_ + Py(92));
}

BottomMenu::~BottomMenu()
{
    delete panel_;
    for (TexButton* button : buttons_)
        delete button;
}

void BottomMenu::SetButton(Slot slot, const char16_t* text, UiCallback callback)
{
    inUse_[slot] = 1;
    buttons_[slot]->SetText(text);
    buttons_[slot]->SetCallback(std::move(callback));
}

void BottomMenu::ShowButton(Slot slot)
{
    if (inUse_[slot])
        buttons_[slot]->SetEnabled(1);
}

void BottomMenu::HideMiddleButton()
{
    buttons_[Middle]->HideHighlight();
    buttons_[Middle]->SetEnabled(0);
}

void BottomMenu::Hide()
{
    shown_ = 0;
    // A press begun on the previous screen ends with it.
    pressStarted_ = 0;
    for (u8 slot = 0; slot < SlotCount; ++slot) {
        buttons_[slot]->HideHighlight();
        buttons_[slot]->SetEnabled(0);
        inUse_[slot] = 0;
    }
}

TexButton* BottomMenu::ButtonAt(f32 x, f32 y) const
{
    for (u8 slot = 0; slot < SlotCount; ++slot)
        if (inUse_[slot] && buttons_[slot]->Contains(x, y))
            return buttons_[slot];
    return nullptr;
}

void BottomMenu::HideHighlights()
{
    for (TexButton* button : buttons_)
        button->HideHighlight();
}

void BottomMenu::UpdateHover(f32 x, f32 y)
{
    pulse_.Advance();
    TexButton* hovered = ButtonAt(x, y);
    // The highlight still has its state from before this call, so the sound plays when the pointer
    // enters a button and not while it rests there. Clearing the highlights before this test would
    // repeat the sound on each call.
    if (hovered && !hovered->IsHighlighted())
        UiFeedback::PlayEffect(SoundButton1);
    HideHighlights();
    if (hovered)
        hovered->ShowHighlight(pulse_.value);
}

bool BottomMenu::InPressArea(f32 x, f32 y) const
{
    return QuadContains(*panel_, x, y);
}

bool BottomMenu::HandleInput()
{
    if (!shown_)
        return false;
    GInputManager* input = GInputManager::Instance();
    UpdateHover(input->pointerPosition.x, input->pointerPosition.y);
    const f32 x = input->pressPosition.x;
    const f32 y = input->pressPosition.y;
    // A new press ends any earlier one: a release the bar did not see (a card took it, or the
    // screen changed) would otherwise leave the press started and swallow the next click anywhere.
    if (input->PrimaryPressed())
        pressStarted_ = InPressArea(x, y) ? 1 : 0;
    if (!input->PrimaryReleased() || !pressStarted_)
        return false;
    // Cleared before Click, because the callback may hide the bar or set new buttons; nothing of
    // the bar is touched afterwards.
    pressStarted_ = 0;
    if (TexButton* button = ButtonAt(x, y)) {
        UiFeedback::PlayEffect(SoundButton2);
        button->Click();
    }
    // A release between the buttons is consumed too.
    return true;
}

void BottomMenu::Draw()
{
    if (shown_)
        QueueScene(scene_);
}
