// A unit's row in the unit lists: its picture from the faction's atlas, the strength bar and
// its frame, laid out in the row and in a unit list's grid, and taken off the layer again.
#include "MapGraphicsFixture.h"
#include "battle/FactionSpriteCache.h"
#include "scene2d/Scene2D.h"
#include "ui/UnitList.h"

#include <gtest/gtest.h>

namespace {

// Attaching, detaching and counting all use this layer, so LayerSize() sees exactly what the rows
// add and remove.
constexpr u8 Layer = 5;

// Gives each test a sprite cache and a way to count what stands on the layer. A row with graphics
// adds three components (picture, bar frame, strength bar), so the tests read the count as three
// per attached unit and 0 once everything is taken off.
class UnitRowTest : public MapGraphicsFixture {
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, so it is called by hand, before the cache is
        // prepared.
        MapGraphicsFixture::SetUp();
        cache.SetFirstFaction(Human);
    }
    static size_t LayerSize() { return GLayerManager::Instance()->Layer(Layer)->Components().size(); }

    FactionSpriteCache cache;
};

TEST_F(UnitRowTest, TheRowShowsThePictureTheBarFrameAndAStrengthBar)
{
    const GLayerManager* layers = GLayerManager::Instance();
    // A full, a partial and the lowest strength: the bar is 33 pixels wide at strength 10, 23.1 at
    // 7 and 3.3 at 1, while its height stays at 6.
    for (u8 strength : {10, 7, 1}) {
        UnitLite unit(Human, 3, 0, strength);
        unit.x = 0.1f;
        unit.y = 0.2f;
        unit.AttachToLayer(Layer, &cache, {});
        ASSERT_NE(unit.UnitSprite(), nullptr);
        EXPECT_EQ(LayerSize(), 3u);
        EXPECT_EQ(FrameOf(unit.BarFrame(), AtlasIds::Interface), 4);
        const auto& bar = unit.StrengthBar()->Shape();
        EXPECT_FLOAT_EQ(bar->Width(), layers->PixelsToWorldX(33) * strength / 10.0f) << "strength " << +strength;
        EXPECT_FLOAT_EQ(bar->Height(), layers->PixelsToWorldY(6));
        EXPECT_EQ(unit.StrengthBar()->GetMaterial()->background, (Ostrel::Colour{140, 23, 23, 255}));
        // Laid out at the row's corner: the frame below the picture, the bar inside the frame.
        const Ostrel::Vector2 frame = unit.BarFrame()->Shape()->GetPosition();
        // The offsets add up: the frame starts 32 pixels right of and 90 below the row's corner,
        // and the bar another 3 and 2 further, at 35 and 92.
        EXPECT_FLOAT_EQ(frame.x, 0.1f + layers->PixelsToWorldX(32));
        EXPECT_FLOAT_EQ(frame.y, 0.2f + layers->PixelsToWorldY(90));
        EXPECT_FLOAT_EQ(bar->GetPosition().x, frame.x + layers->PixelsToWorldX(3));
        EXPECT_FLOAT_EQ(bar->GetPosition().y, frame.y + layers->PixelsToWorldY(2));
        const auto& picture = unit.UnitSprite()->Shape();
        // Across, the picture is centred in the row and then moved 10 pixels left; down, it is
        // centred without a shift.
        EXPECT_FLOAT_EQ(picture->GetPosition().x,
                        0.1f + 0.5f * (unit.width - picture->Width()) + layers->PixelsToWorldX(-10));
        EXPECT_FLOAT_EQ(picture->GetPosition().y, 0.2f + 0.5f * (unit.height - picture->Height()));
        // Detaching must empty the layer, as the next strength again expects exactly three
        // components.
        unit.DetachFromLayer(Layer);
        EXPECT_EQ(unit.UnitSprite(), nullptr);
        EXPECT_EQ(LayerSize(), 0u);
    }
}

TEST_F(UnitRowTest, AnEmptySlotHasNoGraphicsAndADeletedUnitLeavesTheLayer)
{
    UnitLite empty(NoNation, UnitTypes::Empty, 0, 0);
    empty.AttachToLayer(Layer, &cache, {});
    EXPECT_EQ(empty.UnitSprite(), nullptr);
    EXPECT_EQ(LayerSize(), 0u);
    {
        // The inner scope makes the unit's destructor run while its row is still attached; the
        // count after the brace checks the result.
        UnitLite unit(Human, 1, 0, 10);
        unit.AttachToLayer(Layer, &cache, {});
        EXPECT_EQ(LayerSize(), 3u);
        unit.MakeEmpty(Layer);
        EXPECT_EQ(LayerSize(), 0u) << "an emptied slot takes its row off the layer";
        // MakeEmpty replaced the owner and type, so both are set again; a unit still marked empty
        // would get no graphics.
        unit.owner = Human;
        unit.type = 1;
        unit.AttachToLayer(Layer, &cache, {});
        // Copied while the original's row is on the layer, so the null sprite shows that the
        // pointers are not carried over.
        const UnitLite copy(unit);
        EXPECT_EQ(copy.UnitSprite(), nullptr) << "a copy starts without row graphics";
    }
    EXPECT_EQ(LayerSize(), 0u) << "a unit deleted with its row on the layer takes it away";
}

// Fading dims the picture and hides the strength bar and its frame; unfading brings the picture
// back and leaves the bar hidden.
TEST_F(UnitRowTest, CentringMovesTheRowAndFadingDimsThePictureAndHidesTheBar)
{
    UnitLite unit(Human, 2, 0, 10);
    unit.AttachToLayer(Layer, &cache, {});
    // Centring on the origin puts the row's corner at minus half its width, and the frame keeps
    // its 32-pixel offset from there.
    unit.CenterAt(0.0f, 0.0f);
    const GLayerManager* layers = GLayerManager::Instance();
    EXPECT_FLOAT_EQ(unit.BarFrame()->Shape()->GetPosition().x, -unit.width / 2.0f + layers->PixelsToWorldX(32));
    EXPECT_EQ(unit.StrengthBar()->GetMaterial()->background, (Ostrel::Colour{140, 23, 23, 255}));
    constexpr Ostrel::Colour Transparent{0, 0, 0, 0};
    // The order matters: unfading comes second, to show that the picture's alpha goes from 180
    // back to 255 while the bar and frame stay transparent.
    for (const bool faded : {true, false}) {
        unit.SetFaded(faded);
        EXPECT_EQ(unit.UnitSprite()->GetMaterial()->background.a, faded ? 180 : 255);
        EXPECT_EQ(unit.StrengthBar()->GetMaterial()->background, Transparent) << faded;
        EXPECT_EQ(unit.BarFrame()->GetMaterial()->background, Transparent) << faded;
    }
    unit.DetachFromLayer(Layer);
}

TEST_F(UnitRowTest, AUnitListLaysAnArmysRowsOutInItsGrid)
{
    Army army(Human, false, 0);
    for (UnitTypeId type : {1, 2, 3, 4})
        army.AddUnit(std::make_unique<UnitLite>(Human, type, 0, 10), true);
    // The list is attached without being handed a cache, so each row gets its own pointer to it
    // beforehand.
    for (ListItem* row : army.GetItems())
        static_cast<UnitLite*>(row)->SetSpriteCache(&cache);
    // Declared after the army, so it is destroyed before the army it points to.
    UnitList list(&army, 0.0f, 0.0f);
    list.AttachToLayer(Layer, 0, nullptr, nullptr, {});
    // Four units with three components each.
    EXPECT_EQ(LayerSize(), 12u);
    const GLayerManager* layers = GLayerManager::Instance();
    const auto* fourth = static_cast<UnitLite*>(army.GetItems()[3]);
    // The fourth unit's frame has only the 32-pixel offset, so its row starts at x = 0, the list's
    // left edge; the second unit stands further right.
    EXPECT_FLOAT_EQ(fourth->BarFrame()->Shape()->GetPosition().x, layers->PixelsToWorldX(32));
    EXPECT_FLOAT_EQ(fourth->BarFrame()->Shape()->GetPosition().y, fourth->y + layers->PixelsToWorldY(90));
    EXPECT_GT(fourth->y, 0.0f) << "the fourth unit opens the second line";
    const auto* second = static_cast<UnitLite*>(army.GetItems()[1]);
    EXPECT_GT(second->BarFrame()->Shape()->GetPosition().x, fourth->BarFrame()->Shape()->GetPosition().x);
    list.ReleaseGraphics();
    EXPECT_EQ(LayerSize(), 0u);
}

} // namespace
