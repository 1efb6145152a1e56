/*
 * Assembles a button from sprites made by the caller plus a marker and label of its own. Build
 * must come before anything that is to be seen, and ReleaseGraphics ends what Build began. Focus
 * may be set earlier, since the flag is kept apart from the frame.
 */
#include "ui/MenuButton.h"

#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

MenuButton::MenuButton(f32 x, f32 y, UiCallback callback)
    : x_(x)
    , y_(y)
    , callback_(std::move(callback))
{
}

// The sprites are plain pointers and are not deleted here, so ReleaseGraphics has to be called
// first.
MenuButton::~MenuButton() = default;

void MenuButton::Build(u8 layer, Sprite* normal, Sprite* focus, const char16_t* text, f32 textScale)
{
    normalSprite_ = normal;
    focusSprite_ = focus;
    MenuSprites::Move(normalSprite_, x_, y_);
    MenuSprites::SetModulateBlend(normalSprite_);
    MenuSprites::Move(focusSprite_, x_, y_);
    MenuSprites::SetUpFocusFrame(focusSprite_);
    MenuSprites::SetVisible(focusSprite_, focused_ != 0);
    markSprite_ = MenuSprites::MakeMarker();
    MenuSprites::Move(markSprite_, x_, y_);

    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetPosition(x_, y_);
    GLayerManager* layers = GLayerManager::Instance();
    label_->SetFont(layers->MainFont());
    label_->SetColour({255, 255, 255, 255});
    SetText(text);
    label_->SetScale(textScale, textScale);
    const MenuSprites::Rect face = MenuSprites::QuadRect(normalSprite_);
    // The box is divided by the scale so that box times scale equals the face: a face 200 wide at
    // scale 0.5 needs a box of 400. A zero scale would divide by zero.
    if (textScale != 0.0f)
        label_->SetBox(face.w / textScale, face.h / textScale);
    label_->SetLayoutFlags(16 + 128);

    MenuSprites::AddToLayer(layer, normalSprite_);
    MenuSprites::AddToLayer(layer, focusSprite_);
    MenuSprites::AddToLayer(layer, markSprite_);
    layers->AddNode(layer, label_.Get());
}

void MenuButton::SetText(const char16_t* text)
{
    if (label_)
        label_->SetText(text);
}

void MenuButton::Activate()
{
    if (callback_)
        callback_();
}

u8 MenuButton::Contains(f32 x, f32 y) { return MenuSprites::Contains(normalSprite_, x, y); }

void MenuButton::SetMarked(u8 on)
{
    marked_ = on;
    MenuSprites::SetVisible(markSprite_, on != 0);
}

void MenuButton::ReleaseGraphics()
{
    MenuSprites::Delete(normalSprite_);
    MenuSprites::Delete(focusSprite_);
    MenuSprites::Delete(markSprite_);
    // Drops this button's reference; SetText does nothing from here until the next Build.
    label_ = nullptr;
}
