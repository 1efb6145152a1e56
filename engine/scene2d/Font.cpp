/*
 * Loads a font in two stages: ReadFontFile parses the buffer into tables and page file names, then
 * the asset loader fetches each page texture in the order of the file. Lookups afterwards use the
 * tables alone and report a missing entry as null or nullopt.
 */
#include "scene2d/Font.h"

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"

#include <cstdio>

namespace Ostrel {

Font::~Font()
{
    if (IsLoaded()) {
        SetFileName(std::string());
        SetLoaded(false);
    }
}

bool Font::Reject(const std::string& reason)
{
    lastError_ = reason;
    std::fprintf(stderr, "Font rejected: %s: %s\n", FileName().c_str(), reason.c_str());
    return false;
}

bool Font::Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters)
{
    lastError_.clear();
    pages_.clear();
    FontFileContents contents;
    std::string error;
    const bool read = ReadFontFile(buffer, size, contents, error);
    // Moved before the result is tested, so the tables of an earlier load never outlive a new one,
    // even a failed one.
    tables_ = std::move(contents.tables);
    if (!read)
        return Reject(error);
    for (const std::string& file : contents.pageFiles) {
        RefPtr<BitmapTextureData> page = AssetLoader::Instance()->Load<BitmapTextureData>(file, parameters);
        if (!page || !page->IsLoaded())
            return Reject("page texture \"" + file + "\" could not be loaded");
        pages_.emplace_back(page);
    }
    return true;
}

const FontGlyph* Font::FindGlyph(char16_t character) const
{
    const auto found = tables_.glyphs.find(static_cast<u16>(character));
    return found == tables_.glyphs.end() ? nullptr : &found->second;
}

std::optional<i8> Font::FindKerning(char16_t first, char16_t second) const
{
    const auto row = tables_.kerning.find(static_cast<u16>(first));
    if (row == tables_.kerning.end())
        return std::nullopt;
    // Each first character has its own row of second characters, so a pair and its reverse are
    // separate entries.
    const auto found = row->second.find(static_cast<u16>(second));
    if (found == row->second.end())
        return std::nullopt;
    return found->second;
}

} // namespace Ostrel
