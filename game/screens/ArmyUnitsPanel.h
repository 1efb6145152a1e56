#pragma once
// The fixed panel beside the unit lists of the armies management and army spy screens that
// describes one unit: its portrait, name and class, its eight fighting values (at its experience
// level; strength is the unit's own) and up to two experience marks, with tooltips over the
// values. It has no frame of its own there: the screen's background picture frames it.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/String2D.h"

#include <array>
#include <memory>
#include <vector>

class FactionSpriteCache;
class HotAreaSet;
class Sprite;
class UnitLite;

// Where the panel stands: 0 the army spy screen, 2 the armies management screen (1 and 3 are
// the view's centre and a place on the right; any other value the view's centre).
using ArmyUnitsPanelPlacement = u32;

class ArmyUnitsPanel {
public:
    static constexpr u32 LabelCount = 10;
    enum Label : u32 { NameLabel = 0, ClassLabel = 1, FirstValueLabel = 2 };
    // Interface atlas frame of an experience mark.
    static constexpr u16 MarkFrame = 46;
    // Texts of group 12 over the eight values.
    static constexpr u32 FirstTooltip = 73;

    ArmyUnitsPanel(ArmyUnitsPanelPlacement placement, FactionSpriteCache* cache);
    ~ArmyUnitsPanel();
    ArmyUnitsPanel(const ArmyUnitsPanel&) = delete;
    ArmyUnitsPanel& operator=(const ArmyUnitsPanel&) = delete;

    // Labels, tooltips and marks on the layer, all hidden; a background (taken over) goes on the
    // background layer at the origin.
    void Build(u8 backgroundLayer, u8 layer, Sprite* background);
    // Describes the unit and takes over the portrait (which may be null).
    void ShowUnit(const UnitLite* unit, Sprite* portrait);
    // Shows the labels and the background and replaces the portrait, which it takes over.
    void ShowPortrait(Sprite* portrait);
    // Everything hidden; the tooltips still work.
    void Hide();
    // A row without a unit: no portrait, name or marks, and a dash in every value, so that the
    // value names of the frame around the panel never stand beside blank cells.
    void ShowNoUnit();
    // The tooltip under the pointer (world units) becomes the cursor label.
    void UpdateCursorLabel(f32 x, f32 y);
    // Everything off the layers and deleted; Build may follow again.
    void Release();

    f32 OriginX() const { return originX_; }
    f32 OriginY() const { return originY_; }
    // Null before Build and after Release.
    Ostrel::Graphics2D::String2D* LabelAt(u32 index) const { return index < labels_.size() ? labels_[index].Get() : nullptr; }
    Sprite* Portrait() const { return portrait_.get(); }
    Sprite* Mark(u32 k) const { return marks_[k].get(); }
    bool IsBuilt() const { return !labels_.empty(); }

private:
    void CreateLabels();
    void BuildHotAreas();
    void SetLabel(u32 index, const char16_t* text);
    void SetNumber(u32 index, i32 value);

    ArmyUnitsPanelPlacement placement_;
    FactionSpriteCache* cache_;
    u8 layer_ = 0;
    u8 backgroundLayer_ = 0;
    std::unique_ptr<Sprite> background_;
    std::unique_ptr<Sprite> portrait_;
    std::array<std::unique_ptr<Sprite>, 2> marks_;
    f32 originX_ = 0.0f;
    f32 originY_ = 0.0f;
    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>> labels_;
    std::unique_ptr<HotAreaSet> hotAreas_;
};
