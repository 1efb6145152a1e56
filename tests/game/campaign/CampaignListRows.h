#pragma once
// The rows of the game's lists as the campaign test screen shows them for the selected army, in
// the screen's lower left corner: the army's row and its owner's first city's row, and beneath
// them the army's units in a unit list's grid (picture, strength bar and its frame).
#include "core/Types.h"

#include <memory>

class Army;
class City;
class FactionSpriteCache;
class UnitList;

namespace campaigntest {

class CampaignListRows {
public:
    CampaignListRows();
    ~CampaignListRows();
    CampaignListRows(const CampaignListRows&) = delete;
    CampaignListRows& operator=(const CampaignListRows&) = delete;

    // The rows of the army (and of the city, when there is one) on the layer, replacing any shown.
    void Show(Army* army, City* city, u8 layer);
    // Every row off its layer.
    void Release();

    Army* ShownArmy() const { return army_; }
    City* ShownCity() const { return city_; }
    const UnitList* Units() const { return units_.get(); }

private:
    std::unique_ptr<FactionSpriteCache> pictures_;
    std::unique_ptr<UnitList> units_;
    Army* army_ = nullptr;
    City* city_ = nullptr;
    u8 layer_ = 0;
};

} // namespace campaigntest
