#pragma once
// What the battle's info panels share: the slide in from the right edge of the view and out again
// at 6 world units per second, the tab that would stand at the edge while a panel is out, the
// anchor where a panel rests, and the hit test. Each panel lays out and moves its own content.
#include "battle/IHideable.h"
#include "battle/IStats.h"
#include "core/Colour.h"
#include "core/RefPtr.h"

#include <memory>

namespace Ostrel::Graphics2D {
class String2D;
}

class BattleCell;
class Sprite;
class StatIndicator;

// Red for a negative value, white for zero, green for a positive one.
Ostrel::Colour ModifierColour(i8 value);

class BattleSlidingPanel : public IStats, public IHideable {
public:
    enum SlideState : u32 { AtRest = 0, Hiding = 1, Showing = 2 };

    BattleSlidingPanel();
    BattleSlidingPanel(const BattleSlidingPanel&) = delete;
    BattleSlidingPanel& operator=(const BattleSlidingPanel&) = delete;

    bool IsHidden() const override { return false; }
    void StartHiding() override { slide_ = Hiding; }
    void StartShowing() override { slide_ = Showing; }
    void HideTab() override;
    void UpdateSlide() override;
    bool HitTest(f32 x, f32 y) const override;
    // One step of the slide for a frame of the given milliseconds.
    void SlideBy(f32 milliseconds);

    u8 Collapsed() const { return collapsed_; }
    u32 Slide() const { return slide_; }
    StatIndicator& Tab() const { return *tab_; }
    Sprite* Background() const { return background_; }
    f32 AnchorX() const { return anchorX_; }
    f32 AnchorY() const { return anchorY_; }
    // The offset of a panel parked off the view: the tab's width plus the estimation panel's.
    static f32 ParkedOffset();
    // The next update refills the panel even for the pair of cells it shows (a unit on them died).
    void ForgetCells()
    {
        lastHovered_ = nullptr;
        lastOther_ = nullptr;
    }

protected:
    ~BattleSlidingPanel();
    // Remembers the layer, makes the background from the battle panels' atlas and fixes the anchor.
    void BuildBackground(u8 layer, u16 frame);
    // Attaches the tab with the icon given and hides it at the view's right edge.
    void AttachTabAt(Sprite* icon, f32 y);
    // Takes the tab and the background off the layer and deletes them.
    void ReleaseBackground();
    // Places everything at the anchor shifted right by dx / moves everything right by dx.
    virtual void Layout(f32 dx) = 0;
    virtual void Move(f32 dx) = 0;
    // A white text in the main font, centred in the box (world units before scaling), on the layer.
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddText(f32 scale, f32 boxWidth, f32 boxHeight) const;
    void RemoveText(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) const;
    // The title text of a panel: scale 0.7, as wide as the background, 20 design pixels high.
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddTitle(const char16_t* text) const;
    static void MoveText(Ostrel::Graphics2D::String2D* text, f32 dx);
    // The value as "%d".
    static void SetNumber(Ostrel::Graphics2D::String2D* text, int value);
    // False for the pair of cells the panel already shows (a panel ignores a repeated pair);
    // otherwise the pair is remembered.
    bool Remember(const BattleCell* hovered, const BattleCell* other);
    f32 BackgroundX() const;
    void PlaceBackground(f32 dx);
    void MoveBackground(f32 dx);

    u8 collapsed_ = 1;
    u32 slide_ = AtRest;
    std::unique_ptr<StatIndicator> tab_;
    u8 layer_ = 0;
    Sprite* background_ = nullptr;
    f32 anchorX_ = 0.0f;
    f32 anchorY_ = 0.0f;

private:
    const BattleCell* lastHovered_ = nullptr;
    const BattleCell* lastOther_ = nullptr;
};
