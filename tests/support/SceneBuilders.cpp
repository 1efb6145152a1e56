/*
 * Builds quads and texts from pixel measures and counts pixels in what was drawn. A ScreenGrid
 * takes its scale from the camera's edges and the screen size, and the Make functions send
 * positions and sizes through it before setting them on the object. Quads also get an appearance
 * with a material of their own. The objects are returned to the caller, who still has to place
 * them in a scene.
 */
#include "support/SceneBuilders.h"

#include "render/Appearance.h"
#include "render/Material.h"
#include "render/TextureMaterial.h"

namespace testsupport {

using Ostrel::Colour;
using Ostrel::RefPtr;
using Ostrel::Graphics2D::Rectangle2D;
using Ostrel::Graphics2D::String2D;

namespace {

// Each call makes a new material, so changing one quad's colour or flags later leaves the others
// alone.
RefPtr<Ostrel::Material> BlendingMaterial(Colour colour)
{
    RefPtr<Ostrel::Material> material = new Ostrel::Material();
    material->blend = 1;
    material->blendMode = 2;
    material->depthTest = 0;
    material->background = colour;
    return material;
}

} // namespace

ScreenGrid::ScreenGrid(const GlTestScreen& screen)
    : ScreenGrid(screen.Camera(), static_cast<f32>(screen.Width()), static_cast<f32>(screen.Height()))
{
}

// Width and height divide the camera's extent, so they must not be zero. The steps are signed:
// with Top 1, Bottom -1 and 200 pixels of height, perPixelY_ is -0.01, pixel 50 lies at 0.5, and
// Height(50) is -0.5.
ScreenGrid::ScreenGrid(const Ostrel::CameraOrtho& camera, f32 width, f32 height)
    : left_(camera.Left()), top_(camera.Top()), perPixelX_((camera.Right() - camera.Left()) / width),
      perPixelY_((camera.Bottom() - camera.Top()) / height)
{
}

RefPtr<Rectangle2D> MakeAtlasSprite(const Ostrel::TextureAtlasData& atlas, u32 frame, const ScreenGrid& grid, f32 x,
                                    f32 y, f32 scale)
{
    RefPtr<Rectangle2D> sprite = new Rectangle2D();
    // The frame gives the size in pixels and the region the texture coordinates of the same index.
    // Scale changes the size alone.
    const Ostrel::AtlasFrame& size = atlas.Frame(frame);
    sprite->SetSize(grid.Width(static_cast<f32>(size.width) * scale), grid.Height(static_cast<f32>(size.height) * scale));
    sprite->SetPosition(grid.X(x), grid.Y(y));
    const Ostrel::AtlasRegion& region = atlas.Region(frame);
    sprite->SetTextureRect(region.u0, region.v0, region.u1, region.v1);
    RefPtr<Ostrel::Appearance> appearance = new Ostrel::Appearance();
    appearance->material = BlendingMaterial({255, 255, 255, 255});
    // An atlas without a texture still gives a sprite with size, position and material, but no
    // texture entry. The entry is filed under the texture's own layer key.
    if (atlas.Texture())
        appearance->textureMaterials[atlas.Texture()->LayerKey()] = new Ostrel::TextureMaterial(atlas.Texture());
    sprite->SetAppearance(appearance);
    return sprite;
}

RefPtr<Rectangle2D> MakePanel(Colour colour, const ScreenGrid& grid, f32 x, f32 y, f32 width, f32 height)
{
    RefPtr<Rectangle2D> panel = new Rectangle2D();
    panel->SetSize(grid.Width(width), grid.Height(height));
    panel->SetPosition(grid.X(x), grid.Y(y));
    RefPtr<Ostrel::Appearance> appearance = new Ostrel::Appearance();
    appearance->material = BlendingMaterial(colour);
    panel->SetAppearance(appearance);
    return panel;
}

RefPtr<String2D> MakeText(const RefPtr<Ostrel::Font>& font, const char16_t* text, Colour colour,
                          const ScreenGrid& grid, f32 x, f32 y, f32 boxWidth, f32 boxHeight, u32 flags)
{
    RefPtr<String2D> label = new String2D();
    label->SetFont(font);
    label->SetColour(colour);
    label->SetText(text);
    label->SetPosition(grid.X(x), grid.Y(y));
    // A box size of 0 stays 0 here, because Width and Height multiply without adding the camera's
    // edge.
    label->SetBox(grid.Width(boxWidth), grid.Height(boxHeight));
    label->SetLayoutFlags(flags);
    return label;
}

int CountFramePixels(const GlTestScreen& screen, i32 x0, i32 y0, i32 x1, i32 y1, Colour colour, int tolerance)
{
    int count = 0;
    // The rectangle is cut to the screen before pixels are asked for: x0 = -5 and x1 = 3 visit
    // columns 0, 1 and 2. An empty or fully outside rectangle counts 0.
    for (i32 y = std::max(0, y0); y < std::min(y1, screen.Height()); ++y)
        for (i32 x = std::max(0, x0); x < std::min(x1, screen.Width()); ++x)
            count += NearColour(screen.FramePixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

} // namespace testsupport
