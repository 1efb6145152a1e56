/*
 * Turns recipe texts into packed texture atlases. BuildAtlases reads the recipes; for each one
 * ReadAtlasRecipe draws the pictures, PackAtlas places them on one page, and the page and its
 * table are encoded. The order of lines in a recipe matters: a shape is drawn into the picture
 * added last, so it must follow the line that adds that picture, and later shapes are painted
 * after earlier ones. Shape keywords are looked up in a table here or passed on to the battle art
 * and side mark drawers.
 */
#include "databuild/AtlasRecipe.h"

#include "databuild/BattleArt.h"
#include "databuild/BuildError.h"
#include "databuild/ParallelWork.h"
#include "databuild/PlaceholderFrame.h"
#include "databuild/PngWriter.h"
#include "databuild/RectanglePacker.h"
#include "databuild/SideMarks.h"
#include "databuild/SoundRecipe.h"
#include "databuild/TextPainter.h"
#include "databuild/UnitPictures.h"

#include <algorithm>
#include <numeric>

namespace databuild {

namespace {

// The limit in pixels for a picture's side, for a page size set by a recipe and for a page size
// the packer picks.
constexpr int kMaxTexture = 2048;
constexpr int kPadding = 2;

} // namespace

// The values are limited to 0 .. 255, so the casts to u8 cannot wrap; a fraction is cut off. Three
// values get alpha 255: 200,40,40 becomes the opaque 200,40,40,255.
Rgba RecipeColour(const RecipeLine& line, const std::string& key)
{
    const std::vector<f64> parts = line.Numbers(key, 0, 255, {});
    if (parts.size() != 3 && parts.size() != 4)
        line.Fail("'" + line.keyword + "' needs " + key + "=r,g,b or r,g,b,a");
    return {static_cast<u8>(parts[0]), static_cast<u8>(parts[1]), static_cast<u8>(parts[2]),
            static_cast<u8>(parts.size() == 4 ? parts[3] : 255)};
}

namespace {

Rgba Colour(const RecipeLine& line, const std::string& key)
{
    return RecipeColour(line, key);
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

// Like the other shape drawers, it first names the settings it takes, so that a misspelt one fails
// instead of being left unread.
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

// "arc centre= r= from= to= width= colour=": angles in degrees from the right, clockwise on the
// picture (y grows downward), to not below from.
void DrawArc(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"centre", "r", "from", "to", "width", "colour"});
    constexpr f64 kRadians = 3.14159265358979323846 / 180.0;
    const f64 from = line.Number("from", -360, 360);
    // The end may lie up to a full turn past the start, so an arc across the zero direction needs
    // no wrapping: from=300 to=420 covers 120 degrees.
    const f64 to = line.Number("to", from, from + 360);
    canvas.DrawArc(PointOf(line, "centre"), line.Number("r", 0, 4096), from * kRadians, to * kRadians,
                   line.Number("width", 0, 4096), Colour(line, "colour"));
}

void DrawLine(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"from", "to", "width", "colour"});
    canvas.DrawLine(PointOf(line, "from"), PointOf(line, "to"), line.Number("width", 0, 4096),
                    Colour(line, "colour"));
}

// Three corners are the least: points=0,0,10,0,10,5 gives (0,0), (10,0), (10,5). An odd count
// would make the loop read past the last number, so it is refused first.
std::vector<Point> Corners(const RecipeLine& line)
{
    const std::vector<f64> numbers = line.Numbers("points", -4096, 4096, {});
    if (numbers.size() < 6 || numbers.size() % 2 != 0)
        line.Fail("'" + line.keyword + "' needs points=x,y,x,y,x,y...");
    std::vector<Point> corners;
    for (size_t i = 0; i < numbers.size(); i += 2)
        corners.push_back({numbers[i], numbers[i + 1]});
    return corners;
}

void DrawPolygon(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"points", "colour"});
    canvas.FillPolygon(Corners(line), Colour(line, "colour"));
}

// The closed outline of a polygon.
void DrawOutline(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"points", "width", "colour"});
    const std::vector<Point> corners = Corners(line);
    const f64 width = line.Number("width", 0, 4096);
    const Rgba colour = Colour(line, "colour");
    // The remainder joins the last corner to the first: with four corners, i = 3 draws from corner
    // 3 to corner 0.
    for (size_t i = 0; i < corners.size(); ++i)
        canvas.DrawLine(corners[i], corners[(i + 1) % corners.size()], width, colour);
}

void DrawRoundRect(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "w", "h", "r", "colour"});
    canvas.FillRoundedRect(Coordinate(line, "x"), Coordinate(line, "y"), Coordinate(line, "w"), Coordinate(line, "h"),
                           line.Number("r", 0, 4096), Colour(line, "colour"));
}

void DrawRoundGradient(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "w", "h", "r", "top", "bottom"});
    canvas.FillRoundedGradient(Coordinate(line, "x"), Coordinate(line, "y"), Coordinate(line, "w"),
                               Coordinate(line, "h"), line.Number("r", 0, 4096), Colour(line, "top"),
                               Colour(line, "bottom"));
}

void DrawRoundBorder(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "w", "h", "r", "width", "colour"});
    canvas.DrawRoundedBorder(Coordinate(line, "x"), Coordinate(line, "y"), Coordinate(line, "w"),
                             Coordinate(line, "h"), line.Number("r", 0, 4096), line.Number("width", 0, 4096),
                             Colour(line, "colour"));
}

// The plain words of the line joined by single spaces.
std::string Words(const RecipeLine& line)
{
    std::string text;
    for (const std::string& word : line.words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

void DrawTextLine(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"x", "y", "size", "colour", "bold", "align", "shadow"});
    if (line.words.empty())
        line.Fail("'text' needs the words to write");
    TextStyle style;
    style.size = static_cast<int>(line.Number("size", 6, 200));
    style.colour = Colour(line, "colour");
    style.face = line.Number("bold", 0, 1, 0) != 0 ? TextFace::Bold : TextFace::Regular;
    // Left is taken when align is not given; an unknown word fails the line rather than falling
    // back to left.
    const std::string align = line.Text("align", "left");
    if (align == "centre")
        style.align = TextAlign::Centre;
    else if (align == "right")
        style.align = TextAlign::Right;
    else if (align != "left")
        line.Fail("'text' align must be left, centre or right");
    // Asked for first because Colour fails on a missing setting, while a text without a shadow is
    // allowed.
    if (line.values.count("shadow"))
        style.shadow = Colour(line, "shadow");
    DrawText(canvas, Words(line), Coordinate(line, "x"), Coordinate(line, "y"), style);
}

using ShapeDrawer = void (*)(const RecipeLine&, Canvas&);

struct ShapeKind {
    const char* keyword;
    ShapeDrawer draw;
};

// A new plain shape needs its drawer and one entry here; FindShape then makes it known to both
// IsRecipeShape and DrawRecipeShape.
constexpr ShapeKind kShapes[] = {
    {"rect", &DrawRect},
    {"border", &DrawBorder},
    {"gradient", &DrawGradient},
    {"disc", &DrawDisc},
    {"ring", &DrawRing},
    {"line", &DrawLine},
    {"arc", &DrawArc},
    {"polygon", &DrawPolygon},
    {"outline", &DrawOutline},
    {"roundrect", &DrawRoundRect},
    {"roundgradient", &DrawRoundGradient},
    {"roundborder", &DrawRoundBorder},
    {"text", &DrawTextLine},
};

int Side(const RecipeLine& line, const std::string& key)
{
    return static_cast<int>(line.Number(key, 1, kMaxTexture));
}

AtlasPicture StartPicture(const RecipeLine& line)
{
    line.CheckKeys({"w", "h", "shownw", "shownh"});
    if (line.words.size() != 1)
        line.Fail("'frame' needs its index");
    const std::string& word = line.words[0];
    // Tested before the conversion: five digits at most keep stoul in range, and digits only keep
    // out signs. The empty word has its own test because all_of is true for it.
    if (word.empty() || word.size() > 5 || !std::all_of(word.begin(), word.end(), ::isdigit))
        line.Fail("frame index '" + word + "' is not a number 0 .. 99999");
    AtlasPicture picture;
    picture.index = static_cast<u32>(std::stoul(word));
    picture.picture = Canvas(Side(line, "w"), Side(line, "h"));
    // 0 lies outside the allowed 1 .. 2048 and so means that the setting was not given; PackAtlas
    // then takes the picture's own size.
    picture.shownWidth = static_cast<int>(line.Number("shownw", 1, kMaxTexture, 0));
    picture.shownHeight = static_cast<int>(line.Number("shownh", 1, kMaxTexture, 0));
    return picture;
}

// "placeholders from= to= w= h= colour= [caption words]": labelled stand-in frames from .. to;
// "spares from= to= w= h= colour=": plain unlabelled tiles for frames that no screen shows.
void AddFrameRange(const RecipeLine& line, const std::string& atlas, std::vector<AtlasPicture>& pictures)
{
    line.CheckKeys({"from", "to", "w", "h", "colour"});
    const bool labelled = line.keyword == "placeholders";
    if (!labelled && !line.words.empty())
        line.Fail("'spares' takes no caption");
    const u32 from = static_cast<u32>(line.Number("from", 0, 99999));
    // With from as the lower bound the range has at least one frame. Both ends count: from=10
    // to=12 adds frames 10, 11 and 12.
    const u32 to = static_cast<u32>(line.Number("to", from, 99999));
    const Rgba colour = Colour(line, "colour");
    const int width = Side(line, "w");
    const int height = Side(line, "h");
    for (u32 index = from; index <= to; ++index)
        pictures.push_back({index, labelled ? DrawPlaceholderFrame(width, height, atlas, index, colour, Words(line))
                                            : DrawSpareFrame(width, height, colour)});
}

// "atlas/Icons.txt" gives "Icons". Only the last dot of the name counts, so "Map.v2.txt" gives
// "Map.v2"; a name without a dot is kept whole, since rfind's npos takes all of it.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.rfind('.'));
}

const ShapeKind* FindShape(const RecipeLine& line)
{
    const auto* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                     [&line](const ShapeKind& kind) { return line.keyword == kind.keyword; });
    return shape == std::end(kShapes) ? nullptr : shape;
}

} // namespace

bool IsRecipeShape(const RecipeLine& line)
{
    return FindShape(line) != nullptr || IsBattleArtShape(line.keyword) || IsSideMarkShape(line.keyword);
}

// Battle art and side mark keywords are tried first, so an equal keyword in kShapes would not be
// reached from here.
void DrawRecipeShape(const RecipeLine& line, Canvas& canvas)
{
    if (IsBattleArtShape(line.keyword))
        return DrawBattleArtShape(line, canvas);
    if (IsSideMarkShape(line.keyword))
        return DrawSideMarkShape(line, canvas);
    const ShapeKind* shape = FindShape(line);
    if (!shape)
        line.Fail("unknown keyword '" + line.keyword + "'");
    shape->draw(line, canvas);
}

AtlasRecipeContents ReadAtlasRecipe(const std::string& text, const std::string& file)
{
    AtlasRecipeContents contents;
    std::vector<AtlasPicture>& pictures = contents.pictures;
    for (const RecipeLine& line : ParseRecipe(text, file)) {
        if (line.keyword == "frame") {
            pictures.push_back(StartPicture(line));
            continue;
        }
        if (line.keyword == "placeholders" || line.keyword == "spares") {
            AddFrameRange(line, BaseName(file), pictures);
            continue;
        }
        if (IsUnitPicturesLine(line.keyword)) {
            std::vector<Canvas> drawn = DrawUnitPictures(line);
            // Numbered from 0 whatever pictures already holds, so a frame with one of these
            // numbers elsewhere in the recipe makes the index check below throw.
            for (u32 index = 0; index < drawn.size(); ++index)
                pictures.push_back({index, std::move(drawn[index])});
            continue;
        }
        if (line.keyword == "texture") {
            line.CheckKeys({"w", "h"});
            // Adds no picture, so it may stand anywhere in the recipe; when there are several such
            // lines, the last one holds.
            contents.pageWidth = Side(line, "w");
            contents.pageHeight = Side(line, "h");
            continue;
        }
        if (!IsRecipeShape(line))
            line.Fail("unknown keyword '" + line.keyword + "'");
        // Also guards back() below, which is undefined on an empty vector.
        if (pictures.empty())
            line.Fail("'" + line.keyword + "' comes before the first 'frame'");
        DrawRecipeShape(line, pictures.back().picture);
    }
    if (pictures.empty())
        throw BuildError(file + ": no frame");
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const AtlasPicture& a, const AtlasPicture& b) { return a.index < b.index; });
    // Once sorted, each index must equal its place. Indices 0, 1, 1, 3 stop at place 2, which
    // holds 1, and the message names frame 2.
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].index != i)
            throw BuildError(file + ": frame indices must be 0 .. " + std::to_string(pictures.size() - 1) +
                             ", each once (frame " + std::to_string(i) + " is missing or repeated)");
    return contents;
}

std::vector<AtlasPicture> DrawAtlasRecipe(const std::string& text, const std::string& file)
{
    return ReadAtlasRecipe(text, file).pictures;
}

PackedAtlas PackAtlas(const std::vector<AtlasPicture>& pictures, int padding, const std::string& name, int pageWidth,
                      int pageHeight)
{
    std::vector<PackSize> sizes;
    // Same order as pictures, since packed.positions is read with the same index below.
    for (const AtlasPicture& picture : pictures)
        sizes.push_back({picture.picture.Width(), picture.picture.Height()});
    // Both sides have to be set for a fixed page; otherwise the packer chooses, up to kMaxTexture.
    const PackResult packed = pageWidth > 0 && pageHeight > 0
                                  ? PackRectanglesOnPage(sizes, padding, pageWidth, pageHeight, name)
                                  : PackRectangles(sizes, padding, kMaxTexture, name);
    PackedAtlas atlas;
    atlas.texture = Canvas(packed.pageWidth, packed.pageHeight);
    // As floats, since whole-number division would turn each coordinate into 0 or 1. A picture 64
    // wide at x = 2 on a page 256 wide gets u0 = 2 / 256 = 0.0078 and u1 = 66 / 256 = 0.2578.
    const f32 width = static_cast<f32>(packed.pageWidth);
    const f32 height = static_cast<f32>(packed.pageHeight);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Canvas& picture = pictures[i].picture;
        const PackPosition at = packed.positions[i];
        atlas.texture.Paste(picture, at.x, at.y);
        // With padding 2 the edge is repeated one pixel outward, so smooth filtering at the border
        // blends with the picture's own colour instead of the empty gap. It comes after Paste
        // because it repeats the pasted pixels.
        atlas.texture.Extrude(at.x, at.y, picture.Width(), picture.Height(), padding / 2);
        atlas.regions.push_back({pictures[i].index, at.x / width, at.y / height, (at.x + picture.Width()) / width,
                                 (at.y + picture.Height()) / height});
        // Only the reported size changes: a picture 64 wide with shownw=256 still has a region of
        // 64 pixels on the page, but its frame says 256.
        const int shownWidth = pictures[i].shownWidth > 0 ? pictures[i].shownWidth : picture.Width();
        const int shownHeight = pictures[i].shownHeight > 0 ? pictures[i].shownHeight : picture.Height();
        atlas.frames.push_back({pictures[i].index, static_cast<u32>(shownWidth), static_cast<u32>(shownHeight)});
    }
    return atlas;
}

void BuildAtlases(const BuildContext& context, OutputSet& output)
{
    std::vector<std::string> recipes;
    // The size is tested first because size() - 4 would wrap on a shorter path.
    for (const std::string& path : context.ListSources("atlas"))
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".txt") == 0)
            recipes.push_back(path);
    // Filled one after another before the parallel part, so the jobs only read them. texts[i]
    // belongs to recipes[i].
    std::vector<std::string> texts;
    for (const std::string& path : recipes) {
        const std::vector<u8> bytes = context.ReadSource(path);
        texts.emplace_back(bytes.begin(), bytes.end());
    }
    // The longest recipes (the most drawing) start first, so that no big atlas is left for last.
    std::vector<std::size_t> order(recipes.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the job order is sorted, not recipes or texts: sizes 10, 300 and 50 give the order 1,
    // 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&texts](std::size_t a, std::size_t b) { return texts[a].size() > texts[b].size(); });
    struct Encoded {
        std::vector<u8> texture;
        std::vector<u8> atlas;
    };
    // Sized beforehand, so that each job writes its own element and needs no lock.
    std::vector<Encoded> encoded(recipes.size());
    ParallelFor(order.size(), [&](std::size_t job) {
        const std::size_t i = order[job];
        const AtlasRecipeContents recipe = ReadAtlasRecipe(texts[i], recipes[i]);
        const PackedAtlas atlas = PackAtlas(recipe.pictures, kPadding, recipes[i], recipe.pageWidth, recipe.pageHeight);
        // The texture name stored in the atlas file is the one output.Add uses for the texture
        // below, so the two have to change together.
        encoded[i] = {EncodePng(atlas.texture),
                      WriteAtlasFile("atlas/" + BaseName(recipes[i]) + ".png", atlas.regions, atlas.frames)};
    });
    // Added after the jobs and in recipe order, so the order of the output does not depend on
    // which job finished first.
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const std::string name = BaseName(recipes[i]);
        output.Add("atlas/" + name + ".png", std::move(encoded[i].texture));
        output.Add("atlas/" + name + ".atl", std::move(encoded[i].atlas));
    }
}

} // namespace databuild
