#pragma once
// The read-only view of an army's units: a grid of up to six unit pictures with strength bars,
// the army's name as title, and the unit details panel and description of the unit under the
// pointer. It leaves by popping itself: Escape, the bottom menu's button, or the turn time
// running out.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

#include <memory>
#include <vector>

class Army;
class ArmyUnitsPanel;
class FactionSpriteCache;
class Sprite;
class SpriteGroup;

// The three pictures of one unit of the grid.
struct SpyUnitSlot {
    std::unique_ptr<Sprite> picture;
    std::unique_ptr<Sprite> strengthBar;
    std::unique_ptr<Sprite> barFrame;
};

class ArmiesSpyScreen : public IGameState {
public:
    // plainTitle: the title is the army's name alone, without the word "Army".
    ArmiesSpyScreen(Army* army, u8 plainTitle);
    ~ArmiesSpyScreen() override;
    ArmiesSpyScreen(const ArmiesSpyScreen&) = delete;
    ArmiesSpyScreen& operator=(const ArmiesSpyScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    void Update() override;

    // Moves the selection frame to the slot and describes its unit (none past the last unit).
    void SelectSlot(u8 index);
    // The panel's tooltips; the unit under the point becomes the selection (sound 0 when it
    // changes).
    void HoverAt(f32 x, f32 y);

    u8 SelectedIndex() const { return static_cast<u8>(selectedRow_ * 3 + selectedColumn_); }
    const std::vector<SpyUnitSlot>& Slots() const { return slots_; }
    Sprite* SelectionFrame() const { return selectionFrame_.get(); }
    ArmyUnitsPanel* DetailsPanel() const { return panel_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Description() const { return description_; }
    // The slot's corner (world units).
    void SlotOrigin(u8 index, f32& x, f32& y) const;

private:
    void MakeTexts();
    void MakeSlots();
    void ReleaseSlots();

    f32 gridX_ = 0.0f;
    f32 gridY_ = 0.0f;
    std::unique_ptr<ArmyUnitsPanel> panel_;
    Army* army_;
    std::unique_ptr<FactionSpriteCache> cache_;
    std::vector<SpyUnitSlot> slots_;
    std::unique_ptr<Sprite> selectionFrame_;
    std::unique_ptr<SpriteGroup> background_;
    u8 selectedRow_ = 0;
    u8 selectedColumn_ = 0;
    u8 plainTitle_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> description_;
};
