#pragma once
// The battleground templates by campaign terrain kind, read from the rules schema: which battle
// terrains cover which share of a generated battleground, how they are laid out and whether a
// river runs through it.
#include "core/Singleton.h"
#include "core/Types.h"

#include <map>
#include <memory>
#include <vector>

struct BattleGroundShare {
    u16 terrain = 0;    // battle terrain code painted on the share's cells
    u16 percent = 0;    // share of the battleground's cells
    u16 cellShare = 0;  // cells of this share; worked out by the generator on its own copy
    u8 flag0 = 0;       // carried from the file
    u8 flag1 = 0;       // 1: the share's cells get the course flag
};

struct BattleGroundTemplate {
    u8 mode = 0;    // 0 scattered patches, 1 grown regions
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
    // Forgets the hex map and deletes every template.
    void Clear() { templates_.clear(); }

private:
    std::map<u32, std::unique_ptr<BattleGroundTemplate>> templates_;
};
