#pragma once
// A collection of border pieces: a city's own (every hex of its territory with an edge that
// leaves it) or a nation's (only the edges that separate two owners). It owns its pieces.
#include "campaign/BorderPiece.h"

#include <memory>
#include <vector>

class City;

// Decides whether the hexes on both sides of an edge belong to cities of different owners.
class BorderContiditonChecker;

class CityBorders {
public:
    CityBorders() = default;
    // The city's own pieces: per territory hex, in territory order, the edges whose neighbour is
    // none or outside the territory; interior hexes get no piece.
    CityBorders(City* city, const std::vector<HexCoord>& territory);
    CityBorders(const CityBorders&) = delete;
    CityBorders& operator=(const CityBorders&) = delete;

    // Appends copies of the city's pieces cut to the edges where the owners differ; a piece
    // left without an edge is dropped.
    void AddOwnerBorders(const CityBorders& cityPieces, BorderContiditonChecker* checker);
    void CreateSprites();
    void DestroySprites();

    const std::vector<std::unique_ptr<BorderPiece>>& Pieces() const { return pieces_; }

private:
    std::vector<std::unique_ptr<BorderPiece>> pieces_;
};
