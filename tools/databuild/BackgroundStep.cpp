#include "databuild/BackgroundStep.h"

#include "databuild/BackgroundPainter.h"
#include "databuild/BuildError.h"
#include "databuild/ParallelWork.h"
#include "databuild/PngWriter.h"
#include "databuild/TextPainter.h"

#include <algorithm>
#include <set>

namespace databuild {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kUpperHeight = 512;
constexpr int kLowerHeight600 = 128;
constexpr int kShownRows600 = 600;
constexpr int kJpegQuality = 88;
constexpr const char* kSource = "bg/backgrounds.txt";

// A layer line with "screen=768" or "screen=600" is painted only into that height's pictures, so
// that art can follow a screen whose content sits lower on a taller window. A line with "lift=n"
// is painted into both, n rows higher in the 600-high pictures: for a screen whose content is laid
// out from a line that lies n rows lower on a 768-high window (the rows above the content, such as
// a banner along the top edge, stay where they are).
struct BackgroundLayer {
    RecipeLine line;
    int screen = 0;  // 0: both heights
    int lift = 0;    // rows higher on a 600-high screen
    bool SameForBothHeights() const { return screen == 0 && lift == 0; }
};

struct Background {
    std::string name;
    std::vector<BackgroundLayer> layers;
};

// Takes the key out of the line's settings; the empty string when it is not there.
std::string TakeValue(RecipeLine& line, const std::string& key)
{
    const auto found = line.values.find(key);
    if (found == line.values.end())
        return {};
    std::string value = found->second;
    line.values.erase(found);
    return value;
}

BackgroundLayer LayerOf(RecipeLine line)
{
    BackgroundLayer layer;
    const std::string screen = TakeValue(line, "screen");
    if (!screen.empty() && screen != "768" && screen != "600")
        line.Fail("'screen' must be 768 or 600");
    const std::string lift = TakeValue(line, "lift");
    if (!lift.empty()) {
        if (!screen.empty())
            line.Fail("'lift' is for a layer of both heights; this one has 'screen'");
        const bool digits = lift.size() <= 3 && lift.find_first_not_of("0123456789") == std::string::npos;
        layer.lift = digits ? std::stoi(lift) : 0;
        if (layer.lift < 1 || layer.lift >= kShownRows600)
            line.Fail("'lift' must be a number of rows from 1 to 599");
    }
    layer.screen = screen.empty() ? 0 : std::stoi(screen);
    layer.line = std::move(line);
    return layer;
}

std::vector<Background> ReadBackgrounds(const std::string& text)
{
    std::vector<Background> backgrounds;
    std::set<std::string> names;
    for (const RecipeLine& line : ParseRecipe(text, kSource)) {
        if (line.keyword == "background") {
            line.CheckKeys({});
            if (line.words.size() != 1)
                line.Fail("'background' needs the screen's name");
            if (!names.insert(line.words[0]).second)
                line.Fail("background '" + line.words[0] + "' comes twice");
            backgrounds.push_back({line.words[0], {}});
            continue;
        }
        if (backgrounds.empty())
            line.Fail("'" + line.keyword + "' comes before the first 'background'");
        backgrounds.back().layers.push_back(LayerOf(line));
    }
    return backgrounds;
}

void Label(Canvas& picture, const std::string& name)
{
    TextStyle style;
    style.size = 20;
    style.face = TextFace::Bold;
    style.colour = {255, 255, 255, 220};
    style.shadow = {0, 0, 0, 200};
    DrawText(picture, "background: " + name, 16, 12, style);
}

// The three files of one background, or four when its two heights differ.
struct EncodedBackground {
    std::vector<u8> upper;
    std::vector<u8> lower768;
    std::vector<u8> lower600;
    std::vector<u8> upper600;  // empty when the 600-high screen shows the 768-high picture
};

// Paints the layer lift rows higher than its lines say: into a taller copy of the picture that
// starts lift rows above it, so that a layer that fills to the bottom edge still reaches it.
void PaintLifted(const RecipeLine& line, int lift, Canvas& picture)
{
    Canvas taller(picture.Width(), picture.Height() + lift);
    taller.Paste(picture, 0, lift);
    PaintBackgroundLayer(line, taller);
    picture.Paste(taller, 0, -lift);
}

// Paints the layers from the given one on that belong to the height, then the label when asked for.
void PaintLayers(const Background& background, std::size_t from, int screen, bool label, Canvas& picture)
{
    for (std::size_t i = from; i < background.layers.size(); ++i) {
        const BackgroundLayer& layer = background.layers[i];
        if (layer.screen != 0 && layer.screen != screen)
            continue;
        if (layer.lift != 0 && screen == 600)
            PaintLifted(layer.line, layer.lift, picture);
        else
            PaintBackgroundLayer(layer.line, picture);
    }
    if (label)
        Label(picture, background.name);
}

EncodedBackground Paint(const Background& background, bool label)
{
    // The layers before the first one of a single height are painted once for both heights.
    const auto own = std::find_if(background.layers.begin(), background.layers.end(),
                                  [](const BackgroundLayer& layer) { return !layer.SameForBothHeights(); });
    const std::size_t shared = static_cast<std::size_t>(own - background.layers.begin());
    Canvas tall(kWidth, kHeight);
    for (std::size_t i = 0; i < shared; ++i)
        PaintBackgroundLayer(background.layers[i].line, tall);
    if (shared == background.layers.size()) {
        if (label)
            Label(tall, background.name);
        return {EncodeJpeg(tall, 0, kUpperHeight, kJpegQuality),
                EncodeJpeg(tall, kUpperHeight, kHeight - kUpperHeight, kJpegQuality),
                EncodeJpeg(tall, kUpperHeight, kLowerHeight600, kJpegQuality),
                {}};
    }
    Canvas low = tall;
    PaintLayers(background, shared, 768, label, tall);
    PaintLayers(background, shared, 600, label, low);
    return {EncodeJpeg(tall, 0, kUpperHeight, kJpegQuality),
            EncodeJpeg(tall, kUpperHeight, kHeight - kUpperHeight, kJpegQuality),
            EncodeJpeg(low, kUpperHeight, kLowerHeight600, kJpegQuality),
            EncodeJpeg(low, 0, kUpperHeight, kJpegQuality)};
}

} // namespace

void BuildBackgrounds(const BuildContext& context, OutputSet& output)
{
    const std::vector<u8> bytes = context.ReadSource(kSource);
    const std::vector<Background> backgrounds = ReadBackgrounds(std::string(bytes.begin(), bytes.end()));
    std::vector<EncodedBackground> encoded(backgrounds.size());
    ParallelFor(backgrounds.size(), [&](std::size_t i) {
        encoded[i] = Paint(backgrounds[i], context.Options().debugLabels);
    });
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        const std::string& name = backgrounds[i].name;
        output.Add("bg768/" + name + ".tex", encoded[i].upper);
        output.Add("bg600/" + name + ".tex",
                   std::move(encoded[i].upper600.empty() ? encoded[i].upper : encoded[i].upper600));
        output.Add("bg768/" + name + "B.tex", std::move(encoded[i].lower768));
        output.Add("bg600/" + name + "B.tex", std::move(encoded[i].lower600));
    }
}

} // namespace databuild
