#pragma once
// A bitmap font: page textures holding the glyph pictures and the tables that say where each
// glyph lies, how it sits on the line and how far the pen moves (FontFileReader.h). Built by the
// asset loader from a BMFont XML file; texts (String2D) lay themselves out from its tables.
#include "core/RefPtr.h"
#include "render/IAssetData.h"
#include "render/ITexture.h"
#include "scene2d/FontFileReader.h"

#include <optional>
#include <string>
#include <vector>

namespace Ostrel {

class Font : public IAssetData {
    OSTREL_OBJECT_TYPE(Font, IAssetData)

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    // Reads the font file from buffer and loads each page texture by its file name through the
    // asset loader, passing the parameters on. A file that does not read (see ReadFontFile) or a
    // page that cannot be loaded makes it false, with the reason on standard error and in
    // LastError. A new load replaces the tables and pages of an earlier one.
    bool Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters) override;
    // Nothing: a font keeps its tables and pages until it is destroyed.
    void Unload() override {}

    u8 LineHeight() const { return tables_.lineHeight; }
    u8 Base() const { return tables_.base; }
    u16 ScaleWidth() const { return tables_.scaleWidth; }
    u16 ScaleHeight() const { return tables_.scaleHeight; }
    // The glyph of a character, or null when the font has none.
    const FontGlyph* FindGlyph(char16_t character) const;
    // The kerning amount of the pair, when the font lists one.
    std::optional<i8> FindKerning(char16_t first, char16_t second) const;
    const FontTables& Tables() const { return tables_; }

    const std::vector<RefPtr<ITexture>>& Pages() const { return pages_; }
    // The page texts are drawn from, or null when the font has no pages.
    ITexture* FirstPage() const { return pages_.empty() ? nullptr : pages_.front().Get(); }

    const std::string& LastError() const { return lastError_; }

private:
    bool Reject(const std::string& reason);

    FontTables tables_;
    std::vector<RefPtr<ITexture>> pages_;
    std::string lastError_;
};

} // namespace Ostrel
