/*
 * Keeps the campaign's hex nodes in one flat array, converts between cells and world positions,
 * and walks one army at a time along a path. StartWalk either jumps a computer army to the end or
 * hands over to BeginWalk; UpdateWalk then runs WalkStep once per call until the path is empty,
 * and both ways end by reporting the walked path to the AIManager. The highlighted set, the path
 * target and the walk state live in the map and are shared with the drawing code, which reads them
 * each time the view is refreshed. Distance tables are sized first, filled from outside, and
 * CompleteTerritories runs after that.
 */
#include "campaign/HexMap.h"

#include "ai/AIManager.h"
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMarkerOverlay.h"
#include "campaign/PathFinder.h"
#include "campaign/PlayersManager.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "screens/MapScroller.h"
#include "screens/PathMarkerList.h"
#include "shell/GLayerManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr i32 HexWidthPixels = 76;
constexpr i32 HexHeightPixels = 66;
// A drawn hex is 88 pixels tall: its points reach into the rows above and below.
constexpr i32 HexTipPixels = 22;

// Asked anew on each call, so the layer manager must know its pixel scale before a map is built:
// the constructor fixes the node positions through this.
f32 HexWidth() { return GLayerManager::Instance()->PixelsToWorldX(HexWidthPixels); }
f32 HexHeight() { return GLayerManager::Instance()->PixelsToWorldY(HexHeightPixels); }

// x / step truncated toward zero, negatives as 0, kept as a byte.
u8 CellIndex(f32 x, f32 step)
{
    // Clamped before the cast, because converting a negative or too large float to an unsigned
    // integer is undefined. 2.9 gives 2, -0.4 gives 0, and the byte keeps the low 8 bits, so 300
    // gives 44.
    const f32 cell = std::clamp(x / step, 0.0f, 65535.0f);
    return static_cast<u8>(static_cast<u32>(cell));
}

constexpr std::array<CampaignHexPatch, 5> CampaignPatches = {{
    {4, {14, 37}, false},
    {4, {16, 37}, false},
    {5, {14, 37}, false},
    {5, {16, 37}, false},
    {7, {9, 24}, true},
}};
} // namespace

HexMap::HexMap(u8 width, u8 height)
    : width_(width), height_(height), pathMarkers_(std::make_unique<PathMarkerList>())
{
    nodes_.reserve(static_cast<size_t>(width) * height);
    // Columns must be the outer loop: StorageAt finds a node at column * height + row, so with
    // height 10 the cell (3, 4) has to be the 35th node pushed, index 34.
    for (u8 column = 0; column < width; ++column) {
        for (u8 row = 0; row < height; ++row) {
            const HexCoord coord{column, row};
            Ostrel::Vector2 at;
            HexPosition(at, coord);
            nodes_.push_back(std::make_unique<CampaignNode>(this, at, coord, 0));
        }
    }
    explorer_ = std::make_unique<CampaignPathExplorer>(this);
}

HexMap::~HexMap()
{
    // The highlights are cleared here in the body, while the nodes they refer to still exist; the
    // members are destroyed afterwards.
    walkingArmy_ = nullptr;
    walkHex_ = nullptr;
    ClearHighlights();
}

void HexMap::ClearHighlights()
{
    for (const auto& step : highlighted_)
        if (CampaignNode* node = HexAtCoord(step->hex))
            node->SetHighlighted(false);
    highlighted_.clear();
}

void HexMap::HighlightReachable(ReachSet steps, CampaignNode* origin)
{
    // The old set has to go dark before it is replaced, since highlighted_ is the one record of
    // which hexes to switch off.
    if (!highlighted_.empty())
        ClearHighlights();
    highlighted_ = std::move(steps);
    for (const auto& step : highlighted_) {
        CampaignNode* n = HexAtCoord(step->hex);
        if (!n)
            continue;
        const bool enterable = n->terrain != CampaignNode::ImpassableTerrain && !n->IsBlocked();
        const bool free = !n->army && !CitiesManager::Instance()->FindCity(n->coord, NoNation);
        // An occupied hex two steps from the origin stays dark but remains in highlighted_;
        // without an origin no occupied hex lights up.
        if (enterable && (free || (origin && AreAdjacent(origin, n))))
            n->SetHighlighted(true);
    }
}

void HexMap::PreviewPathTo(const HexCoord*, const HexCoord* to)
{
    // A repeated call for the same target stops here, so a pointer resting on one hex does not
    // force a full visibility pass each time.
    if (highlighted_.empty() || *to == pathTarget_)
        return;
    pathMarkers_->Clear();
    pathTarget_ = *to;
    // Forced, because the target changes while the camera stands still and an unforced refresh
    // would return early.
    RefreshVisibleHexes(true);
}

void HexMap::ClearPath()
{
    pathMarkers_->Clear();
    pathTarget_ = NoHex;
}

bool HexMap::IsOnMap(u8 column, u8 row) const
{
    // With width 10, row 0 takes columns 0 to 9 and row 1 columns 0 to 8. A column or row of 255
    // fails for any byte-sized map, which rejects NoHex and the wrapped values of NeighbourCoords.
    return column < width_ - (row % 2) && row < height_;
}

CampaignNode* HexMap::StorageAt(u8 column, u8 row) const
{
    if (column >= width_ || row >= height_)
        return nullptr;
    return nodes_[static_cast<size_t>(column) * height_ + row].get();
}

CampaignNode* HexMap::HexAt(u8 column, u8 row) const
{
    return IsOnMap(column, row) ? StorageAt(column, row) : nullptr;
}

void HexMap::HexPosition(Ostrel::Vector2& out, const HexCoord& coord)
{
    // Gives the corner of the cell with the smallest x and y, not its centre. In pixels, (2, 3)
    // lies at 2 * 76 + 38 = 190 and 3 * 66 = 198.
    const f32 w = HexWidth();
    out.x = w * coord.column + (coord.row % 2 == 1 ? w / 2.0f : 0.0f);
    out.y = HexHeight() * coord.row;
}

void HexMap::PositionToHex(HexCoord& out, const Ostrel::Vector2& position)
{
    const f32 w = HexWidth();
    // The row comes first because its parity decides the half-hex shift. Pixel (200, 200) falls in
    // row 3, so x becomes 162 and the column 2.
    out.row = CellIndex(position.y, HexHeight());
    const f32 x = out.row % 2 == 1 ? position.x - w / 2.0f : position.x;
    out.column = CellIndex(x, w);
}

void HexMap::PositionToDrawnHex(HexCoord& out, const Ostrel::Vector2& position)
{
    PositionToHex(out, position);
    const f32 tip = GLayerManager::Instance()->PixelsToWorldY(HexTipPixels);
    const f32 intoRow = position.y - HexHeight() * out.row;
    if (out.row == 0 || intoRow >= tip)
        return;
    // In the strip of the upper point: outside the point's two slopes lies a lower point of the
    // row above.
    Ostrel::Vector2 corner;
    HexPosition(corner, out);
    const f32 half = HexWidth() / 2.0f;
    // 0 at the upper point in the middle of the hex, 1 at its left and right edges. For (2, 3),
    // pixel x 200 is 28 of 38 from the point, so the slope lies about 16 pixels down; 10 pixels
    // into the row is above it and belongs to (2, 2).
    const f32 fromPoint = std::abs(position.x - (corner.x + half)) / half;
    if (intoRow < tip * fromPoint)
        PositionToHex(out, {position.x, position.y - tip});
}

void HexMap::NeighbourCoords(std::vector<HexCoord>& out, HexCoord c) const
{
    out.clear();
    // Even rows have their diagonal neighbours at columns c - 1 and c, odd rows at c and c + 1. So
    // (3, 2) touches (2, 1), (3, 1), (2, 3) and (3, 3), besides (2, 2) and (4, 2).
    const u8 d = c.row % 2 == 0 ? 1 : 0;
    const auto byte = [](i32 v) { return static_cast<u8>(v); };
    const std::array<HexCoord, 6> candidates = {{
        {byte(c.column - d), byte(c.row + 1)},
        {byte(c.column - d), byte(c.row - 1)},
        {byte(c.column - 1), c.row},
        {byte(c.column + 1), c.row},
        {byte(c.column + 1 - d), byte(c.row + 1)},
        {byte(c.column + 1 - d), byte(c.row - 1)},
    }};
    for (const HexCoord& candidate : candidates)
        if (IsOnMap(candidate.column, candidate.row))
            out.push_back(candidate);
}

bool HexMap::AreAdjacent(const CampaignNode* a, const CampaignNode* b) const
{
    std::vector<HexCoord> around;
    NeighbourCoords(around, a->coord);
    return std::find(around.begin(), around.end(), b->coord) != around.end();
}

bool HexMap::IsFreeHex(const HexCoord& coord) const
{
    // Asks the managers by coordinate instead of reading node->army, which BeginWalk empties while
    // an army is walking.
    if (CitiesManager::Instance()->FindCity(coord, NoNation) || ArmiesManager::Instance()->ArmyAt(coord))
        return false;
    const CampaignNode* node = HexAtCoord(coord);
    return node && node->terrain != CampaignNode::ImpassableTerrain && !node->IsBlocked();
}

void HexMap::StartWalk(Army* army, const HexPath& path)
{
    if (!army || path.empty())
        return;
    const bool computer = PlayersManager::Instance()->IsComputerIndex(static_cast<u8>(army->OwnerIndex()));
    if (computer && GameModeSettings::Instance()->ComputerMovesDisplay() != 0) {
        // Read before MoveArmy changes the position. The start hex goes at the back of
        // walkedPath_, behind the destination, just as BeginWalk does it.
        const HexCoord from = army->Position();
        ArmiesManager::Instance()->MoveArmy(army, path.back());
        walkedPath_ = path;
        walkedPath_.push_back(from);
        AIManager::Instance()->OnArmyMoved(army, walkedPath_);
        HandOverMapAction();
        return;
    }
    if (!walkingArmy_)
        BeginWalk(army, path);
}

void HexMap::BeginWalk(Army* army, HexPath path)
{
    walkingArmy_ = army;
    walkHex_ = HexAtCoord(army->Position());
    remainingPath_ = std::move(path);
    // The node gives up the army for the whole walk, and WalkStep puts it on the last hex's node.
    // Another army registered there is left alone.
    if (walkHex_ && walkHex_->army == army)
        walkHex_->SetArmy(nullptr);
    walkedPath_ = remainingPath_;
    walkedPath_.push_back(army->Position());
    if (scroller_ && !remainingPath_.empty() && army->Position() != remainingPath_.back()) {
        AIManager::Instance()->SetAIEnabled(false);
        Ostrel::Vector2 at;
        HexPosition(at, army->Position());
        scroller_->ScrollTo(at, army, false);
    }
}

void HexMap::UpdateWalk()
{
    if (walkingArmy_)
        WalkStep();
}

void HexMap::WalkStep()
{
    Army* army = walkingArmy_;
    // Reached one call after the last hex was entered. The path is reported before it is cleared,
    // and the walk state is dropped last.
    if (remainingPath_.empty()) {
        AIManager::Instance()->OnArmyMoved(army, walkedPath_);
        army->FinishMoves();
        walkedPath_.clear();
        RefreshMarker(army->Position());
        HandOverMapAction();
        walkingArmy_ = nullptr;
        walkHex_ = nullptr;
        ClearHighlights();
        return;
    }
    const HexCoord next = remainingPath_.front();
    CampaignNode* at = HexAtCoord(army->Position());
    Ostrel::Vector2 target;
    HexPosition(target, next);
    // Starting from the target makes an army without a picture on its hex count as arrived, so it
    // still advances.
    Ostrel::Vector2 p = target;
    if (at && at->HoldsRenderable(army))
        at->RenderablePosition(p, army);
    // Exact comparison works because the step below is capped with min and max and ends on the
    // target value itself.
    if (p.x == target.x && p.y == target.y) {
        walkHex_ = HexAtCoord(next);
        ArmiesManager::Instance()->MoveArmy(army, next);
        // Tested before pop_front, so size 1 means this is the destination; hexes passed on the
        // way never get the army set on their node.
        if (remainingPath_.size() == 1 && walkHex_)
            walkHex_->SetArmy(army);
        remainingPath_.pop_front();
        return;
    }
    // Without a frame timer (a headless run) each step is taken at once.
    const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer;
    const f32 d = timer ? timer->GetDelta() * walkSpeed_ : std::numeric_limits<f32>::max();
    // The axes advance separately by the same amount. With 0.5 to go in x, 0.8 in y and d 0.3, x
    // arrives in the second frame and y in the third.
    const auto toward = [d](f32 from, f32 to) { return from < to ? std::min(from + d, to) : std::max(from - d, to); };
    // at cannot be null here: without a node p would equal the target and the call would have
    // returned above.
    at->SetRenderablePosition(army, {toward(p.x, target.x), toward(p.y, target.y)});
}

void HexMap::HandOverMapAction() { AIManager::Instance()->AddMapActionFlags(2); }

void HexMap::SetDistanceTableSizes(u8 cityCount, u8 defendPointCount)
{
    AllocateCityDistances(cityCount);
    AllocateDefendPointDistances(defendPointCount);
}

void HexMap::AllocateCityDistances(u8 count)
{
    for (const auto& node : nodes_)
        node->AllocateCityDistances(count);
}

void HexMap::AllocateDefendPointDistances(u8 count)
{
    for (const auto& node : nodes_)
        node->AllocateDefendPointDistances(count);
}

void HexMap::CompleteTerritories()
{
    // Width 10 handles columns 8 and 9, a width of 2 or less starts at 0. Going left to right lets
    // column 9 inherit what column 8 has just received.
    for (u8 column = width_ > 2 ? static_cast<u8>(width_ - 2) : 0; column < width_; ++column) {
        for (u8 row = 0; row < height_; ++row) {
            CampaignNode* node = StorageAt(column, row);
            if (node->territory == CampaignNode::NoTerritory && column > 0)
                node->territory = StorageAt(static_cast<u8>(column - 1), row)->territory;
            CampaignNode::AssignNearestCity(node);
        }
    }
    ApplyCampaignPatches();
}

std::span<const CampaignHexPatch> CampaignHexPatches()
{
    return CampaignPatches;
}

void HexMap::ApplyCampaignPatches()
{
    const u32 campaign = GameModeSettings::Instance()->CampaignId();
    for (const CampaignHexPatch& patch : CampaignPatches) {
        // Entries for other campaigns, and hexes that are off this map, are skipped.
        CampaignNode* node = patch.campaign == campaign ? HexAtCoord(patch.hex) : nullptr;
        if (!node)
            continue;
        if (patch.passage)
            node->SetFlag(CampaignNodeFlag::Passage, true);
        else
            node->terrain = CampaignNode::ImpassableTerrain;
    }
}
