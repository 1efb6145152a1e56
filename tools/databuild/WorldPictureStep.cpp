/*
 * Chooses the rows of world picture tiles that the offered campaigns can show, then paints those
 * rows at full width and adds them to the output as JPEG data. The row set comes from each
 * campaign's map size and its window at two view heights; painting and encoding run in parallel,
 * and the results are added afterwards in a fixed order.
 */
#include "databuild/WorldPictureStep.h"

#include "campaign/GameModeSettings.h"
#include "campaign/MapBackground.h"
#include "databuild/BuildError.h"
#include "databuild/CampaignMapStep.h"
#include "databuild/CampaignSource.h"
#include "databuild/ParallelWork.h"
#include "databuild/PngWriter.h"
#include "databuild/WorldPicturePainter.h"

#include <map>
#include <utility>
#include <vector>

namespace databuild {

namespace {
constexpr int JpegQuality = 85;
constexpr u16 ViewWidth = 1024;
constexpr u16 ViewHeights[] = {768, 600};
} // namespace

std::set<u32> WorldPictureRows(const BuildContext& context)
{
    // Map sizes by source path, so campaigns that share a data file have it parsed once.
    std::map<std::string, std::pair<u8, u8>> sizes;
    std::set<u32> rows;
    for (u32 id : OfferedCampaigns()) {
        const std::string path = std::string("campaigns/") + GameModeSettings::CampaignDataName(id) + ".xml";
        if (!sizes.count(path)) {
            const CampaignSource source = ParseCampaignSource(context.ReadSourceText(path), path);
            sizes[path] = {source.width, source.height};
        }
        const auto [width, height] = sizes[path];
        for (u16 viewHeight : ViewHeights) {
            const MapWindow window = MapBackground::WindowOf(id, width, height, ViewWidth, viewHeight);
            // Each sum is one past the last tile, so equality is allowed: first row 2 with 3 rows
            // uses rows 2, 3 and 4 and needs a limit of at least 5. The same limit serves both
            // directions.
            if (window.firstColumn + window.columns > MapBackground::TilesPerRow ||
                window.firstRow + window.rows > MapBackground::TilesPerRow)
                throw BuildError(path + ": the window of campaign " + std::to_string(id) + " passes the world picture");
            for (u32 row = window.firstRow; row < window.firstRow + window.rows; ++row)
                rows.insert(row);
        }
    }
    return rows;
}

void BuildWorldPicture(const BuildContext& context, OutputSet& output)
{
    const std::string worldPath = "world/terrain.txt";
    const WorldTerrain world = WorldTerrain::Parse(context.ReadSourceText(worldPath), worldPath);
    // Column first, then row, as PaintWorldTile and TileFileName are called below.
    std::vector<std::pair<u32, u32>> tiles;
    for (u32 row : WorldPictureRows(context))
        for (u32 column = 0; column < MapBackground::TilesPerRow; ++column)
            tiles.emplace_back(column, row);
    // Sized in advance so that each task writes only its own element and the vector never grows
    // while they run.
    std::vector<std::vector<u8>> encoded(tiles.size());
    ParallelFor(tiles.size(), [&](std::size_t i) {
        const Canvas tile = PaintWorldTile(world, tiles[i].first, tiles[i].second);
        encoded[i] = EncodeJpeg(tile, 0, tile.Height(), JpegQuality);
    });
    // Adding here rather than in the tasks keeps the output in tile order, whichever tile finished
    // first.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        output.Add("Main/" + MapBackground::TileFileName(tiles[i].first, tiles[i].second) + ".tex", std::move(encoded[i]));
}

} // namespace databuild
