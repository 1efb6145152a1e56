#include <epoxy/gl.h>

#include "render/Renderer.h"

#include "gui/GUIMessageBox.h"
#include "render/Matrix4.h"
#include "scene2d/Scene2D.h"

namespace Ostrel {
namespace {
// The engine message box, created on the first frame; it queues its window while a box is open.
void UpdateEngineMessageBox()
{
    if (GUIMessageBox* box = GUIMessageBox::Instance())
        box->Update();
}

std::function<void()>& MessageBoxStep()
{
    static std::function<void()> step = &UpdateEngineMessageBox;
    return step;
}
} // namespace

Renderer::~Renderer() = default;

void Renderer::SetMessageBoxStep(std::function<void()> step)
{
    MessageBoxStep() = std::move(step);
}

void Renderer::EndFrame()
{
    if (const std::function<void()>& step = MessageBoxStep())
        step();
    if (camera2D) {
        Render2D();
        list2D.clear();
    }
    if (!list3D.empty()) {
        if (preRender3D)
            preRender3D->OnPreRender3D(list3D);
        Render3D();
    }
    SwapBuffers();
    list3D.clear();
    Present();
}

void Renderer::DrawScene2D(Graphics2D::Scene2D& scene)
{
    scene.RunPreRender();
    const u8 useOwnAppearance = scene.UsesSceneAppearance() ? 0 : 1;
    const u8 useOwnMaterial = scene.NoComponentMaterials() ? 0 : 1;
    currentAppearance = scene.GetAppearance();
    const bool applyScene = scene.GetAppearance() && scene.UsesSceneAppearance();
    // The scene keeps its own reference for the whole pass: a component may empty the current
    // appearance while it draws.
    const RefPtr<Appearance> sceneAppearance = scene.GetAppearance();
    if (applyScene)
        sceneAppearance->Apply();
    for (const RefPtr<Graphics2D::IComponent2D>& component : scene.Components()) {
        const Vector2& position = component->GetPosition();
        const Vector2& scale = component->GetScale();
        const Matrix16 modelView =
            Matrix4::FromTransform2D(position.x, position.y, scale.x, scale.y, component->GetRotation());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView.data());
        component->Render(useOwnAppearance, useOwnMaterial);
    }
    if (applyScene)
        sceneAppearance->Unapply();
    currentAppearance = nullptr;
}

} // namespace Ostrel
