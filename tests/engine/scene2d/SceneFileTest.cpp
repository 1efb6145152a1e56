#include "core/IObject.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "scene2d/SceneFileReader.h"
#include "scene2d/TileMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;

namespace {

struct Loaded {
    bool result = false;
    std::string error;
    RefPtr<Scene2D> scene = new Scene2D();

    std::vector<IComponent2D*> Components() const
    {
        std::vector<IComponent2D*> list;
        for (const RefPtr<IComponent2D>& component : scene->Components())
            list.push_back(component.Get());
        return list;
    }
    Rectangle2D& RectangleAt(std::size_t index) const
    {
        Rectangle2D* rectangle = ObjectCast<Rectangle2D>(Components().at(index));
        if (!rectangle)
            throw std::runtime_error("not a rectangle");
        return *rectangle;
    }
};

Loaded Load(const std::string& text)
{
    Loaded loaded;
    SceneFileReader reader;
    loaded.result = reader.Read(*loaded.scene, reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()));
    loaded.error = reader.Error();
    return loaded;
}

const TAABB2D& BoxOf(const TBVolume2D* volume)
{
    if (!volume || volume->GetKind() != TBVolume2D::Box)
        throw std::runtime_error("not a box");
    return static_cast<const TAABB2D&>(*volume);
}

const char* const TwoMaterials = R"(
  <library>
    <materials>
      <ambient r="1" g="2" b="3" a="4"/>
      <material name="first" depth="True" alpha="true" blend="true" mode="4" cull="2" front="0" shade="0"/>
      <ambient r="300" g="-1" b="3" a="4"/>
      <shininess value="2.5"/>
      <material name="second" depth="true"/>
      <background r="10" g="20" b="30" a="40"/>
    </materials>
    <appearances>
      <texprop index="0"/>
      <appearance name="a" material="0"/>
      <appearance name="b" material="1"/>
      <appearance name="c" material="7"/>
    </appearances>
  </library>)";

} // namespace

TEST(SceneFileTest, ALibraryAloneLoadsAndAddsNothing)
{
    const Loaded loaded = Load(std::string("<scene>") + TwoMaterials + "</scene>");
    EXPECT_TRUE(loaded.result);
    EXPECT_TRUE(loaded.scene->Components().empty());
}

TEST(SceneFileTest, ADocumentWithoutLibraryRectangleOrTileMapIsRefused)
{
    const Loaded loaded = Load("<scene><effects><effect/></effects><rect/></scene>");
    EXPECT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.scene->Components().empty());
}

TEST(SceneFileTest, MalformedBytesAreRefusedWithAReasonAndAddNothing)
{
    const std::string whole = "<scene><rectangle x=\"0\" y=\"0\" w=\"1\" h=\"1\"/><rectangle x=\"1\"/></scene>";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() - 12)},
        {"mismatched end", "<scene><rectangle></tilemap></scene>"},
        {"not XML", std::string("\x00\x01\x02garbage", 10)},
        {"empty", ""},
        {"unquoted attribute", "<scene><rectangle x=1/></scene>"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load(c.bytes);
        EXPECT_FALSE(loaded.result) << c.what;
        EXPECT_FALSE(loaded.error.empty()) << c.what;
        EXPECT_TRUE(loaded.scene->Components().empty()) << c.what;
    }
    EXPECT_EQ(Load(whole).scene->Components().size(), 2u) << "the whole document reads";
}

TEST(SceneFileTest, MaterialsTakeTheirAttributesByPositionAndColoursFollowThem)
{
    const Loaded loaded = Load(std::string("<scene>") + TwoMaterials + R"(
      <rectangle x="0" y="0" w="1" h="1"><affinetrans2d/><appearanceinstance i="0"/></rectangle>
      <rectangle x="0" y="0" w="1" h="1"><affinetrans2d/><appearanceinstance i="1"/></rectangle>
      <rectangle x="0" y="0" w="1" h="1"><affinetrans2d/><appearanceinstance i="2"/></rectangle>
      <rectangle x="0" y="0" w="1" h="1"><affinetrans2d/><appearanceinstance i="3"/></rectangle>
    </scene>)");
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.scene->Components().size(), 4u);

    const RefPtr<Appearance>& first = loaded.RectangleAt(0).GetAppearance();
    ASSERT_TRUE(first && first->material);
    const Material& a = *first->material;
    EXPECT_EQ(a.depthTest, 0) << "only the exact text \"true\" is true";
    EXPECT_EQ(a.alphaTest, 1);
    EXPECT_EQ(a.blend, 1);
    EXPECT_EQ(a.blendMode, 4);
    EXPECT_EQ(a.cullMode, 2);
    EXPECT_EQ(a.frontFace, 0);
    EXPECT_EQ(a.shadeModel, 0);
    EXPECT_EQ(a.ambient, (Colour{44, 255, 3, 4})) << "the colour before any material is ignored; low bytes kept";
    EXPECT_FLOAT_EQ(a.shininess, 2.5f);
    EXPECT_EQ(a.background, (Colour{0, 0, 0, 255}));

    // The rectangle with index 1 uses the second appearance, built on the second material.
    const RefPtr<Appearance>& second = loaded.RectangleAt(1).GetAppearance();
    ASSERT_TRUE(second && second->material);
    EXPECT_EQ(second->material->depthTest, 1);
    EXPECT_EQ(second->material->blendMode, 2) << "attributes not given keep the defaults";
    EXPECT_EQ(second->material->background, (Colour{10, 20, 30, 40}));
    EXPECT_TRUE(second->textureMaterials.empty());

    const RefPtr<Appearance>& third = loaded.RectangleAt(2).GetAppearance();
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->material) << "a material index outside the list is ignored";
    EXPECT_FALSE(loaded.RectangleAt(3).GetAppearance()) << "an appearance index outside the list is ignored";
}

TEST(SceneFileTest, ARectangleTakesItsCornerSizeTransformAndTextureRectangle)
{
    const Loaded loaded = Load(R"(<scene>
      <rectangle x="1" y="2" w="30" h="40">
        <affinetrans2d x="5" y="6" sx="2" sy="3" degrees="45"/>
        <texcoords u0="0.25" v0="0.5" u1="0.75" v1="1"/>
      </rectangle></scene>)");
    ASSERT_TRUE(loaded.result);
    const Rectangle2D& rectangle = loaded.RectangleAt(0);
    EXPECT_EQ(rectangle.CornerX(), 1.0f);
    EXPECT_EQ(rectangle.CornerY(), 2.0f);
    EXPECT_EQ(rectangle.Width(), 30.0f);
    EXPECT_EQ(rectangle.Height(), 40.0f);
    EXPECT_TRUE(rectangle.SizeChanged());
    EXPECT_EQ(rectangle.GetPosition(), (Vector2{5, 6}));
    EXPECT_EQ(rectangle.GetScale(), (Vector2{2, 3}));
    EXPECT_EQ(rectangle.GetRotation(), 45.0f);
    EXPECT_EQ(rectangle.GetTextureRect().u0, 0.25f);
    EXPECT_EQ(rectangle.GetTextureRect().v1, 1.0f);
    EXPECT_FALSE(rectangle.LocalVolume());
}

TEST(SceneFileTest, BoundsFlagsNeedAVolumeAndTheWorldBoxSitsAtThePosition)
{
    const Loaded loaded = Load(R"(<scene>
      <rectangle x="0" y="0" w="1" h="1">
        <affinetrans2d x="10" y="5" sx="1" sy="1" r="0">
          <genericcomponent visible="true" bounds="true" draw="true"/>
        </affinetrans2d>
      </rectangle>
      <rectangle x="0" y="0" w="1" h="1">
        <affinetrans2d x="10" y="5" sx="4" sy="4" r="0">
          <aabb x0="0" y0="0" x1="2" y1="2"/>
          <genericcomponent visible="true" bounds="true" draw="true"/>
        </affinetrans2d>
      </rectangle>
      <rectangle x="0" y="0" w="1" h="1">
        <affinetrans2d x="1" y="1" sx="1" sy="1" r="0">
          <genericcomponent visible="false" bounds="true" draw="true"/>
          <circle x="0.5" y="0.5" r="2"/>
        </affinetrans2d>
      </rectangle></scene>)");
    ASSERT_TRUE(loaded.result);
    const Rectangle2D& before = loaded.RectangleAt(0);
    EXPECT_TRUE(before.IsVisible());
    EXPECT_FALSE(before.HasBounds());
    EXPECT_FALSE(before.DrawsBounds());

    const Rectangle2D& after = loaded.RectangleAt(1);
    EXPECT_TRUE(after.HasBounds());
    EXPECT_TRUE(after.DrawsBounds());
    const TAABB2D& local = BoxOf(after.LocalVolume());
    const TAABB2D& world = BoxOf(after.WorldVolume());
    EXPECT_EQ(local.min, (Vector2{0, 0}));
    EXPECT_EQ(local.max, (Vector2{2, 2}));
    EXPECT_EQ(world.min, (Vector2{10, 5})) << "scaling never changes the volumes";
    EXPECT_EQ(world.max, (Vector2{12, 7}));

    const Rectangle2D& round = loaded.RectangleAt(2);
    EXPECT_FALSE(round.IsVisible());
    EXPECT_TRUE(round.HasBounds()) << "the circle sets the bounds flag as a box does";
    EXPECT_FALSE(round.DrawsBounds());
    ASSERT_TRUE(round.WorldVolume() && round.WorldVolume()->GetKind() == TBVolume2D::Circle);
    const auto& circle = static_cast<const TCircle2D&>(*round.WorldVolume());
    EXPECT_EQ(circle.centre, (Vector2{1.5f, 1.5f}));
    EXPECT_EQ(circle.radius, 2.0f);
}

TEST(SceneFileTest, ElementsAreFoundInsideUnknownOnesAndEmptyElementsEndWhereTheyStand)
{
    const Loaded loaded = Load(R"(<?xml version="1.0"?>
      <!-- a wrapper the format does not name -->
      <document><group>
        <rectangle x="0" y="0" w="1" h="1"/>
        <unknown><rectangle x="2" y="0" w="1" h="1"><affinetrans2d x="3" y="4"/></rectangle></unknown>
      </group></document>)");
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.scene->Components().size(), 2u);
    EXPECT_EQ(loaded.RectangleAt(0).GetPosition(), (Vector2{0, 0}));
    EXPECT_EQ(loaded.RectangleAt(1).CornerX(), 2.0f);
    EXPECT_EQ(loaded.RectangleAt(1).GetPosition(), (Vector2{3, 4}));
}

TEST(SceneFileTest, TileMapsWithImpossibleGridsAreAddedWithoutTiles)
{
    const Loaded loaded = Load(R"(<scene>
      <tilemap c="-1" r="-1" w="32" h="32"><mapdef><tileinstance c="0" r="0" t="0"/></mapdef></tilemap>
      <tilemap c="100000" r="100000" w="1" h="1"/>
      <tilemap c="2" r="1" w="8" h="8">
        <tiles><tile file="nowhere.tga"/></tiles>
        <mapdef>
          <tileinstance c="1" r="0" t="0"/>
          <tileinstance c="-1" r="0" t="0"/>
          <tileinstance c="0" r="0" t="-1"/>
        </mapdef>
      </tilemap></scene>)");
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.scene->Components().size(), 3u);
    const auto* first = ObjectCast<TileMap>(loaded.Components()[0]);
    const auto* second = ObjectCast<TileMap>(loaded.Components()[1]);
    const auto* third = ObjectCast<TileMap>(loaded.Components()[2]);
    ASSERT_TRUE(first && second && third);
    EXPECT_FALSE(first->IsAllocated());
    EXPECT_FALSE(second->IsAllocated());
    ASSERT_TRUE(third->IsAllocated());
    EXPECT_EQ(third->TileAt(0, 0), nullptr);
    const Tile* placed = third->TileAt(0, 1);
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->texture) << "a picture that cannot be loaded leaves the texture empty";
    EXPECT_EQ(placed->values[1], 32u);
    EXPECT_EQ(placed->values[2], 16u);
    EXPECT_EQ(placed->textureRect.u1, 1.0f);
}

TEST(SceneFileTest, TheTileMapsOfASceneShareOneCellAllowance)
{
    // Each grid alone is allowed (3 x 2^20 cells); the second would pass the scene's allowance,
    // the third still fits in what is left.
    const Loaded loaded = Load(R"(<scene>
      <tilemap c="3072" r="1024" w="8" h="8"/>
      <tilemap c="3072" r="1024" w="8" h="8"/>
      <tilemap c="1024" r="1024" w="8" h="8"/></scene>)");
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.scene->Components().size(), 3u);
    EXPECT_TRUE(ObjectCast<TileMap>(loaded.Components()[0])->IsAllocated());
    EXPECT_FALSE(ObjectCast<TileMap>(loaded.Components()[1])->IsAllocated());
    EXPECT_TRUE(ObjectCast<TileMap>(loaded.Components()[2])->IsAllocated());
}

TEST(SceneFileTest, ReadingASceneAgainReplacesItsComponents)
{
    const std::string text = R"(<scene><rectangle x="0" y="0" w="1" h="1"/><tilemap c="1" r="1" w="1" h="1"/></scene>)";
    RefPtr<Scene2D> scene = new Scene2D();
    SceneFileReader reader;
    const u8* bytes = reinterpret_cast<const u8*>(text.data());
    ASSERT_TRUE(reader.Read(*scene, bytes, static_cast<u32>(text.size())));
    ASSERT_TRUE(reader.Read(*scene, bytes, static_cast<u32>(text.size())));
    EXPECT_EQ(scene->Components().size(), 2u);
    EXPECT_FALSE(reader.Read(*scene, bytes, 10));
    EXPECT_EQ(scene->Components().size(), 2u) << "a file that does not parse leaves the scene";
}
