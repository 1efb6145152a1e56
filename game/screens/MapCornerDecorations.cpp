/*
 * Keeps two ornament buttons for the map's upper edge; they live as long as this object, while
 * Build and Release only give and take their graphics.
 */
#include "screens/MapCornerDecorations.h"

#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/TexButton.h"

MapCornerDecorations::MapCornerDecorations()
{
    for (auto& piece : pieces_)
        piece = std::make_unique<TexButton>(0.0f, 0.0f, nullptr, UiCallback{});
}

MapCornerDecorations::~MapCornerDecorations() = default;

void MapCornerDecorations::Build(u8 layer)
{
    Sprite* corner = MenuSprites::MakeInterfaceSprite(CornerFrame);
    Sprite* arrow = MenuSprites::MakeInterfaceSprite(ArrowFrame);
    // Both sprites are needed. If one is missing, the other is deleted here because no button has
    // received it yet; deleting null does nothing.
    if (!corner || !arrow) {
        delete corner;
        delete arrow;
        return;
    }
    MenuSprites::FlipHorizontally(arrow);
    GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 top = layers->ViewTopEdge();
    pieces_[0]->SetPosition(left, top);
    // The arrow's offset is converted from design pixels before it is added to the view's left
    // edge.
    pieces_[1]->SetPosition(left + MenuSprites::Dx(ArrowOffset), top);
    const auto font = layers->MainFont();
    pieces_[0]->AttachToLayer(layer, corner, font);
    pieces_[1]->AttachToLayer(layer, arrow, font);
    for (const auto& piece : pieces_)
        piece->SetEnabled(0);
}

void MapCornerDecorations::Release()
{
    for (const auto& piece : pieces_)
        piece->ReleaseGraphics();
}
