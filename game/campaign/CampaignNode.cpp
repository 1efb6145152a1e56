/*
 * Keeps the state of one map hex: flag bits, byte tables of distances, the city whose territory it
 * is in and the renderables registered on it. The tables must be allocated before distances are
 * set, because the setters drop an index outside them, and filled before AssignNearestCity
 * compares them. Renderables are registered whether or not the hex is shown; the Shown flag
 * decides whether attaching and detaching also touch their layers.
 */
#include "campaign/CampaignNode.h"

#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "campaign/ICampaignAI.h"
#include "campaign/PlayersManager.h"
#include "campaign/Renderable.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <algorithm>

namespace {
// Both the fill of a new table and the answer for an index outside it, so callers cannot tell an
// unset distance from a missing entry.
constexpr u8 FarAway = 255;
} // namespace

CampaignNode::CampaignNode() = default;

CampaignNode::CampaignNode(HexMap* map, const Ostrel::Vector2& position, const HexCoord& coord, u32 terrain)
    : map(map), position(position), coord(coord), terrain(terrain)
{
}

// Defined where Sprite.h is included, because destroying the unique_ptr to Sprite needs the full
// type and the header only declares it.
CampaignNode::~CampaignNode() = default;

void CampaignNode::SetFlag(u8 bits, bool on)
{
    if (on)
        flags |= bits;
    else
        flags = static_cast<u8>(flags & ~bits);
}

bool CampaignNode::IsBlocked() const
{
    return HasFlag(CampaignNodeFlag::Blocked) && !HasFlag(CampaignNodeFlag::Passage);
}

// --- Distances -----------------------------------------------------------------------------

void CampaignNode::AllocateCityDistances(u8 count)
{
    cityDistances_.assign(count, FarAway);
}

void CampaignNode::AllocateDefendPointDistances(u8 count)
{
    defendPointDistances_.assign(count, FarAway);
}

void CampaignNode::SetDistanceToCityIndex(u8 cityId, u8 distance)
{
    // An id outside the table is ignored; a table has at most 255 entries, so id 255 never has
    // one.
    if (cityId < cityDistances_.size())
        cityDistances_[cityId] = distance;
}

void CampaignNode::SetDistanceToDefendPointIndex(u8 index, u8 distance)
{
    if (index < defendPointDistances_.size())
        defendPointDistances_[index] = distance;
}

void CampaignNode::SetDistanceToCity(const City* city, u8 distance)
{
    SetDistanceToCityIndex(city->Id(), distance);
}

u8 CampaignNode::DistanceToCityIndex(u8 cityId) const
{
    return cityId < cityDistances_.size() ? cityDistances_[cityId] : FarAway;
}

u8 CampaignNode::DistanceToCity(const City* city) const
{
    return DistanceToCityIndex(city->Id());
}

u8 CampaignNode::DistanceToDefendPoint(const HexCoord& point) const
{
    // The table is indexed by the point's place in the AI's list, so stored distances match only
    // while that list keeps its order.
    const u8 index = ICampaignAI::Get()->GetDefendPointIndex(point);
    return index < defendPointDistances_.size() ? defendPointDistances_[index] : FarAway;
}

void CampaignNode::SetDistanceToDefendPoint(const HexCoord& point, u8 distance)
{
    SetDistanceToDefendPointIndex(ICampaignAI::Get()->GetDefendPointIndex(point), distance);
}

bool CampaignNode::IsHumanTerritory() const
{
    CitiesManager* cities = CitiesManager::Instance();
    // Territory is used as a city id here, and NoTerritory (255) is turned away by the same test
    // while there are at most 255 cities.
    if (territory >= cities->AllCities().size())
        return false;
    const City* holder = cities->CityById(territory);
    return holder && PlayersManager::Instance()->IsHumanIndex(holder->OwnerIndex());
}

void CampaignNode::AssignNearestCity(CampaignNode* node)
{
    if (!node || node->terrain == ImpassableTerrain || node->IsBlocked() || node->territory != NoTerritory)
        return;
    // Starts above any byte distance, so even a city at 255 is taken when none is nearer. Only a
    // smaller distance replaces the best: 7, 4, 4 picks the second city.
    u32 best = 0xFFFF;
    const City* nearest = nullptr;
    for (const City* city : CitiesManager::Instance()->AllCities()) {
        const u32 distance = node->DistanceToCity(city);
        if (distance < best) {
            best = distance;
            nearest = city;
        }
    }
    node->territory = nearest ? nearest->Id() : 0;
}

// --- Renderables ---------------------------------------------------------------------------

std::vector<CampaignNode::Entry>::iterator CampaignNode::Find(const Renderable* renderable)
{
    return std::find_if(renderables_.begin(), renderables_.end(),
                        [renderable](const Entry& entry) { return entry.first == renderable; });
}

std::vector<CampaignNode::Entry>::const_iterator CampaignNode::Find(const Renderable* renderable) const
{
    return std::find_if(renderables_.begin(), renderables_.end(),
                        [renderable](const Entry& entry) { return entry.first == renderable; });
}

bool CampaignNode::HoldsRenderable(const Renderable* renderable) const
{
    return Find(renderable) != renderables_.end();
}

void CampaignNode::AttachRenderable(Renderable* renderable)
{
    // Attaching again adds no second entry and keeps the stored drawing position.
    if (!HoldsRenderable(renderable))
        renderables_.emplace_back(renderable, position);
    if (!HasFlag(CampaignNodeFlag::Shown))
        return;
    renderable->AttachToLayer(renderable->MapLayer());
    Ostrel::Vector2 at;
    ScreenPosition(at);
    renderable->SetPosition(at.x, at.y);
}

void CampaignNode::DetachRenderable(Renderable* renderable)
{
    const auto at = Find(renderable);
    if (at == renderables_.end())
        return;
    // The entry is erased last, through an iterator found earlier, so DetachFromLayer must not add
    // or remove renderables on this hex.
    if (HasFlag(CampaignNodeFlag::Shown))
        renderable->DetachFromLayer(renderable->MapLayer());
    renderables_.erase(at);
}

void CampaignNode::RenderablePosition(Ostrel::Vector2& out, const Renderable* renderable) const
{
    const auto at = Find(renderable);
    // A renderable not registered here gets the hex's own position.
    out = at == renderables_.end() ? position : at->second;
}

void CampaignNode::SetRenderablePosition(const Renderable* renderable, const Ostrel::Vector2& where)
{
    const auto at = Find(renderable);
    if (at != renderables_.end())
        at->second = where;
}

void CampaignNode::CameraOrigin(Ostrel::Vector2& out) const
{
    out = map ? map->CameraOrigin() : Ostrel::Vector2{0.0f, 0.0f};
}

void CampaignNode::ScreenPosition(Ostrel::Vector2& out) const
{
    Ostrel::Vector2 origin;
    CameraOrigin(origin);
    out = ViewPoint(position, origin);
}
