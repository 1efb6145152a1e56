#pragma once
// Two armies of one owner side by side, as two grids of six rows: a garrison and a new army formed
// from it, an army and the army split from it, or two armies that meet. The player swaps units
// between the grids (a left click in each, or a right-button drag from one onto the other),
// disbands units, undoes every change and confirms. Every swap and disband changes the armies at
// once; a newly formed army is handed to the map's army positioning mode. A city that is training
// a unit can show the recruit as a faded, fixed sixth row of the right army. The unit under the
// pointer is described on the unit details panel.
#include "campaign/UnitTypes.h"
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

#include <array>
#include <memory>
#include <vector>

class Army;
class ArmyUnitsPanel;
class CampaignMapScreenController;
class City;
class FactionSpriteCache;
class ListItem;
class SplitArmiesMode;
class SpriteGroup;
class UnitList;
class UnitLite;

class ArmiesManagementScreen : public IGameState {
public:
    // Texts of group 11 and button texts.
    static constexpr u32 ArmyCapMessage = 5;
    static constexpr u32 DisbandMessage = 27;
    static constexpr u32 NewArmyMessage = 31;
    static constexpr u32 NoNewArmyCityMessage = 32;
    static constexpr u32 NoNewArmyMapMessage = 43;
    static constexpr u32 MergeMessage = 67;
    static constexpr u8 RowCount = 6;

    struct Setup {
        Army* left = nullptr;
        // The right army; left null when newArmy is given.
        Army* right = nullptr;
        // The right army is a new army, placed on the map after a confirmed exchange.
        bool formsNewArmy = false;
        SplitArmiesMode* splitMode = nullptr;
        bool isMerge = false;
        // The type a city is training, shown as a faded sixth row; UnitTypes::Empty for none.
        UnitTypeId recruitType = UnitTypes::Empty;
        // Hands a new army to army positioning; null when the map mode that pushed the screen
        // applies the result itself.
        CampaignMapScreenController* controller = nullptr;
        City* city = nullptr;
        // Pushed by a map mode or order (Close pops one screen), not by the city screen (two).
        bool openedFromMap = true;
        // A new right army the screen owns until it hands it to army positioning; one not handed
        // on gives its units back to the left army when the screen closes.
        std::unique_ptr<Army> newArmy;
    };

    // A city's garrison beside a new army of the city's owner, which is placed next to the city
    // once formed.
    static Setup GarrisonSetup(City& city, CampaignMapScreenController* controller, bool openedFromMap);

    // Pads the left army to six rows and the right one to five plus the recruit row.
    explicit ArmiesManagementScreen(Setup setup);
    ~ArmiesManagementScreen() override;
    ArmiesManagementScreen(const ArmiesManagementScreen&) = delete;
    ArmiesManagementScreen& operator=(const ArmiesManagementScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    // The screen closes: placeholders and the recruit row leave the armies, an emptied split army
    // takes its units back, and each changed army is reported to the computer players once.
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    // Closes the screen when the turn time has run out.
    void Update() override;

    // The bottom menu's buttons.
    void AskDisbandUnit();
    void RestoreOriginalUnits();
    void Confirm();
    // The cards' OK.
    void DisbandSelectedUnit();
    void Close();

    Army* LeftArmy() const { return left_; }
    Army* RightArmy() const { return right_; }
    UnitList* LeftList() const { return leftList_.get(); }
    UnitList* RightList() const { return rightList_.get(); }
    ArmyUnitsPanel* DetailsPanel() const { return panel_.get(); }
    UnitLite* RecruitPreview() const { return recruitPreview_; }
    UnitLite* DraggedRow() const { return dragged_; }
    bool Changed() const { return changed_; }
    bool FocusLeft() const { return focusLeft_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Description() const { return description_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title(u32 i) const { return titles_[i]; }
    // Where the grids start (world units).
    f32 LeftListX() const { return leftX_; }
    f32 RightListX() const { return rightX_; }
    f32 ListsY() const { return listsY_; }

private:
    void PadArmies();
    void ShowUnitInfo(ListItem* row);
    void HoverAt(f32 x, f32 y);
    // The list whose row the press hit (it gets the focus), or null.
    UnitList* PressLists(f32 x, f32 y);
    void HandleRightButton();
    void SwapSelectedUnits();
    void RelayoutLists(u8 row);
    UnitList& Focused() const;
    bool RightHoldsRealUnit() const;
    bool IsRealUnit(const ListItem* row) const;
    void SettleMovement();
    void AttachLists();
    void MakeTexts();
    void RemoveTexts();
    void RemovePlaceholderUnits(Army& army);
    void ApplySplitRule();
    void GiveBackUnplacedArmy();
    void TellComputerPlayers();

    CampaignMapScreenController* controller_;
    City* city_;
    std::unique_ptr<FactionSpriteCache> cache_;
    std::unique_ptr<ArmyUnitsPanel> panel_;
    std::unique_ptr<SpriteGroup> background_;
    f32 leftX_ = 0.0f;
    f32 rightX_ = 0.0f;
    f32 listsY_ = 0.0f;
    bool formsNewArmy_;
    Army* left_;
    Army* right_;
    std::unique_ptr<Army> ownedRight_;
    std::unique_ptr<UnitList> leftList_;
    std::unique_ptr<UnitList> rightList_;
    // Each army's rows as they were at Load, in row order.
    std::vector<UnitLite*> leftSnapshot_;
    std::vector<UnitLite*> rightSnapshot_;
    SplitArmiesMode* splitMode_;
    bool focusLeft_ = true;
    bool changed_ = false;
    bool isMerge_;
    UnitTypeId recruitType_;
    UnitLite* recruitPreview_ = nullptr;
    UnitLite* dragged_ = nullptr;
    bool disbandLeft_ = false;
    bool plainClose_ = true;
    bool openedFromMap_;
    // An army the screen changed (a swap or a disband) is reported when it closes.
    bool leftTouched_ = false;
    bool rightTouched_ = false;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> description_;
    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, 2> titles_;
};
