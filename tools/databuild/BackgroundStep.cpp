#include "databuild/BackgroundStep.h"

#include "databuild/BackgroundPainter.h"
#include "databuild/BuildError.h"
#include "databuild/ParallelWork.h"
#include "databuild/PngWriter.h"
#include "databuild/TextPainter.h"

#include <set>

namespace databuild {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kUpperHeight = 512;
constexpr int kLowerHeight600 = 128;
constexpr int kJpegQuality = 88;
constexpr const char* kSource = "bg/backgrounds.txt";

struct Background {
    std::string name;
    std::vector<RecipeLine> layers;
};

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
        backgrounds.back().layers.push_back(line);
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

// The three files of one background.
struct EncodedBackground {
    std::vector<u8> upper;
    std::vector<u8> lower768;
    std::vector<u8> lower600;
};

EncodedBackground Paint(const Background& background, bool label)
{
    Canvas picture(kWidth, kHeight);
    for (const RecipeLine& layer : background.layers)
        PaintBackgroundLayer(layer, picture);
    if (label)
        Label(picture, background.name);
    return {EncodeJpeg(picture, 0, kUpperHeight, kJpegQuality),
            EncodeJpeg(picture, kUpperHeight, kHeight - kUpperHeight, kJpegQuality),
            EncodeJpeg(picture, kUpperHeight, kLowerHeight600, kJpegQuality)};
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
        output.Add("bg600/" + name + ".tex", std::move(encoded[i].upper));
        output.Add("bg768/" + name + "B.tex", std::move(encoded[i].lower768));
        output.Add("bg600/" + name + "B.tex", std::move(encoded[i].lower600));
    }
}

} // namespace databuild
