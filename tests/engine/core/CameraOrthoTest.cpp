/*
 * Checks the view box an orthographic camera fits to a screen aspect, and the projection matrix
 * made from it. A camera takes the aspect from its constructor or from the source installed
 * through SetScreenAspectSource, and refits when FitToScreenAspect is called. An installed source
 * also serves cameras made later, so the test that installs one removes it again.
 */
#include "core/CameraOrtho.h"
#include "core/ScreenAspect.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

// The renderer's aspect: width / height in floating point, as a 32-bit float.
f32 AspectOf(int width, int height)
{
    return static_cast<f32>(static_cast<f64>(width) / height);
}

// The point (x, y) in world units mapped to normalised device coordinates.
void Project(const CameraOrtho& camera, f32 x, f32 y, f32& outX, f32& outY)
{
    const f32* m = camera.ProjectionMatrix();
    // Column-major: the translation sits in m[12] and m[13]. The point has z = 0, which drops the
    // m[8] and m[9] terms.
    outX = m[0] * x + m[4] * y + m[12];
    outY = m[1] * x + m[5] * y + m[13];
}

TEST(CameraOrthoTest, FitsScreensSoTheShorterSideSpansOneUnit)
{
    struct Case {
        int width;
        int height;
        f32 left, right, bottom, top;
    };
    // The box is centred on 0. 600 x 1200 has aspect 0.5, so the width spans 1 and the height 1 /
    // 0.5 = 2, from -1 at the top to 1 at the bottom.
    const Case cases[] = {
        {1024, 768, -0.6666667f, 0.6666667f, 0.5f, -0.5f},
        {1024, 600, -0.8533333f, 0.8533333f, 0.5f, -0.5f},
        {600, 600, -0.5f, 0.5f, 0.5f, -0.5f},
        {600, 1200, -0.5f, 0.5f, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CameraOrtho camera("ortho", AspectOf(c.width, c.height));
        EXPECT_FLOAT_EQ(camera.Left(), c.left);
        EXPECT_FLOAT_EQ(camera.Right(), c.right);
        EXPECT_FLOAT_EQ(camera.Bottom(), c.bottom);
        EXPECT_FLOAT_EQ(camera.Top(), c.top);
        EXPECT_EQ(camera.Near(), -1.0f);
        EXPECT_EQ(camera.Far(), 1.0f);

        // The view box's corners land on the screen's corners, the top edge at the screen's top.
        f32 x = 0, y = 0;
        Project(camera, c.left, c.top, x, y);
        EXPECT_NEAR(x, -1.0f, 1e-6f);
        EXPECT_NEAR(y, 1.0f, 1e-6f);
        Project(camera, c.right, c.bottom, x, y);
        EXPECT_NEAR(x, 1.0f, 1e-6f);
        EXPECT_NEAR(y, -1.0f, 1e-6f);
    }
}

TEST(CameraOrthoTest, ProjectionIsTheStandardOrthographicMatrix)
{
    CameraOrtho camera("ortho", AspectOf(1024, 768));
    const f32* m = camera.ProjectionMatrix();
    // 2 / (right - left) = 2 / 1.3333 = 1.5, 2 / (top - bottom) = 2 / -1 = -2 and -2 / (far -
    // near) = -2 / 2 = -1.
    const f32 expected[16] = {1.5f, 0, 0, 0, 0, -2.0f, 0, 0, 0, 0, -1.0f, 0, 0, 0, 0, 1.0f};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << "element " << i;
}

TEST(CameraOrthoTest, FitsToTheInstalledScreenAspectSource)
{
    f32 aspect = AspectOf(1024, 768);
    SetScreenAspectSource([&aspect] { return aspect; });

    CameraOrtho camera("ortho");
    EXPECT_EQ(camera.Name(), "ortho");
    EXPECT_FLOAT_EQ(camera.Right(), 0.6666667f);

    // A resize refits the same camera.
    aspect = AspectOf(1024, 600);
    camera.FitToScreenAspect();
    EXPECT_FLOAT_EQ(camera.Right(), 0.8533333f);
    EXPECT_FLOAT_EQ(camera.ProjectionMatrix()[0], 2.0f / (2 * 0.8533333f));

    // The lambda refers to the local aspect, so it has to go before the test returns.
    SetScreenAspectSource(nullptr);
    EXPECT_FLOAT_EQ(CameraOrtho("default").Right(), 0.6666667f);
}

} // namespace
} // namespace Ostrel
