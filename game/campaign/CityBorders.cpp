/*
 * Builds border pieces in two stages. The constructor finds the edges where a territory ends, and
 * AddOwnerBorders derives further pieces from such a collection by asking the checker about
 * owners. Sprites are a separate step that reaches only the pieces present when it is called.
 */
#include "campaign/CityBorders.h"

#include "campaign/CampaignManagers.h"

#include <algorithm>

CityBorders::CityBorders(City* city, const std::vector<HexCoord>& territory)
{
    for (const HexCoord& hex : territory) {
        const std::array<HexCoord, 6> around = BorderNeighbours(hex);
        std::array<bool, BorderPiece::EdgeCount> edges{};
        // Edge i is judged by neighbour i, so BorderNeighbours has to list hexes in the piece's
        // edge order.
        for (u8 i = 0; i < BorderPiece::EdgeCount; ++i)
            edges[i] = around[i] == NoHex || std::find(territory.begin(), territory.end(), around[i]) == territory.end();
        if (std::find(edges.begin(), edges.end(), true) != edges.end())
            pieces_.push_back(std::make_unique<BorderPiece>(hex, edges, city));
    }
}

void CityBorders::AddOwnerBorders(const CityBorders& cityPieces, BorderContiditonChecker* checker)
{
    for (const auto& piece : cityPieces.pieces_) {
        std::unique_ptr<BorderPiece> copy = piece->Copy();
        const std::array<HexCoord, 6> around = BorderNeighbours(piece->Hex());
        std::array<bool, BorderPiece::EdgeCount> edges{};
        // Edges are computed anew on the copy, so the city's own piece keeps its full outline.
        for (u8 i = 0; i < BorderPiece::EdgeCount; ++i)
            edges[i] = checker->OwnersDiffer(piece->Hex(), around[i]);
        if (std::find(edges.begin(), edges.end(), true) == edges.end())
            continue;
        copy->SetEdges(edges);
        pieces_.push_back(std::move(copy));
    }
}

void CityBorders::CreateSprites()
{
    for (const auto& piece : pieces_)
        piece->CreateSprites();
}

void CityBorders::DestroySprites()
{
    for (const auto& piece : pieces_)
        piece->DestroySprites();
}
