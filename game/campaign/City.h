#pragma once
// A city of the campaign: a named place on one hex that belongs to one nation, owns a territory,
// holds up to eight building slots and a garrison, grows a population, yields gold and works on at
// most one task at a time (an upgrade, a construction or a recruitment). The cities manager owns
// the cities. Its economy values are in CityEconomy.cpp, its tasks and turn step in CityTasks.cpp,
// its city-screen support in CityScreen.cpp.
#include "campaign/Army.h"
#include "campaign/Building.h"
#include "campaign/BuildingRules.h"
#include "campaign/CampaignMapObject.h"
#include "campaign/CityBorders.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexCoord.h"
#include "campaign/CityRecord.h"
#include "campaign/UnitTypes.h"
#include "core/RefPtr.h"
#include "core/Vector2.h"
#include "scene2d/String2D.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CampaignNode;
class ICityPanels;
class HexMap;
class Player;
class Sprite;

// The bits of City::flags.
namespace CityFlags {
enum : u16 {
    LeaveScreen = 0x0001,
    ArmyScreen = 0x0002,
    SpyScreen = 0x0004,
    Locked = 0x0008,           // captured this turn: takes no orders until its owner's next turn
    ComputerRecruit = 0x0010,  // the running recruitment was ordered by a computer player
    RepeatRecruit = 0x0020,    // the recruitment starts again when it ends
    MergeArmies = 0x0100,
    RecruitWaiting = 0x0200,   // a repeated recruitment waits for room in the garrison or means
    Visitable = 0x0400,        // an army formed from the garrison this turn keeps its movement
};
}

// Sets of building levels ordered by type, then level (made with BuildingLevelLess).
using BuildingLevelSet = std::set<BuildingLevel, bool (*)(const BuildingLevel&, const BuildingLevel&)>;

// The task a city works on.
enum CityTask : i32 { NoTask = 0, UpgradeTask = 1, ConstructionTask = 2, RecruitmentTask = 3 };

class City : public CampaignMapObject, public Serializable {
public:
    static constexpr u8 SlotCount = 8;
    // The longest name the map shows.
    static constexpr size_t MapNameLength = 50;
    static constexpr u8 NoSlot = 99;
    static constexpr u8 NoId = 255;
    static constexpr u8 GarrisonLimit = 6;

    // The slot layout gives each slot {type, level}: 15 an empty slot, 16 no slot.
    City(std::string name, NationId owner, const std::array<BuildingLevel, SlotCount>& slotLayout,
         std::vector<HexCoord> territory, HexMap* hexMap);
    ~City() override;
    City(const City&) = delete;
    City& operator=(const City&) = delete;

    // Slots.
    // Replaces the building in a slot by a new one of the type at level 0 (types 1..14, 17..23).
    void SetBuilding(BuildingType type, u8 slot);
    // Slots 6 and 7 as the town hall in that slot allows (level 1 and 2); never removes them.
    void OpenTownHallSlots(u8 slot);
    // A random slot holding an empty building slot, drawn with the game's generator over the town
    // hall's level + 6 slots (6 without a town hall); 99 when there is none.
    u8 RandomFreeSlot() const;
    // A change of owner: the running task is cancelled (refunded to the new owner), the garrison
    // emptied, the city locked until its owner's next turn.
    void SetOwner(NationId nation, bool notify);
    void SetHex(u8 column, u8 row);
    void SetId(u8 id) { id_ = id; }
    // Writes the city's id into every hex of its territory.
    void MarkTerritory();
    void AddSpiedBy(Player* player);
    // Removes and deletes the listed garrison units (they went on as a new army).
    void RemoveGarrisonUnits(const std::vector<UnitLite*>& units);
    void SetVisitable(bool on) { SetFlag(CityFlags::Visitable, on); }
    // The lock after a capture as a saved game restores it.
    void SetLockedAfterCapture(bool on) { SetFlag(CityFlags::Locked, on); }
    void SetLeaveScreenRequested(bool on) { SetFlag(CityFlags::LeaveScreen, on); }
    void SetArmyScreenRequested(bool on) { SetFlag(CityFlags::ArmyScreen, on); }
    void SetSpyScreenRequested(bool on) { SetFlag(CityFlags::SpyScreen, on); }
    void SetMergeArmiesRequested(bool on) { SetFlag(CityFlags::MergeArmies, on); }
    bool LeaveScreenRequested() const { return HasFlag(CityFlags::LeaveScreen); }
    bool ArmyScreenRequested() const { return HasFlag(CityFlags::ArmyScreen); }
    bool SpyScreenRequested() const { return HasFlag(CityFlags::SpyScreen); }
    bool MergeArmiesRequested() const { return HasFlag(CityFlags::MergeArmies); }
    bool IsVisitable() const { return HasFlag(CityFlags::Visitable); }
    // The panel controller of the city screen while it shows this city (null otherwise).
    void AttachPanels(ICityPanels* panels) { panels_ = panels; }
    ICityPanels* Panels() const { return panels_; }
    // The city screen shows this city.
    bool IsScreenOpen() const { return panels_ != nullptr; }
    // Which city background the screen shows (modulo 4); 255 unless a campaign sets it.
    u8 BackgroundVariant() const { return backgroundVariant_; }
    void SetBackgroundVariant(u8 variant) { backgroundVariant_ = variant; }
    // A click on a building other than the town hall while a task runs (or in a restricted view)
    // asks the screen to make the task text pulse; the screen clears it when the pulse ends.
    bool BlinkRequested() const { return blinkRequest_ != 0; }
    void SetBlinkRequested(bool on) { blinkRequest_ = on ? 1 : 0; }

    // The 23-byte save record (CityRecord.cpp).
    const u8* Serialize(u16& size) override;
    // Refuses (false, city unchanged) a short record and one naming a player, human player,
    // building, unit or task the campaign does not have. The task's duration is derived again.
    bool Deserialize(std::vector<u8> image) override;
    u16 SerializedSize() const override { return CityRecord::Size; }

    // Queries.
    NationId Owner() const { return owner_; }
    // The owner's place in the players list; -1 when the owner is not a listed player.
    i32 OwnerIndex() const;
    u16 TreasuryOfOwner() const;
    HexCoord GetHex(HexCoord& out) const { return out = hex_; }
    HexCoord Hex() const { return hex_; }
    u8 Id() const { return id_; }
    const std::string& Name() const { return name_; }
    HexMap* GetHexMap() const { return hexMap_; }
    const std::vector<HexCoord>& Territory() const { return territory_; }
    // The building of that type in the highest slot; null when none.
    Building* FindBuilding(BuildingType type) const;
    bool HasBuilding(BuildingType type, u8 minimumLevel) const;
    bool HasBuildingLevel(const BuildingLevel& level) const { return HasBuilding(level.type, level.level); }
    bool HasBuildingLevels(const std::vector<BuildingLevel>& levels) const;
    bool HasUniqueBuilding() const;
    u8 FortificationLevel() const;
    Building* SelectedBuilding() const { return BuildingAt(selectedSlot_); }
    u8 SelectedSlot() const { return selectedSlot_; }
    // The building in a slot; null for a slot that does not exist or is above 7.
    Building* BuildingAt(u8 slot) const { return slot < SlotCount ? slots_[slot].get() : nullptr; }
    bool HasEmptySlot() const { return CountEmptySlots() > 0; }
    u8 CountEmptySlots() const;
    u8 SlotCountValue() const { return slotCount_; }
    u8 BuiltCount() const { return builtCount_; }
    bool IsLockedAfterCapture() const { return HasFlag(CityFlags::Locked); }
    bool RecruitOrderedByComputer() const { return HasFlag(CityFlags::ComputerRecruit); }
    bool RecruitRepeats() const { return HasFlag(CityFlags::RepeatRecruit); }
    bool RecruitWaits() const { return HasFlag(CityFlags::RecruitWaiting); }
    // A repeated recruitment waits for gold or population: its next unit is not paid yet.
    bool RecruitWaitsUnpaid() const { return recruitUnpaid_; }
    Army* Garrison() const { return garrison_.get(); }
    bool IsGarrisonEmpty() const { return GarrisonSize() == 0; }
    bool IsGarrisonFull() const { return GarrisonSize() >= GarrisonLimit; }
    u8 GarrisonSize() const;
    u8 Population() const { return population_; }
    u8 PopulationCap() const { return populationCap_; }
    bool HasTask() const { return task_ != NoTask; }
    CityTask Task() const { return task_; }
    u8 TaskProgress() const { return taskProgress_; }
    u8 TaskDuration() const { return taskDuration_; }
    u8 TaskSlot() const { return taskSlot_; }
    BuildingType TaskBuilding() const { return taskBuilding_; }
    UnitTypeId TaskUnit() const { return taskUnit_; }
    u16 Flags() const { return flags_; }
    bool IsSpiedBy(Player* player) const;
    bool IsRevealedTo(Player* player) const { return IsSpiedBy(player); }
    const std::vector<Player*>& SpiedBy() const { return spiedBy_; }

    // Economy values (CityEconomy.cpp).
    // Recomputes every value derived from the buildings, recounts the built slots and the invested
    // value, and updates the owner's treasury cap.
    void RecomputeValues();
    // Gold per turn.
    i16 Income() const;
    // The city's share of its nation's treasury cap, by its Vault.
    u16 TreasuryCap() const;
    u16 InvestedValue() const { return investedValue_; }
    // The base of the building upkeep: the costs of the current levels; 0 for a computer owner.
    u16 BuildingUpkeepBase() const;
    u8 BaseIncome() const { return baseIncome_; }
    f32 IncomePerPopulation() const { return incomePerPopulation_; }
    f32 MarketFactor() const { return marketFactor_; }
    u8 InnGold() const { return innGold_; }
    f32 IncomeMultiplier() const { return incomeMultiplier_; }
    u8 Growth() const { return growth_; }
    u8 BaseGrowth() const { return baseGrowth_; }
    u8 BuildTimeReduction() const { return buildTimeReduction_; }
    u8 UnitBonusAll() const { return unitBonusAll_; }
    u8 UnitBonusDefence() const { return unitBonusDefence_; }
    u8 UnitBonusAttack() const { return unitBonusAttack_; }
    // The population grows by growth + base growth up to the cap.
    void GrowPopulation();
    // Sets the values Income reads (for the campaign rules and tests of the formula).
    void SetIncomeValues(u8 population, f32 marketFactor, u8 innGold, f32 incomePerPopulation, u8 baseIncome,
                         f32 incomeMultiplier);
    void SetPopulation(u8 population) { population_ = population; }

    // Tasks and orders (CityTasks.cpp).
    void StartUpgrade(Building* building, bool fromComputer);
    void StartConstruction(BuildingType type, u8 slot, bool fromComputer);
    void StartRecruitment(UnitTypeId type, bool repeat, bool fromComputer);
    void OrderConstruction(BuildingType type, u8 slot);
    void OrderRecruitment(UnitTypeId type);
    void CancelTask();
    void CancelTaskCallback() { CancelTask(); }
    // The confirmed demolition of the building in a slot: 70 % of what its levels cost returns.
    void DemolishSlot(u8 slot);
    bool OrderUpgradeForComputer(BuildingType type);
    bool OrderConstructionForComputer(BuildingType type);
    bool OrderBuildingLevel(const BuildingLevel& level);
    bool OrderRecruitmentForComputer(UnitTypeId type);
    // Raises the building in a slot at once.
    void UpgradeBuilding(u8 slot);
    // A computer player's demolition, level by level, refunding 70 % of each when asked.
    bool DemolishBuilding(BuildingType type, bool refund);
    // The repeat choice of a human recruitment.
    void OnRecruitOnce() { SetFlag(CityFlags::RepeatRecruit, false); }
    void OnRecruitRepeat() { SetFlag(CityFlags::RepeatRecruit, true); }
    // The city's part of the end of its owner's turn.
    void OnTurn();

    std::u16string TaskName() const;
    bool CanRecruitUnit(UnitTypeId type) const { return CanRecruitUnitEx(type, true, true); }
    bool CanRecruitUnitEx(UnitTypeId type, bool checkCost, bool checkLock) const;
    bool CanRecruitBasicUnit() const;
    bool HasUpgradableBuilding() const;
    bool CanUpgradeType(BuildingType type) const;
    bool CanOrderBuildingLevel(const BuildingLevel& level) const;
    // The building levels the city could order now; none with checkCost and no free slot.
    void BuildableLevels(BuildingLevelSet& out, bool checkCost) const;
    // Ordered by the unit types' ratings at level 0; equal ratings in the order of insertion.
    void RecruitableUnitTypes(std::vector<UnitTypeId>& out, bool checkCost, bool addBasic) const;
    void BuildingLevels(std::vector<BuildingLevel>& out) const;
    bool HasPossibleOrder() const;
    bool CanRemoveBuildingLevel(BuildingType type, u8 level, bool exact) const;

    // City-screen support (CityScreen.cpp). The screen attaches its panel controller while it is
    // open; without it these only change the city's own state.
    // Where a slot's building stands on the city screen; (0, 0) for a slot above 7.
    static Ostrel::Vector2 SlotScreenPosition(u8 slot);
    // The walls (with a Fortification), the selection anchor and every building's picture on the
    // screen's layers; and their release.
    void CreateScreenSprites();
    void ReleaseScreenSprites();
    // The six screen texts on layer 5: name, population, the nation's population, treasury and
    // balance, the hint line and the net income; and their release.
    void BuildScreenTexts();
    void ClearScreenTexts();
    // Selects the town hall (in the lowest slot), highlights it and, without a task, describes it.
    void ShowSelectedBuildingLabel();
    void UpdateInfoTexts();
    // "treasury\n+ balance", with a space in place of the plus when the balance is negative.
    std::u16string TreasuryText() const;
    // What net income the screen shows: income less the shown building upkeep, in 16 bits.
    i16 ShownNetIncome() const;
    void HideHintLine();
    void ShowUpgradeHint(Building* building);
    void ShowBuildingStats(Building* building, u32 extra);
    // The hint line describes the selected building at its level.
    void ShowSelectedBuildingHint();
    void PreviewBuildingType(BuildingType type);
    void ShowHelpHint(u32 id);
    void ShowEconomyListHint();
    void ShowMilitaryListHint();
    void OpenEconomyBuildingList();
    void OpenMilitaryBuildingList();
    void OpenBarracksUnitList();
    void OpenArmouryUnitList();
    void OpenStablesUnitList();
    void OpenPractiseRangeUnitList();
    // 0 Barracks, 1 Armoury, 2 Stables, 3 PractiseRange.
    void OpenUnitList(u8 list);
    void ShowBuildingAtLevel(Building* building);
    void HideInfoPanel();
    // The pointer over the buildings (slot 7 down to 0): cursor, selection, sound and hint. False
    // when no building is hit.
    bool HoverBuildings(f32 x, f32 y);
    // A click: selects another building, or opens the selected one's menu when act is set (a
    // restricted view opens only the town hall's garrison menu). Outside every building the info
    // panel hides and the answer is false.
    bool ClickBuildings(f32 x, f32 y, bool restricted, bool act);

    // Questions and cards (CityDialogs.cpp).
    void AskRepeatRecruitment();
    // Nothing to ask when no task runs.
    void AskCancelTask();
    // Remembers the building's slot and asks; a null building asks nothing.
    void AskDemolish(Building* building);
    void DemolishCallback() { ConfirmDemolish(); }
    // The remembered slot's building goes (its walls at once) and the panel shows the selection.
    void ConfirmDemolish();
    void AskUpgrade(Building* building);
    void ShowBuildingRequirements(BuildingType type);
    void ShowUnitRequirements(UnitTypeId type);
    void DescribeUnit(UnitTypeId type);
    // The texts of the cards: what a building level lacks (48 alone for a captured city; empty when
    // the level does not exist), what a new building lacks, what a unit lacks.
    std::u16string UpgradeCardText(BuildingType type, u8 level) const;
    std::u16string BuildingCardText(BuildingType type) const;
    std::u16string UnitCardText(UnitTypeId type) const;
    // A one-button card with the text in the confirmation dialog.
    void ShowInfoCard(const std::u16string& text);
    // The hint line of the city screen: its text and whether it shows.
    const std::u16string& HintText() const { return hintText_; }
    bool IsHintVisible() const { return hintVisible_ != 0; }
    // Map graphics (CityMapGraphics.cpp): the icon (walls by Fortification level), the owner's
    // flag, the garrison marker and the name, made and released with the map screen's graphics.
    // The operations act only while the icon, the flag and the marker all exist. Sprites still on
    // a layer leave it before they are deleted.
    void CreateMapSprites();
    void ReleaseMapSprites();
    // The map sprites follow the city's state (walls, owner, garrison), keeping their places.
    void RefreshMapSprites();
    // Red on the icon, the flag and the marker while the city's hex is selected.
    void SetMapHighlight(bool on);
    Sprite* MapIcon() const { return mapIcon_.get(); }
    Sprite* OwnerFlag() const { return ownerFlag_.get(); }
    Sprite* GarrisonMarker() const { return garrisonMarker_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& NameLabel() const { return nameLabel_; }
    // Whether the name drawn under the city on the map covers the point (world units on screen).
    bool MapNameContains(f32 x, f32 y) const;
    // The pieces along the edge of the city's own territory.
    const CityBorders& OwnBorders() const { return *borders_; }

    // Renderable: the three sprites on the map layer, the name on layer 4. The list row's own
    // attach stays callable.
    using ListItem::AttachToLayer;
    void AttachToLayer(u8 layer) override;
    void SetPosition(f32 x, f32 y) override;
    u8 MapLayer() override { return 3; }

    // ListItem: the city's row (interface frame 17 and its name), from CampaignMapObject.

    Sprite* SelectionAnchor() const { return selectionAnchor_; }
    // The screen's walls (back, front); null without.
    Sprite* WallSprite(u8 which) const { return which < 2 ? walls_[which] : nullptr; }
    // The screen texts, in the order of the table (empty until built).
    const std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>>& ScreenTexts() const { return screenTexts_; }

protected:
    void DetachMapIcon(u8 layer) override;
    const std::string& RowName() const override { return name_; }

private:
    bool HasMapSprites() const { return mapIcon_ && ownerFlag_ && garrisonMarker_; }
    // The three sprites onto (off) the layer and the name onto (off) its own layer.
    void MoveMapSprites(u8 layer, bool onto);
    Sprite* MakeMapIcon() const;
    Sprite* MakeOwnerFlag() const;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> MakeNameLabel() const;
    // The hex node showing the city's hex; null without a map or while the hex is not shown.
    CampaignNode* ShownNode() const;
    bool HasFlag(u16 bit) const { return (flags_ & bit) != 0; }
    void SetFlag(u16 bit, bool on) { flags_ = static_cast<u16>(on ? flags_ | bit : flags_ & ~bit); }
    // Puts a new building into a slot, giving it the selection anchor and its sprite.
    Building* PlaceBuilding(u8 slot, Building* building);
    void HighlightSelected();
    // Un-highlights the selection, selects the slot and highlights it.
    void SelectSlot(u8 slot);
    // The highest slot whose building the point hits; NoSlot for none.
    u8 HitSlot(f32 x, f32 y) const;
    void CreateWallSprites();
    void ReleaseWallSprites();
    // A missing-prerequisite line of the cards.
    static std::u16string MissingLine(const BuildingLevel& level);
    // Shows the text in the hint line unless a task runs (or always).
    void ShowHint(const char16_t* text, bool evenWithTask);
    // The economy values back at their starting point before the buildings apply theirs.
    void ResetValues();
    void ApplyBuildingEffects();
    void RecountBuilt();
    // Task helpers (CityTasks.cpp).
    void BeginTask(CityTask task, u16 time, bool reduceByQuarry);
    void PayRecruit(UnitTypeId type);
    void FinishTask();
    // A task's duration in turns from its rules time: less the Quarry's reduction when asked,
    // at least 1.
    u8 TaskTime(u16 time, bool reduceByQuarry) const;
    // Puts the layout's buildings into the empty slots (no sprites), opens the town hall's
    // slots and derives the values.
    void InstallSlots(const std::array<BuildingLevel, SlotCount>& slotLayout);
    // Record helpers (CityRecord.cpp).
    void ApplyRecord(const CityRecord& record);
    void RebuildSlots(const CityRecord& record);
    // The running task's duration as it was when the task started (computer prices aside).
    u8 DerivedTaskDuration() const;
    void FinishRecruitment();
    // The next unit of a repeated recruitment: paid and started when the owner can pay for it,
    // else the repetition waits unpaid.
    void StartNextRepeat();
    void UseHumanAction();

    std::string name_;
    u16 flags_ = 0;
    HexCoord hex_{0, 0};
    u8 id_ = NoId;
    HexMap* hexMap_;
    std::array<std::unique_ptr<Building>, SlotCount> slots_;
    u8 selectedSlot_ = 0;
    u8 slotCount_ = 0;
    ICityPanels* panels_ = nullptr;
    u8 backgroundVariant_ = 255;
    u8 blinkRequest_ = 0;
    u8 baseIncome_ = 5;
    f32 incomePerPopulation_ = 1.0f;
    u8 population_ = 20;
    f32 marketFactor_ = 0.0f;
    u8 innGold_ = 0;
    f32 incomeMultiplier_ = 1.0f;
    u8 baseGrowth_ = 1;
    u8 growth_ = 0;
    // A city without a town hall keeps the level-0 town hall's cap.
    u8 populationCap_ = 25;
    u8 buildTimeReduction_ = 0;
    u8 taskDuration_ = 0;
    u8 taskProgress_ = 0;
    // The waiting repetition has not paid for its next unit.
    bool recruitUnpaid_ = false;
    u8 builtCount_ = 0;
    std::unique_ptr<Army> garrison_;
    u8 unitBonusAll_ = 0;
    u8 unitBonusDefence_ = 0;
    u8 unitBonusAttack_ = 0;
    NationId owner_;
    CityTask task_ = NoTask;
    u8 taskSlot_ = 0;
    BuildingType taskBuilding_ = BuildingTypes::NoSlot;
    UnitTypeId taskUnit_ = UnitTypes::Empty;
    std::vector<HexCoord> territory_;
    u16 investedValue_ = 0;
    std::vector<Player*> spiedBy_;
    Sprite* selectionAnchor_ = nullptr; // owned, while the city screen shows the city
    std::u16string hintText_;
    u8 hintVisible_ = 0;
    u8 demolishSlot_ = NoSlot;
    // Set while the city takes its save record.
    bool loading_ = false;
    Sprite* walls_[2] = {nullptr, nullptr}; // owned, while the city screen shows the city
    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>> screenTexts_;
    std::unique_ptr<Sprite> mapIcon_;
    std::unique_ptr<Sprite> ownerFlag_;
    std::unique_ptr<Sprite> garrisonMarker_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> nameLabel_;
    static constexpr u8 NoLayer = 255;
    u8 mapLayer_ = NoLayer; // the layer the map sprites are on
    std::unique_ptr<CityBorders> borders_;
};
