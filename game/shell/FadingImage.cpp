/*
 * Runs a timed, linear fade on a GUI layer: Show adds the component and starts the clock, Update
 * turns the remaining share of the time into an alpha, and Hide removes the component and resets
 * the state. The timing reaches the picture or text only through Component and SetAlpha.
 */
#include "shell/FadingImage.h"

#include "core/Engine.h"
#include "core/Timer.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <string_view>

void FadingItem::Show(u8 layer, u8 seconds, EndCallback callback)
{
    GLayerManager* layers = GLayerManager::Instance();
    duration_ = static_cast<f32>(seconds) * 1000.0f;
    elapsed_ = 0.0f;
    if (!shown_) {
        layers->AddNode(layer, Component());
    } else if (layer != layer_) {
        if (callback_) {
            // Runs a copy, because the callback may itself replace callback_, and a std::function
            // must not be destroyed while it is running.
            const EndCallback ended = callback_;
            ended();
        }
        layers->RemoveNode(layer_, Component());
        layers->AddNode(layer, Component());
    }
    layer_ = layer;
    callback_ = std::move(callback);
    shown_ = 1;
}

void FadingItem::Hide()
{
    if (callback_) {
        const EndCallback ended = callback_;
        ended();
    }
    if (shown_)
        GLayerManager::Instance()->RemoveNode(layer_, Component());
    duration_ = 0.0f;
    elapsed_ = 0.0f;
    shown_ = 0;
    callback_ = nullptr;
}

void FadingItem::Update()
{
    if (!shown_)
        return;
    // Without a timer the elapsed time stands still and the item keeps its alpha.
    if (const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer)
        elapsed_ += timer->GetDelta();
    if (elapsed_ > duration_) {
        Hide();
        return;
    }
    // A zero duration (shown for 0 s) is fully faded until its first frame hides it.
    const f32 left = duration_ > 0.0f ? (duration_ - elapsed_) / duration_ : 0.0f;
    // Hiding above keeps the share within 0 to 1: after 500 of 2000 ms it is 0.75, giving alpha
    // 191.
    SetAlpha(static_cast<u8>(255.0f * left));
}

Ostrel::Graphics2D::IComponent2D* FadingImage::Component() const
{
    return sprite_->Shape().Get();
}

void FadingImage::SetAlpha(u8 alpha)
{
    if (Ostrel::RefPtr<Ostrel::Material> material = sprite_->GetMaterial())
        material->background = {255, 255, 255, alpha};
}

FadingBanner::FadingBanner(const char16_t* text, Ostrel::Vector2 position) : text_(new Ostrel::Graphics2D::String2D())
{
    text_->SetPosition(position);
    text_->SetFont(GLayerManager::Instance()->MainFont());
    text_->SetColour({255, 255, 255, 255});
    text_->SetText(text);
}

void FadingBanner::SetText(const char16_t* text)
{
    // The null test comes first because a string_view cannot be built from a null pointer.
    if (!text || !*text || std::u16string_view(text) == std::u16string_view(text_->GetText()))
        return;
    text_->SetText(text);
    text_->UpdateLayout();
}
