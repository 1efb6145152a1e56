#pragma once
// The choice list: a grid of up to eight cells (four columns, two lines) on the left half of the
// screen over a stretched panel background, a marker on the selected cell, and an accept and a
// close button under the panel. A city's list offers the economy or military buildings, sorted by
// what the city can build now, or the units of one of its recruiting buildings, darkened or greyed
// by what it can recruit; a nation's list (the army slots of a single battle) shows the unit types
// the nation keeps, none darkened. The panel shows, selects and reports ids; what an accepted id
// does is the caller's business.
#include "campaign/CampaignIds.h"
#include "core/Types.h"

#include <memory>
#include <vector>

class Sprite;
class SpriteGroup;
class StatIndicator;
class TexButton;

class City;

// What the list shows: 0 economy buildings (types 1..7), 1 military buildings (8..14), units of the
// 2 Barracks, 3 Armoury, 4 Stables, 5 practise range.
using ChoiceListMode = u32;

// The frame of a unit type in an army atlas; 18 for anything that is not a unit type.
u32 UnitPictureFrame(u32 type);

class UnitListPanel {
public:
    // Reported instead of a cell's id: a point outside the panel, a point on no cell.
    static constexpr u8 OutsideBuildingList = 16;
    static constexpr u8 OutsideUnitList = 29;
    static constexpr u8 NoCell = 99;
    // The colours of a picture the city cannot take now, and of one it already has or may never
    // take as things stand (a missing building, a lock, a type its nation does not field).
    static constexpr u8 GreyShade = 100;
    static constexpr u8 DarkShade = 10;

    // A city's list; the unit pictures come from its owner's army atlas (the neutral army's for an
    // owner without a player), which must be loaded by Build.
    UnitListPanel(City* city, ChoiceListMode mode);
    // A nation's list; the unit pictures come from the army atlas given, which must be loaded by
    // Build.
    UnitListPanel(NationId nation, ChoiceListMode mode, u8 unitAtlas);
    ~UnitListPanel();
    UnitListPanel(const UnitListPanel&) = delete;
    UnitListPanel& operator=(const UnitListPanel&) = delete;

    // Puts the panel on the GUI layer, fills the cells and selects the first.
    void Build(u8 layer);
    // Selects the cell at the point and returns its id; OutsideBuildingList or OutsideUnitList
    // outside the panel (the close button lies outside it), NoCell where no cell is.
    u8 ClickAt(f32 x, f32 y);
    // Cursor and button highlights; the id of the cell at the point or NoCell. Never selects.
    u8 HoverAt(f32 x, f32 y);
    u8 SelectedId() const;
    bool IsOverAcceptButton(f32 x, f32 y) const;
    bool IsOverCloseButton(f32 x, f32 y) const;
    void PlaceSelectionMarker(u8 cell);
    // Takes the panel off its layer.
    void Close();
    bool IsBuildingList() const { return mode_ < 2; }
    bool IsUnitList() const { return !IsBuildingList(); }

    City* GetCity() const { return city_; }
    NationId Nation() const { return nation_; }
    u8 UnitAtlas() const { return unitAtlas_; }
    ChoiceListMode Mode() const { return mode_; }
    u8 Selected() const { return selected_; }
    const std::vector<u8>& Ids() const { return ids_; }
    const std::vector<std::unique_ptr<StatIndicator>>& Cells() const { return cells_; }
    TexButton* AcceptButton() const { return accept_.get(); }
    TexButton* CloseButton() const { return close_.get(); }
    SpriteGroup* Background() const { return background_.get(); }
    Sprite* SelectionMarker() const { return marker_.get(); }
    f32 Pulse() const { return pulse_; }

private:
    void BuildLayout();
    // The cell shows the type when the nation keeps it; of a group of alternatives exactly one
    // fills the cell.
    void AddUnitRow(u8 cell, u8 type);
    // The city's buildings of the mode: those it can build now, those it cannot, those it has.
    void AddBuildingCells();
    // The shade of a unit picture in a city's list; 255 for one it can recruit now.
    u8 UnitShade(u8 type) const;
    u8 Outside() const { return IsBuildingList() ? OutsideBuildingList : OutsideUnitList; }
    bool InsideBackground(f32 x, f32 y) const;
    u8 CellAt(f32 x, f32 y) const;
    void UpdatePulse();
    void HoverButton(TexButton& button, bool over);

    City* city_ = nullptr;
    NationId nation_;
    ChoiceListMode mode_;
    u8 selected_ = 0;
    u8 layer_ = 5;
    u8 unitAtlas_;
    u8 cellCount_ = 0;
    std::unique_ptr<Sprite> marker_;
    std::unique_ptr<SpriteGroup> background_;
    std::vector<std::unique_ptr<StatIndicator>> cells_;
    std::vector<u8> ids_;
    std::unique_ptr<TexButton> accept_;
    std::unique_ptr<TexButton> close_;
    f32 pulse_ = 0.1f;
    f32 pulseDirection_ = 1.0f;
};
