#pragma once
// The city screen's sliding panel for a unit type the city can recruit: name and class, the
// population, gold and turns it costs in this city, its picture in the owner's colours, and eight
// battle values of a unit recruited here (the rules values raised by the city's Fortification).
// Nothing on it depends on whether the city can afford or may recruit the unit.
#include "campaign/UnitTypes.h"
#include "screens/CityInfoPanel.h"

#include <vector>

class CityUnitStats final : public CityInfoPanel {
public:
    // Text indices: name, class, cost heading, population, gold, time, then the eight values in
    // reading order (two to a row).
    enum TextIndex : u32 {
        NameText,
        ClassText,
        CostHeading,
        PopulationText,
        GoldText,
        TimeText,
        FirstValue,
        TextCount = FirstValue + 8,
    };
    static constexpr u16 BackgroundFrame = 17;

    explicit CityUnitStats(City* city);
    ~CityUnitStats();

    // Loads the owner's army atlas and puts the panel on the layer, hidden or shown as it was.
    void Build(u8 layer) override;
    // Takes the panel off the layer and unloads the army atlas that Build loaded.
    void Release() override;
    void Show() override;
    void Hide() override;
    void ShowUnitType(UnitTypeId type);

    // The owner's army atlas; the neutral army's for an owner without a player.
    static AtlasId ArmyAtlasOf(const City& city);

    AtlasId ArmyAtlas() const { return armyAtlas_; }
    Ostrel::Graphics2D::String2D* Text(u32 index) const { return index < texts_.size() ? texts_[index].Get() : nullptr; }
    Sprite* Picture() const { return picture_.get(); }

private:
    void PlaceContent(f32 dx) override;
    void MoveContent(f32 dx) override;
    Sprite* MakeUnitPicture(UnitTypeId type) const;

    AtlasId armyAtlas_;
    std::unique_ptr<Sprite> picture_;
    std::vector<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>> texts_;
};
