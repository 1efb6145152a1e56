#pragma once
// The readable source of one campaign map: data/campaigns/<data name>.xml.
//
//   <campaign width="20" height="16" start="720" end="680" [split="5"]>
//     <city at="3,4" owner="12" name="Nineveh" [gold="300"] buildings="0:1 1:0"
//           [garrison="3 3 1"] [defend="4,5 2,6"]/>
//     <army at="5,5" owner="12" units="3 3 1" [name="Army_2"]/>
//     <objective kind="survive|most" year="680"/>
//     <objective kind="defeat" nation="10" year="690"/>
//     <objective kind="city" at="3,4"/>
//     <objective kind="territory" percent="60" cities="3,4 8,9"/>
//     <objective kind="hold" rounds="5" cities="3,4 8,9"/>
//   </campaign>
// Hexes are "column,row" with row 0 at the top. Buildings are "type:level", units unit type
// ids. Every passable hex joins the territory of its nearest city; with split="n" the map is cut
// after column n and a hex joins the nearest city on its own side.
#include "campaign/CampaignIds.h"
#include "campaign/CampaignMapWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace databuild {

struct SourceCity {
    HexCoord hex;
    NationId owner = 0;
    std::string name;
    u16 gold = 0;
    std::vector<std::pair<u8, u8>> buildings;
    std::vector<u8> garrison;
    std::vector<HexCoord> defendPoints;
};

struct SourceArmy {
    HexCoord hex;
    NationId owner = 0;
    std::string name;
    std::vector<u8> units;
};

struct CampaignSource {
    std::string file;
    u8 width = 0;
    u8 height = 0;
    u16 startYear = 0;
    u16 endYear = 0;
    std::optional<u8> split;
    std::vector<SourceCity> cities;
    std::vector<SourceArmy> armies;
    std::vector<MapObjectiveEntry> objectives;
};

// Throws BuildError naming the file for a source that cannot be read.
CampaignSource ParseCampaignSource(const std::string& text, const std::string& file);

} // namespace databuild
