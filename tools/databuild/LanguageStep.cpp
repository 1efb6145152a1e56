/*
 * Turns each language source under lang/ into an XML file for the game, and fails the build when a
 * text could not be shown or read back. BuildLanguages loads the font characters once, then
 * AddSource takes each source through the path check, parsing, the font check, the duplicate
 * check, writing and reading back, and adds it to the output last. The LanguageFolder map is
 * shared by these calls, which is how a group repeated in two files of one language is noticed.
 * English can be checked for missing groups only after the last source, as its groups may be
 * spread over several files.
 */
#include "databuild/LanguageStep.h"

#include "core/TextDictionary.h"
#include "core/WideString.h"
#include "databuild/BuildError.h"
#include "databuild/FontsStep.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace databuild {

namespace {

const std::string kFontRecipe = "font/fonts.txt";
const std::string kSourceExtension = ".txt";

// The files the game reads from a language folder.
const std::set<std::string> kGameFiles = {
    "buttons", "buildings", "units", "nations", "campaigns", "tutorials",
    "msgs", "other", "credits", "menu", "other_texts", "objectives",
};

// The groups the game reads, all of which English must define.
std::vector<u32> RequiredGroups()
{
    std::vector<u32> groups;
    for (u32 group = 0; group <= 16; ++group)
        groups.push_back(group);
    // 17 and 18 are left out, so English may lack them without failing the build.
    groups.push_back(19);
    for (u32 group = 20; group <= 44; ++group)
        groups.push_back(group);
    return groups;
}

std::string Where(const LanguageSource& source, int line)
{
    return source.file + ":" + std::to_string(line) + ": ";
}

std::string EscapeXml(const std::string& text)
{
    // Quotes stay as they are, because the result goes between tags and not into an attribute.
    // Working byte by byte suits UTF-8, whose multi-byte characters contain no byte below 0x80.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The written file must give back exactly the source's texts through the game's own reader.
void CheckReadBack(const LanguageSource& source, const std::string& xml, const std::string& path)
{
    Ostrel::TextDictionary dictionary;
    if (!dictionary.LoadFromMemory(xml.data(), xml.size(), path))
        throw BuildError("the written " + dictionary.LastError());
    for (const SourceGroup& group : source.groups) {
        if (dictionary.GroupSize(group.id) != group.count)
            throw BuildError(Where(source, group.line) + "group " + std::to_string(group.id) +
                             " reads back with another count");
        for (const SourceText& text : group.texts) {
            const char16_t* read = dictionary.GetText(group.id, text.index);
            // Null is tested first, since comparing a string with a null pointer is undefined.
            if (!read || text.text != read)
                throw BuildError(Where(source, text.line) + "text " + std::to_string(text.index) +
                                 " reads back differently");
        }
    }
}

struct LanguageFolder {
    std::map<u32, std::string> groupFiles;  // group id -> the source that defines it
};

void AddSource(const BuildContext& context, const std::string& path, const std::vector<u32>& fontCharacters,
               std::map<std::string, LanguageFolder>& languages, OutputSet& output)
{
    const std::filesystem::path relative(path);  // lang/<code>/<file>.txt
    const std::string code = relative.parent_path().filename().string();
    const std::string name = relative.stem().string();
    // For lang/en/menu.txt the code is "en" and the name "menu". A file directly in lang/ or one
    // folder deeper has another grandparent and fails here.
    if (relative.parent_path().parent_path() != "lang" || relative.extension() != kSourceExtension)
        throw BuildError(path + ": language sources are lang/<language>/<file>" + kSourceExtension);
    if (!kGameFiles.count(name))
        throw BuildError(path + ": the game reads no language file named '" + name + "'");

    const std::vector<u8> bytes = context.ReadSource(path);
    const LanguageSource source = ParseLanguageSource(std::string(bytes.begin(), bytes.end()), path);
    CheckFontCoverage(source, fontCharacters);
    LanguageFolder& folder = languages[code];
    for (const SourceGroup& group : source.groups) {
        // emplace leaves an existing entry untouched, so known points to the file that defined the
        // group first. Repeats inside one source have already failed in the parser.
        const auto [known, added] = folder.groupFiles.emplace(group.id, path);
        if (!added)
            throw BuildError(Where(source, group.line) + "group " + std::to_string(group.id) +
                             " is already defined in " + known->second);
    }
    const std::string outputPath = "lang/" + code + "/" + name + ".clng";
    const std::string xml = WriteClngFile(source);
    // Comes before output.Add, so a file that reads back differently is not added.
    CheckReadBack(source, xml, outputPath);
    output.Add(outputPath, xml);
}

} // namespace

std::string WriteClngFile(const LanguageSource& source)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
    for (const SourceGroup& group : source.groups) {
        xml += "  <textgroup id=\"" + std::to_string(group.id) + "\" count=\"" + std::to_string(group.count) +
               "\">\n";
        // An index absent from the source gets no element: texts 0 and 3 make two elements under a
        // count of 4.
        for (const SourceText& text : group.texts)
            xml += "    <text id=\"" + std::to_string(text.index) + "\">" + EscapeXml(Ostrel::WideToUtf8(text.text)) +
                   "</text>\n";
        xml += "  </textgroup>\n";
    }
    return xml + "</language>\n";
}

void CheckFontCoverage(const LanguageSource& source, const std::vector<u32>& characters)
{
    // The characters must be in ascending order for the binary search. The lookup goes by 16-bit
    // units, so a character beyond U+FFFF is looked up as its two surrogate halves.
    for (const SourceGroup& group : source.groups)
        for (const SourceText& text : group.texts)
            for (char16_t c : text.text)
                if (c != u'\n' && c != u'\t' && !std::binary_search(characters.begin(), characters.end(), u32(c))) {
                    // Four digits and the terminator fit, as a char16_t is at most FFFF; code 233
                    // prints as U+00E9.
                    char code[8];
                    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
                    throw BuildError(Where(source, text.line) + "character U+" + code +
                                     " is not in the fonts (" + kFontRecipe + ")");
                }
}

void BuildLanguages(const BuildContext& context, OutputSet& output)
{
    const std::vector<u8> recipe = context.ReadSource(kFontRecipe);
    // LanguageCharacters is not used here: that list comes from these very texts, and checking
    // against it would let everything through.
    const std::vector<u32> fontCharacters = BaseCharacters(std::string(recipe.begin(), recipe.end()), kFontRecipe);
    std::map<std::string, LanguageFolder> languages;
    for (const std::string& path : context.ListSources("lang"))
        AddSource(context, path, fontCharacters, languages, output);
    // The lookup creates an empty entry when there is no English source, and the loop then fails
    // on group 0.
    const LanguageFolder& english = languages["en"];
    for (u32 group : RequiredGroups())
        if (!english.groupFiles.count(group))
            throw BuildError("lang/en defines no text group " + std::to_string(group) + ", which the game reads");
}

} // namespace databuild
