#include "campaign/BorderPiece.h"

#include "campaign/City.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

namespace {

// Neighbour steps (column, row) per edge on even and on odd rows.
constexpr std::array<std::array<i32, 2>, BorderPiece::EdgeCount> EvenSteps = {{{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}}};
constexpr std::array<std::array<i32, 2>, BorderPiece::EdgeCount> OddSteps = {{{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}};
constexpr std::array<std::array<i32, 2>, BorderPiece::EdgeCount> Offsets = {{{0, 16}, {57, 16}, {-4, 33}, {62, 33}, {0, 51}, {57, 51}}};

u8 EdgeBits(const std::array<bool, BorderPiece::EdgeCount>& edges)
{
    u8 bits = 0;
    for (u8 i = 0; i < BorderPiece::EdgeCount; ++i)
        if (edges[i])
            bits = static_cast<u8>(bits | 1u << i);
    return bits;
}

} // namespace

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

std::array<i32, 2> BorderPiece::EdgeOffset(u8 edge) { return Offsets[edge]; }

void BorderPiece::CreateSprites()
{
    DestroySprites();
    // An owner without a player (index -1) names no frame: its marks have no size.
    const u16 frame = static_cast<u16>(city_ ? city_->OwnerIndex() : -1);
    for (u8 edge = 0; edge < EdgeCount; ++edge)
        if (HasEdge(edge))
            sprites_.emplace_back(GAtlasManager::Instance()->MakeSprite(Atlas, frame, 0));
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
        sprites_[next++]->Shape()->SetPosition(x + layers->PixelsToWorldX(Offsets[edge][0]),
                                               y + layers->PixelsToWorldY(Offsets[edge][1]));
    }
}
