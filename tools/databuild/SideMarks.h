#pragma once
// Each player index's mark: the outline of its army tokens and the cloth of its city flags. The
// player colours hold pairs a player may take one for the other (two greens, two teals, two
// greys, the browns), so every such pair carries two different marks and reads apart by shape
// where the colour alone would not.
#include "core/Types.h"
#include "databuild/Canvas.h"
#include "databuild/ColourDifference.h"

#include <array>
#include <string>

namespace databuild {

struct RecipeLine;

enum class SideMark : u8 { Disc, Square, Shield };

inline constexpr u8 SideCount = 16;

// The colour the game gives a player index, without its alpha.
Rgb SideColour(u8 index);

class SideMarks {
public:
    explicit SideMarks(const std::array<SideMark, SideCount>& marks) : marks_(marks) {}
    // The marks the atlases are drawn with.
    static const SideMarks& Drawn();

    SideMark Of(u8 index) const { return marks_[index % SideCount]; }
    // Two indices look alike when their colours do and their marks are the same.
    bool LookAlike(u8 a, u8 b) const;

private:
    std::array<SideMark, SideCount> marks_;
};

// Recipe keywords drawn into the current frame in a player index's colour and mark:
//   sidetoken player=0..15   an army token's body (32 x 32): a dark rim and the coloured face
//   sideflag player=0..15    a city flag's cloth beside a pole at x 60 (the hex picture's corner)
//   sideborder player=0..15 from=x,y to=x,y   a border stroke, whole, dashed or beaded by mark
bool IsSideMarkShape(const std::string& keyword);
void DrawSideMarkShape(const RecipeLine& line, Canvas& canvas);

inline constexpr int TokenSize = 32;

// The player's mark in its colour, size pixels wide and high from origin: a token's body at
// TokenSize, a badge when smaller.
void DrawSideMark(u8 index, Canvas& canvas, Point origin, f64 size);
// The token body alone (what "sidetoken" draws into a token's frame).
Canvas DrawSideToken(u8 index);

} // namespace databuild
