#pragma once
// Turns the records of a campaign map file into the campaign: the hex map and its background
// window, the cities with their slots, territory, defend points and starting gold, the armies
// and garrisons, the players, the calendar and the objectives. It owns nothing it creates.
#include "campaign/CampaignMapRecords.h"

#include <memory>

class ArmiesManager;
class Army;
class CampaignObjectives;
class CitiesManager;
class HexMap;
class MapBackground;
class PlayersManager;

class ZephranMapBuilder : public HexMapBuilder {
public:
    ZephranMapBuilder(std::unique_ptr<HexMap>& mapPlace, std::unique_ptr<MapBackground>& backgroundPlace,
                      PlayersManager& players, CitiesManager& cities, ArmiesManager& armies,
                      CampaignObjectives& objectives, DefendPointList& defendPoints);

    void Begin() override {}
    void Finish() override;
    void CreateMap(u16 width, u16 height) override;
    void AddHex(u16 column, u16 row, const MapHexRecord& record) override;
    void SetHeaderValues(u16 a, u16 b) override;
    void AddHeaderEntry(const std::string& name, u8 x, u8 y) override;
    void SetCampaignObjectives(u16 startYear, u16 endYear, const NationSet& nations, ParameterList parameters,
                               ObjectiveList objectives) override;

    City* CreateCity(const MapCityRecord& record);
    std::unique_ptr<Army> CreateArmy(const MapArmyRecord& record);
    void SplitTerritory(MapCityRecord record, std::vector<HexCoord>& territory, std::vector<HexCoord>& points) const;

    const NationSet& PlayableNations() const { return playable_; }

private:
    bool OnMap(u16 column, u16 row) const;

    std::unique_ptr<HexMap>& mapPlace_;
    std::unique_ptr<MapBackground>& backgroundPlace_;
    PlayersManager& players_;
    CitiesManager& cities_;
    ArmiesManager& armies_;
    CampaignObjectives& objectives_;
    DefendPointList& defendPoints_;
    HexMap* map_ = nullptr;
    u16 headerA_ = 0, headerB_ = 0;
    std::vector<std::string> headerEntries_;
    u8 largestX_ = 0, largestY_ = 0;
    NationSet mapNations_;
    NationSet playable_;
};
