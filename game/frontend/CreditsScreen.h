#pragma once
// The credits page: over the main background the credits texts roll up in one column, fading in
// near the bottom and out near the top, and start again after one empty line. Dragging down on
// the column with the left button speeds the roll up. Escape and the back button leave.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

#include <vector>

class SpriteGroup;

class CreditsScreen : public IGameState {
public:
    CreditsScreen() = default;
    ~CreditsScreen() override = default;
    CreditsScreen(const CreditsScreen&) = delete;
    CreditsScreen& operator=(const CreditsScreen&) = delete;

    void Load() override;
    void Unload() override {}
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override;

    // The next credits text, then the index moves on; after the last one an empty text and the
    // roll starts again.
    const char16_t* NextCreditsText();

    const std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>>& Lines() const { return lines_; }
    SpriteGroup* Background() const { return background_; }
    bool Dragging() const { return dragging_ != 0; }
    f32 DragSpeed() const { return dragSpeed_; }

private:
    // One line's height and the text column's left edge (world units).
    static f32 LineHeight();
    static f32 ColumnLeft();
    // Alpha of a line whose top is at y.
    static f32 FadeAt(f32 y);

    SpriteGroup* background_ = nullptr;
    u8 dragging_ = 0;
    f32 dragAnchorY_ = 0.0f;
    f32 dragSpeed_ = 0.0f;
    u8 nextText_ = 0;
    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>> lines_;
};
