#pragma once
// The city screen's sliding panel for buildings: a building type at a level (name, level, the
// level's cost and build time less the city's reduction, its picture and up to four requirements
// marked met or not by the city), or a building standing in the city (name, level, picture and on
// request the gold that demolishing it returns).
#include "campaign/BuildingRules.h"
#include "screens/CityInfoPanel.h"
#include "screens/RequirementItem.h"

#include <array>
#include <vector>

class Building;

class BuildingStats final : public CityInfoPanel {
public:
    // Text indices.
    enum TextIndex : u32 { NameText, LevelText, CostHeading, CostText, TimeText, RequirementsHeading, TextCount };
    static constexpr u16 BackgroundFrame = 16;
    static constexpr u32 ItemCount = 4;

    explicit BuildingStats(City* city);
    ~BuildingStats();

    void Build(u8 layer) override;
    void Release() override;
    void Show() override;
    void Hide() override;

    // A building of the city at its level; with showRefund the demolition refund in place of the cost.
    void ShowBuilding(const Building& building, bool showRefund);
    // The building's type at its next level.
    void ShowNextLevel(const Building& building);
    void ShowBuildingType(BuildingType type);
    void ShowBuildingLevel(BuildingType type, u8 level);

    // The picture of a building type at a level in the city buildings atlas.
    static u16 PictureFrame(BuildingType type, u8 level);

    Ostrel::Graphics2D::String2D* Text(u32 index) const { return index < texts_.size() ? texts_[index].Get() : nullptr; }
    const RequirementItem& Item(u32 index) const { return *items_[index]; }
    Sprite* Picture() const { return picture_.get(); }

private:
    void PlaceContent(f32 dx) override;
    void MoveContent(f32 dx) override;
    void Clear();
    // "Level n" for the level counted from 0.
    void SetLevelLine(u8 level);
    void FitPicture();
    void ReplacePicture(Sprite* picture);
    void ShowRequirements(BuildingType type, u8 level);
    void AddRequirement(u32& n, Sprite* icon, bool fit, bool met, const char16_t* format, int value);

    std::array<std::unique_ptr<RequirementItem>, ItemCount> items_;
    std::unique_ptr<Sprite> picture_;
    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>> texts_;
};
