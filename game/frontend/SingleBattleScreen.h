#pragma once
// The single-battle set-up: two players on one machine compose two armies of up to six units
// each (every slot a chosen unit, a random one or none), choose a nation for each side, a terrain
// preset and rivers, and start a hot-seat battle. When the battle screen pops itself this page
// comes back with the same composition, ready for the next battle.
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignIds.h"
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "screens/UnitListPanel.h"
#include "ui/IGameState.h"

#include <array>
#include <memory>

class Army;
class HotAreaSet;
class MenuButton;
class MenuCheckbox;
class MenuTexButton;
class MenuWidgetGroup;
class Sprite;
class SpriteGroup;

class SingleBattleScreen : public IGameState {
public:
    static constexpr u32 SlotCount = 12;
    static constexpr u32 SlotsPerSide = 6;
    static constexpr u32 RandomSlot = 28;
    static constexpr u32 EmptySlot = 29;
    static constexpr u32 StatCount = 9;
    static constexpr u32 NationChoices = 6;
    // The nations a side can take, in menu order.
    static const NationId SelectableNations[NationChoices];

    SingleBattleScreen();
    ~SingleBattleScreen() override;
    SingleBattleScreen(const SingleBattleScreen&) = delete;
    SingleBattleScreen& operator=(const SingleBattleScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override {}

    // The army-atlas frame of a unit type; 18 for anything else.
    static u32 UnitFrame(u32 type);
    // Whether a nation may not keep the slot type (such slots turn random when it is chosen).
    static bool ForbiddenForNation(NationId nation, u32 type);

    // Composition.
    void OpenSlotMenu(u8 side, u8 slot);
    void OpenUnitList(ChoiceListMode mode);
    void SetEditedSlotType(u8 type);
    void SetEditedSlotRandom() { SetEditedSlotType(RandomSlot); }
    void SetEditedSlotEmpty() { SetEditedSlotType(EmptySlot); }
    void SetSlotRandom(u8 slot);
    void OpenNationMenu(u8 side);
    void SetNation(NationId nation);
    void ResetForbiddenSlots(u8 side);
    // Battleground and start.
    void ApplyPreset(u32 preset);
    void PickRandomPreset();
    void OpenPresetMenu();
    void StartBattle();
    // The statistics panel: blank for the random and empty slots.
    void ShowUnitStats(u8 type);

    NationId Nation(u8 side) const { return side == 0 ? nationA_ : nationB_; }
    u32 SlotType(u32 slot) const { return slotTypes_[slot]; }
    u8 EditSide() const { return editSide_; }
    u8 EditSlot() const { return editSlot_; }
    Army* ArmyA() const { return armyA_.get(); }
    Army* ArmyB() const { return armyB_.get(); }
    const BattleGroundTemplate& Template() const { return battleTemplate_; }
    MenuButton* NationButton(u8 side) const { return side == 0 ? nationButtonA_ : nationButtonB_; }
    MenuButton* PresetButton() const { return presetButton_; }
    MenuButton* StartButton() const { return startButton_; }
    MenuCheckbox* RiversCheckbox() const { return riversCheckbox_; }
    MenuTexButton* SlotButton(u32 slot) const { return slotButtons_[slot]; }
    UnitListPanel* UnitList() const { return unitList_.get(); }
    MenuWidgetGroup* Widgets() const { return widgets_; }
    SpriteGroup* Background() const { return background_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& StatText(u32 i) const { return statTexts_[i]; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Caption() const { return caption_; }

    // Where the page's widgets stand (world units): x from the left edge of the view, y down from
    // its top edge.
    static f32 SlotX(u32 slot);
    static f32 SlotY(u32 slot);
    static f32 NationButtonY();

    // The tooltip areas; null while the graphics are not built.
    const HotAreaSet* TooltipAreas() const { return tooltips_.get(); }

private:
    Sprite* MakeSlotIcon(u32 type, bool sideA) const;
    void BuildStatTexts();
    void BuildStatTooltips();
    void BuildWidgets();
    void ReleaseTexts();
    // The unit-list branch of the input.
    void HandleUnitList();
    void AcceptUnitList();
    void CancelUnitList();
    void CloseUnitList();
    // The statistics follow the first focused slot.
    void ShowFocusedSlot();
    u32 EditedSlot() const { return editSide_ * SlotsPerSide + editSlot_; }
    void AddArmyUnit(u32 slot);

    NationId nationA_ = 15;
    NationId nationB_ = 13;
    std::unique_ptr<Army> armyA_;
    std::unique_ptr<Army> armyB_;
    std::array<u32, SlotCount> slotTypes_{};
    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, StatCount> statTexts_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> caption_;
    BattleGroundTemplate battleTemplate_;
    u8 editSide_ = 0;
    u8 editSlot_ = 0;
    MenuButton* nationButtonA_ = nullptr;
    MenuButton* nationButtonB_ = nullptr;
    MenuButton* presetButton_ = nullptr;
    MenuButton* startButton_ = nullptr;
    MenuCheckbox* riversCheckbox_ = nullptr;
    std::array<MenuTexButton*, SlotCount> slotButtons_{};
    std::unique_ptr<UnitListPanel> unitList_;
    MenuWidgetGroup* widgets_ = nullptr;
    SpriteGroup* background_ = nullptr;
    std::unique_ptr<HotAreaSet> tooltips_;
};
