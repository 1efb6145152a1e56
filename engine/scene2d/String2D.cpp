/*
 * Keeps a text, its font and its layout box, turns them into glyph quads when they are next
 * needed, and draws those with fixed-function OpenGL. Setters only raise a dirty flag; Render
 * calls UpdateLayout when it is up, and UpdateLayout fills the mesh through LayOutText and lowers
 * it. A serial number rises with each new or emptied mesh, so that RecordDrawState can tell one
 * layout from the next without comparing vertices.
 */
#include <epoxy/gl.h>

#include "scene2d/String2D.h"

#include "core/CameraOrtho.h"
#include "core/Engine.h"
#include "render/Renderer.h"
#include "scene2d/DrawStateRecord.h"
#include "render/TexturedArrays.h"

namespace Ostrel::Graphics2D {

String2D::String2D()
    : IShape2D(Text),
      mesh_(std::make_unique<VertexPositionColorTexture_MemoryBuffer>(0, 4, IVertex_MemoryBuffer::NoRawBlock))
{
}

String2D::~String2D() = default;

void String2D::SetText(const char16_t* text)
{
    if (!text || text[0] == 0) {
        // The stored text goes too, so that setting the old text again lays it out again.
        text_.clear();
        length_ = 0;
        ClearGlyphs();
        return;
    }
    const std::u16string_view incoming(text);
    length_ = static_cast<u32>(incoming.size());
    if (incoming != text_) {
        text_.assign(incoming);
        MarkDirty();
    }
}

void String2D::SetFont(const RefPtr<Font>& font)
{
    if (font == font_)
        return;
    font_ = font;
    MarkDirty();
}

void String2D::SetColour(Colour colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    // LayOutText writes the colour into the vertices, so a new colour needs a new layout.
    MarkDirty();
}

void String2D::SetOrigin(f32 x, f32 y)
{
    origin_ = {x, y};
    MarkDirty();
}

void String2D::SetBox(f32 width, f32 height)
{
    boxWidth_ = width;
    boxHeight_ = height;
    MarkDirty();
}

void String2D::SetLayoutFlags(u32 flags)
{
    layoutFlags_ = flags;
    MarkDirty();
}

void String2D::ClearGlyphs()
{
    ++layoutSerial_;
    mesh_->SetVertexCount(0);
    mesh_->ResetCounters();
}

bool String2D::UpdateLayout()
{
    glyphVertices_ = 0;
    Renderer* renderer = Engine::Instance().renderer;
    if (!font_ || !renderer || !renderer->camera2D)
        return false;
    if (length_ == 0) {
        ClearGlyphs();
        return false;
    }
    const CameraOrtho& camera = *renderer->camera2D;
    TextLayoutRequest request;
    // The request borrows the text and the font, so neither may change until LayOutText returns.
    request.text = text_.c_str();
    request.length = length_;
    request.font = font_.Get();
    request.frame = {renderer->GetWidth(), renderer->GetHeight(), camera.Left(), camera.Right(), camera.Bottom(),
                     camera.Top()};
    request.origin = origin_;
    request.boxWidth = boxWidth_;
    request.boxHeight = boxHeight_;
    request.flags = layoutFlags_;
    request.colour = colour_;
    TextLayoutResult result = LayOutText(request, *mesh_);
    ++layoutSerial_;
    glyphVertices_ = result.glyphVertices;
    lines_ = std::move(result.lines);
    textWidth_ = result.textWidth;
    textHeight_ = result.textHeight;
    // Only a finished layout lowers the flag, so a text set before its font or the 2D camera
    // exists is tried again at the next Render.
    layoutDirty_ = 0;
    return true;
}

void String2D::Render(u8 /*useOwnAppearance*/, u8 /*useOwnMaterial*/)
{
    if (!IsVisible())
        return;
    if (IsLayoutDirty() && !UpdateLayout())
        return;
    ITexture* page = font_ ? font_->FirstPage() : nullptr;
    if (!page || mesh_->VertexCount() == 0 || !mesh_->HasArrays())
        return;
    DrawGlyphs(*page);
}

bool String2D::RecordDrawState(DrawStateRecord& record) const
{
    RecordPlacement(record);
    if (DrawsBounds())
        return false;
    record.Add(static_cast<u32>(layoutDirty_));
    record.Add(layoutSerial_);
    record.Add(colour_);
    const ITexture* page = font_ ? font_->FirstPage() : nullptr;
    record.Add(static_cast<const void*>(page));
    // The address alone would not tell a page from the same page with a new content serial.
    if (page)
        record.Add(page->ContentSerial());
    return true;
}

void String2D::DrawGlyphs(ITexture& page)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    page.Bind(0);
    glColor4ub(colour_.r, colour_.g, colour_.b, colour_.a);
    // Modulate multiplies the page's texels by the colour set above, which tints the glyphs.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Filter settings belong to the bound texture, so they have to follow Bind.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    DrawTexturedArrays(GL_QUADS, mesh_->Positions(), 3, mesh_->TexCoords(), static_cast<i32>(mesh_->VertexCount()));

    page.Unbind();
    // These are fixed values, not the ones found on entry: whatever draws next finds depth testing
    // on, and blending and 2D texturing off.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

} // namespace Ostrel::Graphics2D
