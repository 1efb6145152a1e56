#include "render/Renderer.h"

namespace Ostrel {

void Renderer::EndFrame()
{
    if (camera2D) {
        Render2D();
        list2D.clear();
    }
    if (!list3D.empty())
        Render3D();
    SwapBuffers();
    list3D.clear();
    Present();
}

} // namespace Ostrel
