/*
 * Turns the terrain text into a list of shapes and answers which kind of terrain lies at a point
 * or under a hex. Parse checks and stores every line, then has IndexShapes sort the shape numbers
 * into square blocks. Point queries pick one block's list, or the full list outside the picture,
 * and let the last covering shape win. That rule rests on both kinds of list keeping the shapes in
 * file order.
 */
#include "databuild/WorldTerrain.h"

#include "databuild/BuildError.h"

#include <algorithm>
#include <sstream>

namespace databuild {

namespace {

// Checks the full i32 before narrowing, so that 256 is refused and does not wrap to 0.
u8 CheckedKind(i32 kind, const std::string& where)
{
    if (kind < 0 || kind > WorldTerrain::Impassable)
        throw BuildError(where + ": terrain kind " + std::to_string(kind) + " is not 0 to 5");
    return static_cast<u8>(kind);
}

} // namespace

WorldTerrain WorldTerrain::Parse(const std::string& text, const std::string& file)
{
    WorldTerrain world;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        const std::string where = file + ":" + std::to_string(number);
        i32 v[5] = {};
        const int wanted = keyword == "size" ? 2 : keyword == "default" ? 1 : keyword == "ellipse" || keyword == "rect" ? 5 : -1;
        if (wanted < 0)
            throw BuildError(where + ": unknown line \"" + keyword + "\"");
        for (int i = 0; i < wanted; ++i)
            if (!(words >> v[i]))
                throw BuildError(where + ": \"" + keyword + "\" needs " + std::to_string(wanted) + " numbers");
        // Anything after the last number is an error, even a trailing '#' comment, since '#'
        // counts only at the start of a line's first word.
        std::string rest;
        if (words >> rest)
            throw BuildError(where + ": unexpected \"" + rest + "\"");
        if (keyword == "size") {
            if (v[0] <= 0 || v[1] <= 0)
                throw BuildError(where + ": the picture needs a size");
            world.width_ = static_cast<u32>(v[0]);
            world.height_ = static_cast<u32>(v[1]);
        } else if (keyword == "default") {
            world.default_ = CheckedKind(v[0], where);
        } else {
            const bool ellipse = keyword == "ellipse";
            // Positive radii also keep the divisions in Covers away from zero.
            if (ellipse ? v[3] <= 0 || v[4] <= 0 : v[3] <= v[1] || v[4] <= v[2])
                throw BuildError(where + ": an empty shape");
            world.shapes_.push_back({ellipse, CheckedKind(v[0], where), v[1], v[2], v[3], v[4]});
        }
    }
    if (world.width_ == 0)
        throw BuildError(file + ": no \"size\" line");
    // The index lists hold shape numbers as u16.
    if (world.shapes_.size() > 0xFFFF)
        throw BuildError(file + ": more than 65535 shapes");
    // Must wait until all lines are read: "size" may follow the shapes, and a repeated one
    // replaces the earlier.
    world.IndexShapes();
    return world;
}

bool WorldTerrain::Shape::Covers(i32 x, i32 y) const
{
    // An ellipse includes its rim: with centre 100 and radius 50, x = 150 is covered on the centre
    // row and 151 is not.
    if (ellipse) {
        const double dx = static_cast<double>(x - a) / c;
        const double dy = static_cast<double>(y - b) / d;
        return dx * dx + dy * dy <= 1.0;
    }
    return x >= a && y >= b && x < c && y < d;
}

void WorldTerrain::IndexShapes()
{
    // Rounds up so a partial block at the edge still gets a list: a width of 1000 gives 8 blocks.
    blocksAcross_ = static_cast<i32>((width_ + BlockSize - 1) / BlockSize);
    const i32 blocksDown = static_cast<i32>((height_ + BlockSize - 1) / BlockSize);
    blocks_.assign(static_cast<size_t>(blocksAcross_) * static_cast<size_t>(blocksDown), {});
    allShapes_.clear();
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const Shape& shape = shapes_[i];
        allShapes_.push_back(static_cast<u16>(i));
        // The bounds hold every covered point: an ellipse's point lies within its radii of the
        // centre, a rectangle's before its right and bottom edges.
        const i64 left = shape.ellipse ? i64{shape.a} - shape.c : shape.a;
        const i64 right = shape.ellipse ? i64{shape.a} + shape.c : i64{shape.c} - 1;
        const i64 top = shape.ellipse ? i64{shape.b} - shape.d : shape.b;
        const i64 bottom = shape.ellipse ? i64{shape.b} + shape.d : i64{shape.d} - 1;
        // Division rounds toward zero, so a shape ending just left of or above the picture may be
        // listed in the first blocks; Covers still rejects it there. One lying further out gives
        // an empty range.
        const i64 firstColumn = std::max<i64>(0, left / BlockSize);
        const i64 lastColumn = std::min<i64>(blocksAcross_ - 1, right / BlockSize);
        const i64 firstRow = std::max<i64>(0, top / BlockSize);
        const i64 lastRow = std::min<i64>(blocksDown - 1, bottom / BlockSize);
        for (i64 row = firstRow; row <= lastRow; ++row)
            for (i64 column = firstColumn; column <= lastColumn; ++column)
                blocks_[static_cast<size_t>(row * blocksAcross_ + column)].push_back(static_cast<u16>(i));
    }
}

u8 WorldTerrain::KindOver(const std::vector<u16>& shapes, i32 x, i32 y) const
{
    u8 kind = default_;
    for (u16 i : shapes)
        if (shapes_[i].Covers(x, y))
            kind = shapes_[i].kind;
    return kind;
}

u8 WorldTerrain::KindAt(i32 x, i32 y) const
{
    // A shape reaching past the picture's edge still counts out there, which matters to
    // HexKindAt's samples near the edge.
    if (x < 0 || y < 0 || x >= static_cast<i64>(width_) || y >= static_cast<i64>(height_))
        return KindOver(allShapes_, x, y);
    return KindOver(blocks_[static_cast<size_t>((y / BlockSize) * blocksAcross_ + x / BlockSize)], x, y);
}

u8 WorldTerrain::HexKindAt(i32 x, i32 y) const
{
    // The square an army's or a town's picture covers about the hex's middle (28 x 28 pixels),
    // sampled every 4 pixels.
    constexpr i32 Reach = 14;
    constexpr i32 Step = 4;
    constexpr u32 ImpassableFifth = 5;
    u32 samples = 0;
    u32 impassable = 0;
    for (i32 dy = -Reach; dy <= Reach; dy += Step)
        for (i32 dx = -Reach; dx <= Reach; dx += Step) {
            ++samples;
            impassable += KindAt(x + dx, y + dy) == Impassable ? 1 : 0;
        }
    // Offsets -14 to 14 give 8 x 8 = 64 samples, so 13 impassable ones (65 >= 64) close the hex
    // and 12 (60) do not. The middle itself is not among the samples, so KindAt still decides it.
    return impassable * ImpassableFifth >= samples ? Impassable : KindAt(x, y);
}

} // namespace databuild
