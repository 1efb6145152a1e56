#include "scene2d/SceneFileReader.h"

#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "scene2d/SceneLibrary.h"
#include "scene2d/TileMap.h"

#include <memory>

namespace Ostrel::Graphics2D {
namespace {

// Replaces the component's volumes by local and a world copy at its current place (moved by
// its position, and turned like the component when it is rotated), and sets the bounds flag.
void GiveVolume(IComponent2D& component, std::unique_ptr<TBVolume2D> local, std::unique_ptr<TBVolume2D> world)
{
    component.SetBoundingVolumes(std::move(local), std::move(world));
    component.SetHasBounds(true);
    // The position and rotation writers bring the world copy to the component's place.
    component.SetPosition(component.GetPosition());
    component.SetRotation(component.GetRotation());
}

// The "affinetrans2d" element the stream stands on and its children: transform, visibility,
// bounding volume.
void ReadComponentBody(XmlNodeStream& stream, IComponent2D& component)
{
    component.SetPosition(stream.Float(0), stream.Float(1));
    component.SetScale(stream.Float(2), stream.Float(3));
    component.SetRotation(stream.Float(4));
    stream.ReadUntilEnd("affinetrans2d", [&] {
        if (stream.IsStart("genericcomponent")) {
            component.SetVisible(stream.Bool(0));
            if (component.LocalVolume()) {
                component.SetHasBounds(stream.Bool(1));
                component.SetDrawBounds(stream.Bool(2));
            }
        } else if (stream.IsStart("aabb")) {
            const Vector2 min{stream.Float(0), stream.Float(1)};
            const Vector2 max{stream.Float(2), stream.Float(3)};
            GiveVolume(component, std::make_unique<TAABB2D>(min, max), std::make_unique<TAABB2D>(min, max));
        } else if (stream.IsStart("circle")) {
            // Centre x, centre y and radius: the round counterpart of "aabb".
            const Vector2 centre{stream.Float(0), stream.Float(1)};
            const f32 radius = stream.Float(2);
            GiveVolume(component, std::make_unique<TCircle2D>(centre, radius),
                       std::make_unique<TCircle2D>(centre, radius));
        }
    });
}

void ReadRectangle(XmlNodeStream& stream, const SceneLibrary& library, Scene2D& scene)
{
    RefPtr<Rectangle2D> rectangle = new Rectangle2D();
    rectangle->SetCorner(stream.Float(0), stream.Float(1));
    rectangle->SetSize(stream.Float(2), stream.Float(3));
    stream.ReadUntilEnd("rectangle", [&] {
        if (stream.IsStart("affinetrans2d"))
            ReadComponentBody(stream, *rectangle);
        else if (stream.IsStart("appearanceinstance")) {
            if (RefPtr<Appearance> appearance = library.AppearanceAt(stream.Int(0)))
                rectangle->SetAppearance(appearance);
        } else if (stream.IsStart("texcoords"))
            rectangle->SetTextureRect(stream.Float(0), stream.Float(1), stream.Float(2), stream.Float(3));
    });
    scene.Add(rectangle.Get());
}

// Tile definitions, in the order of their "tile" elements.
void ReadTiles(XmlNodeStream& stream, std::vector<Tile>& definitions)
{
    stream.ReadUntilEnd("tiles", [&] {
        if (!stream.IsStart("tile"))
            return;
        Tile tile;
        tile.texture = LoadSceneTexture(stream.Text(0));
        definitions.push_back(tile);
    });
}

// Each "tileinstance" puts a copy of a definition in a cell: position 0 is the column and 1 the
// row (x before y, as the map's own element gives columns before rows), 2 the definition.
void ReadMapDefinition(XmlNodeStream& stream, const std::vector<Tile>& definitions, TileMap& map)
{
    stream.ReadUntilEnd("mapdef", [&] {
        if (!stream.IsStart("tileinstance"))
            return;
        const i32 column = stream.Int(0);
        const i32 row = stream.Int(1);
        const i32 definition = stream.Int(2);
        if (row < 0 || column < 0 || definition < 0 || static_cast<std::size_t>(definition) >= definitions.size())
            return;
        map.SetTile(static_cast<u32>(row), static_cast<u32>(column),
                    std::make_unique<Tile>(definitions[static_cast<std::size_t>(definition)]));
    });
}

// cellsLeft: what the scene's grids may still take. They share TileMap::MaxCells, so that a file
// cannot multiply the largest grid by listing many maps; a map past it keeps no grid, as when
// its own grid is too large.
void ReadTileMap(XmlNodeStream& stream, Scene2D& scene, u64& cellsLeft)
{
    RefPtr<TileMap> map = new TileMap();
    // Negative sizes become huge ones, which the grid refuses.
    const u32 columns = static_cast<u32>(stream.Int(0));
    const u32 rows = static_cast<u32>(stream.Int(1));
    const u64 cells = TileMap::CellCount(columns, rows);
    if (cells <= cellsLeft &&
        map->AllocateGrid(columns, rows, static_cast<u32>(stream.Int(2)), static_cast<u32>(stream.Int(3))))
        cellsLeft -= cells;
    std::vector<Tile> definitions;
    stream.ReadUntilEnd("tilemap", [&] {
        if (stream.IsStart("affinetrans2d"))
            ReadComponentBody(stream, *map);
        else if (stream.IsStart("tiles"))
            ReadTiles(stream, definitions);
        else if (stream.IsStart("mapdef"))
            ReadMapDefinition(stream, definitions, *map);
    });
    scene.Add(map.Get());
}

} // namespace

bool SceneFileReader::Read(Scene2D& scene, const u8* buffer, u32 size)
{
    error_.clear();
    XmlNodeStream stream(buffer, size);
    if (stream.Failed()) {
        error_ = stream.Error();
        return false;
    }
    // A scene asset holds what its file describes: reading it again (the asset caches reload
    // their assets) replaces the components instead of adding a second set.
    scene.Clear();
    SceneLibrary library;
    u64 cellsLeft = TileMap::MaxCells;
    bool result = false;
    while (stream.Next()) {
        if (stream.IsStart("library")) {
            ReadSceneLibrary(stream, library);
            result = true;
        } else if (stream.IsStart("rectangle")) {
            ReadRectangle(stream, library, scene);
            result = true;
        } else if (stream.IsStart("tilemap")) {
            ReadTileMap(stream, scene, cellsLeft);
            result = true;
        }
    }
    if (!result)
        error_ = "no library, rectangle or tile map";
    return result;
}

} // namespace Ostrel::Graphics2D
