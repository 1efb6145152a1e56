#pragma once
// The world terrain model: what the shared world picture shows at every point, as the campaign
// kinds of terrain. The campaign maps take their hexes' terrain from it, and the picture is
// painted from it, so both agree.
//
// Source: data/world/terrain.txt. Coordinates are pixels of the picture, x to the right and y
// down from the top edge. Lines ('#' starts a comment):
//   size <width> <height>
//   default <kind>
//   ellipse <kind> <centre x> <centre y> <radius x> <radius y>
//   rect <kind> <left> <top> <right> <bottom>        (right and bottom excluded)
// A later shape lies over the earlier ones. Kinds are 0..5; 5 cannot be entered.
#include "campaign/CampaignMapRecords.h"
#include "core/Types.h"

#include <string>
#include <vector>

namespace databuild {

class WorldTerrain {
public:
    static constexpr u8 Impassable = MapHexRecord::ImpassableTerrain;

    static WorldTerrain Parse(const std::string& text, const std::string& file);

    u32 Width() const { return width_; }
    u32 Height() const { return height_; }
    // The kind at a point; the default outside every shape (and outside the picture).
    u8 KindAt(i32 x, i32 y) const;
    // The kind of a hex whose middle is at the point: the kind under its middle, except that a hex
    // whose army or town, drawn about its middle, would stand a fifth or more on ground that cannot
    // be entered (a lake's edge, a mountain's foot) cannot be entered either: nothing stands on the
    // map with its feet in the water.
    u8 HexKindAt(i32 x, i32 y) const;

private:
    struct Shape {
        bool ellipse;
        u8 kind;
        i32 a, b, c, d; // ellipse: centre and radii; rect: left, top, right, bottom
        bool Covers(i32 x, i32 y) const;
    };
    // The picture is cut into square blocks; each lists, in order, the shapes whose bounds reach
    // into it, so that a point inside the picture tests only those.
    static constexpr i32 BlockSize = 128;
    void IndexShapes();
    u8 KindOver(const std::vector<u16>& shapes, i32 x, i32 y) const;

    u32 width_ = 0;
    u32 height_ = 0;
    u8 default_ = 0;
    std::vector<Shape> shapes_;
    i32 blocksAcross_ = 0;
    std::vector<std::vector<u16>> blocks_;
    std::vector<u16> allShapes_;
};

} // namespace databuild
