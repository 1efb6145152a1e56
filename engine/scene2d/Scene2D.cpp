/*
 * Holds a scene's components by reference, loads them from a scene file and records the state that
 * decides how they are drawn. Add, Remove and Contains compare object identity, not ids. Its own
 * Render is empty.
 */
#include "scene2d/Scene2D.h"

#include "scene2d/DrawStateRecord.h"
#include "scene2d/SceneFileReader.h"

#include <algorithm>
#include <cstdio>

namespace Ostrel::Graphics2D {

Scene2D::~Scene2D()
{
    // Unloading comes before the references are dropped, and is skipped for a scene that was not
    // loaded.
    if (IsLoaded()) {
        Unload();
        SetLoaded(false);
        SetFileName(std::string());
    }
    appearance_.Reset();
    components_.clear();
}

void Scene2D::Render(u8 /*useOwnAppearance*/, u8 /*useOwnMaterial*/) {}

bool Scene2D::Contains(const IComponent2D* component) const
{
    return std::any_of(components_.begin(), components_.end(),
                       [component](const RefPtr<IComponent2D>& entry) { return entry.Get() == component; });
}

void Scene2D::Add(IComponent2D* component)
{
    // Null and repeated components are ignored, so adding one twice does not make it appear twice
    // in the list.
    if (!component || Contains(component))
        return;
    components_.emplace_back(component);
}

void Scene2D::Remove(IComponent2D* component)
{
    if (!component)
        return;
    auto entry = std::find_if(components_.begin(), components_.end(),
                              [component](const RefPtr<IComponent2D>& held) { return held.Get() == component; });
    if (entry != components_.end())
        components_.erase(entry);
}

void Scene2D::Clear()
{
    components_.clear();
}

bool Scene2D::Load(const u8* buffer, u32 size, const RefPtr<IObject>& /*parameters*/)
{
    SceneFileReader reader;
    if (reader.Read(*this, buffer, size))
        return true;
    // The reader's reason goes to stderr; the caller learns just that loading failed.
    std::fprintf(stderr, "Scene file rejected: %s: %s\n", FileName().c_str(), reader.Error().c_str());
    return false;
}

bool Scene2D::RecordDrawState(DrawStateRecord& record) const
{
    // The callback receives the component list and may change it before drawing, so a record made
    // now could not be relied on.
    if (preRender_)
        return false;
    record.Add(static_cast<const void*>(this));
    record.Add(static_cast<u32>(useSceneAppearance_));
    record.Add(static_cast<u32>(noComponentMaterials_));
    if (!record.Add(appearance_.Get()))
        return false;
    record.Add(static_cast<u32>(components_.size()));
    // Stops at the first component that cannot be recorded, leaving the record incomplete; it
    // counts only when the result is true.
    return std::all_of(components_.begin(), components_.end(),
                       [&record](const RefPtr<IComponent2D>& component) { return component->RecordDrawState(record); });
}

void Scene2D::RunPreRender()
{
    // Passes the list itself, not a copy, so changes made by the callback stay in the scene.
    if (preRender_)
        preRender_(preRenderArgument_, &components_);
}

} // namespace Ostrel::Graphics2D
