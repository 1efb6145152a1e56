#pragma once
// The 2D shape that shows a 16-bit text with a bitmap font: laid out (TextLayout.h) lazily before
// drawing, or at once by UpdateLayout for callers that size panels around the text, and drawn as
// one batch of textured quads from the font's first page, tinted by the text colour.
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "core/Vector2.h"
#include "scene2d/Font.h"
#include "scene2d/IShape2D.h"
#include "scene2d/TextLayout.h"
#include "scene2d/VertexMemoryBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Graphics2D {

class String2D : public IShape2D {
    OSTREL_OBJECT_TYPE(String2D, IShape2D)

    String2D();
    String2D(const String2D&) = delete;
    String2D& operator=(const String2D&) = delete;
    ~String2D() override;

    // Copies the text (up to its terminator). Setting the text it already shows changes nothing;
    // a null or empty text clears the glyphs.
    void SetText(const char16_t* text);
    const char16_t* GetText() const { return text_.c_str(); }
    u32 Length() const { return length_; }

    // Each setter marks the layout for recomputation; the font and colour only when they change.
    void SetFont(const RefPtr<Font>& font);
    const RefPtr<Font>& GetFont() const { return font_; }
    void SetColour(Colour colour);
    Colour GetColour() const { return colour_; }
    // Kept for the GUI styles; neither layout nor drawing uses it.
    void SetSecondColour(Colour colour) { secondColour_ = colour; }
    Colour GetSecondColour() const { return secondColour_; }
    // Where the first line starts, in world units from the component's position.
    void SetOrigin(f32 x, f32 y);
    Vector2 GetOrigin() const { return origin_; }
    // The layout box in world units; 0 means no box in that direction.
    void SetBox(f32 width, f32 height);
    f32 BoxWidth() const { return boxWidth_; }
    f32 BoxHeight() const { return boxHeight_; }
    // TextLayoutFlag bits.
    void SetLayoutFlags(u32 flags);
    u32 GetLayoutFlags() const { return layoutFlags_; }

    // Empties the glyph mesh.
    void ClearGlyphs();
    // Recomputes the layout against the renderer's 2D camera. False (glyphs left as they were)
    // without a font or a 2D camera; false with the glyphs cleared for an empty text.
    bool UpdateLayout();
    bool IsLayoutDirty() const { return layoutDirty_ != 0; }

    // Results of the last layout, in world units.
    f32 TextWidth() const { return textWidth_; }
    f32 TextHeight() const { return textHeight_; }
    u32 GlyphVertexCount() const { return glyphVertices_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    u32 LineCount() const { return static_cast<u32>(lines_.size()); }
    const VertexPositionColorTexture_MemoryBuffer& Mesh() const { return *mesh_; }

    // Lays out when needed and draws the glyphs; the arguments are ignored (a text never applies
    // its appearance).
    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;
    // Where the glyphs are placed, whether they wait for a layout and which layout they are, the
    // colour and the font's page: what Render draws follows from these.
    bool RecordDrawState(DrawStateRecord& record) const override;

private:
    void MarkDirty() { layoutDirty_ = 1; }
    void DrawGlyphs(ITexture& page);

    std::u16string text_;
    u32 length_ = 0;
    RefPtr<Font> font_;
    Colour colour_{0, 0, 0, 255};
    Colour secondColour_{0, 0, 0, 255};
    Vector2 origin_;
    f32 boxWidth_ = 0.0f;
    f32 boxHeight_ = 0.0f;
    f32 textWidth_ = 0.0f;
    f32 textHeight_ = 0.0f;
    u8 layoutDirty_ = 1;
    u32 layoutFlags_ = 0;
    u32 glyphVertices_ = 0;
    // Counts the glyph meshes made, so that a kept drawing knows a new layout from the old one.
    u32 layoutSerial_ = 0;
    std::vector<TextLine> lines_;
    std::unique_ptr<VertexPositionColorTexture_MemoryBuffer> mesh_;
};

} // namespace Ostrel::Graphics2D
