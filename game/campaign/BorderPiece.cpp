#include "campaign/BorderPiece.h"

#include "campaign/City.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Neighbour steps (column, row) per edge on even and on odd rows.
constexpr std::array<std::array<i32, 2>, BorderPiece::EdgeCount> EvenSteps = {{{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}}};
constexpr std::array<std::array<i32, 2>, BorderPiece::EdgeCount> OddSteps = {{{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}};

// The hex as drawn: 76 x 88 pixels with pointed tops, its corners in pixels from the hex's corner
// (upper left, top, upper right, lower right, bottom, lower left), and its middle.
struct PixelPoint {
    f32 x;
    f32 y;
};
constexpr std::array<PixelPoint, 6> HexCorners = {{{0, 22}, {38, 0}, {76, 22}, {76, 66}, {38, 88}, {0, 66}}};
constexpr PixelPoint HexMiddle = {38, 44};
// The two corners each edge runs between.
constexpr std::array<std::array<u8, 2>, BorderPiece::EdgeCount> EdgeCorners = {{{0, 1}, {1, 2}, {0, 5}, {2, 3}, {5, 4}, {4, 3}}};
// A stroke lies this far inside its own hex, and its frame's stroke this far in from the frame's
// sides (pixels).
constexpr f32 Inset = 3.0f;
constexpr f32 FrameMargin = 4.0f;
// The ways an edge runs, each a row of sixteen frames of the border atlas (one per player colour).
enum EdgeWay : u16 { Rising = 0, Falling = 1, Upright = 2 };
constexpr u16 ColoursPerWay = 16;

u8 EdgeBits(const std::array<bool, BorderPiece::EdgeCount>& edges)
{
    u8 bits = 0;
    for (u8 i = 0; i < BorderPiece::EdgeCount; ++i)
        if (edges[i])
            bits = static_cast<u8>(bits | 1u << i);
    return bits;
}

EdgeWay WayOf(u8 edge)
{
    const PixelPoint a = HexCorners[EdgeCorners[edge][0]];
    const PixelPoint b = HexCorners[EdgeCorners[edge][1]];
    if (a.x == b.x)
        return Upright;
    return (b.x - a.x > 0) == (b.y - a.y < 0) ? Rising : Falling;
}

} // namespace

u16 BorderPiece::StrokeFrame(i32 ownerIndex, u8 edge)
{
    // An owner without a player (index -1) names no frame: its strokes have no size.
    if (ownerIndex < 0 || ownerIndex >= ColoursPerWay || edge >= EdgeCount)
        return NoFrame;
    return static_cast<u16>(WayOf(edge) * ColoursPerWay + ownerIndex);
}

std::array<f32, 2> BorderPiece::EdgeOffset(u8 edge)
{
    const PixelPoint a = HexCorners[EdgeCorners[edge][0]];
    const PixelPoint b = HexCorners[EdgeCorners[edge][1]];
    // Moved inwards, towards the hex's middle, along the edge's normal.
    const f32 nx = HexMiddle.x - 0.5f * (a.x + b.x);
    const f32 ny = HexMiddle.y - 0.5f * (a.y + b.y);
    const f32 length = std::sqrt(nx * nx + ny * ny);
    const f32 dx = Inset * nx / length;
    const f32 dy = Inset * ny / length;
    return {std::min(a.x, b.x) + dx - FrameMargin, std::min(a.y, b.y) + dy - FrameMargin};
}

std::array<HexCoord, 6> BorderNeighbours(HexCoord hex)
{
    const auto& steps = (hex.row & 1) == 0 ? EvenSteps : OddSteps;
    std::array<HexCoord, 6> out;
    for (u8 i = 0; i < BorderPiece::EdgeCount; ++i) {
        const i32 column = hex.column + steps[i][0];
        const i32 row = hex.row + steps[i][1];
        out[i] = column < 0 || row < 0 ? NoHex : HexCoord{static_cast<u8>(column), static_cast<u8>(row)};
    }
    return out;
}

BorderPiece::BorderPiece(const HexCoord& hex, const std::array<bool, EdgeCount>& edges, City* city)
    : hex_(hex), edges_(EdgeBits(edges)), city_(city)
{
}

std::unique_ptr<BorderPiece> BorderPiece::Copy() const
{
    auto copy = std::make_unique<BorderPiece>(hex_, std::array<bool, EdgeCount>{}, city_);
    copy->edges_ = edges_;
    return copy;
}

BorderPiece::~BorderPiece()
{
    if (!GLayerManager::Exists())
        layer_ = NoLayer;
    DestroySprites();
}

void BorderPiece::SetEdges(const std::array<bool, EdgeCount>& edges) { edges_ = EdgeBits(edges); }

void BorderPiece::CreateSprites()
{
    DestroySprites();
    const i32 owner = city_ ? city_->OwnerIndex() : -1;
    for (u8 edge = 0; edge < EdgeCount; ++edge)
        if (HasEdge(edge))
            sprites_.emplace_back(GAtlasManager::Instance()->MakeSprite(Atlas, StrokeFrame(owner, edge), 0));
    if (layer_ != NoLayer)
        AttachToLayer(layer_);
}

void BorderPiece::DestroySprites()
{
    if (layer_ != NoLayer) {
        const u8 layer = layer_;
        DetachFromLayer(layer);
        layer_ = layer;
    }
    sprites_.clear();
}

void BorderPiece::AttachToLayer(u8 layer)
{
    layer_ = layer;
    for (const auto& sprite : sprites_)
        GLayerManager::Instance()->AddNodeRef(layer, sprite->Shape());
}

void BorderPiece::DetachFromLayer(u8 layer)
{
    layer_ = NoLayer;
    for (const auto& sprite : sprites_)
        GLayerManager::Instance()->RemoveNodeRef(layer, sprite->Shape());
}

void BorderPiece::SetPosition(f32 x, f32 y)
{
    const GLayerManager* layers = GLayerManager::Instance();
    size_t next = 0;
    for (u8 edge = 0; edge < EdgeCount && next < sprites_.size(); ++edge) {
        if (!HasEdge(edge))
            continue;
        const std::array<f32, 2> offset = EdgeOffset(edge);
        // Lengths in world units grow with pixels in proportion (a pixel is PixelsToWorld of 1).
        sprites_[next++]->Shape()->SetPosition(x + offset[0] * layers->PixelsToWorldX(1),
                                               y + offset[1] * layers->PixelsToWorldY(1));
    }
}
