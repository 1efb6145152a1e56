/*
 * Checks how a sprite ties its shape, appearance and material together in three forms: with a
 * texture, without one, and on an appearance shared with others. The group tests then hand sprites
 * made with new to a SpriteGroup, which places them from its origin and deletes them itself. Later
 * calls on the group resize, move, tint or hide the sprites it holds. Sizes are mostly small whole
 * numbers, so exact float comparison works.
 */
#include "render/BitmapTextureData.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"

#include <gtest/gtest.h>

using Ostrel::RefPtr;

namespace {

Ostrel::Colour White()
{
    return {255, 255, 255, 255};
}

// The material is reached both from the sprite and through the appearance of its shape. Both
// routes must end at the same object, or a tint set through the sprite would miss the one its
// shape uses.
void ExpectOwnBlendedMaterial(const Sprite& sprite)
{
    // A fatal failure here leaves just this helper; the calling test carries on.
    ASSERT_TRUE(sprite.GetMaterial());
    EXPECT_EQ(sprite.GetMaterial()->blend, 1);
    EXPECT_EQ(sprite.GetMaterial()->blendMode, 2);
    EXPECT_EQ(sprite.GetMaterial()->background, White());
    EXPECT_EQ(sprite.GetAppearance()->material, sprite.GetMaterial());
    EXPECT_EQ(sprite.Shape()->GetAppearance(), sprite.GetAppearance());
}

TEST(Sprite, UntexturedQuadHasItsOwnWhiteBlendedMaterial)
{
    Sprite sprite(0.25f, -0.5f, 0.1f, 0.2f);
    ExpectOwnBlendedMaterial(sprite);
    EXPECT_FALSE(sprite.GetTextureMaterial());
    EXPECT_EQ(sprite.Shape()->GetPosition(), Ostrel::Vector2(0.25f, -0.5f));
    // The left edge lies at position plus CornerX, so 0 makes the position itself the left edge.
    EXPECT_EQ(sprite.Shape()->CornerX(), 0.0f);
    EXPECT_EQ(sprite.Shape()->Width(), 0.1f);
    EXPECT_EQ(sprite.Shape()->Height(), 0.2f);
}

TEST(Sprite, TexturedQuadFilesItsTextureLayerUnderTheTexturesKey)
{
    RefPtr<Ostrel::ITexture> texture = new Ostrel::BitmapTextureData();
    Sprite sprite(texture, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 0.5f);
    ExpectOwnBlendedMaterial(sprite);
    const RefPtr<Ostrel::TextureMaterial> layer = sprite.GetTextureMaterial();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->texture, texture);
    EXPECT_EQ(layer->envMode, 0); // replace
    EXPECT_EQ(layer->wrapS, 1);   // clamp
    EXPECT_EQ(layer->minFilter, 1);
    ASSERT_EQ(sprite.GetAppearance()->textureMaterials.size(), 1u);
    // The key comes from the texture itself. If the layer were filed under another key, at() would
    // throw and fail the test.
    EXPECT_EQ(sprite.GetAppearance()->textureMaterials.at(texture->LayerKey()).Get(), layer.Get());
    const auto& rect = sprite.Shape()->GetTextureRect();
    EXPECT_EQ(rect.u0, 0.1f);
    EXPECT_EQ(rect.v1, 0.4f);
    EXPECT_EQ(sprite.Shape()->GetPosition(), Ostrel::Vector2(0.0f, 0.0f));
}

TEST(Sprite, WithoutTextureStaysAWhiteQuadShowingTheWholeRectangle)
{
    // Takes the same rectangle numbers as the textured case, but with a null texture they are
    // dropped and the quad shows 0 to 1.
    Sprite sprite(nullptr, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 0.5f);
    EXPECT_FALSE(sprite.GetTextureMaterial());
    EXPECT_TRUE(sprite.GetAppearance()->textureMaterials.empty());
    EXPECT_EQ(sprite.Shape()->GetTextureRect().u0, 0.0f);
    EXPECT_EQ(sprite.Shape()->GetTextureRect().v1, 1.0f);
}

TEST(Sprite, OnASharedAppearanceItHasNoMaterialOfItsOwn)
{
    RefPtr<Ostrel::Appearance> shared = new Ostrel::Appearance();
    Sprite sprite(0.0f, 0.5f, 0.5f, 1.0f, 0.2f, 0.2f, shared);
    EXPECT_EQ(sprite.Shape()->GetAppearance(), shared);
    // No material is added to a shared appearance, so code that tints through GetMaterial has to
    // allow for null here.
    EXPECT_FALSE(sprite.GetMaterial());
    EXPECT_FALSE(sprite.GetTextureMaterial());
    EXPECT_EQ(sprite.Shape()->GetTextureRect().v0, 0.5f);
}

TEST(Sprite, DestroyOwnedSpriteEmptiesTheSlot)
{
    Sprite* sprite = new Sprite(0, 0, 1, 1);
    // Takes the address of the pointer so it can set it to null, which makes a second call on the
    // same slot harmless.
    DestroyOwnedSprite(&sprite);
    EXPECT_EQ(sprite, nullptr);
    DestroyOwnedSprite(&sprite); // nothing left to delete
}

// SpriteAt gives null past the last sprite, so the index must be below the number of sprites
// added.
f32 QuadX(const SpriteGroup& group, u8 index)
{
    return group.SpriteAt(index)->Shape()->GetPosition().x;
}

f32 QuadY(const SpriteGroup& group, u8 index)
{
    return group.SpriteAt(index)->Shape()->GetPosition().y;
}

TEST(SpriteGroup, AddRightLinesSpritesUpAndGrowsTheExtent)
{
    // The sprites are created at 0, 0 and the group moves them. Each x is the sum of the widths
    // before it: 0, 10, 20, with a total width of 30.
    SpriteGroup group(0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        group.AddRight(new Sprite(0, 0, 10, 4));
    EXPECT_EQ(QuadX(group, 0), 0.0f);
    EXPECT_EQ(QuadX(group, 1), 10.0f);
    EXPECT_EQ(QuadX(group, 2), 20.0f);
    EXPECT_EQ(QuadY(group, 2), 0.0f);
    EXPECT_EQ(group.Width(), 30.0f);
    EXPECT_EQ(group.Height(), 4.0f);
    EXPECT_EQ(group.SpriteAt(3), nullptr);
}

TEST(SpriteGroup, AddBelowStacksDownTheScreen)
{
    // The second sprite starts at y = 1 + 5 = 6 and keeps the group's x of 2. Across the stacking
    // direction the extent is the larger width, 4, while the heights add up to 10.
    SpriteGroup group(2.0f, 1.0f);
    group.AddBelow(new Sprite(0, 0, 3, 5));
    group.AddBelow(new Sprite(0, 0, 4, 5));
    EXPECT_EQ(QuadY(group, 0), 1.0f);
    EXPECT_EQ(QuadY(group, 1), 6.0f); // lower on the screen: y grows downward
    EXPECT_EQ(QuadX(group, 1), 2.0f);
    EXPECT_EQ(group.Width(), 4.0f);
    EXPECT_EQ(group.Height(), 10.0f);
}

TEST(SpriteGroup, SetSizeScalesAboutTheOriginAndBack)
{
    SpriteGroup group(1.0f, 1.0f);
    group.AddRight(new Sprite(0, 0, 2, 3));
    group.AddRight(new Sprite(0, 0, 4, 1));
    ASSERT_EQ(group.Width(), 6.0f);
    // The unscaled extent is 6 by 3, the height being that of the taller sprite. The scales are
    // therefore 12 / 6 = 2 and 6 / 3 = 2, and the second sprite moves to 1 + 2 * 2 = 5.
    group.SetSize(12.0f, 6.0f);
    EXPECT_EQ(group.ScaleX(), 2.0f);
    EXPECT_EQ(group.ScaleY(), 2.0f);
    EXPECT_EQ(group.SpriteAt(1)->Shape()->GetScale(), Ostrel::Vector2(2.0f, 2.0f));
    EXPECT_EQ(QuadX(group, 1), 5.0f); // offset 2 from the origin doubled
    EXPECT_EQ(group.Width(), 12.0f);
    EXPECT_EQ(group.Height(), 6.0f);

    // Going back must undo the first call completely: a scale of 1, not 0.5, and the second sprite
    // at 1 + 2 = 3 again.
    group.SetSize(6.0f, 3.0f);
    EXPECT_EQ(group.SpriteAt(1)->Shape()->GetScale(), Ostrel::Vector2(1.0f, 1.0f));
    EXPECT_EQ(QuadX(group, 1), 3.0f);
    EXPECT_EQ(QuadX(group, 0), 1.0f);
}

TEST(SpriteGroup, MovesTintsShowsAndPutsItsQuadsOnAScene)
{
    RefPtr<Ostrel::Appearance> shared = new Ostrel::Appearance();
    SpriteGroup group(0.0f, 0.0f);
    group.AddRight(new Sprite(0, 0, 1, 1));
    // This sprite has no material of its own, so the group's SetColour has to pass over it without
    // using a null pointer.
    group.AddRight(new Sprite(0, 0, 1, 1, 1, 1, shared));
    group.SetPosition(0.5f, -0.25f);
    EXPECT_EQ(group.SpriteAt(1)->Shape()->GetPosition(), Ostrel::Vector2(1.5f, -0.25f));
    // The packed value fills the Colour from its lowest byte up: 0x10, 0x00, 0xFF, and 0x80 from
    // the top byte.
    group.SetColour(0x80FF0010u);
    EXPECT_EQ(group.SpriteAt(0)->GetMaterial()->background, (Ostrel::Colour{0x10, 0x00, 0xFF, 0x80}));
    group.SetVisible(0);
    EXPECT_FALSE(group.SpriteAt(1)->Shape()->IsVisible());

    RefPtr<Ostrel::Graphics2D::Scene2D> scene = new Ostrel::Graphics2D::Scene2D();
    group.AddToScene(scene);
    ASSERT_EQ(scene->Components().size(), 2u);
    // The scene lists the quads in group order, so the sprite added first comes first.
    EXPECT_EQ(scene->Components().front().Get(), group.SpriteAt(0)->Shape().Get());
    // The scene's references keep the quads after the group deleted its sprites.
    group.Clear();
    EXPECT_EQ(group.SpriteAt(0), nullptr);
    EXPECT_EQ(scene->Components().size(), 2u);
}

} // namespace
