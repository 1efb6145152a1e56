#pragma once
// The battle screen's info panels and side banners. One panel is current and rests at the right
// edge of the view: the terrain of the hovered cell, the statistics of a hovered or selected
// unit, or the comparison of the selected unit with an enemy it can attack. The banners at the
// upper corners name the nations and carry the buttons that cycle through the units, and
// tooltips name every field.
#include "core/Types.h"

#include <array>
#include <memory>

class BattleCell;
class BattleEstimations;
class BattleSideBanner;
class BattleTerrainInfo;
class BattleUnit;
class BattleUnitStats;
class FactionSpriteCache;
class HotAreaSet;
class IHideable;

enum BattlePanelMode : u32 { TerrainPanelMode = 0, UnitPanelMode = 1, EstimationPanelMode = 2 };

class BattleInfoPanels {
public:
    BattleInfoPanels();
    ~BattleInfoPanels();
    BattleInfoPanels(const BattleInfoPanels&) = delete;
    BattleInfoPanels& operator=(const BattleInfoPanels&) = delete;

    void Build(u8 layer, u8 leftNation, u8 rightNation, FactionSpriteCache* cache);
    void Release();
    // Refreshes the three panels for the hovered cell and the other one (the selected or
    // carried unit's cell, or the hovered cell itself), and makes the mode's panel current.
    void Update(const BattleCell* hovered, const BattleCell* other, u8 paired);
    // A unit on the shown cells died: the three panels are filled again for the same cells (a
    // repeated pair is otherwise ignored) and the mode follows what stands there now.
    void Refresh();
    // Starts the current panel showing; a panel at rest stays where it is.
    void ShowCurrent();
    void UpdateSlides();
    void UpdateTooltip(f32 x, f32 y);
    bool HitLeftBanner(f32 x, f32 y) const;
    bool HitRightBanner(f32 x, f32 y) const;
    // A press on the current panel at rest is recorded (true): its release on the panel, or a
    // drag of more than 80 design pixels to the right, closes that panel for the rest of the
    // battle. Without a recorded press point ReleaseAt and DragAt answer false.
    bool PressAt(f32 x, f32 y);
    bool ReleaseAt(f32 x, f32 y);
    bool DragAt(f32 x, f32 y);

    IHideable* Current() const { return current_; }
    u32 Mode() const { return mode_; }
    BattleUnitStats& UnitStats() const { return *unitStats_; }
    BattleTerrainInfo& TerrainInfo() const { return *terrainInfo_; }
    BattleEstimations& Estimations() const { return *estimations_; }
    BattleSideBanner& LeftBanner() const { return *leftBanner_; }
    BattleSideBanner& RightBanner() const { return *rightBanner_; }
    // The last pair of cells given to Update.
    const BattleCell* ShownCell() const { return shownCell_; }
    const BattleCell* ShownReference() const { return shownReference_; }

    // The tooltip areas; null while the graphics are not built.
    const HotAreaSet* TooltipAreas() const { return tooltips_.get(); }

private:
    // What the panels show of a cell's unit: a change of any of it is news even for the same
    // pair of cells (a unit walked in, was struck, or is no longer a target).
    struct ShownUnit {
        const BattleUnit* unit = nullptr;
        i32 strength = 0;
        u32 moves = 0;
        u32 ammunition = 0;
        u32 marks = 0;
        bool operator==(const ShownUnit&) const = default;
    };
    static ShownUnit ShownUnitOn(const BattleCell* cell);
    void ForgetCells();
    void BuildTooltips();
    IHideable* PanelOf(u32 mode) const;
    void CloseCurrent();

    IHideable* current_ = nullptr;
    std::unique_ptr<BattleSideBanner> leftBanner_;
    std::unique_ptr<BattleSideBanner> rightBanner_;
    std::unique_ptr<BattleUnitStats> unitStats_;
    std::unique_ptr<BattleTerrainInfo> terrainInfo_;
    std::unique_ptr<BattleEstimations> estimations_;
    u32 mode_ = TerrainPanelMode;
    f32 pressX_ = 0.0f;
    f32 pressY_ = 0.0f;
    // One bit per mode whose panel the player closed.
    u32 closedModes_ = 0;
    std::unique_ptr<HotAreaSet> tooltips_;
    const BattleCell* shownCell_ = nullptr;
    const BattleCell* shownReference_ = nullptr;
    u8 shownPaired_ = 0;
    std::array<ShownUnit, 2> shownUnits_{};
};
