#pragma once
// The national border drawn along the edges of one hex: one mark per border edge, in the colour of
// the player who owns the city whose territory holds the hex. Edge i faces neighbour i of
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
    // The atlas of the border marks; its frame n is player colour n.
    static constexpr u8 Atlas = 31;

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

    // One mark per set edge, in edge order, in the colour of the city owner's player index. While
    // the piece is on a layer its marks leave the layer before they are deleted and new marks
    // join it.
    void CreateSprites();
    void DestroySprites();
    const std::vector<std::unique_ptr<Sprite>>& Sprites() const { return sprites_; }

    // Renderable: the marks go on the layer and sit at the hex corner (x, y) plus each edge's
    // offset in designed pixels.
    void AttachToLayer(u8 layer) override;
    void DetachFromLayer(u8 layer) override;
    void SetPosition(f32 x, f32 y) override;
    u8 MapLayer() override { return Layer; }

    // The designed-pixel offset of an edge's mark from the hex corner.
    static std::array<i32, 2> EdgeOffset(u8 edge);

private:
    HexCoord hex_;
    u8 edges_ = 0;
    City* city_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
    static constexpr u8 NoLayer = 255;
    u8 layer_ = NoLayer; // the layer the piece is on
};
