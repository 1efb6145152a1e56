#include "ui/MenuCheckbox.h"

#include "shell/GLayerManager.h"
#include "ui/MenuSprites.h"

#include <algorithm>

MenuCheckbox::MenuCheckbox(f32 x, f32 y, UiCallback callback)
    : x_(x)
    , y_(y)
    , callback_(std::move(callback))
{
}

MenuCheckbox::~MenuCheckbox() = default;

void MenuCheckbox::PlaceGraphics(const char16_t* text, Sprite* normal, Sprite* focus, Sprite* tick, f32 labelX,
                                 f32 labelY)
{
    normalSprite_ = normal;
    focusSprite_ = focus;
    tickSprite_ = tick;
    MenuSprites::Move(normalSprite_, x_, y_);
    MenuSprites::Move(focusSprite_, x_, y_);
    MenuSprites::SetUpFocusFrame(focusSprite_);
    MenuSprites::SetVisible(focusSprite_, focused_ != 0);
    MenuSprites::Move(tickSprite_, x_, y_);
    MenuSprites::SetVisible(tickSprite_, checked_ != 0);
    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetPosition(labelX, labelY);
    label_->SetFont(GLayerManager::Instance()->MainFont());
    label_->SetColour({255, 255, 255, 255});
    SetText(text);
}

f32 MenuCheckbox::LabelX() const
{
    return x_ + MenuSprites::Dx(35);
}

f32 MenuCheckbox::LabelY() const
{
    // Three design pixels down, on a layer as on a scene: the label's line then runs level with the
    // box (seventeen screen pixels would set it half a line below).
    return y_ + MenuSprites::Dy(3);
}

void MenuCheckbox::Build(u8 layer, const char16_t* text, Sprite* normal, Sprite* focus, Sprite* tick)
{
    PlaceGraphics(text, normal, focus, tick, LabelX(), LabelY());
    MenuSprites::AddToLayer(layer, normalSprite_);
    MenuSprites::AddToLayer(layer, focusSprite_);
    MenuSprites::AddToLayer(layer, tickSprite_);
    GLayerManager::Instance()->AddNode(layer, label_.Get());
}

void MenuCheckbox::SetText(const char16_t* text)
{
    if (label_)
        label_->SetText(text);
}

void MenuCheckbox::SetChecked(u8 on)
{
    checked_ = on;
    MenuSprites::SetVisible(tickSprite_, on != 0);
}

void MenuCheckbox::Activate()
{
    SetChecked(checked_ ? 0 : 1);
    if (callback_)
        callback_();
}

u8 MenuCheckbox::Contains(f32 x, f32 y)
{
    if (MenuSprites::Contains(normalSprite_, x, y))
        return 1;
    return LabelContains(x, y) ? 1 : 0;
}

bool MenuCheckbox::LabelContains(f32 x, f32 y)
{
    // The label belongs to its box: it reaches from the box to the end of the text, over the
    // box's rows (or the text's, when the text is taller).
    if (!normalSprite_ || !label_ || !label_->GetText()[0])
        return false;
    if (label_->IsLayoutDirty())
        label_->UpdateLayout();
    const MenuSprites::Rect box = MenuSprites::QuadRect(normalSprite_);
    const Ostrel::Vector2& at = label_->GetPosition();
    const f32 right = at.x + label_->TextWidth() * label_->GetScale().x;
    const f32 bottom = std::max(box.y + box.h, at.y + label_->TextHeight() * label_->GetScale().y);
    return x >= box.x && x <= right && y >= box.y && y <= bottom;
}

void MenuCheckbox::ReleaseGraphics()
{
    MenuSprites::Delete(normalSprite_);
    MenuSprites::Delete(focusSprite_);
    MenuSprites::Delete(tickSprite_);
    label_ = nullptr;
}
