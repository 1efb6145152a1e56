// A bitmap font file, loaded through the asset loader as texts load their font (its page
// textures cannot load without OpenGL, so the tables are then read by a font of its own), then
// texts laid out with it as the screens lay them out: wrapped, aligned and kerned in a box.
#include "FuzzSupport.h"
#include "render/AssetLoader.h"
#include "render/AssetsManager.h"
#include "scene2d/Font.h"
#include "scene2d/TextLayout.h"

namespace {

using namespace Ostrel;
using namespace Ostrel::Graphics2D;

// The text: printable Latin-1 with both kinds of line break, then the font's own first glyphs.
std::u16string SampleText(const Font& font)
{
    std::u16string text = u"Kestrow \\n falls,\n";
    for (char16_t c = 32; c < 256; ++c)
        text.push_back(c);
    std::size_t taken = 0;
    for (const auto& [id, glyph] : font.Tables().glyphs) {
        if (++taken > 32)
            break;
        text.push_back(static_cast<char16_t>(id));
        text.push_back(u' ');
    }
    return text;
}

void LayOut(const Font& font, const std::u16string& text, f32 boxWidth, f32 boxHeight, u32 flags)
{
    static VertexPositionColorTexture_MemoryBuffer mesh(0, 4, IVertex_MemoryBuffer::NoRawBlock);
    TextLayoutRequest request;
    request.text = text.c_str();
    request.length = static_cast<u32>(text.size());
    request.font = &font;
    // A 1024 x 768 screen under the interface camera.
    request.frame = {1024.0f, 768.0f, -0.6666667f, 0.6666667f, -0.5f, 0.5f};
    request.boxWidth = boxWidth;
    request.boxHeight = boxHeight;
    request.flags = flags;
    (void)LayOutText(request, mesh);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        fuzzing::LoaderFiles files("font/menu.fnt", data, size);
        RefPtr<Font> loaded = AssetLoader::Instance()->Load<Font>("font/menu.fnt");
    }
    AssetsManager<Font>::Instance().PurgeUnused();
    RefPtr<Font> font = new Font();
    font->Load(data, static_cast<u32>(size), nullptr);
    if (font->Tables().glyphs.empty())
        return 0;
    const std::u16string text = SampleText(*font);
    LayOut(*font, text, 0.0f, 0.0f, 0);
    LayOut(*font, text, 0.3f, 0.2f, WrapWords | CentreHorizontally | CentreVertically);
    LayOut(*font, text, 0.05f, 0.4f, WrapWords | AlignRight | AlignBottom);
    return 0;
}
