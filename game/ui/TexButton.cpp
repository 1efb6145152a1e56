/*
 * Builds a button from a normal sprite, a label and a highlight, placed on a Scene2D when one is
 * held and on a GUI layer otherwise. The label exists from construction and carries the position,
 * so sprites attached later take theirs from it. Both public attach methods meet in Attach, which
 * puts sprite, label and highlight on the screen in that order.
 */
#include "ui/TexButton.h"

#include "render/TextureMaterial.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::IComponent2D;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 HighlightFrame = 30;
constexpr f32 LayerLabelScale = 0.7f;
constexpr u32 CentredInBox = 16 + 128;
} // namespace

TexButton::TexButton(f32 x, f32 y, const char16_t* text, UiCallback callback)
    : label_(new String2D()), callback_(std::move(callback))
{
    label_->SetPosition(x, y);
    label_->SetColour({255, 255, 255, 255});
    SetText(text);
}

TexButton::~TexButton()
{
    delete normal_;
    delete highlight_;
}

void TexButton::AttachToLayer(u8 layer, Sprite* sprite, RefPtr<Ostrel::Font> font)
{
    layer_ = layer;
    Attach(sprite, font, LayerLabelScale, LayerLabelScale);
}

void TexButton::AttachToScene(RefPtr<Scene2D> scene, Sprite* sprite, RefPtr<Ostrel::Font> font, f32 scaleX,
                              f32 scaleY)
{
    // Stored before Attach runs, because AddToScreen chooses between scene and layer by testing
    // scene_.
    scene_ = std::move(scene);
    Attach(sprite, font, scaleX, scaleY);
}

void TexButton::Attach(Sprite* sprite, const RefPtr<Ostrel::Font>& font, f32 scaleX, f32 scaleY)
{
    delete normal_;
    normal_ = sprite;
    const Ostrel::Vector2 at = label_->GetPosition();
    normal_->Shape()->SetPosition(at.x, at.y);
    label_->SetFont(font);
    label_->SetScale(scaleX, scaleY);
    // The box is divided by the scale so that the scaled label covers the sprite again: a 140 wide
    // sprite at scale 0.7 needs a box of 200.
    label_->SetBox(normal_->Shape()->Width() / scaleX, normal_->Shape()->Height() / scaleY);
    label_->SetLayoutFlags(CentredInBox);
    AddToScreen(normal_->Shape().Get());
    AddToScreen(label_.Get());
    // Comes after normal_ is set, since the highlight copies its size from that sprite.
    SetHighlightSprite(GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, HighlightFrame, 0));
}

void TexButton::AddToScreen(IComponent2D* component)
{
    if (scene_)
        scene_->Add(component);
    else
        GLayerManager::Instance()->AddNode(layer_, component);
}

void TexButton::RemoveFromScreen(IComponent2D* component)
{
    if (scene_)
        scene_->Remove(component);
    else
        GLayerManager::Instance()->RemoveNode(layer_, component);
}

void TexButton::SetHighlightSprite(Sprite* sprite)
{
    // The old highlight leaves the screen first, while its shape still exists to be removed.
    if (highlight_) {
        RemoveFromScreen(highlight_->Shape().Get());
        delete highlight_;
    }
    highlight_ = sprite;
    const Ostrel::Vector2 at = label_->GetPosition();
    highlight_->Shape()->SetPosition(at.x, at.y);
    if (normal_)
        highlight_->Shape()->SetSize(normal_->Shape()->Width(), normal_->Shape()->Height());
    if (RefPtr<Ostrel::TextureMaterial> texture = highlight_->GetTextureMaterial())
        texture->envMode = 1; // modulate, so the material colour's alpha fades the frame
    if (RefPtr<Ostrel::Material> material = highlight_->GetMaterial()) {
        material->blend = 1;
        // A starting alpha; ShowHighlight overwrites it with the pulse each time it is called.
        material->background = {255, 255, 255, 127};
    }
    highlight_->Shape()->SetVisible(false);
    AddToScreen(highlight_->Shape().Get());
}

// Removal must precede the deletes because it needs the shapes. Clearing the pointers keeps the
// destructor from deleting the sprites twice and lets a later attach start afresh.
void TexButton::ReleaseGraphics()
{
    if (normal_)
        RemoveFromScreen(normal_->Shape().Get());
    RemoveFromScreen(label_.Get());
    if (highlight_)
        RemoveFromScreen(highlight_->Shape().Get());
    delete normal_;
    delete highlight_;
    normal_ = nullptr;
    highlight_ = nullptr;
}

// Needs an attached sprite, as normal_ is used without a test. The highlight's visibility is left
// as it is.
void TexButton::SetEnabled(u8 on)
{
    enabled_ = on;
    normal_->Shape()->SetVisible(on != 0);
    label_->SetVisible(on != 0);
}

bool QuadContains(const Sprite& sprite, f32 x, f32 y)
{
    const auto& quad = *sprite.Shape();
    const Ostrel::Vector2 at = quad.GetPosition();
    const f32 right = at.x + quad.Width();
    const f32 bottom = at.y + quad.Height();
    // A quad at x 10 with width 30 accepts 10 to 40 inclusive, so two quads that touch both
    // contain a point on their shared edge.
    return at.x <= x && x <= right && at.y <= y && y <= bottom;
}

bool TexButton::Contains(f32 x, f32 y) const
{
    return enabled_ && normal_ && QuadContains(*normal_, x, y);
}

// The pulse has to stay within 0 to 1, because converting a float outside the u8 range is
// undefined. A pulse of 0.5 gives 127.5, stored as 127.
void TexButton::ShowHighlight(f32 pulse)
{
    if (!highlight_)
        return;
    highlight_->Shape()->SetVisible(true);
    if (RefPtr<Ostrel::Material> material = highlight_->GetMaterial())
        material->background = {255, 255, 255, static_cast<u8>(pulse * 255.0f)};
}

void TexButton::HideHighlight()
{
    if (highlight_)
        highlight_->Shape()->SetVisible(false);
}

bool TexButton::IsHighlighted() const
{
    return highlight_ && highlight_->Shape()->IsVisible();
}

void TexButton::SetText(const char16_t* text)
{
    label_->SetText(text);
}

void TexButton::Click()
{
    // Calling an empty std::function would throw, so a button without a callback ignores the
    // click.
    if (callback_)
        callback_();
}

f32 TexButton::GetWidth() const
{
    return normal_->Shape()->Width();
}

f32 TexButton::GetHeight() const
{
    return normal_->Shape()->Height();
}

void TexButton::SetPosition(f32 x, f32 y)
{
    if (normal_)
        normal_->Shape()->SetPosition(x, y);
    if (highlight_)
        highlight_->Shape()->SetPosition(x, y);
    // Moved even when no sprites are attached, since Attach and SetHighlightSprite read the
    // position from the label.
    label_->SetPosition(x, y);
}
