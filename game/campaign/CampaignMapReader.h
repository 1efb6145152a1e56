#pragma once
// Reads a campaign map file (".cmap") and drives a map builder with its records. The whole file
// is read and checked before the builder hears of it, so a damaged map is refused without
// creating anything: a file that ends early, counts that promise more than it holds, and maps
// the game cannot hold (sizes, cities, nations, armies, ids out of range) are all refused with
// the file's name and the offset.
#include "campaign/CampaignMapRecords.h"

#include <string>

class ICampaignScreen;
class SerializationUtils;

class CampaignMapReader {
public:
    // Limits of what the campaign model and a save slot can hold.
    static constexpr u16 MaxSide = 64;
    static constexpr u16 MaxCities = 28;
    static constexpr u16 MaxNations = 16;
    static constexpr u16 MaxArmies = 84;
    static constexpr u8 UnitTypeCount = 28;
    static constexpr u8 BuildingTypeCount = 24;
    static constexpr u8 MaxBuildingLevel = 2;

    CampaignMapReader(SerializationUtils& file, ICampaignScreen* screen) : file_(&file), screen_(screen) {}

    // Reads the whole file; when it is sound, drives the builder. False when the file was
    // refused (Error says why; the builder was not called).
    bool Read(HexMapBuilder& builder);
    const std::string& Error() const { return error_; }

private:
    struct Contents {
        u16 a = 0, b = 0;
        u8 width = 0, height = 0;
        std::vector<MapHexRecord> hexes; // row by row
        u16 startYear = 0, endYear = 0;
        ParameterList parameters;
        ObjectiveList objectives;
    };

    bool ReadContents(Contents& contents);
    void ReadHeader(Contents& contents);
    void ReadHex(MapHexRecord& record);
    void ReadArmyRecord(MapArmyRecord& army);
    void ReadCityRecord(MapCityRecord& city);
    std::string ReadText();
    HexCoord ReadHexCoord();
    std::vector<HexCoord> ReadHexList();
    void ReadParameters(Contents& contents);
    void ReadObjectives(Contents& contents);
    std::unique_ptr<CampaignObjective> ReadObjective(u8 kind);
    // What the map may not hold; empty when it is fine.
    std::string CheckLimits(const Contents& contents) const;
    void AddGameModeObjectives(ObjectiveList& objectives, const NationSet& nations) const;
    // Fails the read with the reason unless it failed already.
    bool Refuse(const std::string& reason);

    SerializationUtils* file_;
    ICampaignScreen* screen_;
    std::string error_;
};

// The fixed changes one campaign makes to its hex records as they are read.
void PatchHexForCampaign(u32 campaignId, u16 column, u16 row, MapHexRecord& record, u16 width, u16 height);
