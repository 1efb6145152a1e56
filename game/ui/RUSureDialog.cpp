/*
 * Shows modal questions one after another from a queue whose front is the open one while shown_ is
 * set. Show and ShowRequest append a request, OpenFront builds the buttons and attaches the card,
 * HandleInput waits for the answer, and Answer runs the callback before CloseFront moves on to the
 * next request. The dialog owns its requests and each request owns its card, so closing deletes
 * both. A backdrop scene lies apart from the scene holding panel, card and buttons.
 */
#include "ui/RUSureDialog.h"

#include "render/Appearance.h"
#include "scene2d/Rectangle2D.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/QueueScene.h"
#include "ui/RUSureDialogCard.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

#include <algorithm>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Rectangle2D;
using Ostrel::Graphics2D::Scene2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 PanelFrame = 52;
constexpr u16 ButtonFrame = 29;
constexpr u8 SplashBackground = 7;
constexpr u8 NoVariant = 255;
constexpr u8 KeyEscape = 12;
constexpr u8 DefaultCursor = 10;
constexpr Ostrel::Colour DimColour{100, 100, 100, 150};

void SetDimmed(Ostrel::Material& material, bool dimmed)
{
    // Both states write the same fields, so the material can be switched back and forth between
    // dialogs.
    material.blend = dimmed ? 1 : 0;
    material.blendMode = 2;
    material.background = dimmed ? DimColour : Ostrel::Colour{0, 0, 0, 0};
}
} // namespace

RUSureDialogRequest::~RUSureDialogRequest()
{
    // A card therefore has to come from new and belong to one request only.
    delete card;
}

RUSureDialog::RUSureDialog()
    : dimMaterial_(new Ostrel::Material()), backdrop_(new Scene2D()), scene_(new Scene2D())
{
    backdrop_->SetStill(true);
    backdrop_->SetName("dialog backdrop");
    GLayerManager* layers = GLayerManager::Instance();
    SetDimmed(*dimMaterial_, true);
    RefPtr<Ostrel::Appearance> appearance(new Ostrel::Appearance());
    // The quad shares dimMaterial_, so OpenFront can change the dimming later without touching the
    // quad.
    appearance->material = dimMaterial_;
    RefPtr<Rectangle2D> quad(new Rectangle2D());
    quad->SetAppearance(appearance);
    quad->SetSize(layers->ViewWidth(), layers->ViewHeight());
    quad->SetCorner(0.0f, 0.0f);
    quad->SetPosition(layers->ViewLeft(), layers->ViewTopEdge());
    backdrop_->Add(quad.Get());

    RUSureDialogRequest defaults;
    // The local request deletes its card on leaving, hence the null.
    defaults.card = nullptr;
    DefaultArea(defaults);
    area_[0] = defaults.x;
    area_[1] = defaults.y;
    area_[2] = defaults.width;
    area_[3] = defaults.height;

    panel_ = GAtlasManager::Instance()->MakePanelBackground();
    panel_->AddToScene(scene_);
}

RUSureDialog::~RUSureDialog()
{
    // Queued requests go without their callbacks running.
    for (RUSureDialogRequest* request : queue_)
        delete request;
    queue_.clear();
    delete okButton_;
    delete cancelButton_;
    delete panel_;
    delete backdropPicture_;
}

void RUSureDialog::DefaultArea(RUSureDialogRequest& request) const
{
    GLayerManager* layers = GLayerManager::Instance();
    // A margin of 40 design pixels on every side, which is why width and height lose 80.
    request.x = layers->ViewLeft() + DesignX(40);
    request.y = layers->ViewTopEdge() + DesignY(40);
    request.width = layers->ViewWidth() - DesignX(80);
    request.height = layers->ViewHeight() - DesignY(80);
}

void RUSureDialog::Show(RUSureDialogCard* card, u32 twoButtons, UiCallback ok, UiCallback cancel, u32,
                        u8 backdrop)
{
    auto* request = new RUSureDialogRequest();
    request->ok = std::move(ok);
    request->cancel = std::move(cancel);
    request->twoButtons = twoButtons;
    request->card = card;
    request->backdrop = backdrop;
    DefaultArea(*request);
    // Comes after all fields are set: with no dialog open, Enqueue opens the request at once and
    // reads them.
    Enqueue(request);
    GInputManager::Instance()->SetCursorLabel(u" ");
}

// The dialog takes over the request and deletes it after the answer; its area is used as given.
void RUSureDialog::ShowRequest(RUSureDialogRequest* request, u32)
{
    Enqueue(request);
}

void RUSureDialog::Enqueue(RUSureDialogRequest* request)
{
    // Pushed before the test because OpenFront reads the front of the queue. With a dialog open,
    // the request waits for CloseFront.
    queue_.push_back(request);
    if (!shown_)
        OpenFront();
}

void RUSureDialog::LoadBackdropPicture()
{
    // Loaded by the first dialog that hides the screen, not with the dialog: most never do.
    if (backdropPicture_)
        return;
    backdropPicture_ = GAtlasManager::Instance()->LoadBackground(SplashBackground, NoVariant);
    // The sprites stay in the backdrop scene from now on; OpenFront only shows or hides them.
    for (u8 i = 0; i < 2; ++i)
        if (Sprite* sprite = backdropPicture_->SpriteAt(i))
            backdrop_->Add(sprite->Shape().Get());
}

TexButton* RUSureDialog::MakeButton(const char16_t* label)
{
    // No callback is given: HandleInput tests the buttons itself and calls Answer.
    auto* button = new TexButton(0.0f, 0.0f, u"", {});
    Sprite* sprite = GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, ButtonFrame, 0);
    if (RefPtr<Ostrel::Material> material = sprite->GetMaterial())
        material->background = {0, 255, 0, 200};
    // The main font at its own size: at 0.7 "OK" and "Cancel" shrink to twelve pixels.
    button->AttachToScene(scene_, sprite, GLayerManager::Instance()->MainFont(), 1.0f, 1.0f);
    button->SetText(label);
    return button;
}

void RUSureDialog::OpenFront()
{
    GSoundManager::Instance()->SilenceWalkLoop(1);
    RUSureDialogRequest& request = *queue_.front();
    area_[0] = request.x;
    area_[1] = request.y;
    area_[2] = request.width;
    area_[3] = request.height;
    twoButtons_ = request.twoButtons;

    if (request.backdrop != 0)
        LoadBackdropPicture();
    // Also runs for a request without a picture, to hide one that an earlier dialog loaded. The
    // grey dimming is used just when no picture is wanted.
    if (backdropPicture_)
        backdropPicture_->SetVisible(request.backdrop != 0);
    SetDimmed(*dimMaterial_, request.backdrop == 0);

    // The buttons of the previous request are kept until here and replaced, as each request has
    // its own labels.
    delete okButton_;
    delete cancelButton_;
    okButton_ = MakeButton(request.okLabel);
    cancelButton_ = MakeButton(request.cancelLabel);
    // Needs the new buttons for their widths. The card is asked for its size before it is
    // attached, so GetSize must not depend on the scene.
    LayoutFrame();
    request.card->AttachToScene(scene_);
    // Inset by 0.05 at the left, top and right; the height loses 0.25, which leaves 0.2 below the
    // card for the buttons.
    request.card->Layout(request.x + 0.05f, request.y + 0.05f, request.width - 0.1f, request.height - 0.25f);
    shown_ = 1;
}

void RUSureDialog::LayoutFrame()
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    const auto frame = atlases->FrameSize(InterfaceAtlas, PanelFrame);
    const f32 buttonHeight = atlases->FrameSize(InterfaceAtlas, ButtonFrame).y;
    CardSize card;
    queue_.front()->card->GetSize(card);

    // The card plus 70 on either side, but no wider than the panel picture. The two-button minimum
    // is applied after this limit and may exceed it.
    f32 width = std::min(card.width + 2.0f * Px(70), frame.x);
    const f32 height = std::min(card.height + 2.0f * Py(50) + buttonHeight, frame.y);
    if (twoButtons_)
        width = std::max(width, okButton_->GetWidth() + cancelButton_->GetWidth() + Px(100));
    // Without the panel picture (an interface atlas that failed to load) nothing is scaled.
    const bool hasPicture = frame.x > 0.0f && frame.y > 0.0f;
    // The button margins shrink with the panel: at half the picture's width, the 50 from the
    // middle become 25.
    const f32 sx = hasPicture ? width / frame.x : 1.0f;
    const f32 sy = hasPicture ? height / frame.y : 1.0f;
    if (hasPicture)
        panel_->SetSize(width, height);
    // The panel is centred on the origin, so its lower edge is at height / 2 and y grows
    // downwards.
    panel_->SetPosition(-width / 2.0f, -height / 2.0f);
    const f32 lower = -height / 2.0f + height;

    okButton_->SetEnabled(1);
    if (twoButtons_) {
        cancelButton_->SetEnabled(1);
        okButton_->SetPosition(-Px(50) * sx - okButton_->GetWidth(), lower - Py(35) * sy - okButton_->GetHeight());
        cancelButton_->SetPosition(Px(50) * sx, lower - Py(35) * sy - cancelButton_->GetHeight());
    } else {
        // The second button exists for every request; with a single answer it is disabled and OK
        // moves to the middle.
        cancelButton_->SetEnabled(0);
        okButton_->SetPosition(-okButton_->GetWidth() / 2.0f, lower - Py(35) * sy - okButton_->GetHeight());
    }
}

// Returns false only when no dialog is open; otherwise the frame's input counts as used, even if
// nothing was hit.
bool RUSureDialog::HandleInput()
{
    if (!shown_ || queue_.empty())
        return false;
    GInputManager* input = GInputManager::Instance();
    UpdateHover(input->pointerPosition.x, input->pointerPosition.y);
    const RUSureDialogRequest& request = *queue_.front();
    RUSureDialogCard& card = *request.card;
    // The card comes before the answer keys, so a key it uses does not close the dialog.
    if (card.HandleKeys())
        return true;
    // Answer deletes the request and its card, so request and card must not be used after it; each
    // call returns straight away.
    if (input->KeyPressed(static_cast<u8>(request.okKey)))
        return Answer(true);
    // With one button Escape confirms; with two, only the request's own keys answer.
    if (!twoButtons_ && input->KeyPressed(KeyEscape))
        return Answer(true);
    if (twoButtons_ && input->KeyPressed(static_cast<u8>(request.cancelKey)))
        return Answer(false);

    const f32 x = input->pressPosition.x;
    const f32 y = input->pressPosition.y;
    if (input->PrimaryPressed()) {
        if (card.OnPointer(x, y, false))
            return true;
    } else if (input->PrimaryHeld() && card.OnPointer(x, y, true)) {
        return true;
    }
    if (!input->PrimaryReleased())
        return true;
    // The card sees the release before the buttons do, with held false as on the press, and can
    // keep it from answering.
    if (card.OnPointer(x, y, false))
        return true;
    if (okButton_->Contains(x, y))
        return Answer(true);
    if (twoButtons_ && cancelButton_->Contains(x, y))
        return Answer(false);
    return true;
}

bool RUSureDialog::Answer(bool confirm)
{
    UiFeedback::PlayEffect(SoundButton2);
    // Copied: the callback may queue further dialogs, which must not disturb the open one.
    const UiCallback callback = confirm ? queue_.front()->ok : queue_.front()->cancel;
    // Runs while the request is still open: the card still exists, and a dialog queued by the
    // callback waits its turn because shown_ is set.
    if (callback)
        callback();
    CloseFront();
    return true;
}

void RUSureDialog::UpdateHover(f32 x, f32 y)
{
    GInputManager::Instance()->SetCursor(DefaultCursor);
    pulse_.Advance();
    if (okButton_->Contains(x, y))
        HoverButton(okButton_, cancelButton_);
    else if (twoButtons_ && cancelButton_->Contains(x, y))
        HoverButton(cancelButton_, okButton_);
    else {
        okButton_->HideHighlight();
        cancelButton_->HideHighlight();
    }
}

void RUSureDialog::HoverButton(TexButton* hovered, TexButton* other)
{
    // The sound plays when the pointer enters the button, not on every frame over it.
    if (!hovered->IsHighlighted())
        UiFeedback::PlayEffect(SoundButton1);
    hovered->ShowHighlight(pulse_.value);
    other->HideHighlight();
}

void RUSureDialog::CloseFront()
{
    okButton_->ReleaseGraphics();
    cancelButton_->ReleaseGraphics();
    RUSureDialogRequest* request = queue_.front();
    // Detached first, since deleting the request deletes the card.
    request->card->DetachFromScene(scene_);
    queue_.pop_front();
    delete request;
    if (!queue_.empty()) {
        // shown_ stays set from one dialog to the next, and the walk loop is released only when
        // the queue is empty.
        OpenFront();
        return;
    }
    GSoundManager::Instance()->SilenceWalkLoop(0);
    shown_ = 0;
}

void RUSureDialog::Update()
{
    if (shown_)
        queue_.front()->card->Update();
}

void RUSureDialog::Draw()
{
    if (!shown_)
        return;
    // Queued ahead of the dialog's own scene, so the backdrop precedes panel and card in the
    // renderer's list.
    QueueScene(backdrop_);
    QueueScene(scene_);
}
