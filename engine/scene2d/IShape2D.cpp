/*
 * Brackets a shape's drawing: BeginAppearance applies the appearance or just its material, and its
 * result tells EndAppearance what to undo. The appearance must not be replaced between the two
 * calls, since the undoing goes through the pointer held then.
 */
#include "scene2d/IShape2D.h"

#include "core/Engine.h"
#include "render/Renderer.h"

namespace Ostrel::Graphics2D {
namespace {
void SetCurrentAppearance(const RefPtr<Appearance>& appearance)
{
    if (Renderer* renderer = Engine::Instance().renderer)
        renderer->currentAppearance = appearance;
}
} // namespace

IShape2D::Applied IShape2D::BeginAppearance(u8 useOwnAppearance, u8 useOwnMaterial)
{
    if (!appearance_ || (!useOwnAppearance && !useOwnMaterial))
        return Applied::Nothing;
    SetCurrentAppearance(appearance_);
    if (useOwnAppearance) {
        appearance_->Apply();
        return Applied::Appearance;
    }
    if (appearance_->material)
        appearance_->material->Apply();
    // Returned even without a material, so that EndAppearance still empties the current
    // appearance.
    return Applied::MaterialOnly;
}

void IShape2D::EndAppearance(Applied applied)
{
    if (applied == Applied::Nothing)
        return;
    SetCurrentAppearance(nullptr);
    if (applied == Applied::Appearance)
        appearance_->Unapply();
    else if (appearance_->material)
        appearance_->material->Unapply();
}

} // namespace Ostrel::Graphics2D
