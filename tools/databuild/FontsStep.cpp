/*
 * Builds the bitmap fonts named in the recipe. BuildFonts goes through the recipe twice:
 * BaseCharacters first collects the characters each font must have, then each 'font' line is
 * rasterised, laid out on a page and added as a description and a PNG. LanguageCharacters supplies
 * the characters of the language texts, which a face may lack.
 */
#include "databuild/FontsStep.h"

#include "core/WideString.h"
#include "databuild/BitmapFontWriter.h"
#include "databuild/BuildError.h"
#include "databuild/FontRasteriser.h"
#include "databuild/PngWriter.h"
#include "databuild/SoundRecipe.h"

#include <filesystem>
#include <set>

namespace databuild {

namespace {

const std::string kRecipe = "font/fonts.txt";

u32 ParseCode(const RecipeLine& line, const std::string& word)
{
    size_t used = 0;
    unsigned long code = 0;
    try {
        code = std::stoul(word, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stoul stops at the first character that is not hex, so "4G" uses one of two characters
    // and fails here, as does a word it cannot read at all, for which used is 0. An empty word is
    // caught by its code 0.
    if (used != word.size() || code < 0x20 || code > 0xFFFF)
        line.Fail("'" + word + "' is not a character code (hex, 20 .. FFFF)");
    return static_cast<u32>(code);
}

// "font/x.fnt" -> "font/x_0.png"
std::string PageFile(const RecipeLine& line, const std::string& fontFile)
{
    const std::string extension = ".fnt";
    // A bare ".fnt" is refused too, as it would leave no name before "_0.png".
    if (fontFile.size() <= extension.size() || fontFile.compare(fontFile.size() - extension.size(), extension.size(),
                                                                extension) != 0)
        line.Fail("font file '" + fontFile + "' must end in .fnt");
    return fontFile.substr(0, fontFile.size() - extension.size()) + "_0.png";
}

void BuildFont(const RecipeLine& line, const std::vector<u32>& base, const std::vector<u32>& extra,
               OutputSet& output)
{
    line.CheckKeys({"face", "size", "outline", "padding"});
    if (line.words.size() != 1)
        line.Fail("'font' needs exactly one file name");
    RasterRequest request;
    request.facePath = line.Text("face", "");
    if (request.facePath.empty())
        line.Fail("'font' needs face=");
    request.pixelSize = static_cast<int>(line.Number("size", 6, 96));
    request.outline = static_cast<int>(line.Number("outline", 0, 4, 0));
    // A face without one of the base characters fails the build; extra ones are taken only when it
    // has them.
    request.required = base;
    request.optional = extra;
    const int padding = static_cast<int>(line.Number("padding", 1, 8, 2));
    const std::string& file = line.words[0];
    const std::string pageFile = PageFile(line, file);
    BitmapFont font = MakeBitmapFont(RasteriseFont(request), pageFile, padding);
    output.Add(file, font.description);
    output.Add(pageFile, EncodePng(font.page));
}

} // namespace

std::vector<u32> BaseCharacters(const std::string& recipeText, const std::string& file)
{
    std::set<u32> characters;
    for (u32 c = 0x20; c <= 0x7E; ++c)
        characters.insert(c);
    // 7F to 9F are left out, being control codes without a picture.
    for (u32 c = 0xA0; c <= 0xFF; ++c)
        characters.insert(c);
    // A 'chars' line counts for every font, wherever it stands in the recipe.
    for (const RecipeLine& line : ParseRecipe(recipeText, file))
        if (line.keyword == "chars")
            for (const std::string& word : line.words)
                characters.insert(ParseCode(line, word));
    return {characters.begin(), characters.end()};
}

std::vector<u32> LanguageCharacters(const BuildContext& context)
{
    std::set<u32> characters;
    if (!context.HasSourceFolder("lang"))
        return {};
    for (const std::string& path : context.ListSources("lang")) {
        const std::vector<u8> bytes = context.ReadSource(path);
        std::u16string text;
        // Texts that are not UTF-8 are the language step's to reject; they add no characters.
        if (!Ostrel::Utf8ToWideString(std::string(bytes.begin(), bytes.end()).c_str(), text))
            continue;
        // Line breaks, tabs and the other codes below 0x20 need no glyph.
        for (char16_t c : text)
            if (c >= 0x20)
                characters.insert(c);
    }
    return {characters.begin(), characters.end()};
}

void BuildFonts(const BuildContext& context, OutputSet& output)
{
    const std::vector<u8> bytes = context.ReadSource(kRecipe);
    const std::string text(bytes.begin(), bytes.end());
    const std::vector<u32> base = BaseCharacters(text, kRecipe);
    const std::vector<u32> extra = LanguageCharacters(context);
    bool any = false;
    for (const RecipeLine& line : ParseRecipe(text, kRecipe)) {
        if (line.keyword == "font") {
            // FreeType opens the face by its path and not through ReadSource, so the context has
            // to be told of it here.
            context.NoteExternalFile(line.Text("face", ""));
            BuildFont(line, base, extra, output);
            any = true;
        } else if (line.keyword != "chars") {
            line.Fail("unknown keyword '" + line.keyword + "'");
        }
    }
    // An empty recipe, or one with only 'chars' lines, would otherwise pass without making a font.
    if (!any)
        throw BuildError(kRecipe + " lists no font");
}

} // namespace databuild
