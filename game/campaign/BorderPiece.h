#pragma once
// The national border drawn along the edges of one hex: one stroke per border edge, just inside the
// hex, in the colour of the player who owns the city whose territory holds the hex, so that the
// strokes of a territory's edges join into one line around it. Edge i faces neighbour i of
// BorderNeighbours: upper left, upper right, left, right, lower left, lower right.
#include "campaign/HexCoord.h"
#include "campaign/Renderable.h"

#include <array>
#include <memory>
#include <vector>

class City;
class Sprite;

// The six neighbours of a hex in edge order; one whose column or row would fall below 0 is NoHex.
// Columns and rows past the map's size are given as they are.
std::array<HexCoord, 6> BorderNeighbours(HexCoord hex);

class BorderPiece : public Renderable {
public:
    static constexpr u8 EdgeCount = 6;
    static constexpr u8 Layer = 2;
    // The atlas of the border strokes: a row of sixteen player colours for each way an edge runs.
    static constexpr u8 Atlas = 31;
    static constexpr u16 NoFrame = 0xFFFF;

    BorderPiece(const HexCoord& hex, const std::array<bool, EdgeCount>& edges, City* city);
    // A copy for a nation's collection: same hex, edges and city, no sprites.
    std::unique_ptr<BorderPiece> Copy() const;
    ~BorderPiece() override;
    BorderPiece(const BorderPiece&) = delete;
    BorderPiece& operator=(const BorderPiece&) = delete;

    void SetEdges(const std::array<bool, EdgeCount>& edges);
    bool HasEdge(u8 edge) const { return (edges_ & (1u << edge)) != 0; }
    u8 Edges() const { return edges_; }
    HexCoord Hex() const { return hex_; }
    City* GetCity() const { return city_; }

    // One stroke per set edge, in edge order, in the colour of the city owner's player index (an
    // owner without a player draws strokes of no size). While the piece is on a layer its strokes
    // leave the layer before they are deleted and new strokes join it.
    void CreateSprites();
    void DestroySprites();
    const std::vector<std::unique_ptr<Sprite>>& Sprites() const { return sprites_; }

    // Renderable: the strokes go on the layer and sit at the hex corner (x, y) plus each edge's
    // offset.
    void AttachToLayer(u8 layer) override;
    void DetachFromLayer(u8 layer) override;
    void SetPosition(f32 x, f32 y) override;
    u8 MapLayer() override { return Layer; }

    // The offset in pixels of an edge's stroke frame from the hex corner: the frame's stroke lies
    // along the edge of the hex as drawn (76 x 88 pixels, pointed tops), a few pixels inside it.
    static std::array<f32, 2> EdgeOffset(u8 edge);
    // The border atlas frame of an edge's stroke in the colour of a player index; NoFrame for an
    // owner without a player.
    static u16 StrokeFrame(i32 ownerIndex, u8 edge);

private:
    HexCoord hex_;
    u8 edges_ = 0;
    City* city_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    static constexpr u8 NoLayer = 255;
    u8 layer_ = NoLayer; // the layer the piece is on
};
