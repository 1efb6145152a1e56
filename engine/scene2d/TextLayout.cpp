/*
 * Lays out a text as one textured quad per glyph, wrapped and aligned in a box. LayOutText builds
 * a LayoutRun for a single call; Run walks the characters, moving a pen in whole pixels, and
 * writes the quads to the mesh in world units. Finished lines are recorded with their width and
 * range of glyphs, and the alignment steps then shift the vertices already written through those
 * ranges. Glyph numbers therefore have to match quad positions in the mesh; characters without a
 * glyph in the font take no number.
 */
#include "scene2d/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Graphics2D {

namespace {

constexpr char16_t kNewline = 10;
constexpr char16_t kTab = 9;
constexpr char16_t kSpace = 32;
constexpr char16_t kBackslash = 92;
constexpr char16_t kLetterN = 110;
constexpr u32 kVerticesPerGlyph = 4;
// Float rounding can leave a length made from n pixels a hair below n; this much is forgiven.
constexpr f64 kPixelTolerance = 1e-3;

// The latest space a line can be broken at: its glyph number, the pen before it and its advance.
struct PendingBreak {
    u32 glyph = 0;
    i32 penX = 0;
    i32 advance = 0;
};

class LayoutRun {
public:
    LayoutRun(const TextLayoutRequest& request, VertexPositionColorTexture_MemoryBuffer& mesh)
        : request_(request), font_(*request.font), mesh_(mesh), lineHeight_(font_.LineHeight())
    {
        const PixelFrame& frame = request.frame;
        worldPerPixelX_ = frame.WorldPerPixelX();
        worldPerPixelY_ = frame.WorldPerPixelY();
        inverseScaleW_ = font_.ScaleWidth() ? 1.0f / font_.ScaleWidth() : 0.0f;
        inverseScaleH_ = font_.ScaleHeight() ? 1.0f / font_.ScaleHeight() : 0.0f;
        penX_ = startX_ = frame.ToPixels(request.origin.x);
        penY_ = frame.ToPixels(request.origin.y);
        boxWidthPx_ = frame.ToPixels(request.boxWidth);
        boxHeightPx_ = frame.ToPixels(request.boxHeight);
        // Room for the largest case, one quad per character: 10 characters take 40 vertices.
        const u32 vertices = request.length * kVerticesPerGlyph;
        mesh_.Reset(vertices, kVerticesPerGlyph, IVertex_MemoryBuffer::NoRawBlock);
        mesh_.requestedVertexCount = vertices;
    }

    TextLayoutResult Run()
    {
        u32 index = 0;
        while (index < request_.length && !stopped_) {
            const char16_t c = request_.text[index];
            if (c < kSpace || IsEscapedNewline(index)) {
                index += ConsumeControl(index);
                continue;
            }
            Layout(c);
            ++index;
        }
        // After a stop there is nothing to close: Wrap has closed the line already, or the line
        // that did not fit has no glyphs.
        if (emitting_)
            CloseLine(lineWidth_, glyph_);
        AlignHorizontally();
        AlignVertically();
        return Finish();
    }

private:
    bool IsEscapedNewline(u32 index) const
    {
        return request_.text[index] == kBackslash && index + 1 < request_.length &&
               request_.text[index + 1] == kLetterN;
    }

    // A newline (or backslash-n) closes the line; other control characters are skipped. Returns
    // the characters consumed: a control character right after a line break goes with it.
    u32 ConsumeControl(u32 index)
    {
        const bool escaped = IsEscapedNewline(index);
        if (!escaped && request_.text[index] != kNewline)
            return 1;
        CloseLine(lineWidth_, glyph_);
        penY_ += lineHeight_;
        lineFirstGlyph_ = glyph_;
        penX_ = startX_;
        lineWidth_ = 0;
        // A break left from the closed line would let Wrap move glyphs across the line end.
        pending_.reset();
        // A newline followed by a carriage return is thus one break, and so are two newlines in a
        // row.
        u32 consumed = escaped ? 2 : 1;
        if (index + consumed < request_.length && request_.text[index + consumed] < kSpace)
            ++consumed;
        return consumed;
    }

    void Layout(char16_t c)
    {
        const FontGlyph* glyph = font_.FindGlyph(c);
        if (!glyph) {
            previous_ = c;
            return;
        }
        if (previous_ != 0)
            if (const std::optional<i8> amount = font_.FindKerning(previous_, c))
                penX_ += *amount;
        // This comes before Place because Wrap may move the pen to the next line for this very
        // glyph.
        if (!CheckBox(c, *glyph))
            return;
        Place(*glyph);
        penX_ += glyph->xAdvance;
        lineWidth_ += glyph->xAdvance;
        ++glyph_;
        previous_ = c;
    }

    // Wrapping or clipping against the box; false when the whole layout stops here.
    bool CheckBox(char16_t c, const FontGlyph& glyph)
    {
        const bool wrap = (request_.flags & WrapWords) != 0;
        if (wrap && boxWidthPx_ >= 1 && boxHeightPx_ >= 1) {
            if (c == kSpace || c == kNewline || c == kTab)
                pending_ = PendingBreak{glyph_, penX_, glyph.xAdvance};
            if (penY_ + lineHeight_ > boxHeightPx_)
                return Stop();
            // The width does not yet include this glyph: in a box of 100, a line of 96 still takes
            // a glyph of 8, and the glyph after it wraps the line at the pending break.
            if (pending_ && lineWidth_ > boxWidthPx_)
                return Wrap();
        } else if (!wrap && boxWidthPx_ >= 1 && lineWidth_ > boxWidthPx_) {
            emitting_ = false;
        }
        return true;
    }

    bool Stop()
    {
        emitting_ = false;
        stopped_ = true;
        return false;
    }

    // Moves the words after the pending break to a new line.
    bool Wrap()
    {
        const PendingBreak at = *pending_;
        CloseLine(at.penX - startX_, at.glyph);
        // The next line needs its full height in the box: with lines of 16 and a box of 40, a pen
        // at 0 wraps (32), but at 16 the words after the break are cut (48).
        if (penY_ + 2 * lineHeight_ > boxHeightPx_) {
            TruncateTo(at.glyph);
            return Stop();
        }
        // Puts the glyph after the space at the line start. With the start at 0, a space at 40 and
        // an advance of 5, the shift is -45, and a pen at 101 goes to 56. If the present glyph is
        // itself that space, no quad moves and the pen goes to -5, so the following word starts at
        // 0.
        const i32 shift = startX_ - at.penX - at.advance;
        MoveGlyphs(at.glyph + 1, glyph_, static_cast<f32>(shift) * worldPerPixelX_,
                   static_cast<f32>(lineHeight_) * worldPerPixelY_);
        penX_ += shift;
        penY_ += lineHeight_;
        // The space is not moved but belongs to the new line's range, so the ranges of the two
        // lines leave no gap.
        lineFirstGlyph_ = at.glyph;
        lineWidth_ = penX_ - startX_;
        pending_.reset();
        return true;
    }

    void Place(const FontGlyph& g)
    {
        const f32 x0 = static_cast<f32>(penX_ + g.xOffset) * worldPerPixelX_;
        const f32 x1 = static_cast<f32>(penX_ + g.xOffset + g.width) * worldPerPixelX_;
        const f32 y0 = static_cast<f32>(penY_ + g.yOffset) * worldPerPixelY_;
        const f32 y1 = static_cast<f32>(penY_ + g.yOffset + g.height) * worldPerPixelY_;
        const f32 u0 = g.x * inverseScaleW_;
        const f32 u1 = (g.x + g.width) * inverseScaleW_;
        // v runs against the page's y: in a page 256 high, a glyph at y 64 with height 32 gets v0
        // 0.75 and v1 0.625.
        const f32 v0 = 1.0f - g.y * inverseScaleH_;
        const f32 v1 = 1.0f - (g.y + g.height) * inverseScaleH_;
        if (!emitting_)
            return;
        const u32 base = glyph_ * kVerticesPerGlyph;
        const f32 corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        const Colour& colour = request_.colour;
        for (u32 k = 0; k < kVerticesPerGlyph; ++k) {
            mesh_.WritePosition(base + k, corners[k][0], corners[k][1], 1.0f);
            mesh_.WriteColour(base + k, colour.r, colour.g, colour.b);
            mesh_.WriteTexCoord(base + k, corners[k][2], corners[k][3]);
        }
        glyphVertices_ += kVerticesPerGlyph;
    }

    // Records the pen's height as it stands, so callers close a line before they move the pen
    // down.
    void CloseLine(i32 width, u32 endGlyph)
    {
        lines_.push_back({width, penY_, lineFirstGlyph_, endGlyph});
    }

    // Keeps the first glyphs only.
    void TruncateTo(u32 glyphs)
    {
        const u32 vertices = glyphs * kVerticesPerGlyph;
        glyphVertices_ = vertices;
        if (vertices < mesh_.VertexCount()) {
            mesh_.SetVertexCount(vertices);
            mesh_.requestedVertexCount = vertices;
        }
    }

    void MoveGlyphs(u32 first, u32 end, f32 dx, f32 dy)
    {
        if (!mesh_.HasArrays())
            return;
        end = std::min(end, mesh_.Capacity() / kVerticesPerGlyph);
        f32* positions = mesh_.Positions();
        for (u32 vertex = first * kVerticesPerGlyph; vertex < end * kVerticesPerGlyph; ++vertex) {
            positions[vertex * 3] += dx;
            positions[vertex * 3 + 1] += dy;
        }
    }

    void AlignHorizontally()
    {
        if (request_.boxWidth <= 0.0f)
            return;
        for (const TextLine& line : lines_) {
            const i32 width = line.width;
            i32 dx = 0;
            // Centring also moves a line wider than the box, by -10 for 120 in 100; right
            // alignment leaves such a line where it is.
            if (request_.flags & CentreHorizontally)
                dx = (boxWidthPx_ - width) / 2;
            else if ((request_.flags & AlignRight) && width < boxWidthPx_)
                dx = boxWidthPx_ - width;
            if (dx != 0)
                MoveGlyphs(line.firstGlyph, line.endGlyph, static_cast<f32>(dx) * worldPerPixelX_, 0.0f);
        }
    }

    void AlignVertically()
    {
        if (request_.boxHeight <= 0.0f)
            return;
        // Three lines of 16 in a box of 100 make 48, so centring moves them by 26 and bottom
        // alignment by 52.
        const i32 total = static_cast<i32>(lines_.size()) * lineHeight_;
        i32 dy = 0;
        if (request_.flags & CentreVertically)
            dy = (boxHeightPx_ - total) / 2;
        else if (request_.flags & AlignBottom)
            dy = boxHeightPx_ - total;
        if (dy == 0)
            return;
        for (const TextLine& line : lines_)
            MoveGlyphs(line.firstGlyph, line.endGlyph, 0.0f, static_cast<f32>(dy) * worldPerPixelY_);
    }

    TextLayoutResult Finish()
    {
        TextLayoutResult result;
        result.glyphVertices = glyphVertices_;
        i32 widest = 0;
        for (const TextLine& line : lines_)
            widest = std::max(widest, line.width);
        result.textHeight = static_cast<f32>(lines_.size()) * lineHeight_ * worldPerPixelX_;
        result.textWidth = static_cast<f32>(widest) * worldPerPixelX_;
        result.lines = std::move(lines_);
        return result;
    }

    const TextLayoutRequest& request_;
    const Font& font_;
    VertexPositionColorTexture_MemoryBuffer& mesh_;
    const i32 lineHeight_;
    f32 worldPerPixelX_ = 0.0f;
    f32 worldPerPixelY_ = 0.0f;
    f32 inverseScaleW_ = 0.0f;
    f32 inverseScaleH_ = 0.0f;
    i32 startX_ = 0;
    i32 penX_ = 0;
    i32 penY_ = 0;
    i32 boxWidthPx_ = 0;
    i32 boxHeightPx_ = 0;
    i32 lineWidth_ = 0;
    u32 lineFirstGlyph_ = 0;
    // Rises for clipped glyphs too, though they write no vertices.
    u32 glyph_ = 0;
    // 0 before the first character, when there is no pair to kern.
    char16_t previous_ = 0;
    // When off, no more vertices are written but the walk may go on; stopped_ ends the walk
    // itself.
    bool emitting_ = true;
    bool stopped_ = false;
    std::optional<PendingBreak> pending_;
    u32 glyphVertices_ = 0;
    std::vector<TextLine> lines_;
};

} // namespace

i32 PixelFrame::ToPixels(f32 worldLength) const
{
    const f64 span = static_cast<f64>(right) - static_cast<f64>(left);
    if (span == 0.0)
        return 0;
    const f64 pixels = static_cast<f64>(static_cast<i32>(width)) * worldLength / span;
    // The cast cuts toward zero, so 28.9999 would become 28; with the tolerance it is 29.0009 and
    // gives 29. copysign does the same for negative lengths.
    return static_cast<i32>(pixels + std::copysign(kPixelTolerance, pixels));
}

TextLayoutResult LayOutText(const TextLayoutRequest& request, VertexPositionColorTexture_MemoryBuffer& mesh)
{
    return LayoutRun(request, mesh).Run();
}

} // namespace Ostrel::Graphics2D
