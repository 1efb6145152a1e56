#include "databuild/AtlasRecipe.h"

#include "databuild/BuildError.h"
#include "databuild/PngWriter.h"
#include "databuild/RectanglePacker.h"
#include "databuild/SoundRecipe.h"

#include <algorithm>

namespace databuild {

namespace {

constexpr int kMaxTexture = 2048;
constexpr int kPadding = 2;

Rgba Colour(const RecipeLine& line, const std::string& key)
{
    const std::vector<f64> parts = line.Numbers(key, 0, 255, {});
    if (parts.size() != 3 && parts.size() != 4)
        line.Fail("'" + line.keyword + "' needs " + key + "=r,g,b or r,g,b,a");
    return {static_cast<u8>(parts[0]), static_cast<u8>(parts[1]), static_cast<u8>(parts[2]),
            static_cast<u8>(parts.size() == 4 ? parts[3] : 255)};
}

Point PointOf(const RecipeLine& line, const std::string& key)
{
    const std::vector<f64> parts = line.Numbers(key, -4096, 4096, {});
    if (parts.size() != 2)
        line.Fail("'" + line.keyword + "' needs " + key + "=x,y");
    return {parts[0], parts[1]};
}

f64 Coordinate(const RecipeLine& line, const std::string& key)
{
    return line.Number(key, -4096, 4096);
}

void DrawRect(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "w", "h", "colour"});
    canvas.FillRect(Coordinate(line, "x"), Coordinate(line, "y"), Coordinate(line, "w"), Coordinate(line, "h"),
                    Colour(line, "colour"));
}

void DrawBorder(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "w", "h", "width", "colour"});
    canvas.DrawBorder(Coordinate(line, "x"), Coordinate(line, "y"), Coordinate(line, "w"), Coordinate(line, "h"),
                      line.Number("width", 0, 4096), Colour(line, "colour"));
}

void DrawGradient(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "w", "h", "top", "bottom"});
    canvas.FillGradient(Coordinate(line, "x"), Coordinate(line, "y"), Coordinate(line, "w"), Coordinate(line, "h"),
                        Colour(line, "top"), Colour(line, "bottom"));
}

void DrawDisc(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"centre", "r", "colour"});
    canvas.FillDisc(PointOf(line, "centre"), line.Number("r", 0, 4096), Colour(line, "colour"));
}

void DrawRing(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"centre", "r", "width", "colour"});
    canvas.FillRing(PointOf(line, "centre"), line.Number("r", 0, 4096), line.Number("width", 0, 4096),
                    Colour(line, "colour"));
}

void DrawLine(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"from", "to", "width", "colour"});
    canvas.DrawLine(PointOf(line, "from"), PointOf(line, "to"), line.Number("width", 0, 4096),
                    Colour(line, "colour"));
}

void DrawPolygon(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"points", "colour"});
    const std::vector<f64> numbers = line.Numbers("points", -4096, 4096, {});
    if (numbers.size() < 6 || numbers.size() % 2 != 0)
        line.Fail("'polygon' needs points=x,y,x,y,x,y...");
    std::vector<Point> corners;
    for (size_t i = 0; i < numbers.size(); i += 2)
        corners.push_back({numbers[i], numbers[i + 1]});
    canvas.FillPolygon(corners, Colour(line, "colour"));
}

using ShapeDrawer = void (*)(const RecipeLine&, Canvas&);

struct ShapeKind {
    const char* keyword;
    ShapeDrawer draw;
};

constexpr ShapeKind kShapes[] = {
    {"rect", &DrawRect}, {"border", &DrawBorder}, {"gradient", &DrawGradient}, {"disc", &DrawDisc},
    {"ring", &DrawRing}, {"line", &DrawLine},     {"polygon", &DrawPolygon},
};

AtlasPicture StartPicture(const RecipeLine& line)
{
    line.CheckKeys({"w", "h"});
    if (line.words.size() != 1)
        line.Fail("'frame' needs its index");
    const std::string& word = line.words[0];
    if (word.empty() || word.size() > 5 || !std::all_of(word.begin(), word.end(), ::isdigit))
        line.Fail("frame index '" + word + "' is not a number 0 .. 99999");
    AtlasPicture picture;
    picture.index = static_cast<u32>(std::stoul(word));
    picture.picture = Canvas(static_cast<int>(line.Number("w", 1, kMaxTexture)),
                             static_cast<int>(line.Number("h", 1, kMaxTexture)));
    return picture;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.rfind('.'));
}

} // namespace

std::vector<AtlasPicture> DrawAtlasRecipe(const std::string& text, const std::string& file)
{
    std::vector<AtlasPicture> pictures;
    for (const RecipeLine& line : ParseRecipe(text, file)) {
        if (line.keyword == "frame") {
            pictures.push_back(StartPicture(line));
            continue;
        }
        const auto* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                         [&line](const ShapeKind& kind) { return line.keyword == kind.keyword; });
        if (shape == std::end(kShapes))
            line.Fail("unknown keyword '" + line.keyword + "'");
        if (pictures.empty())
            line.Fail("'" + line.keyword + "' comes before the first 'frame'");
        shape->draw(line, pictures.back().picture);
    }
    if (pictures.empty())
        throw BuildError(file + ": no frame");
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const AtlasPicture& a, const AtlasPicture& b) { return a.index < b.index; });
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].index != i)
            throw BuildError(file + ": frame indices must be 0 .. " + std::to_string(pictures.size() - 1) +
                             ", each once (frame " + std::to_string(i) + " is missing or repeated)");
    return pictures;
}

PackedAtlas PackAtlas(const std::vector<AtlasPicture>& pictures, int padding, const std::string& name)
{
    std::vector<PackSize> sizes;
    for (const AtlasPicture& picture : pictures)
        sizes.push_back({picture.picture.Width(), picture.picture.Height()});
    const PackResult packed = PackRectangles(sizes, padding, kMaxTexture, name);
    PackedAtlas atlas;
    atlas.texture = Canvas(packed.pageWidth, packed.pageHeight);
    const f32 width = static_cast<f32>(packed.pageWidth);
    const f32 height = static_cast<f32>(packed.pageHeight);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Canvas& picture = pictures[i].picture;
        const PackPosition at = packed.positions[i];
        atlas.texture.Paste(picture, at.x, at.y);
        atlas.texture.Extrude(at.x, at.y, picture.Width(), picture.Height(), padding / 2);
        atlas.regions.push_back({pictures[i].index, at.x / width, at.y / height, (at.x + picture.Width()) / width,
                                 (at.y + picture.Height()) / height});
        atlas.frames.push_back({pictures[i].index, static_cast<u32>(picture.Width()),
                                static_cast<u32>(picture.Height())});
    }
    return atlas;
}

void BuildAtlases(const BuildContext& context, OutputSet& output)
{
    for (const std::string& path : context.ListSources("atlas")) {
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt") != 0)
            continue;
        const std::vector<u8> bytes = context.ReadSource(path);
        const std::string name = BaseName(path);
        const PackedAtlas atlas = PackAtlas(DrawAtlasRecipe(std::string(bytes.begin(), bytes.end()), path), kPadding,
                                            path);
        const std::string texture = "atlas/" + name + ".png";
        output.Add(texture, EncodePng(atlas.texture));
        output.Add("atlas/" + name + ".atl", WriteAtlasFile(texture, atlas.regions, atlas.frames));
    }
}

} // namespace databuild
