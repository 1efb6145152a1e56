#pragma once
// The GUI layers of the campaign map, drawn in index order (Part of the layer manager's stack).
// Each layer holds one kind of picture and, where it has one, is drawn with one shared
// appearance so that many sprites of one atlas cost one texture binding:
//
//   layer | content                                   | shared appearance (flag)
//   ------+-------------------------------------------+----------------------------------------
//     0   | world picture tiles behind the hexes      | none
//     1   | hex highlights and the selection frame    | CamSelection (33), own colours kept (0)
//     2   | territory border pieces                   | CamBorders (31), one look (1)
//     3   | cities and armies                         | white over CamUnits (34), own colours (0)
//     4   | (free)                                    |
//     5   | relation markers over armies and cities   | CamIcons (32), one look (1)
//     6   | the hover panel of a hex                  | none
//     7   | the minimap's picture and view frame      | none
//     8   | the minimap's marks                       | Minimap (44), one look (1)
//     9   | the side menu                             | none
//
// A hex puts its highlight sprite on layer 1 and each object registered on it (city, army, border
// piece) on the layer that object names (`Renderable::MapLayer`). New kinds of map pictures take a
// free layer or join the layer of their kind; HexMap::SetupLayerAppearances gives the shared looks.
// The map screen marks layers 0 to 3 still (Scene2D::SetStill): what changes every frame belongs
// on a layer above them.
#include "core/Types.h"

namespace CampaignMapLayer {
enum : u8 {
    Background = 0,
    Highlights = 1,
    Borders = 2,
    Pieces = 3,
    Markers = 5,
    HexInfo = 6,
    Minimap = 7,
    MinimapMarks = 8,
    SideMenu = 9,
    Count = 10, // layers a campaign map screen adds
};
} // namespace CampaignMapLayer
