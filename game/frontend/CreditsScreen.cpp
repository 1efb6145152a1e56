/*
 * Rolls a fixed pool of text lines up the view and refills a line with the next text once it has
 * left the top. Load resets the drag and the text index, Activate stacks the pool downwards from
 * the bottom edge, and Update moves, fades and refills the lines. HandleInput only records the
 * drag in dragging_ and dragSpeed_, which the next Update turns into a step.
 */
#include "frontend/CreditsScreen.h"

#include "core/Engine.h"
#include "render/Renderer.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/MenuText.h"
#include "ui/UiFeedback.h"

#include <algorithm>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr AtlasId MenuMainAtlas = 39;
constexpr u8 Layer = 0;
constexpr i32 ColumnDesignX = 180;
constexpr i32 LineDesignHeight = 30;
constexpr u32 LineFlags = 0x90; // centred both ways in the line's box
constexpr u32 SmallPool = 12;   // lines on a 600-pixel-high screen
constexpr u32 LargePool = 15;
constexpr f32 RestSpeed = 0.00005f; // world units per millisecond
constexpr f32 HeldSpeed = 0.00001f;
constexpr f32 DragFactor = 30.0f;
constexpr f32 MaxDragSpeed = 10.0f;

Ostrel::Colour WhiteWithAlpha(f32 alpha)
{
    return {255, 255, 255, static_cast<u8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)};
}

// The height is compared exactly, so another height, or no renderer at all, gives the larger pool.
u32 PoolSize()
{
    Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer;
    return renderer && renderer->GetHeight() == 600.0f ? SmallPool : LargePool;
}
} // namespace

f32 CreditsScreen::LineHeight()
{
    return DesignY(LineDesignHeight);
}

f32 CreditsScreen::ColumnLeft()
{
    return GLayerManager::Instance()->ViewLeft() + DesignX(ColumnDesignX);
}

const char16_t* CreditsScreen::NextCreditsText()
{
    const GameTexts* texts = GameTexts::Instance();
    if (nextText_ < static_cast<u8>(texts->CreditsCount()))
        return texts->CreditsText(nextText_++);
    // The index is back at 0 before the blank line is returned, so three texts give 0, 1, 2,
    // blank, 0. With no texts every line is blank.
    nextText_ = 0;
    return u"";
}

void CreditsScreen::Load()
{
    dragSpeed_ = 0.0f;
    nextText_ = 0;
    dragging_ = 0;
}

void CreditsScreen::Activate()
{
    ShowBackButton();
    background_ = OpenPage(BackgroundIds::Main);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 bottom = layers->ViewBottomEdge();
    const MenuTextBox firstBox{ColumnLeft(), bottom, layers->ViewWidth() - DesignX(ColumnDesignX), LineHeight()};
    const u32 count = PoolSize();
    for (u32 i = 0; i < count; ++i) {
        MenuTextBox box = firstBox;
        box.y += static_cast<f32>(i) * LineHeight();
        lines_.push_back(MakeMenuText(NextCreditsText(), box, LineFlags, WhiteWithAlpha(0.0f)));
        GLayerManager::Instance()->AddNode(Layer, lines_.back().Get());
    }
}

void CreditsScreen::Deactivate()
{
    delete background_;
    background_ = nullptr;
    lines_.clear();
    ClosePage(MenuMainAtlas);
}

// Alpha is 1 between 40% and 60% of the view height and falls evenly to 0 at the bottom edge and
// at one line above the top; at 80% it is 0.5. Lines waiting below the bottom give a negative
// value, which WhiteWithAlpha clamps to 0.
f32 CreditsScreen::FadeAt(f32 y)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 top = layers->ViewTopEdge();
    const f32 bottom = layers->ViewBottomEdge();
    const f32 height = layers->ViewHeight();
    const f32 lowerBand = top + 0.6f * height;
    const f32 upperBand = top + 0.4f * height;
    if (y >= lowerBand)
        return 1.0f - (y - lowerBand) / (bottom - lowerBand);
    if (y > upperBand)
        return 1.0f;
    const f32 gone = top - LineHeight();
    return (y - gone) / (upperBand - gone);
}

void CreditsScreen::Update()
{
    const f32 dt = UiFeedback::FrameDelta();
    // For a 16 ms frame the rest step is 0.0008 units. Holding without dragging slows it to
    // 0.00016, and the full drag speed of 10 raises it to 0.00816.
    const f32 step = dragging_ ? dt * (dragSpeed_ * RestSpeed + HeldSpeed) : dt * RestSpeed;
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 gone = layers->ViewTopEdge() - LineHeight();
    for (const RefPtr<String2D>& line : lines_) {
        const f32 y = line->GetPosition().y - step;
        line->SetPosition(line->GetPosition().x, y);
        line->SetColour(WhiteWithAlpha(FadeAt(y)));
        if (y < gone) {
            line->SetText(NextCreditsText());
            line->SetPosition(ColumnLeft(), layers->ViewBottomEdge());
            line->SetColour(WhiteWithAlpha(0.0f));
        }
    }
}

bool CreditsScreen::HandleInput()
{
    const GInputManager* input = GInputManager::Instance();
    if (input->KeyPressed(InputCode::Escape)) {
        UiFeedback::PlayEffect(SoundButton2);
        // Nothing may touch a member after this call, hence the immediate return.
        GameStateManager::Instance()->Pop(1); // deletes this screen
        return true;
    }
    if (input->PrimaryPressed() && input->pointerPosition.x > ColumnLeft()) {
        dragging_ = 1;
        dragAnchorY_ = input->pointerPosition.y;
        dragSpeed_ = 0.0f;
    } else if (input->PrimaryHeld() && dragging_) {
        // Only a press that began in the column counts. Dragging up clamps to 0, and a third of a
        // world unit down already reaches the maximum.
        dragSpeed_ = std::clamp((input->pointerPosition.y - dragAnchorY_) * DragFactor, 0.0f, MaxDragSpeed);
    } else if (input->PrimaryReleased()) {
        dragging_ = 0;
    }
    return false;
}
