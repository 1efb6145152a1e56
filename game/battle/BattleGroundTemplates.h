#pragma once
// The battleground templates by campaign terrain kind, read from the rules schema: which battle
// terrains cover which share of a generated battleground, how they are laid out and whether a
// river runs through it. A battle on the campaign map takes the template of its hex's terrain
// kind.
#include "core/Singleton.h"
#include "core/Types.h"

#include <map>
#include <memory>
#include <vector>

class BattleGroundCreator;
class HexMap;
struct HexCoord;

struct BattleGroundShare {
    u16 terrain = 0;    // battle terrain code painted on the share's cells
    u16 percent = 0;    // share of the battleground's cells
    u16 cellShare = 0;  // cells of this share; worked out by the generator on its own copy
    u8 flag0 = 0;       // carried from the file
    u8 flag1 = 0;       // 1: the share's cells get the course flag
};

struct BattleGroundTemplate {
    u8 mode = 0;    // 0 scattered patches, 1 grown regions; any other value is generated as 0
    u8 rivers = 0;  // 1: a river course is added
    std::vector<BattleGroundShare> shares;
};

class BattleGroundTemplates : public Ostrel::Singleton<BattleGroundTemplates> {
public:
    // Keeps the template under the terrain kind unless that kind has one already (the first
    // stays; the one given is then deleted).
    void Add(u32 campaignTerrain, std::unique_ptr<BattleGroundTemplate> battleGroundTemplate);
    // The template of a terrain kind, null when there is none.
    const BattleGroundTemplate* Find(u32 campaignTerrain) const;
    std::size_t Count() const { return templates_.size(); }

    // The loaded campaign's map (not owned); null when no campaign is loaded.
    void SetHexMap(HexMap* hexMap) { hexMap_ = hexMap; }
    HexMap* GetHexMap() const { return hexMap_; }
    // A creator on the template of the terrain kind of the campaign hex at the coordinate; null
    // without a hex map, off the map, or when the kind has no template.
    std::unique_ptr<BattleGroundCreator> MakeCreator(const HexCoord* coord) const;

    // Forgets the hex map and deletes every template.
    void Clear();

private:
    HexMap* hexMap_ = nullptr;
    std::map<u32, std::unique_ptr<BattleGroundTemplate>> templates_;
};
