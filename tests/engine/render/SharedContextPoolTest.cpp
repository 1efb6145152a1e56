/*
 * Covers the pool that lends out a GL context sharing objects with the main one, so that another
 * thread can create textures. A borrower acquires the context, makes it current on its own thread,
 * works, makes none current and releases it. The pool is static and its context comes and goes
 * with a renderer, so the tests follow its free and in-use counts through a renderer's life.
 */
#include <epoxy/gl.h>

#include "core/Engine.h"
#include "render/Renderer.h"
#include "render/SharedContextPool.h"
#include "support/GlTestScreen.h"
#include "support/ScopedEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <thread>

namespace Ostrel {
namespace {

TEST(SharedContextPoolTest, HoldsOneContextThatIsAcquiredAndReleasedOnce)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    EXPECT_EQ(SharedContextPool::FreeCount(), 1u);

    SharedContext* context = SharedContextPool::Acquire();
    ASSERT_NE(context, nullptr);
    // With the only context lent out, Acquire() returns null at once instead of waiting, so
    // callers must check.
    EXPECT_EQ(SharedContextPool::Acquire(), nullptr);
    EXPECT_EQ(SharedContextPool::InUseCount(), 1u);

    EXPECT_TRUE(SharedContextPool::Release(context));
    // A second release also reports success but must not list the context twice, or two threads
    // could borrow the same one.
    EXPECT_TRUE(SharedContextPool::Release(context));
    EXPECT_EQ(SharedContextPool::FreeCount(), 1u);
    EXPECT_EQ(SharedContextPool::InUseCount(), 0u);
    EXPECT_EQ(SharedContextPool::Acquire(), context);
    SharedContextPool::Release(context);
}

TEST(SharedContextPoolTest, AWorkerThreadsTextureIsSeenByTheMainContext)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    GLuint texture = 0;
    bool madeCurrent = false;
    bool releasedCurrent = false;
    // The worker only notes results in variables; the checks follow on the main thread after the
    // join, which also makes reading them free of races.
    std::thread worker([&] {
        SharedContext* context = SharedContextPool::Acquire();
        if (!context)
            return;
        madeCurrent = SharedContextPool::MakeCurrent(context);
        if (madeCurrent) {
            const u8 pixel[4] = {1, 2, 3, 4};
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            // Waits until the upload is complete, so that the other context finds a finished
            // texture.
            glFinish();
        }
        // A context can be current on one thread at a time, so it is let go here before another
        // thread may acquire it.
        releasedCurrent = SharedContextPool::MakeCurrent(nullptr);
        SharedContextPool::Release(context);
    });
    worker.join();

    ASSERT_TRUE(madeCurrent);
    EXPECT_TRUE(releasedCurrent);
    EXPECT_EQ(SharedContextPool::FreeCount(), 1u);
    ASSERT_NE(texture, 0u);
    // The name was generated in the worker's context and is known here only because the two share
    // their objects.
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
}

TEST(SharedContextPoolTest, TheRendererDeletesItsFreeContextWhenItGoes)
{
    {
        testsupport::GlTestScreen screen;
        ASSERT_TRUE(screen.Ready());
        EXPECT_EQ(SharedContextPool::FreeCount(), 1u);
    }
    EXPECT_EQ(SharedContextPool::FreeCount(), 0u);
    // A second renderer in the same process brings its own context, not a second one.
    testsupport::GlTestScreen again;
    ASSERT_TRUE(again.Ready());
    EXPECT_EQ(SharedContextPool::FreeCount(), 1u);
}

// The engine's renderer shows its first frame without the shared context and offers it from the
// next frame on; shutting down takes it away again.
TEST(SharedContextPoolTest, TheEnginesRendererOffersItsContextOnceAFrameWasShown)
{
    {
        testsupport::ScopedEngine engine;
        ASSERT_TRUE(engine.Started());
        Renderer* renderer = Engine::Instance().renderer;
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(SharedContextPool::FreeCount(), 0u);
        // The count stays 0 after the first swap, becomes 1 with the second and stays 1 with the
        // third: the offer is made once, not per frame.
        renderer->SwapBuffers();
        EXPECT_EQ(SharedContextPool::FreeCount(), 0u);
        renderer->SwapBuffers();
        EXPECT_EQ(SharedContextPool::FreeCount(), 1u);
        renderer->SwapBuffers();
        EXPECT_EQ(SharedContextPool::FreeCount(), 1u);
    }
    EXPECT_EQ(SharedContextPool::FreeCount(), 0u);
}

} // namespace
} // namespace Ostrel
