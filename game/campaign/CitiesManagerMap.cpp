// CitiesManager: the cities and the national borders on the campaign map.
#include "campaign/CampaignManagers.h"

#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"

namespace {
// The nations whose borders are drawn.
constexpr NationId LastBorderNation = 43;
} // namespace

void CitiesManager::SetHexMap(HexMap* map)
{
    hexMap_ = map;
    // The map is stored first because RebuildBorders finds its nodes through hexMap_. With a null
    // map the borders are still rebuilt but hang on no node.
    RebuildBorders(false);
}

void CitiesManager::PlaceCitiesOnMap()
{
    if (!hexMap_)
        return;
    // A city whose hex yields no node is passed over and stays off the map.
    for (City* city : all_)
        if (CampaignNode* node = hexMap_->HexAtCoord(city->Hex()))
            node->AttachRenderable(city);
    for (NationId nation = 0; nation <= LastBorderNation; ++nation)
        AttachBordersToMap(nation);
}

void CitiesManager::DetachFromMap()
{
    if (!hexMap_)
        return;
    for (NationId nation = 0; nation <= LastBorderNation; ++nation)
        DetachBordersFromMap(nation);
    for (City* city : all_)
        if (CampaignNode* node = hexMap_->HexAtCoord(city->Hex()))
            node->DetachRenderable(city);
}

void CitiesManager::RebuildBorders(bool createSprites)
{
    for (NationId nation = 0; nation <= LastBorderNation; ++nation) {
        PlayerCityRecord* record = NationRecord(nation);
        if (!record)
            continue;
        // The old pieces must leave their nodes before the next statement destroys them, since the
        // nodes were handed raw pointers to them.
        DetachBordersFromMap(nation);
        record->borders = std::make_unique<CityBorders>();
        for (City* city : record->cities)
            record->borders->AddOwnerBorders(city->OwnBorders(), this);
        if (createSprites)
            record->borders->CreateSprites();
        // The new pieces hang on their nodes whether or not they have sprites yet;
        // CreateMapGraphics can make those afterwards.
        AttachBordersToMap(nation);
    }
}

void CitiesManager::AttachBordersToMap(NationId nation) { HangBorders(nation, &CampaignNode::AttachRenderable); }

void CitiesManager::DetachBordersFromMap(NationId nation) { HangBorders(nation, &CampaignNode::DetachRenderable); }

// One walk serves attaching and detaching, so both visit the same nodes as long as the pieces keep
// their hexes. Without a map, a nation record or built borders it does nothing, which lets
// RebuildBorders detach before a nation has borders.
void CitiesManager::HangBorders(NationId nation, void (CampaignNode::*hang)(Renderable*))
{
    const PlayerCityRecord* record = NationRecord(nation);
    if (!hexMap_ || !record || !record->borders)
        return;
    for (const auto& piece : record->borders->Pieces())
        if (CampaignNode* node = hexMap_->HexAtCoord(piece->Hex()))
            (node->*hang)(piece.get());
}

void CitiesManager::CreateMapGraphics()
{
    // Goes through the nation records themselves, not the range of border nations, and changes no
    // attachment to the nodes.
    for (auto& [nation, record] : nations_)
        if (record.borders)
            record.borders->CreateSprites();
    for (City* city : all_)
        city->CreateMapSprites();
}

void CitiesManager::ReleaseMapGraphics()
{
    for (auto& [nation, record] : nations_)
        if (record.borders)
            record.borders->DestroySprites();
    for (City* city : all_)
        city->ReleaseMapSprites();
}
