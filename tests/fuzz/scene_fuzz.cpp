// A scene file, loaded through the asset loader as screens load their scenes (its pictures cannot
// load without OpenGL), then its components walked.
#include "FuzzSupport.h"
#include "render/AssetLoader.h"
#include "render/AssetsManager.h"
#include "scene2d/Scene2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Ostrel::Graphics2D::Scene2D;
    {
        fuzzing::LoaderFiles files("scene/panels.xml", data, size);
        Ostrel::RefPtr<Scene2D> scene = Ostrel::AssetLoader::Instance()->Load<Scene2D>("scene/panels.xml");
        if (scene && scene->IsLoaded())
            for (const auto& component : scene->Components())
                (void)component->IsVisible();
    }
    Ostrel::AssetsManager<Scene2D>::Instance().PurgeUnused();
    return 0;
}
