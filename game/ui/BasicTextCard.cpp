#include "ui/BasicTextCard.h"

#include "shell/GLayerManager.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u32 WrapCentred = 1 + 16 + 128;
// Texts wider than three quarters of a 768-pixel-high screen (576 pixels) are wrapped. Counted in
// pixels, not in screen heights, since the font's glyphs keep their pixel size: a question that
// keeps its line on a 768-high screen keeps it on a 600-high one too.
constexpr i32 WidestSingleLinePixels = 576;

f32 WidestSingleLine()
{
    return GLayerManager::Exists() ? GLayerManager::Instance()->PixelsToWorldX(WidestSingleLinePixels) : 0.75f;
}
} // namespace

BasicTextCard::BasicTextCard(const char16_t* text, RefPtr<Ostrel::Font> font) : text_(new String2D())
{
    text_->SetColour({255, 255, 255, 255});
    text_->SetPosition(0.0f, 0.0f);
    text_->SetOrigin(0.0f, 0.0f);
    text_->SetFont(font);
    text_->SetText(text);
    text_->SetLayoutFlags(WrapCentred);
    text_->UpdateLayout();
    const f32 width = text_->TextWidth();
    const f32 height = text_->TextHeight();
    const f32 s = width > WidestSingleLine() ? 3.0f : 1.0f;
    text_->SetBox(width / (s - 0.5f), height * (s + 0.5f));
    text_->SetPosition(-text_->BoxWidth() / 2.0f, -text_->BoxHeight() / 2.0f);
}

void BasicTextCard::AttachToScene(RefPtr<Scene2D> scene)
{
    scene->Add(text_.Get());
}

void BasicTextCard::DetachFromScene(RefPtr<Scene2D> scene)
{
    scene->Remove(text_.Get());
}

CardSize& BasicTextCard::GetSize(CardSize& size)
{
    if (text_->IsLayoutDirty())
        text_->UpdateLayout();
    size = {text_->TextWidth(), text_->TextHeight()};
    return size;
}
